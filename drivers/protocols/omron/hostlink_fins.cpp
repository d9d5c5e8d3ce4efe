/*
 * Builds FINS commands as Host Link text and assembles the responses from single characters. The
 * assembler needs Listen before each response, then Take for each byte until it returns Whole;
 * only then are the end codes, data and checksum result meaningful. A response with main end code
 * 0 is cut by the announced data length, any other by its "*". A wrong checksum still ends in
 * Whole, so the caller must ask FcsMatches.
 */
#include "drivers/protocols/omron/hostlink_fins.h"

namespace nx::omron {
namespace {

constexpr std::size_t kEndCodeCharacters = 4;
constexpr std::size_t kFcsCharacters = 2;
// Far more than any response of a 1024-character frame holds.
constexpr std::size_t kMaxTail = 2048;

void PutHex(std::string& text, std::uint8_t byte) { text += HexDigits(byte, 2); }

}  // namespace

std::string HostLinkFinsFrame(const HostLinkRoute& route, std::uint16_t command,
                              std::span<const std::uint8_t> parameters) {
  // "FA", the response wait "0", then ICF 80, the reserved 00 and gateway count 02.
  std::string frame = "FA0800002";
  PutHex(frame, route.network);
  PutHex(frame, route.node);
  // Destination unit, then source network, node and unit, then the service ID, all zero.
  frame +=
      "00"
      "000000"
      "00";
  PutHex(frame, static_cast<std::uint8_t>(command >> 8));
  PutHex(frame, static_cast<std::uint8_t>(command));
  frame += HexText(parameters);
  return HostLinkFrame(route.unit, frame);
}

std::string HostLinkAbortFrame(std::uint8_t unit) { return HostLinkFrame(unit, "XZ"); }

void HostLinkResponseAssembler::Listen(std::size_t dataCharacters) {
  *this = HostLinkResponseAssembler{};
  m_dataCharacters = dataCharacters;
}

void HostLinkResponseAssembler::EndCodes() {
  const int main = HexPairValue(m_codes.substr(0, 2));
  const int sub = HexPairValue(m_codes.substr(2, 2));
  // Codes that are no hexadecimal digits make a response that fails its check.
  m_main = main < 0 ? 0x7F : static_cast<std::uint8_t>(main & 0x7F);
  m_sub = sub < 0 ? 0x3F : static_cast<std::uint8_t>(sub & 0x3F);
  if (m_main != 0) {
    m_state = State::ErrorTail;
  } else {
    // Data tests its size after adding a character, so entering it with an expected count of 0
    // would never reach the checksum.
    m_state = m_dataCharacters == 0 ? State::Fcs : State::Data;
  }
}

HostLinkResponseAssembler::Feed HostLinkResponseAssembler::Take(std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  switch (m_state) {
    case State::Start:
      if (c != '@') return Feed::Noise;
      m_xor = byte;
      m_state = State::Head;
      return Feed::Pending;
    case State::Head:
      m_xor ^= byte;
      // The "@" was taken in Start and is not counted, so this state takes 30 characters.
      if (++m_count == kHostLinkResponseHead - 1) m_state = State::Codes;
      return Feed::Pending;
    case State::Codes:
      m_xor ^= byte;
      m_codes += c;
      if (m_codes.size() == kEndCodeCharacters) EndCodes();
      return Feed::Pending;
    case State::Data:
      m_xor ^= byte;
      m_data += c;
      if (m_data.size() == m_dataCharacters) m_state = State::Fcs;
      return Feed::Pending;
    case State::Fcs:
      m_fcs += c;
      if (m_fcs.size() == kFcsCharacters) {
        // The checksum's own digits are not added to the XOR. Digits that are not hexadecimal give
        // -1, which equals no byte value.
        m_fcsMatches = HexPairValue(m_fcs) == m_xor;
        m_state = State::Star;
      }
      return Feed::Pending;
    case State::ErrorTail:
      if (c != '*') {
        if (m_tail.size() < kMaxTail) m_tail += c;
        return Feed::Pending;
      }
      // The last two characters before "*" are the FCS.
      if (m_tail.size() >= kFcsCharacters) {
        // Only at the "*" is it known which characters were the checksum, so the XOR is completed
        // here: for a tail of "12AB" it adds "1" and "2" and compares the result with 0xAB.
        for (std::size_t i = 0; i + kFcsCharacters < m_tail.size(); ++i) m_xor ^= static_cast<std::uint8_t>(m_tail[i]);
        m_fcsMatches = HexPairValue(std::string_view(m_tail).substr(m_tail.size() - kFcsCharacters)) == m_xor;
      }
      // The "*" has been consumed already, so Star is skipped.
      m_state = State::Cr;
      return Feed::Pending;
    case State::Star:
      m_state = State::Cr;
      return Feed::Pending;
    case State::Cr:
      m_state = State::Done;
      return Feed::Whole;
    case State::Done:
      return Feed::Noise;
  }
  return Feed::Noise;
}

}  // namespace nx::omron
