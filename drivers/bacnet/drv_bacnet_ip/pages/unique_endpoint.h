// A channel's local address and UDP port must be its own: two channels bound to the same pair
// would take each other's replies.
#pragma once

class CChannel;

namespace nx::bacnet {

class CBacnetChannelProp;

// False, after message 2512 naming `channel` and the first other channel of the driver bound
// to the same adapter address and port, when there is one; false too when the channel's
// adapter has no address. `record` holds the channel's settings (a new channel may not be
// among the driver's channels yet).
bool EndpointIsUnique(CChannel* channel, CBacnetChannelProp& record);

}  // namespace nx::bacnet
