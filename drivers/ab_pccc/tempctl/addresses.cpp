/*
 * Checks an address in stages and stops at the first that fails, so the code returned depends on
 * their order. The text is first split into a type, a hexadecimal address and an optional bit,
 * then the parameter is looked up in the table and compared with the device's model. Data type and
 * access come last, because their defaults are taken from the parameter found. Only a valid
 * address gets its parameter, bit and normal text filled in.
 */
#include "drivers/ab_pccc/tempctl/addresses.h"

#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::tempctl {
namespace {

constexpr std::size_t kShortest = 4;  // "C0:0"
// Two type characters, the colon, four digits, the slash and two bit digits make ten.
constexpr std::size_t kLongest = 10;  // "C0:0001/24"

struct Syntax {
  std::u16string type;
  std::uint16_t address = 0;
  int bit = -1;
};

bool IsAsciiLetterOrDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Fills `out` as it reads, so after false it may hold part of an address.
bool ReadSyntax(std::u16string_view text, Syntax& out) {
  if (text.size() < kShortest || text.size() > kLongest) return false;
  kit::TextCursor cursor(text);
  for (int i = 0; i < 2; ++i) {
    if (!IsAsciiLetterOrDigit(cursor.Peek())) return false;
    // The type is raised to upper case for the table lookup, so "c0:1" and "C0:1" name the same
    // parameter.
    out.type.push_back(kit::UpperAscii(cursor.Peek()));
    cursor.Advance();
  }
  if (!cursor.Take(u':')) return false;
  const std::optional<std::uint64_t> address =
      cursor.Number({.base = 16, .cap = 0xFFFF, .maxDigits = 4, .lowerCaseHex = true});
  if (!address) return false;
  out.address = static_cast<std::uint16_t>(*address);
  if (cursor.Take(u'/')) {
    const std::optional<std::uint64_t> bit = cursor.Number({.base = 10, .maxDigits = 2});
    if (!bit) return false;
    out.bit = static_cast<int>(*bit);
  }
  // Text left over makes the address invalid: "C0:1x" is refused.
  return cursor.AtEnd();
}

std::u16string Hex4(std::uint16_t value) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text(4, u'0');
  // Fills from the right, four bits at a time: 0x1A gives A, then 1, and the zeros already there
  // complete "001A".
  for (int i = 3; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return text;
}

bool IsStatusWord(const Parameter& parameter) {
  return parameter.variableType == kStatusType && parameter.address == kStatusAddress;
}

}  // namespace

// `type` and `access` may already have been replaced by the parameter's own when a read-only or
// data type code comes back.
CheckedAddress CheckAddress(int model, std::u16string_view text, int& type, int& access) {
  CheckedAddress out;
  if (model < 0 || model >= kModelCount) {
    out.code = kAddressModelNotServed;
    return out;
  }
  Syntax syntax;
  if (!ReadSyntax(text, syntax)) {
    out.code = kAddressSyntaxError;
    return out;
  }
  const Parameter* parameter = FindParameter(syntax.type, syntax.address);
  if (parameter == nullptr) {
    out.code = kAddressOutOfRange;
    return out;
  }
  if (!HasModel(parameter->models, model)) {
    out.code = kAddressNotSupportedByModel;
    return out;
  }
  if (syntax.bit >= 0) {
    // A bit on another parameter is a syntax error, whatever its number; the range is judged on
    // the status word only.
    if (!IsStatusWord(*parameter)) {
      out.code = kAddressSyntaxError;
      return out;
    }
    if (syntax.bit >= kStatusBits) {
      out.code = kAddressOutOfRange;
      return out;
    }
    if (!HasModel(StatusBitAt(syntax.bit).models, model)) {
      out.code = kAddressNotSupportedByModel;
      return out;
    }
  }
  const bool bit = syntax.bit >= 0;
  if (type == DATATYPE_DEFAULT) type = bit ? DATATYPE_BOOLEAN : parameter->defaultType;
  if (access == kAccessDriverChooses) access = parameter->writable ? kAccessReadWrite : kAccessReadOnly;
  // Only a request to write is refused; read-only access to a writable parameter passes.
  if (access == kAccessReadWrite && !parameter->writable) {
    out.code = kAddressReadOnly;
    return out;
  }
  const bool typeTaken = bit ? type == DATATYPE_BOOLEAN : TakesType(*parameter, static_cast<DATATYPE>(type));
  if (!typeTaken) {
    out.code = kAddressBadDataType;
    return out;
  }
  out.code = kAddressValid;
  out.parameter = parameter;
  out.bit = syntax.bit;
  // Built from the table's entry and not from the input: "c0:1/05" becomes "C0:0001/5".
  out.normal = std::u16string(parameter->variableType) + u':' + Hex4(parameter->address);
  if (bit) out.normal += u'/' + kit::DecimalText(static_cast<std::uint64_t>(syntax.bit));
  return out;
}

}  // namespace nx::tempctl
