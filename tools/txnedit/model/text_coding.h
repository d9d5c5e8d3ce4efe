// Turning entered text into frame bytes and back: hexadecimal digit pairs and packed 6-bit
// characters (four characters of 0x20-0x5F in three bytes). The in-place forms work on a
// buffer of 16-bit units, as the step dialogs hand them over, bytes coming back one per unit,
// or on a buffer of bytes, as the driver holds frames.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace nx::txn {

// Each pair of characters becomes one byte, high nibble first; a character with bit 0x40 set
// counts as a letter ('A'..'F'), any other as a digit. Lower case is not folded here. False
// for an odd count. The n / 2 bytes come back in the first units of `text`.
bool HexTextToBytes(WCHAR* text, std::size_t n);
bool HexTextToBytes(BYTE* text, std::size_t n);
void ByteToHexChars(BYTE byte, WCHAR& high, WCHAR& low, bool lowerCase);
// Four characters become three bytes; lower case is folded; false for a count that is no
// multiple of 4 or a character outside 0x20-0x5F. The 3n / 4 bytes come back in the first
// units of `text`.
bool Packed6BitTextToBytes(WCHAR* text, std::size_t n);
bool Packed6BitTextToBytes(BYTE* text, std::size_t n);
// Three bytes (one per unit of `bytes`) become four characters, written over `bytes`, which
// has room for 4n / 3 units. False for a count that is no multiple of 3.
bool BytesToPacked6BitText(WCHAR* bytes, std::size_t n);
bool BytesToPacked6BitText(BYTE* bytes, std::size_t n);

}  // namespace nx::txn
