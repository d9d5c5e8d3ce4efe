#include "drivers/ti505/hiunet/addresses.h"

#include <cstdio>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/ti505/common/addressing/bit_masks.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ti505 {
namespace {

using G = TiwayGroup;

constexpr std::size_t kMaxNameLetters = 7;
constexpr std::size_t kMaxSystemTagName = 32;
constexpr std::uint64_t kHighestNumber = 65536;
constexpr std::uint64_t kHighestMacroIndex = 254;  // of the system tags named with "#"
constexpr kit::NumberRules kNumber{.cap = 1'000'000};
constexpr kit::NumberRules kBitNumber{.maxDigits = 2};
constexpr int kHighestDrumStep = 16;
constexpr std::uint32_t kPointsPerWord = 16;

bool IsLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }

bool IsAnyOf(int type, std::initializer_list<int> types) {
  for (const int each : types) {
    if (type == each) return true;
  }
  return false;
}

bool IsWide(int type) { return IsAnyOf(type, {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_FLOAT}); }

// The data types a caller may ask of any TIWAY address, besides their arrays.
bool IsTiwayType(int type) {
  return IsAnyOf(type, {DATATYPE_DEFAULT, DATATYPE_BOOLEAN, DATATYPE_BYTE, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG,
                        DATATYPE_DWORD, DATATYPE_FLOAT});
}

int DefaultTypeOf(G group) {
  switch (group) {
    case G::Status:
    case G::Flags32:
      return DATATYPE_DWORD;
    case G::DrumByte:
      return DATATYPE_BYTE;
    case G::Discrete:
      return DATATYPE_BOOLEAN;
    case G::FloatVariable:
    case G::SingleFloat:
      return DATATYPE_FLOAT;
    default:
      return DATATYPE_WORD;
  }
}

// The types of a whole value (no bit).
bool AcceptsValue(G group, int type) {
  switch (group) {
    case G::Word:
      return IsAnyOf(type, {DATATYPE_SHORT, DATATYPE_WORD}) || IsWide(type);
    case G::Status:
      return IsWide(type);
    case G::DrumByte:
      return type == DATATYPE_BYTE;
    case G::Discrete:
      return type == DATATYPE_BOOLEAN;
    case G::Flags32:
      return IsAnyOf(type, {DATATYPE_LONG, DATATYPE_DWORD});
    case G::FloatVariable:
    case G::SingleFloat:
      return type == DATATYPE_FLOAT;
    default:
      return IsAnyOf(type, {DATATYPE_SHORT, DATATYPE_WORD});
  }
}

// The highest bit of the groups whose bits are Booleans; 0 for the others.
int HighestBitOf(G group) {
  switch (group) {
    case G::Word:
    case G::Flags16:
      return 16;
    case G::Status:
    case G::Flags32:
      return 32;
    default:
      return 0;
  }
}

// The largest array of the type; 0 where the group has no arrays.
std::uint32_t ArrayLimitOf(const TiwayMemoryType& row, int type) {
  switch (row.group) {
    case G::Word:
      return IsWide(type) ? row.block / 2u : row.block;
    case G::Status:
    case G::FloatVariable:
      return row.block;
    default:
      return 0;
  }
}

bool HasArrays(G group) { return group == G::Word || group == G::Status || group == G::FloatVariable; }

bool IsReadOnly(const TiwayMemoryType& row) {
  if (row.group == G::Status || row.group == G::Flags16) return true;
  for (const std::u16string_view name : {u"K", u"AERR", u"LERR", u"AERRR", u"LERRR", u"AACK", u"LACK"}) {
    if (row.name == name) return true;
  }
  return false;
}

std::uint32_t SwapHalves(std::uint32_t mask) { return mask << 16 | mask >> 16; }

std::uint32_t MaskOf(const _tagTIWAYADDRESS& a, int bitOrder) {
  const int offset = a.bit - 1;
  const bool bit1IsLsb = bitOrder == kTiwayBit1IsLsb;
  switch (a.type->group) {
    case G::Word:
      return OrderedBitMask(offset, bit1IsLsb);
    case G::Status:
      return bit1IsLsb ? SwapHalves(OrderedBitMask(offset, false, 32)) : OrderedBitMask(offset, true, 32);
    case G::Flags32:
      return SwapHalves(OrderedBitMask(offset, false, 32));
    case G::Flags16:
      return OrderedBitMask(offset, false);
    default:
      return 0;
  }
}

std::u16string Letters(kit::TextCursor& cursor, std::size_t most, bool systemTag) {
  std::u16string letters;
  while (IsLetter(cursor.Peek()) || (systemTag && (cursor.Peek() == u'_' || cursor.Peek() == u'#'))) {
    if (letters.size() == most) return {};
    letters += cursor.Peek();
    cursor.Advance();
  }
  return letters;
}

int ParseSystemTag(kit::TextCursor& cursor, _tagTIWAYADDRESS& out) {
  const std::u16string name = Letters(cursor, kMaxSystemTagName, true);
  if (name.empty()) return kAddressSyntaxError;
  if (const auto index = cursor.Number(kNumber)) {
    if (*index > (name.ends_with(u'#') ? kHighestMacroIndex : kHighestNumber)) return kAddressOutOfRange;
    out.number = static_cast<std::uint32_t>(*index);
  }
  cursor.SkipBlanks();
  if (!cursor.AtEnd()) return kAddressSyntaxError;
  out.systemTag = FindTiwaySystemTag(name);
  if (out.systemTag == nullptr) return kAddressOutOfRange;
  if (!out.systemTag->Indexed()) out.number = 1;
  return kAddressValid;
}

// ".b" and "[c]" / "[r][c]" after the number, and nothing else.
int ParseSuffixes(kit::TextCursor& cursor, _tagTIWAYADDRESS& out) {
  if (cursor.Take(u'.')) {
    const auto bit = cursor.Number(kBitNumber);
    if (!bit) return kAddressSyntaxError;
    out.bit = static_cast<int>(*bit);
  }
  cursor.SkipBlanks();
  kit::ArrayDimensions dimensions;
  switch (kit::ReadArraySuffix(cursor, {.number = kNumber, .limit = kHighestNumber}, dimensions)) {
    case kit::SuffixRead::Syntax:
      return kAddressSyntaxError;
    case kit::SuffixRead::OutOfRange:
      return kAddressBadArraySize;
    case kit::SuffixRead::Read:
      if (dimensions.rows == 0 || dimensions.columns == 0) return kAddressBadArraySize;
      out.oneDimension = dimensions.oneDimension;
      out.rows = static_cast<std::uint32_t>(dimensions.rows);
      out.columns = static_cast<std::uint32_t>(dimensions.columns);
      break;
    case kit::SuffixRead::Absent:
      break;
  }
  cursor.SkipBlanks();
  return cursor.AtEnd() ? kAddressValid : kAddressSyntaxError;
}

bool TakesBit(G group) { return HighestBitOf(group) > 0 || group == G::DrumPreset; }

// The data type of a memory-type address; `requested` without its array offset.
int CheckDataType(_tagTIWAYADDRESS& a, int requested, int& checked) {
  const G group = a.type->group;
  if (a.IsArray() && !HasArrays(group)) return kAddressNoArrays;
  if (a.bit >= 0 && group == G::DrumPreset) {
    checked = requested == DATATYPE_DEFAULT ? DATATYPE_WORD : requested;
    if (!AcceptsValue(group, checked)) return kAddressBadDataType;
    return a.bit < 1 || a.bit > kHighestDrumStep ? kAddressOutOfRange : kAddressValid;
  }
  if (a.bit >= 0) {
    checked = requested == DATATYPE_DEFAULT ? DATATYPE_BOOLEAN : requested;
    if (checked != DATATYPE_BOOLEAN) return kAddressBadDataType;
    if (a.bit < 1 || a.bit > HighestBitOf(group) || a.IsArray()) return kAddressOutOfRange;
    return kAddressValid;
  }
  checked = requested == DATATYPE_DEFAULT ? DefaultTypeOf(group) : requested;
  if (!AcceptsValue(group, checked)) return kAddressBadDataType;
  if (group == G::DrumPreset) return kAddressOutOfRange;  // the step is required
  if (a.IsArray()) {
    const std::uint32_t limit = ArrayLimitOf(*a.type, checked);
    if (limit == 0) return kAddressBadDataType;
    if (std::uint64_t{a.rows} * a.columns > limit) return kAddressBadArraySize;
  }
  return kAddressValid;
}

int CheckMacro(_tagTIWAYADDRESS& a, const TiwayAddressOptions& options) {
  const std::optional<TiwayMacro> macro =
      options.macros == nullptr ? std::nullopt : options.macros->FindMacro(static_cast<std::uint32_t>(a.macro));
  if (!macro) return kAddressOutOfRange;
  const std::size_t typeNumber = TiwayMemoryTypeNumber(*a.type);
  if (const int code =
          options.macros->CheckMacroTagAddress(macro->number, static_cast<std::uint32_t>(typeNumber), a.number);
      code != kAddressValid)
    return code;
  a.offset = a.number - macro->start;
  a.macroBytes = TiwayElementBytes(typeNumber, macro->count);
  return kAddressValid;
}

int CheckSystemTag(_tagTIWAYADDRESS& a, int& type, int& access) {
  if (type >= kArrayDataTypeOffset) return kAddressBadDataType;
  const int checked = type == DATATYPE_DEFAULT ? a.systemTag->defaultType : type;
  int checkedAccess =
      access == kAccessDriverChooses ? (a.systemTag->writable ? kAccessReadWrite : kAccessReadOnly) : access;
  if (!a.systemTag->writable && checkedAccess == kAccessReadWrite) return kAddressReadOnly;
  a.mask = a.systemTag->mask;
  a.dataType = type = checked;
  a.access = access = checkedAccess;
  return kAddressValid;
}

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

}  // namespace

int ParseTiwayAddress(std::u16string_view text, _tagTIWAYADDRESS& out) {
  out = {};
  const std::u16string upper = kit::UpperAscii(text);
  kit::TextCursor cursor(upper);
  cursor.SkipBlanks();
  if (cursor.Peek() == u'_') return ParseSystemTag(cursor, out);
  if (cursor.Take(u'#')) {
    const auto macro = cursor.Number(kNumber);
    if (!macro) return kAddressSyntaxError;
    if (*macro > kHighestMacroNumber) return kAddressOutOfRange;
    out.macro = static_cast<int>(*macro);
  }
  const std::u16string name = Letters(cursor, kMaxNameLetters, false);
  if (name.empty()) return kAddressSyntaxError;
  cursor.SkipBlanks();
  const auto number = cursor.Number(kNumber);
  if (!number) return kAddressSyntaxError;
  if (*number > kHighestNumber) return kAddressOutOfRange;
  out.number = static_cast<std::uint32_t>(*number);
  if (const int code = ParseSuffixes(cursor, out); code != kAddressValid) return code;
  out.type = FindTiwayMemoryType(name);
  if (out.type == nullptr) return kAddressSyntaxError;
  if (out.bit >= 0 && !TakesBit(out.type->group)) return kAddressSyntaxError;
  if (out.number < 1 || out.number - 1 > out.type->highest) return kAddressOutOfRange;
  return kAddressValid;
}

int CheckTiwayAddress(std::u16string_view text, int& type, int& access, const TiwayAddressOptions& options,
                      _tagTIWAYADDRESS& out) {
  if (const int code = ParseTiwayAddress(text, out); code != kAddressValid) return code;
  const bool array = type >= kArrayDataTypeOffset;
  const int requested = ScalarType(type);
  if (!IsTiwayType(requested) || (array && requested == DATATYPE_DEFAULT)) return kAddressBadDataType;
  if (out.systemTag != nullptr) return CheckSystemTag(out, type, access);
  if (array && !out.IsArray()) return kAddressBadDataType;

  int checked = DATATYPE_DEFAULT;
  if (const int code = CheckDataType(out, requested, checked); code != kAddressValid) return code;
  if (out.macro >= 0) {
    if (const int code = CheckMacro(out, options); code != kAddressValid) return code;
  } else {
    out.offset = (out.number - 1) % out.type->block;
  }
  // The last word the value covers lies within the memory type; 32-bit values take two words
  // of the 16-bit types.
  const std::uint64_t words = std::uint64_t{out.Elements()} * (out.type->group == G::Word && IsWide(checked) ? 2 : 1);
  if (out.number - 1 + words - 1 > out.type->highest) return kAddressOutOfRange;

  if (out.bit >= 0 || out.type->group == G::Discrete) {
    out.mask =
        out.type->group == G::Discrete ? 0x8000u >> (out.offset % kPointsPerWord) : MaskOf(out, options.bitOrder);
  }
  const bool readOnly = out.macro >= 0 || IsReadOnly(*out.type);
  const int checkedAccess = access == kAccessDriverChooses ? (readOnly ? kAccessReadOnly : kAccessReadWrite) : access;
  if (readOnly && checkedAccess == kAccessReadWrite) return kAddressReadOnly;

  if (out.IsArray()) checked += kArrayDataTypeOffset;
  out.dataType = type = checked;
  out.access = access = checkedAccess;
  return kAddressValid;
}

std::u16string TiwayNormalForm(const _tagTIWAYADDRESS& a) {
  char text[96];
  if (a.systemTag != nullptr) {
    const std::string name = Narrow(a.systemTag->name);
    if (a.systemTag->Indexed())
      std::snprintf(text, sizeof text, "%s%05u", name.c_str(), a.number);
    else
      std::snprintf(text, sizeof text, "%s", name.c_str());
  } else {
    if (a.type == nullptr) return {};
    int at = 0;
    if (a.macro >= 0) at = std::snprintf(text, sizeof text, "#%03d", a.macro);
    at += std::snprintf(text + at, sizeof text - at, "%s%05u", Narrow(a.type->name).c_str(), a.number);
    if (a.bit >= 0) at += std::snprintf(text + at, sizeof text - at, ".%02d", a.bit);
    if (a.IsArray() && a.oneDimension)
      std::snprintf(text + at, sizeof text - at, " [%u]", a.columns);
    else if (a.IsArray())
      std::snprintf(text + at, sizeof text - at, " [%u][%u]", a.rows, a.columns);
  }
  const std::string_view written(text);
  return {written.begin(), written.end()};
}

}  // namespace nx::ti505
