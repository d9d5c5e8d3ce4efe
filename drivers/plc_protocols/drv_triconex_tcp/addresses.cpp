#include "drivers/plc_protocols/drv_triconex_tcp/addresses.h"

#include <cstdio>
#include <optional>

#include "drivers/protocols/common/text_cursor.h"
#include "platform/text/utf.h"

namespace nx::triconex {

namespace {

using protocols::Blanks;
using protocols::TextCursor;

constexpr std::uint64_t kBinLimit = 99;
constexpr std::uint64_t kOffsetLimit = 9999;
constexpr std::uint64_t kBitLimit = 99;
constexpr std::uint64_t kDimensionLimit = 999;
constexpr std::uint64_t kAliasLimit = 99999;
constexpr protocols::NumberRules kDigits{.cap = 1000000};

// What the text says, before the bin table is looked at.
struct Parsed {
  AddressCode code = AddressCode::Valid;
  int first = 0;  // the bin, or the alias number
  int offset = 0;
  int bit = -1;
  int rows = -1;
  int columns = -1;
  bool oneDimension = false;
};

AddressCheck Refused(AddressCode code) {
  AddressCheck check;
  check.code = code;
  return check;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A number of at most `limit`; OutOfRange above it, Syntax when there is no digit.
AddressCode TakeNumber(TextCursor& cursor, std::uint64_t limit, int& value) {
  const std::optional<std::uint64_t> number = cursor.Number(kDigits);
  if (!number) return AddressCode::Syntax;
  if (*number > limit) return AddressCode::OutOfRange;
  value = static_cast<int>(*number);
  return AddressCode::Valid;
}

// "[n]" with n of 1 to 999.
AddressCode TakeDimension(TextCursor& cursor, int& value) {
  if (!cursor.Take(u'[')) return AddressCode::Syntax;
  if (const AddressCode code = TakeNumber(cursor, kDimensionLimit, value); code != AddressCode::Valid) return code;
  if (!cursor.Take(u']')) return AddressCode::Syntax;
  return value == 0 ? AddressCode::Syntax : AddressCode::Valid;
}

// The bit and array suffixes after the bin:offset or the alias.
void TakeSuffixes(TextCursor& cursor, Parsed& parsed) {
  if (cursor.Take(u'.')) {
    parsed.code = TakeNumber(cursor, kBitLimit, parsed.bit);
    if (parsed.code != AddressCode::Valid) return;
  }
  cursor.SkipBlanks(Blanks::AnyWhiteSpace);
  if (cursor.Peek() == u'[') {
    if (parsed.bit >= 0) {
      parsed.code = AddressCode::Syntax;
      return;
    }
    int first = 0;
    parsed.code = TakeDimension(cursor, first);
    if (parsed.code != AddressCode::Valid) return;
    cursor.SkipBlanks(Blanks::AnyWhiteSpace);
    if (cursor.Peek() == u'[') {
      parsed.code = TakeDimension(cursor, parsed.columns);
      if (parsed.code != AddressCode::Valid) return;
      parsed.rows = first;
      cursor.SkipBlanks(Blanks::AnyWhiteSpace);
    } else {
      parsed.rows = 1;
      parsed.columns = first;
      parsed.oneDimension = true;
    }
  }
  if (!cursor.AtEnd()) parsed.code = AddressCode::Syntax;
}

Parsed Parse(std::u16string_view text, bool binForm) {
  Parsed parsed;
  TextCursor cursor(text);
  if (binForm) {
    parsed.code = TakeNumber(cursor, kBinLimit, parsed.first);
    if (parsed.code != AddressCode::Valid) return parsed;
    if (!cursor.Take(u':')) return Parsed{.code = AddressCode::Syntax};
    parsed.code = TakeNumber(cursor, kOffsetLimit, parsed.offset);
  } else {
    parsed.code = TakeNumber(cursor, kAliasLimit, parsed.first);
  }
  if (parsed.code == AddressCode::Valid) TakeSuffixes(cursor, parsed);
  return parsed;
}

bool IsWordType(DATATYPE type) { return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT; }
bool IsHalfType(DATATYPE type) { return type == DATATYPE_SHORT || type == DATATYPE_WORD; }

std::u16string Printed(const char* format, int a, int b = 0, int c = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return text::Utf8ToUtf16(buffer);
}

std::u16string NormalForm(const TriconexAddress& address, const Parsed& parsed) {
  std::u16string text =
      address.alias ? Printed("%05d", address.aliasNumber) : Printed("%02d:%04d", address.bin, address.offset);
  if (address.bit >= 0) text += Printed(".%02d", address.bit);
  if (address.IsArray()) {
    text +=
        parsed.oneDimension ? Printed(" [%d]", address.columns) : Printed(" [%d][%d]", address.rows, address.columns);
  }
  return text;
}

AddressCheck CheckStatus(std::u16string_view text, DATATYPE type, int access) {
  AddressCheck check;
  check.address.status = StatusOfName(text);
  if (check.address.status == StatusSelector::None) return check;
  if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
  if (type != DATATYPE_BOOLEAN) return Refused(AddressCode::BadType);
  if (access == -1) access = 0;
  if (access != 0) return Refused(AddressCode::ReadOnly);
  check.code = AddressCode::Valid;
  check.normalised = std::u16string(StatusName(check.address.status));
  check.type = type;
  check.access = access;
  return check;
}

}  // namespace

AddressCheck CheckAddress(std::u16string_view text, Model model, DATATYPE type, int access) {
  if (text.empty()) return {};
  const bool binForm = text.find(u':') != std::u16string_view::npos;
  if (!binForm && !IsDigit(text[0])) {
    const bool letter = (text[0] >= u'A' && text[0] <= u'Z') || (text[0] >= u'a' && text[0] <= u'z');
    return letter ? CheckStatus(text, type, access) : AddressCheck{};
  }
  const Parsed parsed = Parse(text, binForm);
  if (parsed.code != AddressCode::Valid) return Refused(parsed.code);

  TriconexAddress address;
  address.model = model;
  address.bit = parsed.bit;
  address.rows = parsed.rows;
  address.columns = parsed.columns;
  if (parsed.rows > 0) address.count = parsed.rows * parsed.columns;
  int bin = parsed.first;
  int offset = parsed.offset;
  if (!binForm) {
    const std::optional<AliasPlace> place = PlaceOfAlias(parsed.first);
    if (!place) return Refused(AddressCode::OutOfRange);
    address.alias = true;
    address.aliasNumber = parsed.first;
    address.highHalf = place->highHalf;
    bin = place->bin;
    offset = place->offset;
  }
  if (!ModelHasBin(model, bin)) return Refused(AddressCode::OutOfRange);
  const BinInfo& info = BinOf(bin);
  address.bin = static_cast<std::uint16_t>(bin);
  address.offset = static_cast<std::uint16_t>(offset);
  address.element = info.element;
  const bool halfWord = address.alias && bin == kHalfWordBin;

  if (type == DATATYPE_DEFAULT) {
    type = address.bit >= 0 ? DATATYPE_BOOLEAN : halfWord ? DATATYPE_WORD : info.defaultType;
  }
  if (address.bit >= 0) {
    if (type != DATATYPE_BOOLEAN) return Refused(AddressCode::BadType);
  } else if (type == DATATYPE_BOOLEAN) {
    if (info.element != Element::Bit) return Refused(AddressCode::BadType);
  } else if (IsHalfType(type)) {
    if (!halfWord) return Refused(AddressCode::BadType);
  } else if (IsWordType(type)) {
    if (info.element != Element::Word || halfWord) return Refused(AddressCode::BadType);
  } else {
    return Refused(AddressCode::BadType);
  }

  if (access == -1) access = info.writable ? 1 : 0;
  if (access != 0 && !info.writable) return Refused(AddressCode::ReadOnly);
  if (offset > info.highestOffset) return Refused(AddressCode::OutOfRange);

  if (address.bit >= 0) {
    if (address.bit > (halfWord ? 15 : 31)) return Refused(AddressCode::OutOfRange);
    if (info.element == Element::Bit) return Refused(AddressCode::Syntax);
    address.mask = 1u << address.bit;
    if (address.highHalf) address.mask <<= 16;
  }
  if (address.IsArray()) {
    if (type == DATATYPE_BOOLEAN) return Refused(AddressCode::BadType);
    if (offset + address.count - 1 > info.highestOffset) return Refused(AddressCode::BadArraySize);
    type = static_cast<DATATYPE>(type + 20);
  }
  AddressCheck check;
  check.code = AddressCode::Valid;
  check.address = address;
  check.normalised = NormalForm(address, parsed);
  check.type = type;
  check.access = access;
  return check;
}

std::vector<AddressHint> HintsOf(Model model) {
  std::vector<AddressHint> hints;
  for (int s = 1; s <= kStatusCount; ++s) {
    hints.push_back({std::u16string(StatusName(static_cast<StatusSelector>(s))) + u" " + DataTypeName(DATATYPE_BOOLEAN),
                     DATATYPE_BOOLEAN, false});
  }
  for (int bin = 0; bin < kBinCount; ++bin) {
    if (!ModelHasBin(model, bin)) continue;
    const BinInfo& info = BinOf(bin);
    const auto add = [&](const char* format, DATATYPE type) {
      hints.push_back({Printed(format, bin, bin, info.highestOffset) + DataTypeName(type), type, info.writable});
    };
    constexpr const char* kRange = "%02d:0000 - %02d:%04d ";
    constexpr const char* kArray = "%02d:0000 [r][c] - %02d:%04d [r][c] ";
    if (info.element == Element::Bit) {
      add(kRange, DATATYPE_BOOLEAN);
    } else if (info.defaultType == DATATYPE_DWORD) {
      add(kRange, DATATYPE_LONG);
      add(kRange, DATATYPE_DWORD);
      add("%02d:xxxx.00 - %02d:xxxx.31 ", DATATYPE_BOOLEAN);
      add(kArray, DATATYPE_LONG);
      add(kArray, DATATYPE_DWORD);
    } else {
      add(kRange, DATATYPE_FLOAT);
      add(kArray, DATATYPE_FLOAT);
    }
  }
  return hints;
}

}  // namespace nx::triconex
