/*
 * Turns the text of a Modbus address into its parts and builds the normal text from such parts.
 * Both parsers hand over to one shared reader for the number, the suffix and the end of the text;
 * they differ only in the prefix they take first. The hexadecimal flag must be settled before
 * that, since it selects the base of the address and of a dot suffix. On failure the result is
 * empty and the problem tells a syntax error from a number that is too large.
 */
#include "drivers/modbus/common/address_text.h"

#include "drivers/kit/text/text_cursor.h"

namespace nx::modbus_address {
namespace {

using kit::SuffixRead;
using kit::TextCursor;

kit::NumberRules NumberBase(unsigned base) { return {.base = base}; }

bool IsAreaDigit(char16_t c) { return c == u'0' || c == u'1' || c == u'3' || c == u'4'; }

std::optional<AddressText> Fail(TextProblem& problem, TextProblem why) {
  problem = why;
  return std::nullopt;
}

// True also when there is no suffix at all. On false the problem keeps the caller's value, except
// for an array dimension over the limit, which sets OutOfRange.
bool ReadSuffix(TextCursor& cursor, AddressText& result, TextProblem& problem) {
  kit::DotSuffix dot;
  switch (kit::ReadDotSuffix(cursor, NumberBase(result.hex ? 16 : 10), u"HL", dot)) {
    case SuffixRead::Read:
      if (dot.letter != 0) {
        result.suffix = Suffix::String;
        result.stringOrder = dot.letter;
        result.stringLength = static_cast<std::uint32_t>(dot.number);
        return true;
      }
      // A bit number of 256 or more therefore counts as a syntax error, not as out of range.
      if (dot.number >= kBitNumberLimit) return false;
      result.suffix = Suffix::Bit;
      result.bit = static_cast<std::uint32_t>(dot.number);
      return true;
    case SuffixRead::Absent:
      break;
    default:
      return false;
  }
  if (cursor.Take(u'#')) {
    result.suffix = Suffix::CoilGroup;
    const auto bits = cursor.Number();
    result.groupBits = static_cast<std::uint32_t>(bits.value_or(0));
    return bits.has_value();
  }
  // "[" c "]" or "[" r "][" c "]", blanks allowed inside and between the brackets.
  kit::ArrayDimensions dimensions;
  switch (kit::ReadArraySuffix(cursor, {.blanks = true, .limit = kMaxWrittenNumber}, dimensions)) {
    case SuffixRead::Absent:
      return true;
    case SuffixRead::Read:
      result.suffix = Suffix::Array;
      result.rows = static_cast<std::uint32_t>(dimensions.rows);
      result.columns = static_cast<std::uint32_t>(dimensions.columns);
      return true;
    case SuffixRead::OutOfRange:
      result.suffix = Suffix::Array;
      problem = TextProblem::OutOfRange;
      return false;
    case SuffixRead::Syntax:
      break;
  }
  result.suffix = Suffix::Array;
  return false;
}

std::optional<AddressText> ReadAddressAndSuffix(TextCursor& cursor, AddressText result, TextProblem& problem) {
  const auto address = cursor.Number(NumberBase(result.hex ? 16 : 10));
  if (!address) return Fail(problem, TextProblem::Syntax);
  result.address = static_cast<std::uint32_t>(*address);
  if (result.address > kMaxWrittenNumber) return Fail(problem, TextProblem::OutOfRange);
  // Set before the suffix is read, because most of its failures return without naming a problem.
  problem = TextProblem::Syntax;
  if (!ReadSuffix(cursor, result, problem)) return std::nullopt;
  cursor.SkipBlanks();
  if (!cursor.AtEnd()) return Fail(problem, TextProblem::Syntax);
  return result;
}

}  // namespace

std::optional<AddressText> ParseAddressText(std::u16string_view text, TextProblem& problem) {
  TextCursor cursor(text);
  AddressText result;
  result.writeOnly = cursor.Take(u'W');
  result.hex = cursor.Take(u'H');
  if (!IsAreaDigit(cursor.Peek())) return Fail(problem, TextProblem::Syntax);
  result.area = static_cast<std::uint8_t>(cursor.Peek() - u'0');
  cursor.Advance();
  if (!result.hex) {
    const std::size_t afterArea = cursor.Position();
    cursor.SkipBlanks();
    result.hex = cursor.Take(u'H');
    // Gives back the blanks skipped in search of "H", so they are not silently accepted in front
    // of a decimal address.
    if (!result.hex) cursor.Rewind(afterArea);  // a decimal address follows its digit directly
  }
  if (result.hex) cursor.SkipBlanks();
  return ReadAddressAndSuffix(cursor, result, problem);
}

std::optional<AddressText> ParsePlainAddressText(std::u16string_view text, TextProblem& problem) {
  TextCursor cursor(text);
  return ReadAddressAndSuffix(cursor, AddressText{}, problem);
}

CString FormatAddressText(const AddressForm& form) {
  CString text;
  if (form.plain) {
    text.Format(u"%-5u", form.shownAddress);
  } else if (form.hex) {
    // Five places at least: digit 4 with address 26 gives "H40001A", and the decimal form below
    // gives "400026".
    text.Format(u"H%u%05X", form.areaDigit, form.shownAddress);
  } else {
    text.Format(u"%u%05u", form.areaDigit, form.shownAddress);
  }
  switch (form.suffix) {
    case Suffix::None:
      break;
    case Suffix::Bit:
      // The suffix follows the base of the address, as in parsing: bit 10 is ".A" in hexadecimal
      // and ".10" in decimal.
      text.AppendFormat(form.hex ? u".%X" : u".%u", form.shownBit);
      break;
    case Suffix::String:
      text.AppendFormat(form.hex ? u".%X%c" : u".%u%c", form.stringLength, static_cast<WCHAR>(form.stringOrder));
      break;
    case Suffix::Array:
      // One row is written with a single bracket, so 1 by 8 comes out as "[8]".
      text += kit::FormatArraySuffix({.oneDimension = form.rows == 1, .rows = form.rows, .columns = form.columns},
                                     {.blankBefore = form.blankBeforeArray})
                  .c_str();
      break;
    case Suffix::CoilGroup:
      text.AppendFormat(u"#%u", form.groupBits);
      break;
  }
  // Comes last because Format above replaces the whole text; "W" has to stand before "H" to be
  // parsed again.
  if (form.writeOnly) text.Insert(0, u'W');
  return text;
}

}  // namespace nx::modbus_address
