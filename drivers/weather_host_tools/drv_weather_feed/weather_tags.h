// A weather tag in the framework's scan tag: its registration with the device's poller, made
// when the tag is added (drv_ParseTagAddress) and ended when its record is freed
// (drv_ReleaseTag), and the queueing of its reads on its feed (the channel's tick). Every
// tag is read on its own, never as a member of a block.
#pragma once

class CScanTag;

namespace nx::weather {

// False refuses the tag (2003 logged). A tag whose registration failed is added all the same;
// its reads are then invalidated.
bool AttachWeatherTag(CScanTag& record);
void DetachWeatherTag(CScanTag& record);

// Queues a read on the feed of the tag's item; false when the tag has none.
bool QueueWeatherRead(CScanTag& request);

}  // namespace nx::weather
