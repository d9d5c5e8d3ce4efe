#include "drivers/usercfg/txndrv/checksums.h"

#include <array>

#include "drivers/protocols/common/checksums.h"
#include "platform/bytes/crc.h"

namespace nx::txndrv {
namespace {

using Bytes = std::span<const std::uint8_t>;
using bytes::CrcModel;
using bytes::CrcTable;

// The four 16-bit tables: reflected 0xA001, the non-standard reflected 0x800A, reflected 0x8408
// and normal 0x1021; the two 32-bit ones: normal 0x04C11DB7 and reflected 0xEDB88320.
constexpr CrcTable kTableA{CrcModel{16, 0x8005, 0, true, true, 0}};
constexpr CrcTable kTableB{CrcModel{16, bytes::ReflectBits(0x800A, 16), 0, true, true, 0}};
constexpr CrcTable kTableC{CrcModel{16, 0x1021, 0, true, true, 0}};
constexpr CrcTable kTableD{CrcModel{16, 0x1021, 0, false, false, 0}};

// The entries of a table, for the update rules that CrcTable does not apply itself: from a
// zero register, one byte n leaves entry n.
constexpr std::array<std::uint32_t, 256> EntriesOf(const CrcTable& table) {
  std::array<std::uint32_t, 256> entries{};
  for (unsigned n = 0; n < entries.size(); ++n) {
    const std::array<std::uint8_t, 1> byte{static_cast<std::uint8_t>(n)};
    entries[n] = table.Update(0, byte);
  }
  return entries;
}

constexpr auto kEntriesC = EntriesOf(kTableC);
constexpr auto kEntriesE = EntriesOf(CrcTable{CrcModel{32, 0x04C11DB7, 0, false, false, 0}});
constexpr auto kEntriesF = EntriesOf(CrcTable{CrcModel{32, 0x04C11DB7, 0, true, true, 0}});

std::uint32_t Swap16(std::uint32_t crc) { return (crc & 0xFF) << 8 | (crc >> 8 & 0xFF); }

std::uint32_t Crc16(const CrcTable& table, std::uint32_t initial, Bytes bytes) {
  return Swap16(table.Update(initial, bytes));
}

// The normal update rule over the reflected table C, starting at 1.
std::uint32_t CcittOverReflectedTable(Bytes bytes) {
  std::uint32_t crc = 1;
  for (const std::uint8_t b : bytes) crc = (kEntriesC[(b ^ crc >> 8) & 0xFF] ^ (crc & 0xFF) << 8) & 0xFFFF;
  return Swap16(crc);
}

// The left-shifting 32-bit rule of both CRC_32 kinds, the index taken from the low byte.
std::uint32_t Crc32(const std::array<std::uint32_t, 256>& entries, std::uint32_t crc, Bytes bytes) {
  for (const std::uint8_t b : bytes) crc = crc << 8 ^ entries[(crc & 0xFF) ^ b];
  return __builtin_bswap32(crc);
}

enum class FrameState { SeekDle, SeekStart, Data, AfterDle, Ended };

// The CRC over the data of a DLE SOH/STX ... DLE ETX/ENQ/ETB frame, its closing byte included
// and a DLE SYN left out; 0 when the frame does not end.
std::uint32_t FramedCrc(Bytes bytes) {
  constexpr std::uint8_t kDle = 0x10;
  std::uint32_t crc = 0;
  FrameState state = FrameState::SeekDle;
  const auto include = [&crc](std::uint8_t b) { crc = kTableA.Update(crc, std::span(&b, 1)); };
  for (const std::uint8_t b : bytes) {
    switch (state) {
      case FrameState::SeekDle:
        if (b == kDle) state = FrameState::SeekStart;
        break;
      case FrameState::SeekStart:
        state = b == 0x01 || b == 0x02 ? FrameState::Data : FrameState::SeekDle;
        break;
      case FrameState::Data:
        if (b == kDle) {
          state = FrameState::AfterDle;
        } else {
          include(b);
        }
        break;
      case FrameState::AfterDle:
        if (b == 0x16) {
          state = FrameState::Data;
          break;
        }
        include(b);
        state = b == 0x03 || b == 0x05 || b == 0x17 ? FrameState::Ended : FrameState::Data;
        break;
      case FrameState::Ended:
        return Swap16(crc);
    }
  }
  return state == FrameState::Ended ? Swap16(crc) : 0;
}

std::uint8_t UpperHexDigit(std::uint8_t c) { return static_cast<std::uint8_t>((c & 0x40) != 0 ? c - 0x37 : c - 0x30); }
std::uint8_t LowerHexDigit(std::uint8_t c) { return static_cast<std::uint8_t>(c < 'a' ? c - 0x30 : c - 0x57); }

// The 8-bit sum of the bytes that character pairs stand for; a last single character counts
// for nothing.
template <std::uint8_t (*Digit)(std::uint8_t)>
std::uint8_t SumOfHexPairs(Bytes text) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    sum = static_cast<std::uint8_t>(sum + (Digit(text[i]) << 4) + Digit(text[i + 1]));
  return sum;
}

std::uint8_t Custom1(Bytes bytes) {
  std::uint8_t c = 0xFF;
  for (const std::uint8_t b : bytes) {
    const unsigned x = static_cast<std::uint8_t>(c ^ b);
    const unsigned y = x ^ x >> 3 ^ x >> 6;
    c = static_cast<std::uint8_t>(y ^ y << 5);
  }
  return c;
}

std::uint8_t SumAbove0x1F(Bytes bytes) {
  std::uint8_t sum = 0;
  for (const std::uint8_t b : bytes)
    if (b > 0x1F) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

// A bitwise CRC-8 in the high byte, the sum of the data and that CRC in the low byte.
std::uint32_t Crc8AndSum(Bytes bytes) {
  std::uint8_t c = 0xFF;
  for (std::uint8_t d : bytes) {
    for (int bit = 0; bit < 8; ++bit) {
      c = ((c ^ d) & 1) != 0 ? static_cast<std::uint8_t>((c ^ 0x18) >> 1 | 0x80) : static_cast<std::uint8_t>(c >> 1);
      d = static_cast<std::uint8_t>(d >> 1);
    }
  }
  const std::uint8_t sum = static_cast<std::uint8_t>(protocols::Sum8(bytes) + c);
  return static_cast<std::uint32_t>(c) << 8 | sum;
}

std::uint32_t SumAsDigitPair(Bytes bytes) {
  const std::uint8_t sum = protocols::Sum8(bytes);
  return static_cast<std::uint32_t>((sum >> 4) + 0x30) << 8 | ((sum & 0x0F) + 0x30);
}

std::uint32_t SumOfWords(Bytes bytes) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) sum += static_cast<std::uint32_t>(bytes[i]) << 8 | bytes[i + 1];
  return sum & 0xFFFF;
}

std::uint8_t SumOfSevenBits(Bytes bytes) {
  std::uint8_t sum = 0;
  for (const std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + (b & 0x7F));
  return sum;
}

std::uint32_t Negated16(std::uint32_t value) { return (0x10000 - value) & 0xFFFF; }
std::uint32_t Negated8(std::uint32_t value) { return (0x100 - value) & 0xFF; }

constexpr std::array<unsigned char, kChecksumKindCount> kWidths{16, 16, 16, 8,  8,  16, 8,  8,  8,  8, 16, 16,
                                                                8,  8,  16, 16, 8,  16, 16, 32, 32, 8, 8,  16,
                                                                8,  8,  16, 16, 16, 16, 16, 8,  16, 16};

}  // namespace

unsigned ChecksumWidth(int kind) {
  return kind >= 0 && kind < kChecksumKindCount ? kWidths[static_cast<std::size_t>(kind)] : 0;
}

std::uint32_t ComputeChecksum(int kind, Bytes bytes) {
  const auto count = static_cast<std::uint32_t>(bytes.size());
  switch (kind) {
    case 0:
      return Crc16(kTableA, 0xFFFF, bytes);
    case 1:
      return Crc16(kTableD, 0, bytes);
    case 2:
      return CcittOverReflectedTable(bytes);
    case 3:
      return protocols::Lrc(bytes);
    case 4:
      return protocols::Sum8(bytes);
    case 5:
      return protocols::Sum16(bytes);
    case 6:
      return protocols::Bcc(bytes);
    case 7:
      return Negated8(SumOfHexPairs<UpperHexDigit>(bytes));
    case 8:
      return Custom1(bytes);
    case 9:
      return static_cast<std::uint8_t>(~protocols::Sum8(bytes));
    case 10:
      return Crc16(kTableA, 0, bytes);
    case 11:
      return FramedCrc(bytes);
    case 12:
      return Negated8(SumAbove0x1F(bytes));
    case 13:
      return SumOfHexPairs<LowerHexDigit>(bytes);
    case 14:
      return Crc8AndSum(bytes);
    case 15:
      return SumAsDigitPair(bytes);
    case 16:
      return protocols::Sum8(bytes) | 0x80u;
    case 17:
    case 23:
      return Negated16(protocols::Sum16(bytes));
    case 18:
      return SumOfWords(bytes);
    case 19:
      return Crc32(kEntriesE, 0, bytes);
    case 20:
      return Crc32(kEntriesF, 0xFFFFFFFF, bytes);
    case 21:
      return SumOfSevenBits(bytes);
    case 22:
      return Negated8(SumOfSevenBits(bytes));
    case 24:
    case 26:
      return count;
    case 25:
      return count + 1;
    case 27:
      return count + 2;
    case 28:
      return Crc16(kTableB, 0, bytes);
    case 29:
      return Crc16(kTableA, 1, bytes);
    case 30:
      return Crc16(kTableC, 0, bytes);
    case 31:
      return protocols::RotatingXor(bytes, protocols::XorRotation::LeftAfterXor);
    case 32:
      return Crc16(kTableD, 0xFFFF, bytes);
    case 33:
      return Crc16(kTableC, 0xFFFF, bytes);
    default:
      return 0;
  }
}

}  // namespace nx::txndrv
