#include "tools/txnedit/model/text_coding.h"

#include <array>

namespace nx::txn {
namespace {

template <typename Unit>
unsigned NibbleOf(Unit c) {
  return (c & 0x40) != 0 ? static_cast<unsigned>(c - 0x37) & 0xF : static_cast<unsigned>(c - 0x30) & 0xF;
}

template <typename Unit>
bool HexPairsToBytes(Unit* text, std::size_t n) {
  if (n % 2 != 0) return false;
  for (std::size_t i = 0; i < n / 2; ++i)
    text[i] = static_cast<Unit>((NibbleOf(text[2 * i]) << 4) | NibbleOf(text[2 * i + 1]));
  return true;
}

template <typename Unit>
bool PackTextInPlace(Unit* text, std::size_t n) {
  if (n % 4 != 0) return false;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned c = text[i];
    if (c >= 'a' && c <= 'z') c -= 0x20;
    if (c < 0x20 || c > 0x5F) return false;
    text[i] = static_cast<Unit>(c % 64);
  }
  for (std::size_t group = 0; group < n / 4; ++group) {
    const unsigned p = text[4 * group], q = text[4 * group + 1], r = text[4 * group + 2], s = text[4 * group + 3];
    text[3 * group] = static_cast<Unit>(((p << 2) | (q >> 4)) & 0xFF);
    text[3 * group + 1] = static_cast<Unit>(((q << 4) | (r >> 2)) & 0xFF);
    text[3 * group + 2] = static_cast<Unit>(((r << 6) | s) & 0xFF);
  }
  return true;
}

template <typename Unit>
bool UnpackTextInPlace(Unit* bytes, std::size_t n) {
  if (n % 3 != 0) return false;
  // Backwards, so that each group's characters land after the bytes still to be read.
  for (std::size_t group = n / 3; group-- > 0;) {
    const unsigned x = bytes[3 * group] & 0xFF, y = bytes[3 * group + 1] & 0xFF, z = bytes[3 * group + 2] & 0xFF;
    const std::array<unsigned, 4> values{x >> 2, ((x & 3) << 4) | (y >> 4), ((y & 15) << 2) | (z >> 6), z & 63};
    for (std::size_t k = 0; k < 4; ++k)
      bytes[4 * group + k] = static_cast<Unit>(values[k] < 32 ? values[k] + 64 : values[k]);
  }
  return true;
}

}  // namespace

bool HexTextToBytes(WCHAR* text, std::size_t n) { return HexPairsToBytes(text, n); }
bool HexTextToBytes(BYTE* text, std::size_t n) { return HexPairsToBytes(text, n); }

void ByteToHexChars(BYTE byte, WCHAR& high, WCHAR& low, bool lowerCase) {
  const auto digit = [lowerCase](unsigned v) {
    return static_cast<WCHAR>(v < 10 ? u'0' + v : (lowerCase ? u'a' : u'A') + (v - 10));
  };
  high = digit(byte >> 4);
  low = digit(byte & 0xF);
}

bool Packed6BitTextToBytes(WCHAR* text, std::size_t n) { return PackTextInPlace(text, n); }
bool Packed6BitTextToBytes(BYTE* text, std::size_t n) { return PackTextInPlace(text, n); }
bool BytesToPacked6BitText(WCHAR* bytes, std::size_t n) { return UnpackTextInPlace(bytes, n); }
bool BytesToPacked6BitText(BYTE* bytes, std::size_t n) { return UnpackTextInPlace(bytes, n); }

}  // namespace nx::txn
