// Numbers as decimal or hexadecimal characters: the reading and printing rules of the ASCII
// integer, real and hex integer formats, shared by their plain and packed 6-bit forms. Every
// function works in the caller's fixed areas and allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/win/types.h"

namespace nx::txndrv {

// The pad character of a pad type: 1 zeros, 2 NULs (where `nulAllowed`), any other spaces.
char PadCharacter(LONG padType, bool nulAllowed);

// The characters may lie at the start of `area`, which they are copied into (at most its size
// less one); both give 0 when they do not fit.
// An integer: with a '-' among the characters, the text from the first '-'; else every
// character but spaces and NULs; read as the C library's atoi.
double ParseAsciiInteger(std::span<const BYTE> chars, std::span<char> area);
// A real: negative when a '-' comes before any of 1-9, e and E; then the text from the first
// '-', else every character but spaces (and NULs where `skipNuls`); the decimal comma read as
// a point; read as the C library's atof.
double ParseAsciiReal(std::span<const BYTE> chars, bool decimalComma, bool skipNuls, std::span<char> area);
// Hexadecimal digits, most significant first: above '9' c - 55, '0'-'9' their value, others 0.
double ParseHexInteger(std::span<const BYTE> chars);

// Each returns the count of characters written to `out`, 0 when they do not fit. A fixed
// length of 0 prints as many characters as the value needs.
// The integer in decimal; in a fixed length it stands right-aligned behind pad characters, or,
// when it does not fit, all nines with a leading '-' for a negative value.
std::size_t PrintAsciiInteger(std::int32_t value, std::size_t fixedLength, char pad, std::span<BYTE> out);
// The value rounded to `precision` decimals, without a leading zero ("-.50", "123").
std::size_t PrintRealVariable(double value, int precision, char mark, std::span<BYTE> out, std::span<char> area);
// The value in `length` characters: rounded to that many significant digits, the decimal mark
// at `length - precision - 1`, the integer part right-aligned behind pad characters, further
// decimals dropped; all nines when the integer part does not fit.
std::size_t PrintRealFixed(double value, std::size_t length, int precision, char mark, char pad, std::span<BYTE> out,
                           std::span<char> area);
// The value in upper-case hexadecimal; in a fixed length right-aligned behind pad characters,
// all 'F' when it does not fit.
std::size_t PrintHexInteger(DWORD value, std::size_t fixedLength, char pad, std::span<BYTE> out);

// The first n bytes of `buffer` as 2n upper-case hex characters, in place; false when they do
// not fit.
bool BytesToHexText(std::span<BYTE> buffer, std::size_t n);

}  // namespace nx::txndrv
