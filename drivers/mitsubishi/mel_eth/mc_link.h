// One MELSEC Ethernet device's link on its channel's event loop: a UDP or a TCP client by the
// device's settings, input waiting before a request dropped, a time-out closing the connection.
// A 3E reply's end is known from its head's data length; a 1E reply's from the length its
// request asks for (Expect), or sooner from a non-zero end code. A reply answers the request
// when its subheader is the request's response's and, in 3E frames, it comes from the
// request's network and PC numbers; any other fails the try.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "drivers/kit/channel/device_link.h"
#include "drivers/kit/transport/length_framers.h"
#include "drivers/mitsubishi/mel_eth/strings.h"

namespace nx::mitsubishi::mel_eth {

class McMatcher final : public kit::Matcher {
 public:
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  bool m_is3e = false;
  std::uint8_t m_subheader = 0;
  std::pair<std::uint8_t, std::uint8_t> m_route;
};

// A device's MC link: the framer of each frame form, the matcher and the length the last
// request sent expected (which the wireless fix looks at).
struct McParts {
  static constexpr kit::BindFailedMessage kBindFailed{.id = strings::kBindFailed};
  static kit::LinkRules Rules(bool udp);

  McParts();
  McParts(const McParts&) = delete;
  McParts& operator=(const McParts&) = delete;

  // The length of the reply to the request about to go out, for a 1E reply.
  void Expect(std::size_t length) { framer1e.Expect(length); }

  kit::LengthCallbackFramer framer3e;
  kit::RequestLengthFramer framer1e;
  kit::FramerByFirstByte framer;
  McMatcher matcher;
  std::size_t lastExpected = 0;
};

using McLink = kit::DeviceLink<McParts>;

}  // namespace nx::mitsubishi::mel_eth
