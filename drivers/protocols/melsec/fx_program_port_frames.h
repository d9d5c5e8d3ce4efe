// The FX programming port's frames: requests of STX, a one-character command, hexadecimal
// address and byte count, hexadecimal data and ETX, with the computer link's 8-bit sum of every
// character after the STX as two hexadecimal characters. The extended form of the larger
// controllers puts 'E' before the command and gives the address five digits instead of four.
// Commands: '0' reads bytes, '1' writes bytes, '7' and '8' force a bit ON and OFF at its force
// address (four digits, low byte first). The answers: ACK to a write or force; STX, the data
// bytes as two hexadecimal characters each, ETX and the sum to a read; anything else is not an
// answer (a NAK, noise).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::protocols::melsec {

// Reads `count` bytes from `address`.
std::vector<std::uint8_t> FxReadFrame(bool extended, std::uint32_t address, std::uint8_t count);
// Writes `data` (in memory order, the lowest address first) at `address`.
std::vector<std::uint8_t> FxWriteFrame(bool extended, std::uint32_t address, std::span<const std::uint8_t> data);
// Forces the bit at `forceAddress` ON or OFF.
std::vector<std::uint8_t> FxForceFrame(bool extended, std::uint16_t forceAddress, bool on);

// An answer taken byte by byte.
class FxAnswerAssembler {
 public:
  enum class Outcome : std::uint8_t {
    Pending,     // taken; more follows
    Whole,       // the answer is complete (an ACK, or a read answer to judge)
    Unexpected,  // the first byte was not the answer's (a NAK, noise): no answer follows
  };

  // A write or force was sent (ACK comes), or a read of `bytes` bytes (STX comes).
  void ListenForAck();
  void ListenForData(std::size_t bytes);
  // After an unexpected byte: everything more is taken and ignored until the next Listen.
  void Ignore();
  Outcome Take(std::uint8_t byte);

  // A read answer is good when its data characters are two per byte asked for, every one of
  // them hexadecimal, and its sum agrees.
  bool SumAgrees() const { return m_sum == m_receivedSum && !m_garbled; }
  std::size_t DataCharacters() const { return m_dataCharacters; }
  std::size_t ExpectedCharacters() const { return 2 * m_bytes; }
  bool Good() const { return SumAgrees() && m_dataCharacters == ExpectedCharacters(); }
  // The data bytes (pairs of characters, the first the high nibble), as many as were asked for.
  std::vector<std::uint8_t> Data() const;

 private:
  enum class State : std::uint8_t { WaitAck, WaitStx, Data, WaitEtx, SumHigh, SumLow, Whole, Ignoring };

  State m_state = State::WaitStx;
  std::size_t m_bytes = 0;
  std::size_t m_dataCharacters = 0;
  std::uint8_t m_sum = 0;
  std::uint8_t m_receivedSum = 0;
  bool m_garbled = false;
  std::vector<std::uint8_t> m_characters;  // the data characters asked for
};

}  // namespace nx::protocols::melsec
