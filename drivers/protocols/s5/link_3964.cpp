#include "drivers/protocols/s5/link_3964.h"

#include "drivers/protocols/common/checksums.h"

namespace nx::protocols::s5 {

std::vector<std::uint8_t> FrameTelegram(std::span<const std::uint8_t> payload, BlockCheck check) {
  std::vector<std::uint8_t> out = DoubleMarkers(payload, kDle);
  out.push_back(kDle);
  out.push_back(kEtx);
  if (check == BlockCheck::Bcc) out.push_back(Bcc(out));
  return out;
}

std::vector<std::uint8_t> EmptyReaction(BlockCheck check) {
  constexpr std::uint8_t kNoError[] = {0x00, 0x00, 0x00, 0x00};
  return FrameTelegram(kNoError, check);
}

TelegramReceiver::TelegramReceiver(BlockCheck check, std::size_t capacity) : check_(check), capacity_(capacity) {}

void TelegramReceiver::Restart() {
  step_ = Step::Data;
  bcc_ = 0;
  payload_.clear();
}

void TelegramReceiver::Keep(std::uint8_t byte) {
  if (payload_.size() < capacity_) payload_.push_back(byte);
}

TelegramReceiver::Progress TelegramReceiver::Feed(std::uint8_t byte) {
  switch (step_) {
    case Step::Data:
      bcc_ ^= byte;
      if (byte == kDle) {
        step_ = Step::AfterDle;
      } else {
        Keep(byte);
      }
      return Progress::More;
    case Step::AfterDle:
      bcc_ ^= byte;
      if (byte == kDle) {
        Keep(byte);
        step_ = Step::Data;
        return Progress::More;
      }
      if (byte != kEtx) break;
      if (check_ == BlockCheck::Bcc) {
        step_ = Step::AwaitCheck;
        return Progress::More;
      }
      step_ = Step::Done;
      return Progress::Ended;
    case Step::AwaitCheck:
      if (byte != bcc_) break;
      step_ = Step::Done;
      return Progress::Ended;
    case Step::Done:
      break;
  }
  step_ = Step::Done;
  return Progress::Bad;
}

}  // namespace nx::protocols::s5
