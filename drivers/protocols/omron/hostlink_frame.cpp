/*
 * Holds the text layer the other Host Link code builds on: the checksum, the frame around a
 * command, hexadecimal conversion both ways, and the assembler for answers to C-mode commands. The
 * assembler is restarted with Listen and fed through Take until it returns Whole. Its path depends
 * on the header and end code, because an answer carries data only after end code "00". A checksum
 * mismatch does not stop it; it is only recorded.
 */
#include "drivers/protocols/omron/hostlink_frame.h"

namespace nx::omron {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr std::size_t kHeadCharacters = 4;  // the unit and the header code
constexpr std::size_t kPairCharacters = 2;

}  // namespace

std::uint8_t HostLinkFcs(std::string_view characters) {
  std::uint8_t fcs = 0;
  for (const char c : characters) fcs ^= static_cast<std::uint8_t>(c);
  return fcs;
}

std::string HostLinkFrame(unsigned unit, std::string_view text) {
  std::string frame = "@";
  // Two digits are sent, so unit 7 becomes "07" and only the last two digits of a larger number
  // remain.
  frame += static_cast<char>('0' + unit % 100 / 10);
  frame += static_cast<char>('0' + unit % 10);
  frame += text;
  // Computed while the frame ends with the text, so it covers the "@" but not the "*": unit 0 with
  // "XZ" gives "@00XZ42*" and CR.
  frame += HexDigits(HostLinkFcs(frame), kPairCharacters);
  return frame + "*\r";
}

std::string HexDigits(std::uint32_t value, std::size_t digits) {
  std::string text(digits, '0');
  // Takes the lowest four bits first and writes from the right; bits beyond `digits` are dropped.
  for (std::size_t i = digits; i-- > 0; value >>= 4) text[i] = kDigits[value & 0x0F];
  return text;
}

std::string HexText(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) text += HexDigits(byte, kPairCharacters);
  return text;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The text must hold at least two characters, since both are read unchecked. The result is 0 to
// 255, or -1 if either is no hexadecimal digit: "1F" gives 1 << 4 | 15 = 31.
int HexPairValue(std::string_view two) {
  const int high = HexDigitValue(two[0]);
  const int low = HexDigitValue(two[1]);
  return high < 0 || low < 0 ? -1 : high << 4 | low;
}

bool HexToBytes(std::string_view text, std::vector<std::uint8_t>& bytes) {
  if (text.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int byte = HexPairValue(text.substr(i, 2));
    // The bytes decoded before the bad pair stay in `bytes`, while an odd length leaves it
    // untouched.
    if (byte < 0) return false;
    bytes.push_back(static_cast<std::uint8_t>(byte));
  }
  return true;
}

void HostLinkAnswerAssembler::Listen(std::size_t dataCharacters) {
  *this = HostLinkAnswerAssembler{};
  m_dataCharacters = dataCharacters;
}

int HostLinkAnswerAssembler::UnitNumber() const {
  const std::string_view unit = Unit();
  // -1 stands for a unit that is not two decimal digits, which keeps it apart from unit 0.
  if (unit.size() != 2 || unit[0] < '0' || unit[0] > '9' || unit[1] < '0' || unit[1] > '9') return -1;
  return (unit[0] - '0') * 10 + (unit[1] - '0');
}

HostLinkAnswerAssembler::Feed HostLinkAnswerAssembler::Take(std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  switch (m_state) {
    case State::Start:
      if (c != '@') return Feed::Noise;
      m_xor = byte;
      m_state = State::Head;
      return Feed::Pending;
    case State::Head:
      m_xor ^= byte;
      m_head += c;
      // An answer to an undefined command goes straight to its checksum, with no end code between.
      if (m_head.size() == kHeadCharacters) m_state = UndefinedCommand() ? State::Fcs : State::EndCode;
      return Feed::Pending;
    case State::EndCode:
      m_xor ^= byte;
      m_endCode += c;
      // Data is entered only with a count above 0, since its size test follows the append and
      // would never match 0.
      if (m_endCode.size() == kPairCharacters)
        m_state = m_endCode == "00" && m_dataCharacters > 0 ? State::Data : State::Fcs;
      return Feed::Pending;
    case State::Data:
      m_xor ^= byte;
      m_data += c;
      if (m_data.size() == m_dataCharacters) m_state = State::Fcs;
      return Feed::Pending;
    case State::Fcs:
      m_fcs += c;
      if (m_fcs.size() == kPairCharacters) {
        // The XOR runs from the "@" up to the character before the checksum; digits that are not
        // hexadecimal give -1 and never match.
        m_fcsMatches = HexPairValue(m_fcs) == m_xor;
        m_state = State::Tail;
      }
      return Feed::Pending;
    case State::Tail:
      m_tail += c;
      if (m_tail.size() < kPairCharacters) return Feed::Pending;
      m_state = State::Done;
      return Feed::Whole;
    case State::Done:
      // Further bytes are noise until Listen starts the next answer.
      return Feed::Noise;
  }
  return Feed::Noise;
}

}  // namespace nx::omron
