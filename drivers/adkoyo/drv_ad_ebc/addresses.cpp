#include "drivers/adkoyo/drv_ad_ebc/addresses.h"

#include <cstdio>

#include "common/values/datatype.h"
#include "drivers/adkoyo/drv_ad_ebc/gs_values.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/koyo/ebc_stream.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ebc {
namespace {

using koyo::EbcKind;

constexpr std::size_t kMaxText = 64;
constexpr std::size_t kMaxToken = 8;
constexpr std::size_t kMaxItem = 16;
constexpr std::uint64_t kNumberCap = 1u << 20;
constexpr std::uint32_t kMinModbus = 40001;
constexpr std::uint32_t kMaxModbus = 49999;

struct Parsed {
  std::u16string basePrefix;
  std::u16string slotPrefix;
  std::u16string mnemonic;
  std::u16string item;
  bool ebc = false;
  std::uint32_t base = 0;
  std::uint32_t slot = 0;
  std::uint32_t element = 0;
  bool array = false;
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
};

bool IsLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }

std::u16string Letters(kit::TextCursor& cursor, std::size_t max) {
  std::u16string letters;
  while (letters.size() < max && IsLetter(cursor.Peek())) {
    letters += cursor.Peek();
    cursor.Advance();
  }
  return letters;
}

bool Digits(kit::TextCursor& cursor, std::uint32_t& value) {
  const auto number = cursor.Number({.base = 10, .cap = kNumberCap});
  if (!number) return false;
  value = static_cast<std::uint32_t>(*number);
  return true;
}

bool ArrayPart(kit::TextCursor& cursor, Parsed& parsed) {
  kit::ArrayDimensions dimensions;
  kit::ArrayRules rules;
  rules.number = {.base = 10, .cap = kNumberCap};
  if (kit::ReadArraySuffix(cursor, rules, dimensions) != kit::SuffixRead::Read) return false;
  parsed.array = true;
  parsed.rows = static_cast<std::uint32_t>(dimensions.rows);
  parsed.columns = static_cast<std::uint32_t>(dimensions.columns);
  return cursor.AtEnd();
}

// "P3.1" and "ST0.18": the letters and their two-digit number, ".", the number to the end.
bool GsAddress(kit::TextCursor& cursor, std::u16string_view letters, Parsed& parsed) {
  std::uint32_t number = 0;
  const std::size_t start = cursor.Position();
  if (!Digits(cursor, number) || cursor.Position() - start + letters.size() > kMaxToken || !cursor.Take(u'.')) {
    return false;
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02u", number);
  parsed.mnemonic = std::u16string(letters) + std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
  return Digits(cursor, parsed.element) && cursor.AtEnd();
}

// After the prefixes: the mnemonic, its number, an item and dimensions.
bool Rest(kit::TextCursor& cursor, Parsed& parsed) {
  parsed.mnemonic = Letters(cursor, kMaxToken);
  if (parsed.mnemonic.empty()) return false;
  if (parsed.mnemonic == u"STS") {
    if (!cursor.Take(u'.')) return false;
    parsed.item = Letters(cursor, kMaxItem);
    if (parsed.item.empty() || !Digits(cursor, parsed.element)) return false;
    return cursor.AtEnd() || ArrayPart(cursor, parsed);
  }
  if (!Digits(cursor, parsed.element)) return false;
  if (cursor.AtEnd()) return true;
  if (cursor.Take(u'.')) {
    parsed.item = Letters(cursor, kMaxItem);
    if (parsed.item.empty()) return false;
    return cursor.AtEnd() || ArrayPart(cursor, parsed);
  }
  return ArrayPart(cursor, parsed);
}

int Parse(std::u16string_view text, Parsed& parsed) {
  std::u16string clean = kit::UpperAscii(kit::WithoutBlanks(text));
  if (clean.size() > kMaxText) clean.resize(kMaxText);
  if (clean.empty()) return kAddressMissing;
  kit::TextCursor cursor(clean);
  const std::u16string token = Letters(cursor, kMaxToken);
  bool ok = false;
  if (token == u"B") {
    parsed.basePrefix = token;
    ok = Digits(cursor, parsed.base) && cursor.Take(u':');
    if (ok) {
      parsed.slotPrefix = Letters(cursor, kMaxToken);
      ok = parsed.slotPrefix == u"S";
    }
  } else if (token == u"S") {
    parsed.slotPrefix = token;
    ok = true;
  } else if (token == u"EBC") {
    parsed.basePrefix = token;
    parsed.ebc = true;
    ok = cursor.Take(u':') && Rest(cursor, parsed);
    return ok ? kAddressValid : kAddressSyntaxError;
  } else if (token.size() > 1 && (token[0] == u'P' || token[0] == u'C')) {
    return kAddressSyntaxError;  // letters after the group letter
  } else if (token == u"P" || token == u"C" || token == u"ST") {
    return GsAddress(cursor, token, parsed) ? kAddressValid : kAddressSyntaxError;
  } else {
    return kAddressSyntaxError;
  }
  ok = ok && Digits(cursor, parsed.slot) && cursor.Take(u':') && Rest(cursor, parsed);
  return ok ? kAddressValid : kAddressSyntaxError;
}

const AddressRow* Match(int model, const Parsed& parsed, bool& modelSeen) {
  for (const auto& row : AddressTable()) {
    if (row.model == model) modelSeen = true;
    if (IsGsModel(model)) {
      if (row.model >= kGs1 && row.model <= model && parsed.basePrefix.empty() && parsed.slotPrefix.empty() &&
          parsed.item.empty() && row.mnemonic == parsed.mnemonic && row.low == parsed.element) {
        return &row;
      }
    } else if (row.model == model && row.basePrefix == parsed.basePrefix && row.slotPrefix == parsed.slotPrefix &&
               row.mnemonic == parsed.mnemonic && row.item == parsed.item) {
      return &row;
    }
  }
  return nullptr;
}

bool InRange(const AddressRow& row, std::uint32_t n) { return n >= row.low && n <= row.high; }

// The byte offset and mask of an I/O point read as `type`.
int CheckIo(const AddressRow& row, int type, std::uint32_t n, EbcAddress& out) {
  const auto fits = [&](std::uint32_t bits, std::uint32_t unit) {
    if (n % bits != 0 || !InRange(row, n) || n + bits - 1 > row.high) return kAddressOutOfRange;
    out.byteOffset = n / bits * unit;
    return kAddressValid;
  };
  const auto scaled = [&](std::uint32_t size) {
    if (!InRange(row, n)) return kAddressOutOfRange;
    out.byteOffset = n * size;
    return kAddressValid;
  };
  switch (static_cast<EbcKind>(row.kind)) {
    case EbcKind::DI:
    case EbcKind::DO:
      if (type == DATATYPE_BOOLEAN) {
        if (!InRange(row, n)) return kAddressOutOfRange;
        out.byteOffset = n / 32 * 4;
        out.mask = 1u << (n % 32);
        return kAddressValid;
      }
      if (type == DATATYPE_CHAR || type == DATATYPE_BYTE) return fits(8, 1);
      if (type == DATATYPE_SHORT || type == DATATYPE_WORD) return fits(16, 2);
      if (type == DATATYPE_LONG || type == DATATYPE_DWORD) return fits(32, 4);
      return kAddressBadDataType;
    case EbcKind::WI:
    case EbcKind::WO:
      return type == DATATYPE_SHORT || type == DATATYPE_WORD ? scaled(2) : kAddressBadDataType;
    case EbcKind::DWI:
    case EbcKind::DWO:
      return type == DATATYPE_LONG || type == DATATYPE_DWORD ? scaled(4) : kAddressBadDataType;
    case EbcKind::BI:
    case EbcKind::BO:
      return type == DATATYPE_CHAR || type == DATATYPE_BYTE ? scaled(1) : kAddressBadDataType;
    default:
      return type == DATATYPE_FLOAT ? scaled(4) : kAddressBadDataType;
  }
}

// Serial and status items by the row's default type.
bool ItemTypeAllowed(int rowType, int type) {
  switch (rowType) {
    case DATATYPE_BOOLEAN:
      return type == DATATYPE_BOOLEAN;
    case DATATYPE_BYTE:
      return type == DATATYPE_BYTE || type == DATATYPE_CHAR;
    case DATATYPE_WORD:
      return type == DATATYPE_WORD || type == DATATYPE_SHORT;
    case DATATYPE_DWORD:
      return type == DATATYPE_DWORD || type == DATATYPE_LONG;
    case DATATYPE_BYTE_ARRAY:
      return type == DATATYPE_STRING || type == DATATYPE_BYTE || type == DATATYPE_CHAR;
    default:
      return false;
  }
}

bool GsTypeAllowed(const AddressRow& row, int type) {
  if (type == DATATYPE_WORD || type == DATATYPE_SHORT) return true;
  return row.defaultType == DATATYPE_FLOAT && type == DATATYPE_FLOAT;
}

std::u16string Widen(const char* text) {
  std::u16string wide;
  for (; *text != 0; ++text) wide += static_cast<char16_t>(*text);
  return wide;
}

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

std::u16string Canonical(int model, const Parsed& p, const AddressRow& row, std::u16string_view entered) {
  char buffer[96];
  const std::string mnemonic = Narrow(p.mnemonic);
  const std::string item = Narrow(p.item);
  switch (row.category) {
    case Category::Io:
      if (model == kH4) {
        std::snprintf(buffer, sizeof buffer, "B%u:S%u:%s%u", p.base, p.slot, mnemonic.c_str(), p.element);
      } else {
        std::snprintf(buffer, sizeof buffer, "S%u:%s%u", p.slot, mnemonic.c_str(), p.element);
      }
      return Widen(buffer);
    case Category::Serial: {
      if (p.ebc) {
        std::snprintf(buffer, sizeof buffer, "EBC:%s%u.%s", mnemonic.c_str(), p.element, item.c_str());
      } else if (model == kH4) {
        std::snprintf(buffer, sizeof buffer, "B%u:S%u:%s%u.%s", p.base, p.slot, mnemonic.c_str(), p.element,
                      item.c_str());
      } else {
        std::snprintf(buffer, sizeof buffer, "S%u:%s%u.%s", p.slot, mnemonic.c_str(), p.element, item.c_str());
      }
      std::u16string text = Widen(buffer);
      if (p.array) {
        std::snprintf(buffer, sizeof buffer, "[%u][%u]", p.rows, p.columns);
        text += Widen(buffer);
      }
      return text;
    }
    case Category::Status:
      return std::u16string(entered);
    default:
      std::snprintf(buffer, sizeof buffer, "%s.%02u", mnemonic.c_str(), p.element);
      return Widen(buffer);
  }
}

}  // namespace

int CheckAddress(int model, std::u16string_view text, int& type, int& access, EbcAddress& out) {
  if (model < 0 || model >= kModelCount) return kAddressModelNotServed;
  if (kit::HasControlCharacter(text)) return kAddressSyntaxError;
  Parsed parsed;
  if (const int code = Parse(text, parsed); code != kAddressValid) return code;
  bool modelSeen = false;
  const AddressRow* row = Match(model, parsed, modelSeen);
  if (row == nullptr) return modelSeen ? kAddressNotSupportedByModel : kAddressModelNotServed;
  if (parsed.base >= static_cast<std::uint32_t>(BaseCount(model)) || parsed.slot >= kUsableSlots) {
    return kAddressOutOfRange;
  }
  int tagType = type == DATATYPE_DEFAULT ? row->defaultType : type;
  tagType = ScalarType(tagType);
  if (access == -1) access = row->writable ? 1 : 0;
  if (access == 1 && !row->writable) return kAddressReadOnly;

  EbcAddress address;
  address.row = row;
  address.ebcPrefix = parsed.ebc;
  address.base = parsed.base;
  address.slot = parsed.slot;
  address.element = parsed.element;
  if (parsed.array) {
    if (row->arrayMode != 2) return kAddressNoArrays;
    if (tagType != DATATYPE_CHAR && tagType != DATATYPE_BYTE) return kAddressBadDataType;
    const std::uint64_t bytes = std::uint64_t{parsed.rows} * parsed.columns;
    if (bytes == 0 || bytes > row->maxArrayBytes) return kAddressBadArraySize;
    address.rows = parsed.rows;
    address.columns = parsed.columns;
    address.arrayBytes = static_cast<std::uint32_t>(bytes);
  } else if (row->arrayMode == 2 && tagType != DATATYPE_STRING) {
    return kAddressBadDataType;
  }

  switch (row->category) {
    case Category::Io:
      if (const int code = CheckIo(*row, tagType, parsed.element, address); code != kAddressValid) return code;
      break;
    case Category::Serial:
    case Category::Status:
      if (!ItemTypeAllowed(row->defaultType, tagType)) return kAddressBadDataType;
      if (!InRange(*row, parsed.element)) return kAddressOutOfRange;
      address.byteOffset = row->category == Category::Status ? parsed.element : row->byteOffset;
      if (row->mask != kNoMask) address.mask = row->mask;
      break;
    default:
      if (!GsTypeAllowed(*row, tagType)) return kAddressBadDataType;
      if (row->modbusAddress < kMinModbus || row->modbusAddress > kMaxModbus) return kAddressOutOfRange;
      address.scaling = row->scaling;
      break;
  }
  address.canonical = Canonical(model, parsed, *row, text);
  type = address.Array() ? tagType + kArrayDataTypeOffset : tagType;
  out = std::move(address);
  return kAddressValid;
}

}  // namespace nx::ebc
