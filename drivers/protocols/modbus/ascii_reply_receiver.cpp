#include "drivers/protocols/modbus/ascii_reply_receiver.h"

#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/pdu.h"

namespace nx::modbus {
namespace {

constexpr std::uint8_t kStart = ':';
// Characters after the function of an exception, of a write reply, of a mask write reply.
constexpr std::size_t kExceptionCharacters = 2;
constexpr std::size_t kWriteCharacters = 8;
constexpr std::size_t kMaskWriteCharacters = 12;

}  // namespace

void AsciiReplyReceiver::Expect(bool write, std::uint8_t function) {
  write_ = write;
  function_ = function;
  length_ = 0;
  fieldCharacters_ = 0;
  expected_ = 0;
  data_ = 0;
  state_ = State::Start;
}

void AsciiReplyReceiver::Store(std::uint8_t character) {
  if (length_ < text_.size()) text_[length_++] = character;
}

AsciiReplyReceiver::Result AsciiReplyReceiver::Feed(std::uint8_t c) {
  switch (state_) {
    case State::Idle:
      return Result::Ignored;
    case State::Start:
      if (c != kStart) return Result::Ignored;
      state_ = State::Unit;
      return Result::Accepted;
    case State::Unit:
      Store(c);
      if (++fieldCharacters_ == 2) {
        fieldCharacters_ = 0;
        state_ = State::Function;
      }
      return Result::Accepted;
    case State::Function: {
      Store(c);
      if (++fieldCharacters_ < 2) return Result::Accepted;
      fieldCharacters_ = 0;
      const std::uint8_t first = text_[length_ - 2];
      if (first >= '8') {
        expected_ = kExceptionCharacters;
        state_ = State::Data;
      } else if (write_) {
        expected_ = (first == '1' && c == '6') ? kMaskWriteCharacters : kWriteCharacters;
        state_ = State::Data;
      } else {
        state_ = State::ByteCount;
      }
      return Result::Accepted;
    }
    case State::ByteCount:
      Store(c);
      if (++fieldCharacters_ == 2) {
        const int high = AsciiHexDigit(text_[length_ - 2]);
        const int low = AsciiHexDigit(c);
        expected_ = high < 0 || low < 0 ? 0 : 2 * static_cast<std::size_t>(high << 4 | low);
        state_ = State::Data;
      }
      return Result::Accepted;
    case State::Data:
      Store(c);
      if (data_ < expected_ + 1) ++data_;  // a count of 0 is never reached
      if (data_ == expected_) state_ = State::LrcHigh;
      return Result::Accepted;
    case State::LrcHigh:
      lrc_[0] = c;
      state_ = State::LrcLow;
      return Result::Accepted;
    case State::LrcLow:
      lrc_[1] = c;
      state_ = State::Cr;
      return Result::Ignored;
    case State::Cr:
      state_ = State::Lf;
      return Result::Ignored;
    case State::Lf:
      state_ = State::Idle;
      return Result::Reply;
  }
  return Result::Ignored;
}

Cause AsciiReplyReceiver::Decode(std::span<std::uint8_t> binary, std::size_t& length) const {
  // The whole frame again, as the text framing reads it.
  std::array<std::uint8_t, 1 + kCapacity + 2 + 2> frame{};
  std::size_t at = 0;
  frame[at++] = kStart;
  for (std::size_t i = 0; i < length_; ++i) frame[at++] = text_[i];
  for (const std::uint8_t c : lrc_) frame[at++] = c;
  frame[at++] = '\r';
  frame[at++] = '\n';
  const Cause text = FromAsciiText(std::span<const std::uint8_t>(frame.data(), at), binary, length);
  if (text != Cause::Ok) return text;
  AduHeader header;
  std::span<const std::uint8_t> pdu;
  const Cause check = kAsciiFraming.check(binary.first(length), header, pdu);
  if (check != Cause::Ok) length = 0;
  return check;
}

}  // namespace nx::modbus
