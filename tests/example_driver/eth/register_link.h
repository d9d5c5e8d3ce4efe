// A station's link on the Ethernet example channel: replies cut by their byte count, matched by
// their sequence number (each attempt goes with a number of its own; a late reply to the
// attempt before is dropped, any other number fails the try). The kit's device link does the
// rest: UDP or TCP, the connect, the channel's diagnostics, a failed bind's message.
#pragma once

#include <cstdint>

#include "drivers/kit/channel/device_link.h"
#include "drivers/kit/transport/framing.h"
#include "tests/example_driver/common/strings.h"
#include "tests/example_driver/protocol/register_frames.h"

namespace nx::example {

struct RegisterLinkParts {
  static constexpr kit::BindFailedMessage kBindFailed{.id = strings::kBindFailed};
  static kit::LinkRules Rules(bool udp);

  kit::LengthFieldFramer framer{{.headerLength = kReplyHead,
                                 .offset = kReplyHead - 1,
                                 .width = 1,
                                 .adjust = 1,  // the sum
                                 .minFrame = kReplyHead + 1,
                                 .maxFrame = kMaxFrame}};
  kit::NumberMatcher matcher{kit::NumberField{.offset = 2, .width = 1}};
  std::uint8_t sequence = 0;
};

using RegisterLink = kit::DeviceLink<RegisterLinkParts>;

}  // namespace nx::example
