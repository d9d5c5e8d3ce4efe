/*
 * Converts scalar values to CString text and back; the ValueText and TextValue templates pick the
 * function by type. No function here keeps state, and real numbers are narrowed to the 8-bit code
 * page before they are parsed.
 */
#include "common/xml/xml_value_text.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/text/ansi.h"
#include "platform/text/numbers.h"

namespace nx::xml {

namespace {

constexpr int kMaxRealText = 255;

std::u16string_view View(const CString& text) {
  return std::u16string_view(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
}

}  // namespace

CString TextOfBool(bool value) { return value ? CString(u"true") : CString(u"false"); }

CString TextOfInteger(std::int32_t value) {
  CString text;
  text.Format(u"%d", value);
  return text;
}

CString TextOfChar(char value) { return CString(nx::text::AnsiToUtf16(std::string(1, value)).c_str()); }

// "%f" keeps six decimals, so 0.0000001 is written as "0.000000" and reads back as 0.
CString TextOfReal(double value) {
  CString text;
  text.Format(u"%f", value);
  return text;
}

bool BoolOfText(const CString& text) { return text == u"true"; }

std::int32_t IntegerOfText(const CString& text) { return nx::text::ParseLong(View(text)).value; }

char CharOfText(const CString& text) {
  const std::string ansi = nx::text::Utf16ToAnsi(View(text));
  return ansi.empty() ? '\0' : ansi.front();
}

double RealOfText(const CString& text) {
  std::string ansi = nx::text::Utf16ToAnsi(View(text));
  if (ansi.size() > kMaxRealText) ansi.resize(kMaxRealText);
  return nx::text::ParseDouble(ansi).value;
}

float FloatOfText(const CString& text) {
  const double value = RealOfText(text);
  // A finite double beyond float's range must not reach the cast below, whose result would be
  // undefined: 1e39 gives infinity, -1e39 minus infinity. NaN and infinities pass the test by and
  // convert as they are.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
    return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

}  // namespace nx::xml
