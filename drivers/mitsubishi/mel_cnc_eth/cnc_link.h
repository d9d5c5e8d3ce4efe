// How the CNC Ethernet driver's link frames and judges responses: a datagram burst is cut into
// frames by their length fields (a frame that overruns the datagram ends the receive), and each
// frame is checked against the request in progress: another request's transaction ID is
// dropped and the wait goes on, a device error fails the request without a retry, a framing
// error fails the try. A device's link is the kit's device link on UDP with these parts; a
// changed connect time-out closes its socket.
#pragma once

#include <span>

#include "drivers/kit/channel/device_link.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/link.h"
#include "drivers/mitsubishi/mel_cnc_eth/strings.h"
#include "drivers/protocols/melsec/cnc_frames.h"

namespace nx::mitsubishi::mel_cnc_eth {

// The framing of responses, for the link and the fuzz target alike.
const kit::Framer& CncFramer();

// Link rules: several frames in a datagram, two of the largest among them.
kit::LinkRules CncLinkRules();

class CncMatcher final : public kit::Matcher {
 public:
  // The request about to go out: from the driver's thread before Request, while no request is
  // outstanding (the link judges frames only while one is).
  void Expect(const melsec::CncExpectation& expect) {
    m_expect = expect;
    m_sawStale = false;
  }
  Verdict Judge(std::span<const std::uint8_t> frame) override;
  // The outcome of the last frame judged; its data lies in that frame.
  const melsec::CncResponse& Last() const { return m_last; }
  // Another request's response came since Expect: a wait that then times out was answered
  // with the wrong transaction ID.
  bool SawStale() const { return m_sawStale; }

 private:
  melsec::CncExpectation m_expect;
  melsec::CncResponse m_last;
  bool m_sawStale = false;
};

struct CncParts {
  static constexpr kit::BindFailedMessage kBindFailed{.id = strings::kBindFailed};
  static constexpr bool kClosesOnNewTimeOut = true;
  // The link's rules, a time-out closing the socket and any bad reply failing the try.
  static kit::LinkRules Rules(bool udp);

  const kit::Framer& framer = CncFramer();
  CncMatcher matcher;
};

using CncLink = kit::DeviceLink<CncParts>;

}  // namespace nx::mitsubishi::mel_cnc_eth
