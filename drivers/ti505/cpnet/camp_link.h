// One 505 Ethernet device's link on its channel's event loop: a UDP or a TCP client by the
// device's Protocol, replies cut at their "]" (at most 2048 characters) and matched by their
// sequence digit (the link's send count modulo 10) and, in a plain good reply, the request's
// code and address words; any other reply fails the try. Input waiting before a request is
// dropped, and a time-out closes the connection. Outcomes go to the channel's handlers on the
// loop's thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/channel/device_link.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/ti505/cpnet/strings.h"

namespace nx::ti505 {

inline constexpr std::size_t kMaxCampFrame = 2048;
inline constexpr std::uint8_t kCampEnd[] = {']'};

// What answers a CAMP request: its sequence digit and, when the module reports success to a
// plain read or write, the same two address words.
class CampMatcher final : public kit::Matcher {
 public:
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  std::vector<std::uint8_t> m_request;
};

// A device's CAMP link: its framer, matcher and the running count of requests sent.
struct CampParts {
  static constexpr kit::BindFailedMessage kBindFailed{.id = strings::kBindFailed};
  // A changed connect time-out closes the connection.
  static constexpr bool kClosesOnNewTimeOut = true;
  static kit::LinkRules Rules(bool udp);

  kit::TerminatorFramer framer{kCampEnd, kMaxCampFrame};
  CampMatcher matcher;
  std::uint32_t sent = 0;

  // The count of requests sent, the next one counted.
  std::uint32_t NextSequence() { return sent++; }
};

using CampLink = kit::DeviceLink<CampParts>;

}  // namespace nx::ti505
