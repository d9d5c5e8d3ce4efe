#include "drivers/ti505/cpnet/camp_link.h"

#include <algorithm>

namespace nx::ti505 {
namespace {

// "[", the message type, status and sequence digit, then the plain form's two address words.
constexpr std::size_t kSequenceAt = 4;
constexpr std::size_t kAddressAt = 5;
constexpr std::size_t kAddressChars = 8;

bool IsPlain(std::span<const std::uint8_t> request) {
  return request.size() > kAddressAt + kAddressChars && request[1] == '0' && (request[2] == '4' || request[2] == '6');
}

}  // namespace

kit::LinkRules CampParts::Rules(bool udp) {
  kit::LinkRules rules = udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.receiveCapacity = kMaxCampFrame;
  rules.drainBeforeSend = true;
  rules.closeOnTimeOut = true;
  rules.maxBadReplies = 0;
  return rules;
}

void CampMatcher::OnRequest(std::span<const std::uint8_t> request) { m_request.assign(request.begin(), request.end()); }

kit::Matcher::Verdict CampMatcher::Judge(std::span<const std::uint8_t> frame) {
  if (frame.size() <= kSequenceAt || m_request.size() <= kSequenceAt || frame[0] != '[' ||
      frame[kSequenceAt] != m_request[kSequenceAt]) {
    return Verdict::FailTry;
  }
  const bool good = frame[kSequenceAt - 1] == '0';
  if (good && IsPlain(m_request)) {
    if (frame.size() <= kAddressAt + kAddressChars ||
        !std::equal(frame.begin() + kAddressAt, frame.begin() + kAddressAt + kAddressChars,
                    m_request.begin() + kAddressAt)) {
      return Verdict::FailTry;
    }
  }
  return Verdict::Accept;
}

}  // namespace nx::ti505
