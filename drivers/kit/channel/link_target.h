// Where a device's requests go on a link and how long they may take, as its settings say: the
// remote address and port with the channel's adapter (none where the channel names none), the
// reply time-out (the device's request time-out, at least 1 ms) and the connect time-out (the
// device's, in seconds, at least one).
#pragma once

#include <cstdint>

#include "drivers/kit/transport/link.h"
#include "platform/win/types.h"

class CChannel;
class CDevice;

namespace nx::kit {

struct LinkTarget {
  LinkPeer peer;
  DWORD timeoutMs = 0;
  DWORD connectTimeoutMs = 0;
};

// The adapter the channel binds its links to, or kNoAdapter; `channel` may be null.
std::uint32_t ChannelAdapter(CChannel* channel);

LinkTarget LinkTargetOf(CChannel* channel, CDevice& device, net::Endpoint remote);

}  // namespace nx::kit
