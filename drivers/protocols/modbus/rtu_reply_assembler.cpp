#include "drivers/protocols/modbus/rtu_reply_assembler.h"

#include <algorithm>

namespace nx::modbus {
namespace {

constexpr std::size_t kUnitLength = 1;
// The MBAP header's bytes before the unit.
constexpr std::size_t kMbapHeadBeforeUnit = kMbapHeaderLength - kUnitLength;

}  // namespace

void RtuReplyAssembler::Expect(const PduSizer& sizer, const SerialReplyLine& line) {
  sizer_ = sizer;
  line_ = line;
  Restart();
  if (line_.echoBytes > 0) state_ = State::Echo;
}

void RtuReplyAssembler::Restart() {
  length_ = 0;
  frameLength_ = 0;
  crc_ = 0;
  seen_ = 0;
  state_ = line_.leadingBytes > 0 ? State::Leading : State::Frame;
}

void RtuReplyAssembler::Drain() { state_ = State::Drain; }

RtuReplyAssembler::Result RtuReplyAssembler::Feed(std::uint8_t byte, std::size_t pending) {
  switch (state_) {
    case State::Idle:
      return Result::Pending;
    case State::Echo:
      return Skip(line_.echoBytes, line_.leadingBytes > 0 ? State::Leading : State::Frame);
    case State::Leading:
      return Skip(line_.leadingBytes, State::Frame);
    case State::Frame:
      return FrameByte(byte);
    case State::CrcLow:
      crc_ = byte;
      state_ = State::CrcHigh;
      return Result::Pending;
    case State::CrcHigh:
      crc_ = static_cast<std::uint16_t>(crc_ | byte << 8);
      return AfterFrame();
    case State::Trailing:
      if (++seen_ < line_.trailingBytes) return Result::Pending;
      state_ = State::Idle;
      return Result::Reply;
    case State::Drain:
      if (pending > 0) return Result::Pending;
      state_ = State::Idle;
      return Result::Drained;
  }
  return Result::Pending;
}

RtuReplyAssembler::Result RtuReplyAssembler::Skip(std::size_t count, State next) {
  if (++seen_ >= count) {
    seen_ = 0;
    state_ = next;
  }
  return Result::Pending;
}

RtuReplyAssembler::Result RtuReplyAssembler::FrameByte(std::uint8_t byte) {
  bytes_[length_++] = byte;
  const std::size_t head = (line_.mbapHead ? kMbapHeadBeforeUnit : 0) + kUnitLength;
  if (frameLength_ == 0 && length_ > head) {
    const PduLength pdu = sizer_.Measure(std::span<const std::uint8_t>(bytes_.data() + head, length_ - head));
    if (pdu.known) frameLength_ = head + pdu.bytes;
  }
  // A reply longer than any Modbus reply (only a vendor table's skipped bytes make one) is
  // handed over as it stands: its check fails.
  const std::size_t end = frameLength_ != 0 ? std::min(frameLength_, bytes_.size()) : bytes_.size();
  if (length_ < end) return Result::Pending;
  if (line_.mbapHead) return AfterFrame();
  state_ = State::CrcLow;
  return Result::Pending;
}

RtuReplyAssembler::Result RtuReplyAssembler::AfterFrame() {
  if (line_.trailingBytes > 0) {
    seen_ = 0;
    state_ = State::Trailing;
    return Result::Pending;
  }
  state_ = State::Idle;
  return Result::Reply;
}

}  // namespace nx::modbus
