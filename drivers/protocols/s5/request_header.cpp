#include "drivers/protocols/s5/request_header.h"

namespace nx::protocols::s5 {
namespace {

constexpr std::uint8_t kNoFlagByte = 0xFF;
constexpr std::uint8_t kNibble = 0x0F;

// Without a coordination flag its bit nibble is all ones; without a CPU number so is the CPU
// nibble, unless a flag is given, which then stands for CPU 0.
std::uint8_t FlagBitAndCpu(const RequestHeader& header) {
  const std::uint8_t bit = header.handshake ? (header.handshake->flagBit & kNibble) : kNibble;
  std::uint8_t cpu = kNibble;
  if (header.cpu) {
    cpu = *header.cpu & kNibble;
  } else if (header.handshake) {
    cpu = 0;
  }
  return static_cast<std::uint8_t>(cpu << 4 | bit);
}

}  // namespace

std::array<std::uint8_t, kRequestHeaderSize> EncodeRequestHeader(const RequestHeader& header) {
  return {0x00,
          0x00,
          header.command,
          header.areaLetter,
          header.dataBlock,
          header.start,
          static_cast<std::uint8_t>(header.length >> 8),
          static_cast<std::uint8_t>(header.length & 0xFF),
          header.handshake ? header.handshake->flagByte : kNoFlagByte,
          FlagBitAndCpu(header)};
}

}  // namespace nx::protocols::s5
