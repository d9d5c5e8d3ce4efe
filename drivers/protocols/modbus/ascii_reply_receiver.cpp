/*
 * Follows a reply one character at a time and works out from its function and byte count where it
 * ends. Expect must come before each reply, as it clears the text and counters; Feed then moves
 * the state on until it returns Reply, and Decode reads what was stored. Decode has to run before
 * the next Expect.
 */
#include "drivers/protocols/modbus/ascii_reply_receiver.h"

#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/pdu.h"

namespace nx::modbus {
namespace {

constexpr std::uint8_t kStart = ':';
// Characters after the function of an exception, of a write reply, of a mask write reply.
constexpr std::size_t kExceptionCharacters = 2;
// Two 16-bit fields, four characters each; a mask write echoes three.
constexpr std::size_t kWriteCharacters = 8;
constexpr std::size_t kMaskWriteCharacters = 12;

}  // namespace

void AsciiReplyReceiver::Expect(bool write, std::uint8_t function) {
  m_write = write;
  m_function = function;
  m_length = 0;
  m_fieldCharacters = 0;
  m_expected = 0;
  m_data = 0;
  m_state = State::Start;
}

void AsciiReplyReceiver::Store(std::uint8_t character) {
  // Characters beyond the capacity are dropped, which matters when a reply never completes and the
  // line goes on.
  if (m_length < m_text.size()) m_text[m_length++] = character;
}

AsciiReplyReceiver::Result AsciiReplyReceiver::Feed(std::uint8_t c) {
  switch (m_state) {
    case State::Idle:
      return Result::Ignored;
    case State::Start:
      if (c != kStart) return Result::Ignored;
      m_state = State::Unit;
      return Result::Accepted;
    case State::Unit:
      Store(c);
      if (++m_fieldCharacters == 2) {
        m_fieldCharacters = 0;
        m_state = State::Function;
      }
      return Result::Accepted;
    case State::Function: {
      Store(c);
      if (++m_fieldCharacters < 2) return Result::Accepted;
      m_fieldCharacters = 0;
      const std::uint8_t first = m_text[m_length - 2];
      // An exception sets bit 7 of the function, so its first digit is '8' or above; 'A' to 'F'
      // also sort after '9'. Function 03h comes back as "83".
      if (first >= '8') {
        m_expected = kExceptionCharacters;
        m_state = State::Data;
      } else if (m_write) {
        m_expected = (first == '1' && c == '6') ? kMaskWriteCharacters : kWriteCharacters;
        m_state = State::Data;
      } else {
        m_state = State::ByteCount;
      }
      return Result::Accepted;
    }
    case State::ByteCount:
      Store(c);
      if (++m_fieldCharacters == 2) {
        const int high = AsciiHexDigit(m_text[m_length - 2]);
        const int low = AsciiHexDigit(c);
        // A bad digit gives 0, handled like an announced count of 0. A count of "02" gives 4
        // characters.
        m_expected = high < 0 || low < 0 ? 0 : 2 * static_cast<std::size_t>(high << 4 | low);
        m_state = State::Data;
      }
      return Result::Accepted;
    case State::Data:
      Store(c);
      // Stopping at one past the target keeps the counter from ever wrapping round to 0 and
      // matching it.
      if (m_data < m_expected + 1) ++m_data;  // a count of 0 is never reached
      if (m_data == m_expected) m_state = State::LrcHigh;
      return Result::Accepted;
    case State::LrcHigh:
      m_lrc[0] = c;
      m_state = State::LrcLow;
      return Result::Accepted;
    case State::LrcLow:
      m_lrc[1] = c;
      m_state = State::Cr;
      // Ignored although the character is stored: from here on the master's wait is no longer
      // restarted.
      return Result::Ignored;
    case State::Cr:
      m_state = State::Lf;
      return Result::Ignored;
    case State::Lf:
      // The stored text stays for Decode; further characters are ignored until Expect.
      m_state = State::Idle;
      return Result::Reply;
  }
  return Result::Ignored;
}

Cause AsciiReplyReceiver::Decode(std::span<std::uint8_t> binary, std::size_t& length) const {
  // The whole frame again, as the text framing reads it.
  std::array<std::uint8_t, 1 + kCapacity + 2 + 2> frame{};
  std::size_t at = 0;
  frame[at++] = kStart;
  for (std::size_t i = 0; i < m_length; ++i) frame[at++] = m_text[i];
  for (const std::uint8_t c : m_lrc) frame[at++] = c;
  frame[at++] = '\r';
  frame[at++] = '\n';
  const Cause text = FromAsciiText(std::span<const std::uint8_t>(frame.data(), at), binary, length);
  if (text != Cause::Ok) return text;
  AduHeader header;
  std::span<const std::uint8_t> pdu;
  const Cause check = kAsciiFraming.check(binary.first(length), header, pdu);
  // FromAsciiText has already set the length, so a failed check must clear it.
  if (check != Cause::Ok) length = 0;
  return check;
}

}  // namespace nx::modbus
