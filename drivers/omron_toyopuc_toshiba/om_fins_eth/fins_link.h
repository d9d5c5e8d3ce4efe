// The FINS Ethernet channel's one link on its event loop, which follows each request's device:
// UDP by default, TCP by the device's protocol (bare frames, or FINS/TCP with the session's node
// exchange after each connect), input waiting before a request dropped and a time-out closing
// the connection. A bare response ends at the length its command asks for (Expect), or after
// its head when the main end code is not 0; a FINS/TCP message at the length its header gives.
// A response answers the command in flight when it is a response with the command's route
// swapped, its service ID and its command code; one to node 0xFF is no one's and is passed
// over; anything else fails the try, and a FINS/TCP header that carries no frame closes the
// connection too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/channel/device_link.h"
#include "drivers/kit/transport/length_framers.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/fins_tcp_session.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/strings.h"
#include "drivers/protocols/omron/fins_frames.h"

namespace nx::omron::fins_eth {

class FinsMatcher final : public kit::Matcher {
 public:
  // The command as it went (its FINS/TCP header, if any, aside).
  void OnRequest(std::span<const std::uint8_t> request) override;
  // Whether the frame answers the command as it went; nothing more of it is checked here.
  Verdict Judge(std::span<const std::uint8_t> frame) override;
  // What an answer that Judge accepted says, `expectedLength` long when it passes.
  static FinsResponse Read(std::span<const std::uint8_t> frame, std::size_t expectedLength);

 private:
  std::vector<std::uint8_t> m_request;
};

struct FinsParts {
  static constexpr kit::BindFailedMessage kBindFailed{.id = strings::kBindFailed};
  static kit::LinkRules Rules(bool udp);

  FinsParts();
  FinsParts(const FinsParts&) = delete;
  FinsParts& operator=(const FinsParts&) = delete;

  // The length of a passing response to the command about to go out.
  void Expect(std::size_t length) { responses.Expect(length); }

  kit::RequestLengthFramer responses;
  kit::LengthFieldFramer tcpMessages;
  kit::FramerByFirstByte framer;  // a FINS/TCP header by its "F", else a bare response
  FinsMatcher matcher;
  FinsTcpSession session;
};

using FinsLink = kit::DeviceLink<FinsParts>;

}  // namespace nx::omron::fins_eth
