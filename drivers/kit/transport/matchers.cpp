#include "drivers/kit/transport/matchers.h"

namespace nx::kit {

namespace {

// The values of a field of `width` bytes, less one.
std::uint32_t RangeMask(std::size_t width) { return width >= 4 ? 0xFFFFFFFFu : (std::uint32_t{1} << (8 * width)) - 1; }

}  // namespace

Matcher::Verdict DropLimit::Count(Matcher::Verdict verdict) {
  if (verdict != Matcher::Verdict::Drop) return verdict;
  if (m_limit != 0 && ++m_dropped > m_limit) return Matcher::Verdict::FailClose;
  return verdict;
}

SequenceMatcher::SequenceMatcher(const SequenceRules& rules, std::uint32_t first)
    : m_rules(rules), m_mask(RangeMask(rules.field.width)), m_next(first & m_mask), m_drops(rules.skipLimit) {}

std::uint32_t SequenceMatcher::NewNumber() {
  const std::uint32_t number = m_next;
  m_next = (m_next + 1) & m_mask;
  return number;
}

void SequenceMatcher::OnRequest(std::span<const std::uint8_t> request) {
  m_haveExpected = ReadNumber(request, m_rules.field, m_expected);
  m_drops.Restart();
}

Matcher::Verdict SequenceMatcher::Judge(std::span<const std::uint8_t> frame) {
  std::uint32_t number = 0;
  if (!m_haveExpected || !ReadNumber(frame, m_rules.field, number)) return Verdict::FailTry;
  const std::uint32_t behind = (m_expected - number) & m_mask;
  if (behind == 0) return Verdict::Accept;
  return m_drops.Count(behind <= m_rules.staleWindow ? Verdict::Drop : m_rules.mismatch);
}

void AcknowledgedMatcher::OnRequest(std::span<const std::uint8_t> request) {
  m_numbers.OnRequest(request);
  m_acknowledged = false;
}

Matcher::Verdict AcknowledgedMatcher::Judge(std::span<const std::uint8_t> frame) {
  const Verdict verdict = m_numbers.Judge(frame);
  if (verdict != Verdict::Accept) return verdict;
  switch (m_classify(frame)) {
    case ReplyKind::Acknowledgement:
      // The first is waited on from; a repeated one is dropped as well.
      m_acknowledged = true;
      return Verdict::Drop;
    case ReplyKind::Refusal:
      return m_refused;
    case ReplyKind::Response:
      break;
  }
  return Verdict::Accept;
}

}  // namespace nx::kit
