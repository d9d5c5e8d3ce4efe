/*
 * Writes computer link requests and the master's closing ACK or NAK, and takes the station's
 * answer apart one byte at a time. The assembler is a state machine: Listen clears it and sets
 * what opens the answer, Take moves it on and returns true once, at the last byte, and the
 * accessors are then read. Bad characters do not stop it; they set a flag and the answer is
 * followed to its end. The caller therefore has to look at Nak, Garbled, SumAgrees and the data
 * count before using the data.
 */
#include "drivers/protocols/melsec/computer_link_frames.h"

#include <algorithm>
#include <cstdio>

#include "drivers/protocols/common/checksums.h"

namespace nx::protocols::melsec {
namespace {

constexpr std::size_t kHexPerWord = 4;
constexpr int kBitsPerWord = 16;

// Only capitals count as digits; a lowercase 'a' gives -1 like any other foreign character.
int HexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHex2(std::vector<std::uint8_t>& frame, std::uint8_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  frame.push_back(static_cast<std::uint8_t>(kDigits[value >> 4]));
  frame.push_back(static_cast<std::uint8_t>(kDigits[value & 0x0F]));
}

void Append(std::vector<std::uint8_t>& frame, std::string_view text) {
  frame.insert(frame.end(), text.begin(), text.end());
}

}  // namespace

std::string ComputerLinkHeadDevice(std::string_view code, std::uint32_t number, HeadNumber form, bool extended) {
  const char* format = nullptr;
  switch (form) {
    case HeadNumber::Hex:
      format = extended ? "%06X" : "%04X";
      break;
    case HeadNumber::TwoLetter:
      // One digit fewer than the other forms makes up for the second letter, so the field keeps
      // its width: "X" with 0x1A gives "X001A" and "TN" with 5 gives "TN005". The widths are
      // minimums, and a larger number lengthens the field.
      format = extended ? "%05u" : "%03u";
      break;
    case HeadNumber::Decimal:
      format = extended ? "%06u" : "%04u";
      break;
    case HeadNumber::Octal:
      // The extended form does not exist here, so `extended` has no effect. Number 8 becomes
      // "0010".
      format = "%04o";
      break;
  }
  // Enough for any 32-bit number: octal is the longest at 11 digits plus the null.
  char digits[16];
  std::snprintf(digits, sizeof digits, format, static_cast<unsigned>(number));
  return std::string(code) + digits;
}

std::vector<std::uint8_t> ComputerLinkRequest(std::uint8_t station, std::uint8_t pcNumber, std::string_view command,
                                              std::string_view headDevice, std::uint8_t points, std::string_view data) {
  std::vector<std::uint8_t> frame{kEnq};
  AppendHex2(frame, station);
  AppendHex2(frame, pcNumber);
  Append(frame, command);
  frame.push_back('0');
  Append(frame, headDevice);
  AppendHex2(frame, points);
  Append(frame, data);
  // The sum runs from the station number through the data. ENQ at index 0 stays out of it, just as
  // the assembler leaves out STX.
  AppendHex2(frame, Sum8(std::span(frame).subspan(1)));
  return frame;
}

std::string WordsAsHex(std::span<const std::uint16_t> words) {
  std::string text;
  char digits[8];
  for (const std::uint16_t word : words) {
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(word));
    text += digits;
  }
  return text;
}

std::vector<std::uint8_t> ComputerLinkReply(std::uint8_t control, std::uint8_t station, std::uint8_t pcNumber) {
  return ComputerLinkReply(control, station, pcNumber, {});
}

// No sum check follows, unlike in a request. For an error answer `tail` is the code, already
// written as characters.
std::vector<std::uint8_t> ComputerLinkReply(std::uint8_t control, std::uint8_t station, std::uint8_t pcNumber,
                                            std::string_view tail) {
  std::vector<std::uint8_t> reply{control};
  AppendHex2(reply, station);
  AppendHex2(reply, pcNumber);
  Append(reply, tail);
  return reply;
}

// Replacing the whole object drops the flags, sums and data of the previous answer, so the mode
// has to be set after it.
void ComputerLinkAnswerAssembler::Listen(bool write, bool bitUnits) {
  *this = ComputerLinkAnswerAssembler{};
  m_write = write;
  m_bitUnits = bitUnits;
  m_state = write ? State::WaitAck : State::WaitStx;
}

// The high digit overwrites `into` and the low one is merged, so they must come in that order: 'F'
// gives 0xF0, the second 'F' 0xFF. A bad character counts as 0, which keeps the following fields
// in place.
void ComputerLinkAnswerAssembler::Hex(std::uint8_t byte, std::uint8_t& into, bool high) {
  const int value = HexValue(byte);
  if (value < 0) m_garbled = true;
  const auto nibble = static_cast<std::uint8_t>(value < 0 ? 0 : value);
  into = high ? static_cast<std::uint8_t>(nibble << 4) : static_cast<std::uint8_t>(into | nibble);
}

bool ComputerLinkAnswerAssembler::TakeData(std::uint8_t byte) {
  // Added before the ETX test because the sum includes ETX. Station "00", PC "FF", data "1234" and
  // ETX add up to 0x1B9, so the station sends "B9".
  m_sum = static_cast<std::uint8_t>(m_sum + byte);
  if (byte == kEtx) {
    m_state = State::SumHigh;
    return false;
  }
  if (!m_bitUnits) {
    if (HexValue(byte) < 0) m_garbled = true;
    // Characters beyond kMaxData are dropped but still counted, so a count larger than what was
    // kept shows that the data is incomplete.
    if (m_data.size() < kMaxData) m_data.push_back(byte);
    ++m_dataCharacters;
    return false;
  }
  if (byte != '0' && byte != '1') m_garbled = true;
  // Each point enters at the top and moves down, so after 16 the first is bit 0: a '1' and fifteen
  // '0' give 0x0001, stored as 01 00. Points are stored and counted only in full groups of 16.
  m_bits = static_cast<std::uint16_t>(m_bits >> 1 | (byte == '1' ? 0x8000 : 0));
  if (++m_bitCount == kBitsPerWord) {
    if (m_data.size() + 2 <= kMaxData) {
      m_data.push_back(static_cast<std::uint8_t>(m_bits & 0xFF));
      m_data.push_back(static_cast<std::uint8_t>(m_bits >> 8));
    }
    m_dataCharacters += kHexPerWord;
    m_bits = 0;
    m_bitCount = 0;
  }
  return false;
}

// Changes nothing, so a caller can test a byte before handing it to Take.
bool ComputerLinkAnswerAssembler::Opens(std::uint8_t byte) const {
  if (m_state != State::WaitAck && m_state != State::WaitStx) return false;
  return byte == kNak || byte == (m_write ? kAck : kStx);
}

bool ComputerLinkAnswerAssembler::Take(std::uint8_t byte) {
  switch (m_state) {
    case State::WaitAck:
    case State::WaitStx:
      // NAK is accepted in both waiting states, as a read or a write may be refused. Any other
      // byte that does not open the answer is skipped.
      if (byte == kNak) {
        m_nak = true;
        m_state = State::StationHigh;
      } else if ((m_write && byte == kAck) || (!m_write && byte == kStx)) {
        m_state = State::StationHigh;
      }
      return false;
    case State::StationHigh:
      m_sum = static_cast<std::uint8_t>(m_sum + byte);
      Hex(byte, m_station, true);
      m_state = State::StationLow;
      return false;
    case State::StationLow:
      m_sum = static_cast<std::uint8_t>(m_sum + byte);
      Hex(byte, m_station, false);
      m_state = State::PcHigh;
      return false;
    case State::PcHigh:
      m_sum = static_cast<std::uint8_t>(m_sum + byte);
      Hex(byte, m_pc, true);
      m_state = State::PcLow;
      return false;
    case State::PcLow:
      m_sum = static_cast<std::uint8_t>(m_sum + byte);
      Hex(byte, m_pc, false);
      // The three answers part here: NAK goes on to its error code, ACK ends, and a read goes on
      // to its data. Only the last brings a sum, so SumAgrees means something for read data alone.
      if (m_nak) {
        m_state = State::CodeHigh;
        return false;
      }
      m_state = m_write ? State::Whole : State::Data;
      return m_write;
    case State::CodeHigh:
      Hex(byte, m_errorCode, true);
      m_state = State::CodeLow;
      return false;
    case State::CodeLow:
      Hex(byte, m_errorCode, false);
      m_state = State::Whole;
      return true;
    case State::Data:
      return TakeData(byte);
    case State::SumHigh:
      Hex(byte, m_receivedSum, true);
      m_state = State::SumLow;
      return false;
    case State::SumLow:
      Hex(byte, m_receivedSum, false);
      m_state = State::Whole;
      return true;
    // Later bytes are ignored until the next Listen.
    case State::Whole:
      return false;
  }
  return false;
}

std::vector<std::uint8_t> ComputerLinkAnswerAssembler::Data() const {
  // Bit-unit data was packed into little-endian words on arrival; only characters still need
  // converting.
  if (m_bitUnits) return m_data;
  std::vector<std::uint8_t> words;
  // Four characters become one word, low byte first: "1234" is 0x1234 and gives 34 12. A remainder
  // of fewer than four characters is left out.
  for (std::size_t i = 0; i + kHexPerWord <= m_data.size(); i += kHexPerWord) {
    int word = 0;
    // The max keeps the -1 of a bad character from setting every bit of the word; it counts as 0,
    // and Garbled tells the caller.
    for (std::size_t k = 0; k < kHexPerWord; ++k) word = word << 4 | std::max(0, HexValue(m_data[i + k]));
    words.push_back(static_cast<std::uint8_t>(word & 0xFF));
    words.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  return words;
}

}  // namespace nx::protocols::melsec
