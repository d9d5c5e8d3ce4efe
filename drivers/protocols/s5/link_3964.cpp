/*
 * Frames telegrams for sending and takes received ones apart with a state machine that is fed one
 * byte at a time. UnframeTelegram runs the same machine over a whole buffer, so both ways of
 * receiving follow the same rules. The machine's running XOR covers the same bytes as the check in
 * FrameTelegram.
 */
#include "drivers/protocols/s5/link_3964.h"

#include "drivers/protocols/common/checksums.h"

namespace nx::protocols::s5 {

std::vector<std::uint8_t> FrameTelegram(std::span<const std::uint8_t> payload, BlockCheck check) {
  std::vector<std::uint8_t> out = DoubleMarkers(payload, kDle);
  out.push_back(kDle);
  out.push_back(kEtx);
  // The check is computed before it is appended, so it covers the trailer but not itself.
  if (check == BlockCheck::Bcc) out.push_back(Bcc(out));
  return out;
}

std::vector<std::uint8_t> EmptyReaction(BlockCheck check) {
  constexpr std::uint8_t kNoError[] = {0x00, 0x00, 0x00, 0x00};
  return FrameTelegram(kNoError, check);
}

std::optional<std::vector<std::uint8_t>> UnframeTelegram(std::span<const std::uint8_t> framed, BlockCheck check) {
  // Unframing never lengthens the data, so with this capacity no byte is dropped.
  TelegramReceiver receiver(check, framed.size());
  for (std::size_t i = 0; i < framed.size(); ++i) {
    const auto progress = receiver.Feed(framed[i]);
    if (progress == TelegramReceiver::Progress::Bad) return std::nullopt;
    if (progress == TelegramReceiver::Progress::Ended) {
      if (i + 1 != framed.size()) return std::nullopt;
      return receiver.payload();
    }
  }
  return std::nullopt;
}

TelegramReceiver::TelegramReceiver(BlockCheck check, std::size_t capacity) : m_check(check), m_capacity(capacity) {}

// Needed before each further telegram: after Ended or Bad, Feed answers Bad to every byte.
void TelegramReceiver::Restart() {
  m_step = Step::Data;
  m_bcc = 0;
  m_payload.clear();
}

void TelegramReceiver::Keep(std::uint8_t byte) {
  if (m_payload.size() < m_capacity) m_payload.push_back(byte);
}

TelegramReceiver::Progress TelegramReceiver::Feed(std::uint8_t byte) {
  switch (m_step) {
    case Step::Data:
      m_bcc ^= byte;
      if (byte == kDle) {
        m_step = Step::AfterDle;
      } else {
        Keep(byte);
      }
      return Progress::More;
    case Step::AfterDle:
      m_bcc ^= byte;
      if (byte == kDle) {
        Keep(byte);
        m_step = Step::Data;
        return Progress::More;
      }
      if (byte != kEtx) break;
      if (m_check == BlockCheck::Bcc) {
        m_step = Step::AwaitCheck;
        return Progress::More;
      }
      m_step = Step::Done;
      return Progress::Ended;
    case Step::AwaitCheck:
      // The check byte is compared as it comes and not added to the XOR; one equal to DLE is not
      // doubled.
      if (byte != m_bcc) break;
      m_step = Step::Done;
      return Progress::Ended;
    case Step::Done:
      break;
  }
  m_step = Step::Done;
  return Progress::Bad;
}

}  // namespace nx::protocols::s5
