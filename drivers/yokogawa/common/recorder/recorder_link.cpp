#include "drivers/yokogawa/common/recorder/recorder_link.h"

#include <string_view>

namespace nx::yokogawa::recorder {

kit::Framer::Result ReplyFormFramer::Scan(std::span<const std::uint8_t> bytes) const {
  const auto length = WholeReplyLength(m_form.load(), bytes, m_lines.load());
  if (length) return {.status = Status::Frame, .length = *length};
  // A reply that fills the buffer ends there.
  if (bytes.size() >= kReplyCapacity - 1) return {.status = Status::Frame, .length = bytes.size()};
  return {};
}

kit::Framer::Result ReplyFormFramer::AtEnd(std::span<const std::uint8_t> bytes, End why) const {
  if (why == End::QuietGap && m_form.load() == ReplyForm::Unbounded && !bytes.empty()) {
    return {.status = Status::Frame, .length = bytes.size()};
  }
  return {};
}

kit::Matcher::Verdict ReplyFormMatcher::Judge(std::span<const std::uint8_t> frame) {
  const std::string_view text(reinterpret_cast<const char*>(frame.data()), frame.size());
  if (IsErrorReply(text)) return Verdict::Accept;
  switch (m_framer.Expected()) {
    case ReplyForm::Listing:
      return text.starts_with("EA\r\n") ? Verdict::Accept : Verdict::FailTry;
    case ReplyForm::Binary:
    case ReplyForm::CompactBinary:
    case ReplyForm::WideBinary:
      return text.starts_with("EB") ? Verdict::Accept : Verdict::FailTry;
    case ReplyForm::Status:
    case ReplyForm::Configuration:
    case ReplyForm::Unbounded:
      break;
  }
  return Verdict::Accept;
}

void MarkClosed(std::atomic<std::uint32_t>& state, std::uint32_t owed, std::uint32_t cleared) {
  std::uint32_t steps = state.load();
  while (!state.compare_exchange_weak(steps, (steps | owed) & ~cleared)) {
  }
}

void RecorderSession::OnClosed() { MarkClosed(m_state, m_owed, m_cleared); }

kit::LinkRules RecorderLinkCore::Rules(bool /*udp*/) {
  kit::LinkRules rules;
  rules.receiveCapacity = kReplyCapacity;
  rules.restartTimeOutOnBytes = true;
  rules.maxBadReplies = 0;
  return rules;
}

void RecorderLinkParts::Reset(std::uint32_t steps, bool keepOptions) {
  state.fetch_or(steps);
  configuration->Clear(keepOptions);
}

}  // namespace nx::yokogawa::recorder
