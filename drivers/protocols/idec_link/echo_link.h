// The character-echo computer links of the Micro1, Fa2 and Fa2j controllers and of the Fa3s
// CPUs: every character the host sends comes back before the next one goes (the echo is the
// serial master's to check).
//
// On a one-to-one link (device ID 0) a frame is a function code and its body, then CR. On a
// one-to-many link a frame starts with a command letter, and its check characters (the sum of
// every character after the first, each less '0', modulo 256 as two nibble characters) go
// before the CR; a station is selected first with "`", its ID as two nibble characters, the
// check characters and CR, which the controller acknowledges with "c00" and CR.
//
// The controller answers a read with the data as nibble characters, a byte as two (a word high
// byte first), then on a one-to-many link its check characters (the sum of the data characters
// each less '0'), then CR; a one-to-many word read is first acknowledged with "c00" and CR. A
// write is answered with CR (the check characters of nothing before it on a one-to-many link).
// Pure code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/protocols/idec_link/digits.h"
#include "drivers/protocols/idec_link/enq_link.h"

namespace nx::idec {

// The sum of the characters less '0', modulo 256.
std::uint8_t LinkSum(std::string_view text);

// A frame of `body`: with a station (`station`), the check characters of all but its first
// character follow; then CR.
Frame LinkFrame(std::string body, bool station);
Frame SelectionFrame(std::uint8_t device);

// The frames of requests; `station`: on a one-to-many link (with its command letter).
// A byte of bits, a counter or timer status byte, or (on Micro1) a word.
Frame LinkByteRead(bool station, char area, std::uint8_t element);
// Words: "1", the model character, the area (or bank) character, the byte address and count.
Frame LinkWordRead(bool station, char model, char area, std::uint8_t byteAddress, std::uint8_t count);
// A counter's or timer's preset: `letter` with a station, else the area character.
Frame LinkPresetRead(bool station, char letter, char area, std::uint8_t element);
// The long form: "4", the operand code, element and count as four nibble characters each.
Frame LinkLongRead(bool station, std::string_view code, std::uint16_t element, std::uint16_t count);
Frame LinkBitWrite(bool station, char function, std::uint8_t bitAddress);
// A preset: `letter` with a station, else the area character less 6.
Frame LinkPresetWrite(bool station, char letter, char area, std::uint8_t element, std::uint16_t value);
Frame LinkRegisterWrite(bool station, char bank, std::uint8_t element, std::uint16_t value);

// The receive path: fed byte by byte (the echo already taken) until a reply is whole.
class LinkReplyReader {
 public:
  enum class Step : std::uint8_t { Pending, Whole };
  enum class Outcome : std::uint8_t { Selected, Data, Written, BadHeader, BadCheck, BadLength };
  static constexpr std::size_t kLongest = 600;

  void ListenForSelection();
  // `station`: check characters follow the data; `header`: "c00" and CR come first.
  void ListenForRead(std::size_t bytes, bool station, bool header);
  void ListenForWrite(bool station);

  Step Take(std::uint8_t byte);
  Outcome Judge() const;
  const std::vector<std::uint8_t>& Data() const { return m_data; }

 private:
  enum class Expect : std::uint8_t { Selection, Read, Write };
  void Listen(Expect expect, std::size_t bytes, bool station, bool header);

  Expect m_expect = Expect::Read;
  std::size_t m_bytes = 0;
  bool m_station = false;
  bool m_header = false;
  bool m_headerBad = false;
  std::string m_text;
  mutable std::vector<std::uint8_t> m_data;
};

}  // namespace nx::idec
