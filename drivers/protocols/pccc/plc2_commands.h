// The PLC-2 style commands with which controllers push data to a PC: the unprotected read
// (CMD 0x01, a byte count) and the unprotected write (CMD 0x08, the words) of a table of 1000
// 16-bit words, addressed by a 16-bit byte address (word = address / 2). A range past the
// table's end is refused with STS 0x50, any other command with STS 0x10; a refused write
// changes nothing. Both encapsulations that carry these commands answer them here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::pccc::plc2 {

inline constexpr std::size_t kTableWords = 1000;
inline constexpr std::uint8_t kUnprotectedRead = 0x01;
inline constexpr std::uint8_t kUnprotectedWrite = 0x08;
inline constexpr std::uint8_t kStatusRange = 0x50;
inline constexpr std::uint8_t kStatusIllegalCommand = 0x10;

// The words a command reads and writes; the caller guards them (many readers, one writer).
class WordTable {
 public:
  virtual void Read(std::size_t first, std::span<std::uint16_t> words) = 0;
  virtual void Write(std::size_t first, std::span<const std::uint16_t> words) = 0;

 protected:
  ~WordTable() = default;
};

struct Answer {
  std::uint8_t sts = 0;
  std::vector<std::uint8_t> data;  // a read's words, little-endian
};

// `parameters` are the bytes after the address: a read's byte count, a write's words (an odd
// byte left over is ignored).
Answer AnswerCommand(std::uint8_t cmd, std::uint16_t address, std::span<const std::uint8_t> parameters,
                     WordTable& table);

}  // namespace nx::pccc::plc2
