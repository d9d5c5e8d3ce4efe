#include "drivers/protocols/melsec/fx_program_port_frames.h"

#include <cstdio>
#include <cstring>

#include "drivers/protocols/common/checksums.h"
#include "drivers/protocols/melsec/computer_link_frames.h"

namespace nx::protocols::melsec {
namespace {

constexpr char kExtended = 'E';
constexpr char kRead = '0';
constexpr char kWrite = '1';
constexpr char kForceOn = '7';
constexpr char kForceOff = '8';

int HexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHex(std::vector<std::uint8_t>& frame, std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  frame.insert(frame.end(), text, text + std::strlen(text));
}

std::vector<std::uint8_t> Head(bool extended, char command) {
  std::vector<std::uint8_t> frame{kStx};
  if (extended) frame.push_back(kExtended);
  frame.push_back(static_cast<std::uint8_t>(command));
  return frame;
}

void AppendAddress(std::vector<std::uint8_t>& frame, bool extended, std::uint32_t address) {
  AppendHex(frame, address, extended ? 5 : 4);
}

// ETX and the sum of every character after the STX, the ETX included.
std::vector<std::uint8_t> Ended(std::vector<std::uint8_t> frame) {
  frame.push_back(kEtx);
  AppendHex(frame, Sum8(std::span(frame).subspan(1)), 2);
  return frame;
}

}  // namespace

std::vector<std::uint8_t> FxReadFrame(bool extended, std::uint32_t address, std::uint8_t count) {
  std::vector<std::uint8_t> frame = Head(extended, kRead);
  AppendAddress(frame, extended, address);
  AppendHex(frame, count, 2);
  return Ended(std::move(frame));
}

std::vector<std::uint8_t> FxWriteFrame(bool extended, std::uint32_t address, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> frame = Head(extended, kWrite);
  AppendAddress(frame, extended, address);
  AppendHex(frame, static_cast<std::uint32_t>(data.size() & 0xFF), 2);
  for (const std::uint8_t byte : data) AppendHex(frame, byte, 2);
  return Ended(std::move(frame));
}

std::vector<std::uint8_t> FxForceFrame(bool extended, std::uint16_t forceAddress, bool on) {
  std::vector<std::uint8_t> frame = Head(extended, on ? kForceOn : kForceOff);
  AppendHex(frame, forceAddress & 0xFFu, 2);
  AppendHex(frame, static_cast<std::uint32_t>(forceAddress >> 8), 2);
  return Ended(std::move(frame));
}

void FxAnswerAssembler::ListenForAck() {
  *this = FxAnswerAssembler{};
  m_state = State::WaitAck;
}

void FxAnswerAssembler::ListenForData(std::size_t bytes) {
  *this = FxAnswerAssembler{};
  m_bytes = bytes;
  m_state = State::WaitStx;
}

void FxAnswerAssembler::Ignore() { m_state = State::Ignoring; }

FxAnswerAssembler::Outcome FxAnswerAssembler::Take(std::uint8_t byte) {
  switch (m_state) {
    case State::WaitAck:
      if (byte != kAck) return Outcome::Unexpected;
      m_state = State::Whole;
      return Outcome::Whole;
    case State::WaitStx:
      if (byte != kStx) return Outcome::Unexpected;
      m_state = m_bytes == 0 ? State::WaitEtx : State::Data;
      return Outcome::Pending;
    case State::Data:
    case State::WaitEtx:
      m_sum = static_cast<std::uint8_t>(m_sum + byte);
      if (byte == kEtx) {
        // A short answer ends at its ETX too: its count is then judged.
        m_state = State::SumHigh;
        return Outcome::Pending;
      }
      ++m_dataCharacters;
      if (HexValue(byte) < 0) m_garbled = true;
      if (m_state == State::Data) {
        m_characters.push_back(byte);
        if (m_characters.size() == ExpectedCharacters()) m_state = State::WaitEtx;
      }
      return Outcome::Pending;
    case State::SumHigh:
    case State::SumLow: {
      const int value = HexValue(byte);
      if (value < 0) m_garbled = true;
      const auto nibble = static_cast<std::uint8_t>(value < 0 ? 0 : value);
      if (m_state == State::SumHigh) {
        m_receivedSum = static_cast<std::uint8_t>(nibble << 4);
        m_state = State::SumLow;
        return Outcome::Pending;
      }
      m_receivedSum = static_cast<std::uint8_t>(m_receivedSum | nibble);
      m_state = State::Whole;
      return Outcome::Whole;
    }
    case State::Whole:
    case State::Ignoring:
      return Outcome::Pending;
  }
  return Outcome::Pending;
}

std::vector<std::uint8_t> FxAnswerAssembler::Data() const {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < m_characters.size(); i += 2) {
    const int high = HexValue(m_characters[i]);
    const int low = HexValue(m_characters[i + 1]);
    bytes.push_back(static_cast<std::uint8_t>((high < 0 ? 0 : high) << 4 | (low < 0 ? 0 : low)));
  }
  return bytes;
}

}  // namespace nx::protocols::melsec
