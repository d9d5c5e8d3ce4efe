// The Host Link frame every Omron serial command travels in: "@", the unit number in two
// decimal digits, the header code and its text, the FCS (the XOR of every character from "@"
// on, in two upper-case hexadecimal digits), "*" and CR. An answer carries the unit and the
// header echoed, a two-character end code, the data (only after end code "00"), the FCS, "*"
// and CR; the header "IC" (undefined command) has neither end code nor data. Pure code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::omron {

// The FCS of the characters: their XOR.
std::uint8_t HostLinkFcs(std::string_view characters);
// "@", the unit (modulo 100) in two decimal digits, and `text` (header code and data), with the
// FCS, "*" and CR after them.
std::string HostLinkFrame(unsigned unit, std::string_view text);

// `value` as `digits` upper-case hexadecimal digits, most significant first.
std::string HexDigits(std::uint32_t value, std::size_t digits);
// Bytes as two upper-case hexadecimal digits each.
std::string HexText(std::span<const std::uint8_t> bytes);
// The value of one hexadecimal digit (either case), or -1.
int HexDigitValue(char c);
// The byte of the first two hexadecimal digits of `two` (at least two characters), or -1.
int HexPairValue(std::string_view two);
// Binary data from its hexadecimal characters; false for a character that is no digit or an
// odd count.
bool HexToBytes(std::string_view text, std::vector<std::uint8_t>& bytes);

// An answer fed character by character.
class HostLinkAnswerAssembler {
 public:
  enum class Feed : std::uint8_t {
    Pending,  // taken; the answer goes on
    Noise,    // not an answer's: no "@" where one starts
    Whole,    // the answer ended with the character after "*"
  };

  // Waits for an answer that carries `dataCharacters` of data when its end code is "00".
  void Listen(std::size_t dataCharacters);
  Feed Take(std::uint8_t character);

  // Of a whole answer.
  std::string_view Unit() const { return std::string_view(m_head).substr(0, 2); }
  std::string_view Header() const { return std::string_view(m_head).substr(2, 2); }
  // Empty after "IC".
  std::string_view EndCode() const { return m_endCode; }
  std::string_view Data() const { return m_data; }
  bool UndefinedCommand() const { return Header() == "IC"; }
  bool FcsMatches() const { return m_fcsMatches; }
  // The two characters after the FCS were "*" and CR.
  bool TailMatches() const { return m_tail == "*\r"; }
  // The unit as a decimal number; -1 when its characters are no decimal digits.
  int UnitNumber() const;

 private:
  enum class State : std::uint8_t { Start, Head, EndCode, Data, Fcs, Tail, Done };

  State m_state = State::Start;
  std::size_t m_dataCharacters = 0;
  std::uint8_t m_xor = 0;
  std::string m_head;
  std::string m_endCode;
  std::string m_data;
  std::string m_fcs;
  std::string m_tail;
  bool m_fcsMatches = false;
};

}  // namespace nx::omron
