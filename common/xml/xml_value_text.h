// Typed values as the text of XML elements and attributes, and back: bool as "true" or
// "false", integers as "%d" of their 32-bit value, char as the character itself, float and
// double as "%f". Reading is lenient: a text that holds no number gives 0, only the exact
// text "true" is true, and nothing is range-checked (integers are cut to the target width).
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/mfc/cstring.h"

namespace nx::xml {

CString TextOfBool(bool value);
CString TextOfInteger(std::int32_t value);
// The character as the 8-bit (Windows-1252) code page has it.
CString TextOfChar(char value);
CString TextOfReal(double value);

bool BoolOfText(const CString& text);
// Leading white space, an optional sign and the digits up to the first other character;
// out of range gives the nearest 32-bit limit.
std::int32_t IntegerOfText(const CString& text);
// The first character converted to the 8-bit code page; 0 for an empty text.
char CharOfText(const CString& text);
// The text converted to the 8-bit code page (at most its first 255 characters) and read
// as a decimal number.
double RealOfText(const CString& text);
// As RealOfText, rounded to float; beyond float's range it is an infinity.
float FloatOfText(const CString& text);

template <typename T>
CString ValueText(T value) {
  if constexpr (std::is_same_v<T, bool>) {
    return TextOfBool(value);
  } else if constexpr (std::is_same_v<T, char>) {
    return TextOfChar(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return TextOfReal(value);
  } else {
    static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "a value of at most 32 bits");
    // Narrow values widen by their own signedness; 32-bit ones print as signed.
    return TextOfInteger(static_cast<std::int32_t>(value));
  }
}

template <typename T>
T TextValue(const CString& text) {
  if constexpr (std::is_same_v<T, bool>) {
    return BoolOfText(text);
  } else if constexpr (std::is_same_v<T, char>) {
    return CharOfText(text);
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatOfText(text);
  } else if constexpr (std::is_same_v<T, double>) {
    return RealOfText(text);
  } else {
    static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "a value of at most 32 bits");
    return static_cast<T>(IntegerOfText(text));
  }
}

}  // namespace nx::xml
