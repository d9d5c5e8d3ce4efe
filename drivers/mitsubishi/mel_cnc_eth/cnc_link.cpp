#include "drivers/mitsubishi/mel_cnc_eth/cnc_link.h"

#include "drivers/kit/transport/datagram_client.h"

namespace nx::mitsubishi::mel_cnc_eth {

const kit::Framer& CncFramer() {
  static const kit::LengthFieldFramer framer(kit::LengthField{.headerLength = melsec::kCncHead,
                                                              .offset = melsec::kCncLengthAt,
                                                              .width = 2,
                                                              .bigEndian = false,
                                                              .adjust = 0,
                                                              .minFrame = melsec::kCncResponseHead,
                                                              .maxFrame = melsec::kCncMaxFrame});
  return framer;
}

kit::LinkRules CncLinkRules() {
  kit::LinkRules rules = kit::DatagramRules();
  rules.datagramFrames = kit::DatagramFrames::Several;
  // A stale response ahead of the right one, both of the largest read, in one datagram.
  rules.receiveCapacity = 2 * melsec::kCncMaxFrame;
  return rules;
}

kit::LinkRules CncParts::Rules(bool) {
  kit::LinkRules rules = CncLinkRules();
  rules.closeOnTimeOut = true;
  rules.maxBadReplies = 0;
  return rules;
}

kit::Matcher::Verdict CncMatcher::Judge(std::span<const std::uint8_t> frame) {
  m_last = melsec::CheckCncResponse(m_expect, frame);
  switch (m_last.cause) {
    case melsec::CncCause::Ok:
      return Verdict::Accept;
    case melsec::CncCause::WrongTransaction:
      m_sawStale = true;
      return Verdict::Drop;
    case melsec::CncCause::DeviceError:
      return Verdict::FailNoRetry;
    case melsec::CncCause::Framing:
      break;
  }
  return Verdict::FailTry;
}

}  // namespace nx::mitsubishi::mel_cnc_eth
