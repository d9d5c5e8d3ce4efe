// A Toshiba Ethernet device's link on its channel's event loop: a UDP client of the device's
// address and port (the socket connected to it, so that other hosts' datagrams never count),
// bound to the channel's adapter, input waiting before a request dropped. Answers are cut at
// their CR (at most 2048 characters) across the datagrams that carry them; every answer is the
// request's, judged by the channel.
#pragma once

#include <cstdint>

#include "drivers/kit/channel/device_link.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/strings.h"

namespace nx::toshiba::eth {

inline constexpr std::size_t kMaxAnswer = 2048;
inline constexpr std::uint8_t kAnswerEnd[] = {'\r'};

struct ToshibaLinkParts {
  static constexpr kit::BindFailedMessage kBindFailed{.id = strings::kBindFailed};
  static kit::LinkRules Rules(bool udp);

  kit::TerminatorFramer framer{kAnswerEnd, kMaxAnswer};
  kit::AnyReplyMatcher matcher;
};

using ToshibaLink = kit::DeviceLink<ToshibaLinkParts>;

}  // namespace nx::toshiba::eth
