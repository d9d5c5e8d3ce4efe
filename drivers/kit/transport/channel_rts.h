// The manual RTS timing of a channel's serial line, read where every serial driver reads it:
// with the channel's flow control set to manual RTS, RTS is raised this long before a frame,
// dropped this long after it has gone, and the line waits this long after a reply before the
// next raise; with any other flow control there is no timing to keep.
#pragma once

#include <cstdint>

#include "drivers/kit/transport/serial_master.h"

class CChannel;

namespace nx::kit {

struct ChannelRts {
  bool manual = false;
  std::uint32_t raiseMs = 0;
  std::uint32_t dropMs = 0;
  std::uint32_t waitMs = 0;
};

// The channel's timing; none for no channel.
ChannelRts ChannelRtsOf(CChannel* channel);

// The same into a serial master's transaction.
void TakeChannelRts(CChannel* channel, SerialTransaction& transaction);

}  // namespace nx::kit
