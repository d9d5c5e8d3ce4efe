/*
 * Address text is turned into a FinsAddress for one model of a dialect, or refused with a code.
 * CheckFinsAddress first reads the text into a Parsed without judging its values, finds the area
 * in the model family's table, and then runs CheckAccess, CheckType and Place in that order; the
 * first one to fail decides the code. Place relies on the type check having passed and fills in
 * what a request needs: codes, mask, block and offset. FinsCanonicalForm goes the other way and
 * writes a checked address back as text with padded numbers.
 */
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_address.h"

#include <algorithm>
#include <cstdio>

#include "drivers/kit/text/text_cursor.h"

namespace nx::omron {
namespace {

constexpr std::size_t kMaxText = 127;
// The letter loop stops at this count, and a name that reaches it is refused, so names have one to
// three letters.
constexpr std::size_t kMaxNameLetters = 4;
constexpr std::int32_t kMaxTrBit = 7;
constexpr std::int32_t kMaxWordBit = 15;
constexpr std::uint32_t kStringCap = 512;
constexpr std::int32_t kCsWritableArFrom = 448;
constexpr std::int32_t kCvWritableArBelow = 256;
constexpr kit::NumberRules kDecimal{.base = 10, .cap = 1'000'000};

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// What the text says, before the model is consulted.
struct Parsed {
  std::u16string name;
  std::optional<std::int32_t> number;  // the digits after the name
  // -1 when the text names no bank.
  std::int32_t bank = -1;
  bool bcdSuffix = false;
  // The digits after the dot: a bit number, or the length in bytes when the type is a string. -1
  // when there is no dot.
  std::int32_t bitOrLength = -1;
  FinsStringOrder order = FinsStringOrder::None;
  // Both stay 0 without brackets. "[5]" gives 1 row of 5 columns, "[2][3]" gives 2 rows of 3.
  std::int32_t rows = 0;
  std::int32_t columns = 0;
};

std::optional<std::int32_t> Digits(kit::TextCursor& cursor) {
  const auto number = cursor.Number(kDecimal);
  if (!number) return std::nullopt;
  return static_cast<std::int32_t>(*number);
}

// Reads "[" digits "]" once or twice; false when the text is no array suffix.
bool ReadDimensions(kit::TextCursor& cursor, Parsed& parsed) {
  if (!cursor.Take(u'[')) return false;
  const auto first = Digits(cursor);
  if (!first || !cursor.Take(u']')) return false;
  parsed.rows = 1;
  parsed.columns = *first;
  if (!cursor.Take(u'[')) return cursor.AtEnd();
  const auto second = Digits(cursor);
  if (!second || !cursor.Take(u']')) return false;
  // Text after the second bracket is not examined.
  parsed.rows = *first;
  parsed.columns = *second;
  return true;
}

// Steps after the name: false on a syntax error.
bool ParseRest(kit::TextCursor& cursor, Parsed& parsed, bool lenientSuffix) {
  if (cursor.Take(u':')) {
    // The number read before the colon was the bank, and the address follows: "1:100" ends as bank
    // 1, number 100. The caller must have set `number` already.
    parsed.bank = *parsed.number;
    parsed.number = Digits(cursor);
    if (!parsed.number) return false;
  }
  // The suffix is taken before the dot and the brackets are looked at, so it stands directly after
  // the number, as in "100D[4]".
  if (cursor.TakeNoCase(u'D')) parsed.bcdSuffix = true;
  if (cursor.AtEnd()) return true;
  if (cursor.Take(u'.')) {
    const auto bit = Digits(cursor);
    if (!bit) return false;
    parsed.bitOrLength = *bit;
    if (cursor.AtEnd()) return true;
    if (cursor.Take(u'H')) {
      parsed.order = FinsStringOrder::HighFirst;
    } else if (cursor.Take(u'L')) {
      parsed.order = FinsStringOrder::LowFirst;
    } else {
      return false;
    }
    // A lenient dialect ignores whatever follows the order letter; the others refuse it.
    return lenientSuffix || cursor.AtEnd();
  }
  return ReadDimensions(cursor, parsed);
}

bool TakesStrings(const FinsDialect& dialect, const FinsArea& area) {
  using K = FinsAreaKind;
  if (dialect.stringsInDmAndEmOnly) return area.kind == K::Dm || area.kind == K::Em;
  switch (area.kind) {
    case K::Cio:
    case K::Timer:
    case K::Counter:
    case K::Dm:
    case K::Em:
    case K::Lr:
    case K::Hr:
    case K::Ar:
    case K::G:
    case K::Work:
      return true;
    default:
      return false;
  }
}

// In the CV family these areas take no arrays and only 16-bit types, and IsSingleItem reports them
// to callers.
bool IsCvSingleItemArea(FinsFamily family, const FinsArea& area) {
  return family == FinsFamily::CV && (area.kind == FinsAreaKind::Step || area.kind == FinsAreaKind::IndexRegister ||
                                      area.kind == FinsAreaKind::DataRegister);
}

// The types that fill two words in a word area.
bool IsWideType(DATATYPE type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}

// The data type checks: kFinsValid or the code.
int CheckType(const FinsDialect& dialect, const FinsAddress& address, const Parsed& parsed, DATATYPE type, bool hasBit,
              bool isArray) {
  const FinsArea& area = *address.area;
  const bool bitArea = area.IsBitArea();
  // Cleared just for family C timers with a bit code in a dialect that has timer and counter bits.
  // It matters to the BOOLEAN case alone; the 32-bit types ask area.IsBcdArea() directly and stay
  // refused there.
  const bool bcdArea = area.IsBcdArea() && !(address.bitCode != kNoBitCode && area.kind == FinsAreaKind::Timer &&
                                             dialect.timerCounterBits && address.family == FinsFamily::C);
  const bool wideArea = area.IsWide();
  if (area.kind == FinsAreaKind::Tr && type != DATATYPE_BOOLEAN && type != DATATYPE_SHORT && type != DATATYPE_WORD) {
    return kFinsTypeNotValid;
  }
  if (IsCvSingleItemArea(address.family, area)) {
    if (isArray) return kFinsArrayNotSupported;
    if (type != DATATYPE_SHORT && type != DATATYPE_WORD && type != DATATYPE_BCD) return kFinsTypeNotValid;
  }
  switch (type) {
    case DATATYPE_STRING:
      if (!TakesStrings(dialect, area)) return kFinsTypeNotValid;
      // A string needs both its length and its byte order, as in "100.20H"; "100.20" alone is a
      // syntax error for it.
      if (parsed.bitOrLength < 0 || parsed.order == FinsStringOrder::None) return kFinsSyntax;
      break;
    case DATATYPE_BOOLEAN:
      if (area.IsBcdArea()) {
        // The serial driver's timer/counter bits.
        if (bcdArea || !hasBit) return kFinsTypeNotValid;
      } else if (bitArea) {
        // An address in a bit area already names one bit, so a bit number after it is a syntax
        // error, while a word area cannot do without one.
        if (hasBit) return kFinsSyntax;
      } else if (!hasBit) {
        return kFinsTypeNotValid;
      }
      break;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      // A 16-bit value fits neither a single bit nor the 4-byte elements of a wide area.
      if (bitArea || wideArea) return kFinsTypeNotValid;
      break;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
    case DATATYPE_LBCD:
      if (bitArea || area.IsBcdArea()) return kFinsTypeNotValid;
      break;
    default:
      return kFinsTypeNotValid;
  }
  // The D suffix goes with the signed and unsigned integer types only, not with the BCD types
  // themselves.
  if (parsed.bcdSuffix && type != DATATYPE_SHORT && type != DATATYPE_WORD && type != DATATYPE_LONG &&
      type != DATATYPE_DWORD) {
    return kFinsSyntax;
  }
  return kFinsValid;
}

// The type for a caller that asked for the default, from the most specific sign to the least: a TR
// bit, an order letter where strings are allowed, a bit number where the area has a bit code, then
// the area's own type. CheckType still judges the result.
DATATYPE DefaultType(const FinsDialect& dialect, const FinsAddress& address, const Parsed& parsed, bool hasBit) {
  const FinsArea& area = *address.area;
  if (area.kind == FinsAreaKind::Tr && hasBit) return DATATYPE_BOOLEAN;
  if (parsed.order != FinsStringOrder::None && TakesStrings(dialect, area)) return DATATYPE_STRING;
  if (hasBit && address.bitCode != kNoBitCode) return DATATYPE_BOOLEAN;
  return area.defaultType;
}

// An `access` of -1 asks for the access the address allows and is replaced by 1 or 0, except in
// family C, where it stays -1. An `access` of 1 on a read-only address is refused.
int CheckAccess(const FinsAddress& address, int& access) {
  const FinsArea& area = *address.area;
  const bool ar = area.kind == FinsAreaKind::Ar;
  bool writable = area.writable;
  // The AR area is split in two families, and the split overrides the table: in CS 447 is
  // read-only and 448 writable, in CV 255 is writable and 256 read-only.
  if (ar && address.family == FinsFamily::CS) writable = address.address >= kCsWritableArFrom;
  if (ar && address.family == FinsFamily::CV) writable = address.address < kCvWritableArBelow;
  if (access == -1) {
    if (address.family != FinsFamily::C) access = writable ? 1 : 0;
    return kFinsValid;
  }
  if (access == 1 && !writable) return kFinsReadOnly;
  return kFinsValid;
}

std::uint32_t ElementBytes(const FinsArea& area) {
  if (area.IsBitArea()) return 1;
  return area.IsWide() ? 4 : 2;
}

// Range, arrays, bits and the request's codes: kFinsValid or the code.
int Place(const FinsDialect& dialect, FinsAddress& address, DATATYPE type, bool isArray) {
  const FinsArea& area = *address.area;
  const bool wideArea = area.IsWide();
  if (type == DATATYPE_STRING) {
    // The string must fit one request, and in some dialects also 512 bytes, whichever is smaller.
    const std::uint32_t cap =
        dialect.stringsCappedAt512 ? std::min(address.requestBytes, kStringCap) : address.requestBytes;
    const std::int32_t length = address.bitOrLength;
    // Two characters share a word, so odd lengths are refused.
    if (length < 2 || length % 2 != 0 || static_cast<std::uint32_t>(length) > cap) return kFinsOutOfRange;
  } else if (address.bitOrLength >= 0) {
    if (!dialect.lenientSuffix && address.stringOrder != FinsStringOrder::None) return kFinsSyntax;
    const std::int32_t maxBit = area.kind == FinsAreaKind::Tr ? kMaxTrBit : kMaxWordBit;
    // The range is checked before the type, so bit 16 with a 16-bit type gives "out of range" and
    // not "type not valid".
    if (address.bitCode == kNoBitCode || address.bitOrLength > maxBit) return kFinsOutOfRange;
    if (type != DATATYPE_BOOLEAN) return kFinsTypeNotValid;
    // Bit 5 gives the mask 32.
    address.mask = 1u << address.bitOrLength;
  } else if (area.IsBitArea()) {
    address.mask = 1;
  }

  // `limit` becomes the last address at which the whole value still fits. With a highest address
  // of 99, a string of 10 bytes takes 5 words and may start at 95 at the latest, and a 32-bit
  // value in a word area at 98. Arrays are measured by their size further down.
  std::int32_t limit = address.highest;
  if (type == DATATYPE_STRING) limit -= (address.bitOrLength + 1) / 2 - 1;
  if (!isArray && IsWideType(type) && !wideArea) limit -= 1;
  if (address.address < 0 || address.address > limit) return kFinsOutOfRange;
  if (isArray) {
    if (type == DATATYPE_BOOLEAN || address.bitOrLength >= 0) return kFinsOutOfRange;
    // Multiplied in 64 bits, since rows and columns come straight from the text. A 2 by 3 array of
    // 2-byte values is 12 bytes or 6 words, so with a highest address of 99 it may start at 94 at
    // the latest, and the 12 bytes must fit one request.
    const auto size = static_cast<std::uint64_t>(GetDataTypeSize(type)) * static_cast<std::uint64_t>(address.rows) *
                      static_cast<std::uint64_t>(address.columns);
    const std::uint64_t elements = size / (wideArea ? 4 : 2);
    if (static_cast<std::uint64_t>(address.address) + elements - 1 > static_cast<std::uint64_t>(address.highest) ||
        size > address.requestBytes) {
      return kFinsOutOfRange;
    }
    address.arrayBytes = static_cast<std::uint32_t>(size);
  }

  if (area.kind == FinsAreaKind::Em) {
    const bool banked = address.bank >= 0;
    // Each EM bank has codes of its own, counted up from the area's: bank 3 uses the area's code +
    // 3. Without a bank both codes name the current bank. This replaces the bit code set by the
    // caller, which the bit check above has already used.
    address.wordCode = banked ? static_cast<std::uint8_t>(area.wordCode + address.bank) : kEmCurrentBank;
    address.bitCode = banked ? static_cast<std::uint8_t>(area.bitCode + address.bank) : kEmCurrentBank;
  } else {
    address.wordCode = area.wordCode;
  }
  // The area's base goes into `element` only; block and offset below count from the area's own
  // address 0.
  address.element = address.address + area.base;
  std::uint32_t elements = address.requestBytes / ElementBytes(area);
  // A request smaller than one element would otherwise make the divisions below divide by zero.
  if (elements == 0) elements = 1;
  address.requestElements = elements;
  // Addresses are grouped into blocks of one request each. With 256 bytes and 2-byte words a block
  // has 128 elements, so address 300 lies in block 2 at offset 44.
  address.block = static_cast<std::uint32_t>(address.address) / elements;
  address.offset = static_cast<std::uint32_t>(address.address) % elements;
  address.type = isArray ? static_cast<DATATYPE>(type + kArrayDataTypeOffset) : type;
  return kFinsValid;
}

}  // namespace

bool FinsAddress::IsSingleItem() const { return area != nullptr && !IsString() && IsCvSingleItemArea(family, *area); }

int CheckFinsAddress(const FinsDialect& dialect, int model, std::u16string_view text, int& dataType, int& access,
                     std::uint32_t requestSize, FinsAddress& address) {
  // Measured before the blanks are removed, so they count towards the limit.
  if (text.size() > kMaxText) return kFinsSyntax;
  const std::u16string compact = kit::WithoutBlanks(text);
  kit::TextCursor cursor(compact);
  Parsed parsed;
  while (!cursor.AtEnd() && IsLetter(cursor.Peek()) && parsed.name.size() < kMaxNameLetters) {
    parsed.name += kit::UpperAscii(cursor.Peek());
    cursor.Advance();
  }
  if (parsed.name.empty() || parsed.name.size() == kMaxNameLetters) return kFinsSyntax;

  // The model is looked up only once the name has a possible length, so a text without a name is a
  // syntax error even for an unknown model.
  const FinsModel* found = FinsModelAt(dialect, model);
  if (found == nullptr) return kFinsModelNotSupported;
  const std::span<const FinsArea> areas = FamilyAreas(found->family);
  const auto area = std::find_if(areas.begin(), areas.end(), [&](const FinsArea& a) { return a.name == parsed.name; });
  if (area == areas.end()) return kFinsSyntax;
  const bool tr = area->kind == FinsAreaKind::Tr;

  parsed.number = Digits(cursor);
  // Only TR may stand without a number.
  if (!parsed.number && !tr) return kFinsSyntax;
  if (parsed.number) {
    if (!ParseRest(cursor, parsed, dialect.lenientSuffix)) return kFinsSyntax;
  } else {
    if (cursor.TakeNoCase(u'D')) parsed.bcdSuffix = true;
    if (!cursor.AtEnd()) return kFinsSyntax;
  }

  // Returns before this point leave the caller's address as it was; later failures leave it partly
  // filled.
  address = FinsAddress{};
  // Points into the family's area table, which must therefore outlive the address.
  address.area = &*area;
  address.family = found->family;
  // The model's highest addresses run parallel to the family's area table, so the two must keep
  // the same order.
  const auto index = static_cast<std::size_t>(area - areas.begin());
  address.highest = found->highest[index];
  if (address.highest == kNoArea) return kFinsAreaNotSupported;
  address.bitCode = BitCodeOf(dialect, found->family, *area);
  address.bcdSuffix = parsed.bcdSuffix;
  address.stringOrder = parsed.order;
  address.rows = parsed.rows;
  address.columns = parsed.columns;
  if (parsed.bank >= 0 && (area->kind != FinsAreaKind::Em || parsed.bank > found->highestBank)) {
    return kFinsOutOfRange;
  }
  address.bank = parsed.bank;
  if (tr) {
    // The number after TR is a bit and not an address: 5 gives address 0, bit 5. A second bit
    // after a dot has no place.
    if (parsed.bitOrLength >= 0) return kFinsOutOfRange;
    address.bitOrLength = parsed.number.value_or(-1);
    address.address = 0;
  } else {
    address.address = *parsed.number;
    address.bitOrLength = parsed.bitOrLength;
  }
  // The string, array and block limits in Place all rest on this value, so a request size of 512
  // counts as 256 in a halving dialect.
  address.requestBytes = dialect.halvedRequestSize ? requestSize / 2 : requestSize;

  // Access comes first: a write to a read-only address reports that even when its type is wrong
  // too.
  const int accessCode = CheckAccess(address, access);
  if (accessCode != kFinsValid) return accessCode;
  const bool hasBit = address.bitOrLength >= 0;
  // Either count is enough to make it an array, so "[0]", read as 1 row of 0 columns, is refused
  // below instead of passing as a single value.
  const bool isArray = parsed.rows > 0 || parsed.columns > 0;
  if (isArray && (parsed.rows <= 0 || parsed.columns <= 0)) return kFinsOutOfRange;
  DATATYPE type = static_cast<DATATYPE>(dataType);
  // The brackets in the text decide whether this is an array, so the checks work on the element
  // type, and Place adds the array offset again.
  type = ScalarType(type);
  if (dataType == DATATYPE_DEFAULT) type = DefaultType(dialect, address, parsed, hasBit);
  if (isArray && type == DATATYPE_STRING) return kFinsTypeNotValid;
  const int typeCode = CheckType(dialect, address, parsed, type, hasBit, isArray);
  if (typeCode != kFinsValid) return typeCode;
  const int placeCode = Place(dialect, address, type, isArray);
  if (placeCode != kFinsValid) return placeCode;
  // Written on success only, so a refused address leaves the caller's type unchanged.
  dataType = address.type;
  return kFinsValid;
}

// Needs an address whose area is set, as CheckFinsAddress leaves it. The branch order matters:
// arrays and strings are tested before bits, because a string keeps its length in the same field
// as a bit number.
std::u16string FinsCanonicalForm(const FinsAddress& address) {
  char text[160] = {};
  std::string name;
  for (const char16_t c : address.area->name) name += static_cast<char>(c);
  const char* bcd = address.bcdSuffix ? "D" : "";
  const char order = address.stringOrder == FinsStringOrder::LowFirst ? 'L' : 'H';
  // Unbanked addresses are padded to the digits of the model's highest one, so the same address
  // can read differently on another model.
  const int width = DigitsOf(address.highest);
  const int bit = address.bitOrLength;
  if (address.area->kind == FinsAreaKind::Tr) {
    if (bit >= 0) {
      std::snprintf(text, sizeof text, "%s%01d", name.c_str(), bit);
    } else {
      std::snprintf(text, sizeof text, "%s%s", name.c_str(), bcd);
    }
  } else if (address.bank >= 0) {
    if (address.IsArray()) {
      // Both dimensions are written even if the text had one: bank 1, address 100 and "[5]" give
      // "01:00100[1][5]" after the name.
      std::snprintf(text, sizeof text, "%s%02d:%05d%s[%d][%d]", name.c_str(), address.bank, address.address, bcd,
                    address.rows, address.columns);
    } else if (address.IsString()) {
      std::snprintf(text, sizeof text, "%s%02d:%05d.%02d%c", name.c_str(), address.bank, address.address, bit, order);
    } else if (bit >= 0) {
      std::snprintf(text, sizeof text, "%s%02d:%05d.%02d", name.c_str(), address.bank, address.address, bit);
    } else {
      std::snprintf(text, sizeof text, "%s%02d:%05d%s", name.c_str(), address.bank, address.address, bcd);
    }
  } else if (address.IsArray()) {
    std::snprintf(text, sizeof text, "%s%0*d%s[%d][%d]", name.c_str(), width, address.address, bcd, address.rows,
                  address.columns);
  } else if (address.IsString()) {
    // The length gets three digits here and a bit number two: at width 4, address 100 with 20
    // bytes reads "0100.020H", while its bit 5 reads "0100.05".
    std::snprintf(text, sizeof text, "%s%0*d.%03d%c", name.c_str(), width, address.address, bit, order);
  } else if (bit >= 0) {
    std::snprintf(text, sizeof text, "%s%0*d.%02d", name.c_str(), width, address.address, bit);
  } else {
    std::snprintf(text, sizeof text, "%s%0*d%s", name.c_str(), width, address.address, bcd);
  }
  return {text, text + std::char_traits<char>::length(text)};
}

}  // namespace nx::omron
