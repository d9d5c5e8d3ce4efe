// The link of one UPS device on its channel's event loop (kit::DeviceLink): a UDP or a TCP client
// by the device's Protocol, replies cut by their BER length (at most 4096 octets; a longer one
// is dropped whole) and matched by their request ID (the answer to the request before is
// dropped, any other fails the try). A failed bind is logged with the system's error.
#pragma once

#include "drivers/ab_pccc/upsnet/strings.h"
#include "drivers/ab_pccc/upsnet/ups_codec.h"
#include "drivers/kit/channel/device_link.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/length_framers.h"

namespace nx::upsnet {

struct UpsLinkParts {
  static constexpr kit::BindFailedMessage kBindFailed{.id = strings::kBindFailed, .showsError = true};
  static kit::LinkRules Rules(bool udp);

  kit::LengthCallbackFramer framer{kit::BerFrameLength, kMessageCapacity};
  kit::NumberMatcher matcher{ReadRequestId};
};

using UpsLink = kit::DeviceLink<UpsLinkParts>;

}  // namespace nx::upsnet
