#include "drivers/ti505/cpnet/camp_link.h"

#include <algorithm>

#include "drivers/ti505/cpnet/strings.h"

namespace nx::ti505 {
namespace {

constexpr std::uint8_t kEnd[] = {']'};
// "[", the message type, status and sequence digit, then the plain form's two address words.
constexpr std::size_t kSequenceAt = 4;
constexpr std::size_t kAddressAt = 5;
constexpr std::size_t kAddressChars = 8;

kit::LinkRules RulesFor(bool udp, DWORD connectTimeoutMs) {
  kit::LinkRules rules = udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.receiveCapacity = kMaxCampFrame;
  rules.drainBeforeSend = true;
  rules.closeOnTimeOut = true;
  rules.maxBadReplies = 0;
  return rules;
}

bool IsPlain(std::span<const std::uint8_t> request) {
  return request.size() > kAddressAt + kAddressChars && request[1] == '0' && (request[2] == '4' || request[2] == '6');
}

}  // namespace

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

CampLink::CampLink(kit::EventLoop& loop, CChannel* channel, kit::LinkHandlers handlers)
    : m_owner(channel, {.id = strings::kBindFailed}, std::move(handlers)),
      m_framer(kEnd, kMaxCampFrame),
      m_link(loop, m_owner, m_framer, m_matcher) {}

CampLink::~CampLink() = default;

kit::Link& CampLink::For(bool udp, DWORD connectTimeoutMs) {
  if (m_connectTimeoutMs != 0 && m_connectTimeoutMs != connectTimeoutMs) m_link.CloseSoon();
  m_connectTimeoutMs = connectTimeoutMs;
  return m_link.For(udp, RulesFor(udp, connectTimeoutMs));
}

void CampLink::CloseSoon() { m_link.CloseSoon(); }

void CampLink::Close() { m_link.Close(); }

}  // namespace nx::ti505
