// The 10-byte header of a 3964R request telegram to an S5 controller: two zero bytes, the
// command ('E' fetch, 'A' send to a data block, 'O' send to an extended data block), the area
// letter, the data block, the start, the length high byte first, then the coordination flag
// (handshaking byte and bit) and the CPU number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace nx::protocols::s5 {

inline constexpr std::uint8_t kFetchCommand = 'E';
inline constexpr std::uint8_t kSendCommand = 'A';
inline constexpr std::uint8_t kSendExtendedCommand = 'O';
inline constexpr std::size_t kRequestHeaderSize = 10;

struct Handshake {
  std::uint8_t flagByte = 0;
  std::uint8_t flagBit = 0;  // 0 to 15; the low 4 bits are sent
};

struct RequestHeader {
  std::uint8_t command = kFetchCommand;
  std::uint8_t areaLetter = 'D';
  std::uint8_t dataBlock = 0;
  std::uint8_t start = 0;
  std::uint16_t length = 0;  // data words, or bytes for inputs, outputs and flags
  std::optional<Handshake> handshake;
  std::optional<std::uint8_t> cpu;  // 1 to 15; the low 4 bits are sent
};

std::array<std::uint8_t, kRequestHeaderSize> EncodeRequestHeader(const RequestHeader& header);

}  // namespace nx::protocols::s5
