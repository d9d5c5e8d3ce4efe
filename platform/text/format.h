// printf-style formatting with the rules of the Microsoft C runtime, which every format
// string of the system assumes. CString::Format and every message go through it.
//
// Directives: %[flags][width][.precision][size]conversion
//   flags      '-' left-justify, '+' sign, ' ' space for sign, '#' alternate form, '0' pad
//              with zeros after any sign or prefix. As in that runtime, '0' also pads
//              strings and characters ("%05s" of "ab" is "000ab"); it is ignored for
//              integers that have a precision, and always where '-' is given.
//   width, precision  digits or '*' (an int argument; a negative width means '-', a
//              negative precision means none).
//   size       hh char, h short, l and w 32-bit (long is 32-bit on the system's platform),
//              ll and I64 64-bit, I32 32-bit, I and z pointer-sized, L long double.
//   conversion d i u x X o   integers; "0x"/"0X" for '#' with a non-zero value, a leading
//                             0 for '#' with o
//              c C s S       characters and strings, below
//              e E f F g G   floating point (see float_text.h: at least three exponent
//                             digits, "1.#INF", "-1.#INF", "1.#QNAN", "1.#SNAN", "-1.#IND")
//              p             pointer: upper-case hex, zero-padded to the pointer's width
//              %             a '%'
//              n             consumes its pointer argument and writes nothing
//              any other character is written as it stands.
//
// Text width follows the format's own width: in a wide format "%s" and "%c" take wide
// (const char16_t*, char16_t) arguments and "%S", "%hs", "%hc", "%C" narrow ones; in a
// narrow format it is the other way round. "%ls", "%ws", "%lc", "%wc" are always wide and
// "%hs", "%hc" always narrow. Narrow text is Windows-1252, converted as ansi.h does.
// A null string argument prints "(null)". A null format gives an empty result.
// Nothing depends on the C locale.
#pragma once

#include <cstdarg>
#include <string>

namespace nx::text {

std::u16string FormatV(const char16_t* format, va_list args);
std::u16string Format(const char16_t* format, ...);

std::string FormatNarrowV(const char* format, va_list args);
std::string FormatNarrow(const char* format, ...);

}  // namespace nx::text
