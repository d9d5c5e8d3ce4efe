// The ASCII receiver of a serial master waiting for one reply: it follows the characters of the
// line as the request left it. Anything before ':' is noise and dropped; then come the unit's two
// characters and the function's two; an exception carries two more, a write reply the eight of
// its echoed fields (twelve for a mask write, function 16 hexadecimal), a read reply a byte count
// and twice that many data characters; then the two LRC characters, CR and LF. The characters
// between ':' and the LRC are kept; Decode turns them back into the binary reply and checks the
// LRC.
//
// The text is kept in a fixed buffer that holds the longest reply the byte count allows; a
// reply that announces no data never completes (the master's time-out ends it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/ascii_framing.h"
#include "drivers/protocols/modbus/cause.h"

namespace nx::modbus {

class AsciiReplyReceiver {
 public:
  enum class Result : std::uint8_t {
    Ignored,   // nothing awaited, or noise before ':'
    Accepted,  // a character of the reply (it restarts the master's wait)
    Reply,     // the final LF: the reply is whole
  };

  // The longest text kept: unit, function, byte count and 255 data bytes, two characters each.
  static constexpr std::size_t kCapacity = 2 * (1 + 1 + 1 + 255);

  // Waits for the reply to a request just sent; `write` for a write request (not the read of a
  // read-modify-write), with its function code.
  void Expect(bool write, std::uint8_t function);
  // Ignores every character.
  void Stop() { m_state = State::Idle; }
  bool Listening() const { return m_state != State::Idle; }

  Result Feed(std::uint8_t character);

  // After Reply: the binary reply (unit, PDU, LRC) into `binary`, its length into `length`.
  // BadText for an odd count or a character other than 0-9 and A-F (lower case included),
  // BadLrc when the LRC does not match.
  Cause Decode(std::span<std::uint8_t> binary, std::size_t& length) const;

 private:
  enum class State : std::uint8_t { Idle, Start, Unit, Function, ByteCount, Data, LrcHigh, LrcLow, Cr, Lf };

  void Store(std::uint8_t character);

  State m_state = State::Idle;
  bool m_write = false;
  std::uint8_t m_function = 0;
  std::array<std::uint8_t, kCapacity> m_text{};
  std::size_t m_length = 0;
  std::size_t m_fieldCharacters = 0;  // characters of the current field so far
  std::size_t m_expected = 0;         // data characters awaited
  std::size_t m_data = 0;             // data characters seen
  std::array<std::uint8_t, 2> m_lrc{};
};

}  // namespace nx::modbus
