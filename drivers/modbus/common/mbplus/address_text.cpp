/*
 * Parses an address text into a driver's record with a state machine that takes one upper-cased
 * character at a time. The grammar decides which area characters and optional parts are accepted,
 * and the end state decides whether the text was complete. Only the form and the number's range
 * are judged here; type, model and array limits are left to the caller's analysis. After a false
 * return the record may be partly filled.
 */
#include "drivers/modbus/common/mbplus/address_text.h"

#include <algorithm>
#include <string>

#include "drivers/kit/text/text_cursor.h"

namespace nx::mbplus::address {
namespace {

enum class State { Area, Number, Dot, Bit, Dim1, AfterDim1, Dim2, Packed, Tail };

}  // namespace

bool ParseAddressText(std::u16string_view text, const TextGrammar& grammar, AddressRecord& r, TextExtras& extras) {
  text = text.substr(0, std::min(text.size(), kMaxParsed));
  const std::u16string upper = nx::kit::UpperAscii(text);
  nx::kit::TextCursor cursor(upper);
  // The fields the parser fills only for optional parts are reset first, so a reused record keeps
  // no bit, dimension or order from an earlier text.
  r.bit = r.rows = r.columns = r.number = -1;
  r.hex = 0;
  r.stringOrder = 0;
  r.oneDimensional = 0;
  extras = TextExtras{};
  if (grammar.writeOnlyPrefix && cursor.Take(u'W')) extras.writeOnly = true;
  if (cursor.AtEnd()) return false;
  State state = State::Area;
  std::int32_t dimension = 0;
  for (; !cursor.AtEnd(); cursor.Advance()) {
    const char16_t c = cursor.Peek();
    // Worked out anew for each character, because an 'H' prefix changes the base for the digits
    // after it.
    const unsigned base = r.hex != 0 ? 16 : 10;
    const int digit = nx::kit::DigitValue(c, {.base = base});
    const int decimal = nx::kit::DigitValue(c, {.base = 10});
    switch (state) {
      case State::Area:
        // The driver's area characters are tried first, so an 'H' that names an area is never
        // taken as the hexadecimal prefix.
        if (const int code = grammar.areaOf(c); code >= 0) {
          r.area = static_cast<std::uint16_t>(code);
          state = State::Number;
        } else if (grammar.hexPrefix && c == u'H' && r.hex == 0) {
          r.hex = 1;
        } else {
          return false;
        }
        break;
      case State::Number:
        if (digit >= 0) {
          r.number = Grow(r.number, base, digit);
        } else if (c == u'[') {
          dimension = 0;
          state = State::Dim1;
        } else if (c == u'.') {
          state = State::Dot;
        } else if (grammar.packedCoils && c == u'#') {
          // From here only decimal digits and blanks may follow, up to the end of the text.
          state = State::Packed;
        } else if (c != u' ') {
          return false;
        }
        break;
      case State::Dot:
      case State::Bit:
        if (digit >= 0) {
          r.bit = state == State::Dot ? digit : Grow(r.bit, base, digit);
          if (r.bit > grammar.highestBit) return false;
          state = State::Bit;
        } else if (c == u'H' || c == u'L') {
          r.stringOrder = c == u'H' ? 1 : 2;
          state = State::Tail;
        } else if (c == u' ') {
          // Blanks may stand between a hexadecimal bit's digits.
          if (state == State::Bit && r.hex == 0) state = State::Tail;
        } else {
          return false;
        }
        break;
      case State::Dim1:
      case State::Dim2:
        // An empty bracket pair is a dimension of 0, which the analysis refuses.
        if (decimal >= 0) {
          dimension = Grow(dimension, 10, decimal);
        } else if (c == u']') {
          if (state == State::Dim1) {
            r.rows = dimension;
            state = State::AfterDim1;
          } else {
            r.columns = dimension;
            state = State::Tail;
          }
        } else if (c != u' ') {
          return false;
        }
        break;
      case State::AfterDim1:
        if (c == u'[') {
          dimension = 0;
          state = State::Dim2;
        } else if (c != u' ') {
          return false;
        }
        break;
      case State::Packed:
        if (decimal >= 0) {
          extras.packedCount = Grow(extras.packedCount, 10, decimal);
        } else if (c != u' ') {
          return false;
        }
        break;
      case State::Tail:
        if (c != u' ') return false;
        break;
    }
  }
  // These states mean something is still missing: the area, what follows the dot, or a closing
  // bracket.
  if (state == State::Area || state == State::Dot || state == State::Dim1 || state == State::Dim2) return false;
  if (state == State::Packed && extras.packedCount < 0) return false;
  // One dimension only: "[5]" becomes 1 row of 5 columns, with the flag telling it from "[1][5]".
  if (state == State::AfterDim1) {
    r.columns = r.rows;
    r.rows = 1;
    r.oneDimensional = 1;
  }
  if (r.number < 1 || r.number > kLastNumber) return false;
  // Numbers count from 1 and offsets from 0, so 65536 gives offset 65535.
  r.offset = r.number - 1;
  return true;
}

}  // namespace nx::mbplus::address
