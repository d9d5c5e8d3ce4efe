/*
 * Parses S5 address texts, checks them against a driver's rows, dialect and limits, and works out
 * where the value lies in a block. CheckS5Address upper-cases the text, Parse splits it without
 * knowing the areas, and Validate finds the matching row, settles type and access and fills the
 * S5Address. The dialect decides the types allowed, the longest string, the range check and the
 * block size. BlockKey later turns the placed address into the key under which tags are grouped.
 */
#include "drivers/siemens/s5_common/s5_addresses.h"

#include <optional>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::s5 {
namespace {

using kit::TextCursor;

constexpr std::size_t kMaxPrefix = 3;
constexpr std::size_t kMaxFormat = 3;
constexpr kit::NumberRules kNumber{.base = 10, .cap = 999999, .maxDigits = 6};
constexpr kit::NumberRules kSmallNumber{.base = 10, .cap = 999, .maxDigits = 3};
constexpr std::uint32_t kMaxStringLength = 128;
constexpr std::uint32_t kMinStringLength = 2;
// The programming port sets no upper bound but the 8-bit field the length is kept in.
constexpr std::uint32_t kMaxAs511StringLength = 255;
constexpr std::uint32_t kMaxArrayBytes = 128;
// Timer elements take four bytes in the tag but two on the wire, so 256 bytes are 64 timers and
// the same 128 wire bytes as the limit above.
constexpr std::uint32_t kMaxTimerArrayBytes = 256;

// Indexed by the value of S5Format, so the names must keep the enumeration's order. FindRow
// excludes None before it looks here.
constexpr std::u16string_view kFormatNames[] = {u"KM", u"KL", u"KR", u"KH", u"KF", u"KG", u"KD", u"KT", u"KC", u"KS"};

// The pieces of an address before any meaning is checked. After a colon `number` is the data word
// and the number before it has moved to `dataBlock`; `bit` is whatever follows the dot, a bit
// number or a string length.
struct Parsed {
  std::u16string prefix;
  std::u16string format;
  std::uint32_t number = 0;
  std::optional<std::uint32_t> dataBlock;
  std::optional<std::uint32_t> bit;
  bool array = false;
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Takes up to one character more than `most`, so that the caller can tell a name that is too long
// from one that just fits.
std::u16string NonDigits(TextCursor& cursor, std::size_t most) {
  std::u16string out;
  while (!cursor.AtEnd() && !IsDigit(cursor.Peek()) && cursor.Peek() != u'.' && out.size() <= most) {
    out.push_back(cursor.Peek());
    cursor.Advance();
  }
  return out;
}

std::optional<std::uint32_t> Dimension(TextCursor& cursor) {
  if (!cursor.Take(u'[')) return std::nullopt;
  const auto n = cursor.Number(kSmallNumber);
  if (!n || !cursor.Take(u']')) return std::nullopt;
  return static_cast<std::uint32_t>(*n);
}

// A single dimension is a row of columns: [8] gives 1 row and 8 columns, [2][3] gives 2 rows and 3
// columns. Nothing may follow the last bracket.
bool ParseArray(TextCursor& cursor, Parsed& p) {
  const auto first = Dimension(cursor);
  if (!first) return false;
  p.array = true;
  if (cursor.AtEnd()) {
    p.rows = 1;
    p.columns = *first;
    return true;
  }
  p.rows = *first;
  cursor.SkipBlanks();
  const auto second = Dimension(cursor);
  if (!second || !cursor.AtEnd()) return false;
  p.columns = *second;
  return true;
}

// DB5:KH10 first yields prefix DB and number 5; at the colon 5 becomes the data block, KH the
// format and 10 the number. The dot part and the array must each end the text, so an address can't
// have both.
std::optional<Parsed> Parse(std::u16string_view text) {
  TextCursor cursor(text);
  Parsed p;
  p.prefix = NonDigits(cursor, kMaxPrefix);
  if (p.prefix.empty() || p.prefix.size() > kMaxPrefix) return std::nullopt;
  auto number = cursor.Number(kNumber);
  if (!number) return std::nullopt;
  p.number = static_cast<std::uint32_t>(*number);
  while (!cursor.AtEnd()) {
    if (kit::IsBlank(cursor.Peek(), kit::Blanks::Space)) {
      cursor.SkipBlanks();
      // Blanks are accepted only in front of an array's bracket.
      if (cursor.Peek() != u'[') return std::nullopt;
    }
    if (cursor.Take(u'.')) {
      const auto bit = cursor.Number(kSmallNumber);
      if (!bit || !cursor.AtEnd()) return std::nullopt;
      p.bit = static_cast<std::uint32_t>(*bit);
    } else if (cursor.Take(u':')) {
      if (p.dataBlock || p.array) return std::nullopt;
      p.dataBlock = p.number;
      p.format = NonDigits(cursor, kMaxFormat);
      if (p.format.empty() || p.format.size() > kMaxFormat) return std::nullopt;
      number = cursor.Number(kNumber);
      if (!number) return std::nullopt;
      p.number = static_cast<std::uint32_t>(*number);
      // A KS string has its length after the dot, as in KS10.20, so without a dot it is refused at
      // once.
      if (p.format == u"KS" && cursor.Peek() != u'.') return std::nullopt;
    } else if (cursor.Peek() == u'[') {
      if (!ParseArray(cursor, p)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return p;
}

bool InDataBlocks(S5Area area) { return area == S5Area::DataBlocks || area == S5Area::ExtendedDataBlocks; }

// Outside data blocks the prefix alone decides, and a colon makes the address invalid. In data
// blocks the same prefix may stand in several rows, which the format tells apart.
const S5AddressRow* FindRow(std::span<const S5AddressRow> rows, const Parsed& p) {
  for (const S5AddressRow& row : rows) {
    if (row.prefix != p.prefix) continue;
    if (!InDataBlocks(row.area)) return p.dataBlock ? nullptr : &row;
    if (p.dataBlock && row.format != S5Format::None && kFormatNames[static_cast<int>(row.format)] == p.format)
      return &row;
  }
  return nullptr;
}

// Accepts the listed types and their array forms. Where the type checks compare with == instead,
// the array form is refused.
bool OneOf(int type, std::initializer_list<int> types) {
  for (int t : types) {
    if (t == type || t + kArrayDataTypeOffset == type) return true;
  }
  return false;
}

// The programming port's types: no BCD (and no arrays, refused before).
bool TypeAllowedAs511(const S5AddressRow& row, int type) {
  switch (row.format) {
    case S5Format::KM:
      return type == DATATYPE_BOOLEAN;
    case S5Format::KL:
    case S5Format::KR:
      return OneOf(type, {DATATYPE_BYTE, DATATYPE_STRING});
    case S5Format::KH:
    case S5Format::KC:
    case S5Format::KF:
      return OneOf(type, {DATATYPE_SHORT, DATATYPE_WORD});
    case S5Format::KD:
      return OneOf(type, {DATATYPE_LONG, DATATYPE_DWORD});
    case S5Format::KT:
      return type == DATATYPE_LONG;
    case S5Format::KG:
      return type == DATATYPE_FLOAT;
    case S5Format::KS:
      return type == DATATYPE_STRING;
    case S5Format::None:
      break;
  }
  if (row.area == S5Area::Timers) return type == DATATYPE_LONG;
  if (row.area == S5Area::Counters) return OneOf(type, {DATATYPE_SHORT, DATATYPE_WORD});
  switch (row.defaultType) {
    case DATATYPE_BOOLEAN:
      return type == DATATYPE_BOOLEAN;
    case DATATYPE_BYTE:
      return OneOf(type, {DATATYPE_BYTE, DATATYPE_STRING});
    case DATATYPE_WORD:
      return OneOf(type, {DATATYPE_SHORT, DATATYPE_WORD});
    case DATATYPE_DWORD:
      return OneOf(type, {DATATYPE_LONG, DATATYPE_DWORD});
    default:
      return false;
  }
}

// Whether the data type (or its array form where the row takes arrays) suits the row.
bool TypeAllowed(const S5AddressRow& row, int type) {
  // BCD and LBCD are allowed for flag words and double words but not for those of the other areas
  // without a format.
  const bool flags = row.area == S5Area::Flags;
  switch (row.format) {
    case S5Format::KM:
      return type == DATATYPE_BOOLEAN;
    case S5Format::KL:
    case S5Format::KR:
      return type == DATATYPE_BYTE || type == DATATYPE_STRING;
    case S5Format::KH:
    case S5Format::KC:
    case S5Format::KF:
      return OneOf(type, {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD});
    case S5Format::KD:
      return OneOf(type, {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_LBCD});
    case S5Format::KT:
      return OneOf(type, {DATATYPE_LONG});
    case S5Format::KG:
      return OneOf(type, {DATATYPE_FLOAT});
    case S5Format::KS:
      return type == DATATYPE_STRING;
    case S5Format::None:
      break;
  }
  if (row.area == S5Area::Timers) return OneOf(type, {DATATYPE_LONG});
  if (row.area == S5Area::Counters) return OneOf(type, {DATATYPE_SHORT, DATATYPE_WORD});
  switch (row.defaultType) {
    case DATATYPE_BOOLEAN:
      return type == DATATYPE_BOOLEAN;
    case DATATYPE_BYTE:
      return type == DATATYPE_STRING || OneOf(type, {DATATYPE_BYTE});
    case DATATYPE_WORD:
      return OneOf(type, {DATATYPE_SHORT, DATATYPE_WORD}) || (flags && OneOf(type, {DATATYPE_BCD}));
    case DATATYPE_DWORD:
      return OneOf(type, {DATATYPE_LONG, DATATYPE_DWORD}) || (flags && OneOf(type, {DATATYPE_LBCD}));
    default:
      return false;
  }
}

// Address numbers beyond the first that the row's value takes.
std::uint32_t ExtraNumbers(const S5AddressRow& row) {
  // KG and KD values fill two data words, so one number more. Inputs, outputs and flags are
  // numbered by byte: with a limit of 127 a double word may start at 124, as 124 + 3 = 127, but
  // not at 125.
  if (row.format == S5Format::KG || row.format == S5Format::KD || row.format == S5Format::KS) return 1;
  if (row.format != S5Format::None || row.area == S5Area::Timers || row.area == S5Area::Counters) return 0;
  if (row.defaultType == DATATYPE_WORD) return 1;
  if (row.defaultType == DATATYPE_DWORD) return 3;
  return 0;
}

// Whether the address lies inside the area's limit. The programming port reads a timer (or KT
// word) up to the limit itself, and a string's words up to the limit's word.
bool InRange(S5Dialect dialect, const S5AddressRow& row, std::uint32_t number, std::uint32_t limit,
             std::optional<std::uint32_t> length) {
  if (dialect == S5Dialect::Link3964) return number + ExtraNumbers(row) <= limit;
  if (row.area == S5Area::Timers || row.format == S5Format::KT) return number <= limit;
  // An odd length rounds up to a whole word. With limit 255, a string of 20 characters takes 10
  // words and may start at 246 at the latest, filling words 246 to 255.
  if (row.format == S5Format::KS) return number + (length.value_or(0) + 1) / 2 <= limit + 1;
  return number + ExtraNumbers(row) <= limit;
}

std::uint32_t TypeSize(int type) {
  switch (ScalarType(type)) {
    case DATATYPE_BOOLEAN:
    case DATATYPE_BYTE:
      return 1;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return 2;
    default:
      return 4;
  }
}

// Checks size before range, so an oversized array gets the size error even if it also passes the
// limit. Parsed dimensions have at most three digits, so the product of rows, columns and element
// size stays within 32 bits.
int CheckArray(const S5AddressRow& row, std::uint32_t limit, int type, S5Address& out) {
  if (out.rows == 0 || out.columns == 0) return kAddressOutOfRange;
  out.arrayBytes = TypeSize(type) * out.rows * out.columns;
  const bool timers = row.area == S5Area::Timers || row.format == S5Format::KT;
  const bool bytes = !InDataBlocks(row.area) && row.area != S5Area::Timers && row.area != S5Area::Counters;
  if (out.arrayBytes > (timers ? kMaxTimerArrayBytes : kMaxArrayBytes)) return kAddressBadArraySize;
  // Converts bytes to address numbers: one per timer element, one per byte in byte areas, else one
  // per word. Ten KG floats from word 20 are 40 bytes, 20 words, and end at word 39.
  const std::uint32_t numbers = timers ? out.arrayBytes / 4 : (bytes ? out.arrayBytes : out.arrayBytes / 2);
  if (out.number + numbers - 1 > limit) return kAddressOutOfRange;
  out.dataSize = out.arrayBytes;
  return kAddressValid;
}

// The programming port's blocks are twice as long.
void PlaceInBlock(S5Dialect dialect, S5Address& out) {
  // Data word 70 lies in block 1 at byte offset 12 with the 3964R link, but in block 0 at offset
  // 140 with the programming port.
  const std::uint32_t scale = dialect == S5Dialect::ProgrammingPort ? 2 : 1;
  switch (out.area) {
    case S5Area::Timers:
    case S5Area::Counters:
      out.blockIndex = out.number / (32 * scale);
      out.offset = (out.number % (32 * scale)) * 2;
      break;
    case S5Area::DataBlocks:
    case S5Area::ExtendedDataBlocks:
      out.blockIndex = out.number / (64 * scale);
      out.offset = (out.number % (64 * scale)) * 2;
      break;
    default:
      out.blockIndex = out.number / (128 * scale);
      out.offset = out.number % (128 * scale);
      break;
  }
}

std::uint32_t ScalarSize(const S5Address& a, int type) {
  if (type == DATATYPE_BOOLEAN) return InDataBlocks(a.area) ? 2 : 1;  // a KM bit is tested on its word
  if (type == DATATYPE_BYTE && InDataBlocks(a.area)) return 2;
  if (type == DATATYPE_LONG && (a.area == S5Area::Timers || a.format == S5Format::KT)) return 2;
  // Strings are read in whole words, so a length of 5 takes 6 bytes. The length comes from `bit`,
  // which must be set before this call.
  if (type == DATATYPE_STRING) return (a.bit + 1U) & ~1U;
  return TypeSize(type);
}

// The order of the checks decides which error is reported when several apply. `type` and `access`
// are both input and result, and `type` and `out` may already have changed when an error is
// returned.
int Validate(const S5AddressRules& rules, const S5Limits& limits, const Parsed& p, int& type, int& access,
             S5Address& out) {
  const S5AddressRow* row = FindRow(rules.rows, p);
  if (row == nullptr) return kAddressSyntaxError;
  if (p.array && !rules.arrays) return kAddressNoArrays;
  if (p.array && (row->format == S5Format::KL || row->format == S5Format::KR)) return kAddressNoArrays;
  if (type == DATATYPE_DEFAULT) type = row->defaultType + (p.array ? kArrayDataTypeOffset : 0);
  // An array address with a scalar type is given that type's array form; the reverse, an array
  // type without dimensions, is an error.
  if (p.array && type < kArrayDataTypeOffset) type += kArrayDataTypeOffset;
  if (!p.array && type >= kArrayDataTypeOffset) return kAddressBadDataType;
  const bool as511 = rules.dialect == S5Dialect::ProgrammingPort;
  if (!(as511 ? TypeAllowedAs511(*row, type) : TypeAllowed(*row, type))) return kAddressBadDataType;

  out = S5Address{};
  out.area = row->area;
  out.format = row->format;
  out.prefix = p.prefix;
  out.number = p.number;
  const std::uint32_t limit = limits[static_cast<std::size_t>(row->area)];
  // The number after the dot is passed as the length, which InRange uses for KS strings on the
  // programming port.
  if (!InRange(rules.dialect, *row, p.number, limit, p.bit)) return kAddressOutOfRange;
  if (InDataBlocks(row->area)) {
    // FindRow returns a data block row only if the address had a colon, so `dataBlock` holds a
    // value here.
    if (*p.dataBlock < 1 || *p.dataBlock > kNoDataBlock) return kAddressOutOfRange;
    out.dataBlock = static_cast<std::uint8_t>(*p.dataBlock);
  }
  // The number after the dot is a length for strings and a bit for booleans; other types may not
  // have one. Bit 10 of a KM word gives the mask 0x0400.
  if (p.bit) {
    const std::uint32_t bit = *p.bit;
    if (type == DATATYPE_STRING) {
      if (bit < kMinStringLength || bit > (as511 ? kMaxAs511StringLength : kMaxStringLength)) {
        return kAddressOutOfRange;
      }
    } else if (type == DATATYPE_BOOLEAN) {
      if (bit > (row->format == S5Format::KM ? 15U : 7U)) return kAddressOutOfRange;
      out.mask = static_cast<std::uint16_t>(1U << bit);
    } else {
      return kAddressOutOfRange;
    }
    out.bit = static_cast<std::uint8_t>(bit);
  } else if (type == DATATYPE_BOOLEAN || type == DATATYPE_STRING) {
    return kAddressSyntaxError;
  }
  if (!p.bit || type == DATATYPE_STRING) {
    // Values without a bit, and strings, get the mask of the part they occupy: KL the high byte,
    // KR the low byte, others the whole word.
    out.mask = row->format == S5Format::KL ? 0xFF00 : (row->format == S5Format::KR ? 0x00FF : 0xFFFF);
  }
  PlaceInBlock(rules.dialect, out);
  if (p.array) {
    out.array = true;
    out.rows = p.rows;
    out.columns = p.columns;
    if (const int code = CheckArray(*row, limit, type, out); code != kAddressValid) return code;
  } else {
    out.dataSize = ScalarSize(out, type);
  }
  // A choice left to the driver follows the row, whereas an explicit request to write a read-only
  // row is an error.
  if (access == kAccessDriverChooses) {
    access = row->writable ? kAccessReadWrite : kAccessReadOnly;
  } else if (access == kAccessReadWrite && !row->writable) {
    return kAddressReadOnly;
  }
  return kAddressValid;
}

}  // namespace

// Upper-casing comes before parsing because prefixes and formats are compared exactly, so
// lower-case addresses work too.
int CheckS5Address(const S5AddressRules& rules, const S5Limits& limits, std::u16string_view text, int& type,
                   int& access, S5Address& out) {
  if (kit::HasControlCharacter(text)) return kAddressSyntaxError;
  const std::u16string upper = kit::UpperAscii(text);
  const auto parsed = Parse(upper);
  if (!parsed) return kAddressSyntaxError;
  return Validate(rules, limits, *parsed, type, access, out);
}

char AreaLetter(S5Area area) {
  // Indexed by the area's value, so the letters must keep the order of S5Area.
  constexpr char kLetters[] = {'E', 'A', 'M', 'T', 'Z', 'D', 'X'};
  return kLetters[static_cast<std::size_t>(area)];
}

std::uint32_t BlockKey(const S5Address& a, int driverNumber) {
  // An area of the key a data block of an area: eight areas of 256 data blocks a device.
  const std::uint32_t area = (static_cast<std::uint32_t>(a.area) & 7) << 8 | a.dataBlock;
  // Area value 5 with data block 10 gives 5 x 256 + 10 = 1290, below the 8 x 256 = 2048 keys set
  // aside for a device, so areas and data blocks don't collide.
  return kit::BlockKey(driverNumber, area, a.blockIndex & 0xFFFF, 8 << 8);
}

}  // namespace nx::s5
