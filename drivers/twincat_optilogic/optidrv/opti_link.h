// One OptiLogic device's link on its channel's event loop: a UDP client to port 2435, each
// datagram one reply (at most 512 bytes, at least a header), matched by its sequence number:
// every attempt goes with a number of its own and any other number fails the attempt. Input
// waiting before a send is drained; after a connect the link pauses "DelayAfterConnect" ms.
#pragma once

#include <cstdint>

#include "drivers/kit/channel/device_link.h"
#include "drivers/kit/transport/length_framers.h"
#include "drivers/kit/transport/matchers.h"
#include "drivers/protocols/opti/opti_frames.h"
#include "drivers/twincat_optilogic/optidrv/strings.h"

namespace nx::optilogic {

// A datagram as the reply frame: whole, once it holds a header.
kit::Framer::Result OptiDatagramLength(std::span<const std::uint8_t> bytes);

struct OptiLinkParts {
  static constexpr kit::BindFailedMessage kBindFailed{.id = strings::kBindFailed};
  static kit::LinkRules Rules(bool udp);

  kit::LengthCallbackFramer framer{OptiDatagramLength, protocols::opti::kFrameCapacity};
  kit::SequenceMatcher matcher{{.field = {.offset = 12, .width = 2, .bigEndian = false},
                                .staleWindow = 0,
                                .mismatch = kit::Matcher::Verdict::FailTry,
                                .skipLimit = 0},
                               1};
};

using OptiLink = kit::DeviceLink<OptiLinkParts>;

}  // namespace nx::optilogic
