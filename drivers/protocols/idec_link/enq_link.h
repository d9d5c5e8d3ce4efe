// The ENQ computer link of the Micro3, MicroSmart and OpenNet controllers.
//
// A request is ENQ, the device ID as two hex characters, "0", "R" (read) or "W" (write), the
// operand character, the element address (four decimal digits, or four hex characters for the
// extended data registers and the high-speed counters), for reads the byte count (two hex or two
// nibble characters; none for the high-speed counters), for writes the count and the value in
// hex characters (a bit: the operand character in lower case, the address and "1" or "0"), then
// the BCC (the XOR of every character from ENQ on, two hex characters) and CR.
//
// The controller answers ACK, its ID, "0" (another character: the address is bad), the data in
// hex characters and the BCC with CR; a write with ACK, the ID, "0", the BCC and CR; a refusal
// with NAK, the ID, "0", an error code of two hex characters, the BCC and CR. Pure code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drivers/protocols/idec_link/digits.h"

namespace nx::idec {

using Frame = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kEnq = 0x05;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;
inline constexpr std::uint8_t kCr = 0x0D;

// Where a request reads or writes.
struct EnqTarget {
  std::uint8_t device = 0;
  char operand = 'D';
  std::uint16_t element = 0;
  bool hexElement = false;  // the element address in hex characters
};

// How the byte count is written: two hex or two nibble characters, or not at all.
enum class CountForm : std::uint8_t { Hex, Nibble, None };

Frame EnqReadFrame(const EnqTarget& target, std::uint8_t count, CountForm form);
// A bit: the operand character is sent in lower case.
Frame EnqBitWriteFrame(const EnqTarget& target, bool on);
// `count` and the value's bytes, high first, as hex characters.
Frame EnqWriteFrame(const EnqTarget& target, std::uint8_t count, CountForm form, std::span<const std::uint8_t> value);

// Appends the BCC of `text` and CR.
Frame WithBcc(std::string text);

// The characters of a read's reply: two a byte, plus seven; the high-speed counters' carry
// twenty more than their byte count.
std::size_t EnqReplyLength(std::size_t bytes, bool highSpeedCounter);

// The receive path: fed byte by byte until a reply is whole, then judged.
class EnqReplyReader {
 public:
  enum class Step : std::uint8_t { Pending, Whole };
  enum class Outcome : std::uint8_t {
    Data,         // a read's data (Data()), the check agreeing
    Written,      // a write's acknowledgement
    Refused,      // NAK with an error code (ErrorCode())
    BadAddress,   // ACK, but the controller named the address bad
    BadCheck,     // the BCC does not agree
    BadLength,    // the reply is not as long as the request asks, or garbled
    OtherDevice,  // the reply names another device ID
  };
  static constexpr std::size_t kLongest = 600;

  // A read of `bytes` whose reply is `length` characters long (EnqReplyLength), from `device`.
  void ListenForRead(std::uint8_t device, std::size_t bytes, std::size_t length);
  void ListenForWrite(std::uint8_t device);

  Step Take(std::uint8_t byte);
  Outcome Judge() const;
  const std::vector<std::uint8_t>& Data() const { return m_data; }
  int ErrorCode() const { return m_errorCode; }
  std::span<const std::uint8_t> Received() const { return m_text; }

 private:
  Outcome JudgeRead() const;

  bool m_write = false;
  std::uint8_t m_device = 0;
  std::size_t m_bytes = 0;
  std::size_t m_length = 0;
  std::vector<std::uint8_t> m_text;
  mutable std::vector<std::uint8_t> m_data;
  mutable int m_errorCode = -1;
};

}  // namespace nx::idec
