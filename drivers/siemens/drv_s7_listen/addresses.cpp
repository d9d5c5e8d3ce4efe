/*
 * Checks an address text against a table of rows and turns it into a place in the virtual image.
 * CheckAddress normalizes the text, Parse splits it into area, item, start and suffix, and FindRow
 * picks the row, which then decides the accepted types, the suffix's meaning and the range.
 * ImageOffset maps the checked result to a byte of the image. The table is built at compile time
 * and shared with the hints through AddressRows.
 */
#include "drivers/siemens/drv_s7_listen/addresses.h"

#include <array>
#include <optional>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/s7/format_words.h"
#include "drivers/siemens/drv_s7_listen/virtual_image.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::s7listen {
namespace {

namespace s7 = protocols::s7;

// Six tokens with six rows, plus the 20 data-block rows. Change it with the table: a row too many
// does not compile, a row too few leaves an empty one at the end.
constexpr std::size_t kRowCount = 56;

// The six rows of one token of the bit-addressed areas.
constexpr void AddAreaRows(std::array<AddressRow, kRowCount>& rows, std::size_t& at, const char16_t* const tokens[6],
                           AddressArea area) {
  rows[at++] = {tokens[0], u"", 4095, DATATYPE_BOOLEAN, false, area, kPlain};
  rows[at++] = {tokens[1], u"", 4095, DATATYPE_BYTE, true, area, kPlain};
  // The largest start leaves room for the whole value in 4096 bytes: 4094 for a word, 4092 for a
  // double word.
  rows[at++] = {tokens[2], u"", 4094, DATATYPE_WORD, true, area, kPlain};
  // Three rows share the word token and differ only in the item letters after the separator, which
  // choose between a plain word, a time and a counter.
  rows[at++] = {tokens[2], s7::kS5TimeLetters.letters.data(), 4094, DATATYPE_LONG, true, area, kKt};
  rows[at++] = {tokens[2], s7::kCounterLetters.letters.data(), 4094, DATATYPE_WORD, true, area, kKc};
  rows[at++] = {tokens[3], u"", 4092, DATATYPE_DWORD, true, area, kPlain};
}

constexpr std::array<AddressRow, kRowCount> BuildRows() {
  std::array<AddressRow, kRowCount> rows{};
  std::size_t at = 0;
  constexpr const char16_t* kI[] = {u"I", u"IB", u"IW", u"ID"};
  constexpr const char16_t* kE[] = {u"E", u"EB", u"EW", u"ED"};
  constexpr const char16_t* kQ[] = {u"Q", u"QB", u"QW", u"QD"};
  constexpr const char16_t* kA[] = {u"A", u"AB", u"AW", u"AD"};
  constexpr const char16_t* kF[] = {u"F", u"FB", u"FW", u"FD"};
  constexpr const char16_t* kM[] = {u"M", u"MB", u"MW", u"MD"};
  AddAreaRows(rows, at, kI, kInputs);
  AddAreaRows(rows, at, kE, kInputs);
  AddAreaRows(rows, at, kQ, kOutputs);
  AddAreaRows(rows, at, kA, kOutputs);
  AddAreaRows(rows, at, kF, kFlags);
  AddAreaRows(rows, at, kM, kFlags);
  const AddressRow blocks[] = {
      {u"DB", u"DBX", 4094, DATATYPE_BOOLEAN, false, kDataBlock, kDbx},
      {u"DB", u"D", 4094, DATATYPE_BOOLEAN, false, kDataBlock, kD},
      {u"DB", u"DBB", 4095, DATATYPE_BYTE, true, kDataBlock, kDbb},
      {u"DB", u"DL", 4095, DATATYPE_BYTE, true, kDataBlock, kDl},
      {u"DB", u"DR", 4094, DATATYPE_BYTE, true, kDataBlock, kDr},
      {u"DB", u"DBW", 4094, DATATYPE_SHORT, true, kDataBlock, kDbw},
      {u"DB", u"DW", 4094, DATATYPE_SHORT, true, kDataBlock, kDw},
      {u"DB", u"DBD", 4092, DATATYPE_LONG, true, kDataBlock, kDbd},
      {u"DB", u"DD", 4092, DATATYPE_LONG, true, kDataBlock, kDd},
      {u"DB", u"S", 4095, DATATYPE_STRING, false, kDataBlock, kS},
      {u"DB", s7::kBcdWord.letters.data(), 4094, DATATYPE_WORD, true, kDataBlock, kBcd},
      {u"DB", s7::kBitsLetters.letters.data(), 4094, DATATYPE_BOOLEAN, false, kDataBlock, kKm},
      {u"DB", s7::kLeftByteLetters.letters.data(), 4095, DATATYPE_BYTE, true, kDataBlock, kKl},
      {u"DB", s7::kRightByteLetters.letters.data(), 4094, DATATYPE_BYTE, true, kDataBlock, kKr},
      {u"DB", s7::kHexLetters.letters.data(), 4094, DATATYPE_WORD, true, kDataBlock, kKh},
      {u"DB", s7::kFixedLetters.letters.data(), 4094, DATATYPE_SHORT, true, kDataBlock, kKf},
      {u"DB", s7::kFloatLetters.letters.data(), 4092, DATATYPE_FLOAT, true, kDataBlock, kKg},
      {u"DB", s7::kDoubleFixedLetters.letters.data(), 4092, DATATYPE_LONG, true, kDataBlock, kKd},
      {u"DB", s7::kS5TimeLetters.letters.data(), 4094, DATATYPE_LONG, true, kDataBlock, kKt},
      {u"DB", s7::kCounterLetters.letters.data(), 4094, DATATYPE_WORD, true, kDataBlock, kKc},
  };
  for (const AddressRow& row : blocks) rows[at++] = row;
  return rows;
}

constexpr std::array<AddressRow, kRowCount> kRows = BuildRows();

bool IsLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsSeparator(char16_t c) { return c == u':' || c == u'.' || c == u','; }

// One to three letters.
std::optional<std::u16string> Token(kit::TextCursor& cursor) {
  std::u16string token;
  // Takes the whole run of letters before judging its length, so four letters are refused rather
  // than split into a token and a rest.
  while (IsLetter(cursor.Peek())) {
    token += cursor.Peek();
    cursor.Advance();
  }
  if (token.empty() || token.size() > 3) return std::nullopt;
  return token;
}

std::optional<std::uint64_t> Digits(kit::TextCursor& cursor, std::size_t maxDigits) {
  return cursor.Number({.base = 10, .cap = 0xFFFFFFFF, .maxDigits = maxDigits});
}

// What follows the start byte.
struct Suffix {
  // Dot is a single number after a point or comma, and CheckAddress decides what it means: a bit,
  // a string length or an element count. Brackets stands for the array spellings.
  enum Kind : std::uint8_t { None, Dot, Brackets } kind = None;
  std::uint64_t first = 0;
  std::optional<std::uint64_t> second;
};

// MW10.5 gives Dot with 5, MW10_5 gives Brackets with 5, and both MW10.2.3 and MW10_2_3 give
// Brackets with 2 and 3. No suffix at all is valid; the two kinds of separator cannot be mixed,
// since what is left over fails the end check.
bool ReadSuffix(kit::TextCursor& cursor, Suffix& suffix) {
  if (cursor.AtEnd()) return true;
  const char16_t lead = cursor.Peek();
  if (lead == u'.' || lead == u',' || lead == u'_') {
    const bool underscore = lead == u'_';
    cursor.Advance();
    const std::optional<std::uint64_t> first = Digits(cursor, 6);
    if (!first) return false;
    suffix = {underscore ? Suffix::Brackets : Suffix::Dot, *first, std::nullopt};
    const char16_t next = cursor.Peek();
    if (underscore ? next == u'_' : (next == u'.' || next == u',')) {
      cursor.Advance();
      suffix.second = Digits(cursor, 6);
      if (!suffix.second) return false;
      suffix.kind = Suffix::Brackets;
    }
    return cursor.AtEnd();
  }
  kit::ArrayDimensions dimensions;
  const kit::ArrayRules rules{.number = {.base = 10, .cap = 0xFFFFFFFF, .maxDigits = 6}};
  if (kit::ReadArraySuffix(cursor, rules, dimensions) != kit::SuffixRead::Read || !cursor.AtEnd()) return false;
  // With one dimension the first number is the columns; with two, the first is the rows and the
  // second the columns.
  suffix = {Suffix::Brackets, dimensions.oneDimension ? dimensions.columns : dimensions.rows, std::nullopt};
  if (!dimensions.oneDimension) suffix.second = dimensions.columns;
  return true;
}

}  // namespace

// Decides by the size of the row's default type, which brings in the other types of that size. BCD
// is refused on rows already coded as BCD or counter, and Float and LBCD on time rows, whose value
// has its own conversion. Byte rows also take strings.
bool RowTakesType(const AddressRow& row, DATATYPE type) {
  switch (row.defaultType) {
    case DATATYPE_BOOLEAN:
      return type == DATATYPE_BOOLEAN;
    case DATATYPE_BYTE:
      return type == DATATYPE_STRING || type == DATATYPE_CHAR || type == DATATYPE_BYTE;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return type == DATATYPE_SHORT || type == DATATYPE_WORD ||
             (type == DATATYPE_BCD && row.itemCode != kBcd && row.itemCode != kKc);
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return type == DATATYPE_LONG || type == DATATYPE_DWORD ||
             ((type == DATATYPE_FLOAT || type == DATATYPE_LBCD) && row.itemCode != kKt);
    case DATATYPE_FLOAT:
      return type == DATATYPE_FLOAT;
    default:
      return type == DATATYPE_STRING;
  }
}

namespace {

// Bytes of one element in the image: a KT value is one S5 time word.
std::uint32_t ImageElementBytes(const AddressRow& row, DATATYPE type) {
  return row.itemCode == kKt ? 2 : GetDataTypeSize(type);
}

struct Parsed {
  std::u16string area;
  std::u16string item;
  std::uint64_t dataBlock = 0;
  std::uint64_t start = 0;
  Suffix suffix;
};

std::optional<Parsed> Parse(std::u16string_view text) {
  kit::TextCursor cursor(text);
  Parsed parsed;
  std::optional<std::u16string> area = Token(cursor);
  if (!area) return std::nullopt;
  parsed.area = *area;
  if (parsed.area == u"DB") {
    const std::optional<std::uint64_t> block = Digits(cursor, 6);
    if (!block) return std::nullopt;
    parsed.dataBlock = *block;
    // The separator is optional after a block number, so DB1:DBW10 and DB1DBW10 mean the same.
    if (IsSeparator(cursor.Peek())) cursor.Advance();
    std::optional<std::u16string> item = Token(cursor);
    if (!item) return std::nullopt;
    parsed.item = *item;
  } else if (IsSeparator(cursor.Peek())) {
    cursor.Advance();
    std::optional<std::u16string> item = Token(cursor);
    if (!item) return std::nullopt;
    parsed.item = *item;
  }
  const std::optional<std::uint64_t> start = Digits(cursor, 6);
  if (!start) return std::nullopt;
  parsed.start = *start;
  if (!ReadSuffix(cursor, parsed.suffix)) return std::nullopt;
  return parsed;
}

// The index of the match is handed back too and becomes the row number in the result.
const AddressRow* FindRow(const Parsed& parsed, std::size_t& index) {
  for (index = 0; index < kRows.size(); ++index) {
    if (parsed.area == kRows[index].area && parsed.item == kRows[index].item) return &kRows[index];
  }
  return nullptr;
}

bool SameNoCase(std::u16string_view a, std::u16string_view b) { return kit::UpperAscii(a) == kit::UpperAscii(b); }

}  // namespace

std::span<const AddressRow> AddressRows() { return kRows; }

std::size_t ListenAddress::ImageOffset() const {
  static constexpr std::size_t kBases[] = {0x0000, 0x1000, 0x2000};
  // The area codes of inputs, outputs and flags must be consecutive in this order, as they index
  // the table. Block numbers start at 1, so the first block begins one area length after the
  // flags' base.
  const std::size_t base = area == kDataBlock ? 0x2000 + dataBlock * kAreaBytes : kBases[area - kInputs];
  // Right bytes keep their written start until here: DR10 is byte 11 of its block.
  return base + startByte + (item == kDr || item == kKr ? 1 : 0);
}

std::u16string NormalAddressText(std::u16string_view text) { return kit::UpperAscii(kit::WithoutBlanks(text)); }

// Checks run from the text to the type and suffix, then to the ranges, and the first failure
// decides the code returned. The caller's address is assigned only at the very end, so a refused
// text leaves it unchanged.
int CheckAddress(std::u16string_view text, std::u16string_view model, int type, int access, ListenAddress& address) {
  if (!SameNoCase(model, kModelName)) return kAddressModelNotServed;
  // Looks at the raw text, before the normalization below removes blanks.
  if (kit::HasControlCharacter(text)) return kAddressSyntaxError;
  const std::optional<Parsed> parsed = Parse(NormalAddressText(text));
  std::size_t index = 0;
  const AddressRow* row = parsed ? FindRow(*parsed, index) : nullptr;
  if (row == nullptr || access < -1 || access > 1) return kAddressSyntaxError;
  const bool arrayType = type >= DATATYPE_STRING_ARRAY;
  auto scalar = static_cast<DATATYPE>(ScalarType(type));
  const Suffix& suffix = parsed->suffix;
  // Remembered because a lone dot suffix is read differently when the caller named no type.
  const bool defaulted = scalar == DATATYPE_DEFAULT;
  if (defaulted) scalar = row->defaultType;

  ListenAddress result;
  result.row = index;
  result.area = row->areaCode;
  result.item = row->itemCode;
  // The cast can drop high bits of a six-digit number, for example 65537 to 1; the range check
  // below therefore uses the parsed number, not this field.
  result.dataBlock = static_cast<std::uint16_t>(parsed->dataBlock);
  std::uint64_t count = 1;
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
  bool isArray = false;

  if (row->IsBitRow()) {
    if (suffix.kind == Suffix::Brackets) return kAddressNoArrays;
    if (suffix.kind != Suffix::Dot) return kAddressSyntaxError;
    if (scalar != DATATYPE_BOOLEAN || arrayType) return arrayType ? kAddressNoArrays : kAddressBadDataType;
    result.bit = static_cast<int>(suffix.first);
  } else if (scalar == DATATYPE_STRING) {
    if (!RowTakesType(*row, scalar) || arrayType) return kAddressBadDataType;
    if (suffix.kind != Suffix::Dot || suffix.second) return kAddressBadDataType;
    // For a string the number after the dot is its length: IB10.20 is 20 bytes from byte 10.
    count = suffix.first;
  } else {
    // MW10.5 looks like a bit of a word, so it is refused unless a type was given; with one it
    // means an array of five elements.
    if (defaulted && suffix.kind == Suffix::Dot && !suffix.second) return kAddressSyntaxError;
    if (!RowTakesType(*row, scalar)) return kAddressBadDataType;
    if (suffix.kind != Suffix::None) {
      isArray = true;
      // A single number makes one row with that many columns; [2][3] makes two rows, three columns
      // and six elements.
      rows = suffix.second ? static_cast<std::uint32_t>(suffix.first) : 1;
      columns = static_cast<std::uint32_t>(suffix.second ? *suffix.second : suffix.first);
      // Multiplied in 64 bits, so two large dimensions cannot wrap round to a small count.
      count = std::uint64_t{rows} * columns;
    } else if (arrayType) {
      return kAddressBadDataType;
    }
  }

  if (row->areaCode == kDataBlock && (parsed->dataBlock < 1 || parsed->dataBlock > kDataBlocks)) {
    return kAddressOutOfRange;
  }
  if (parsed->start > row->largestStart) return kAddressOutOfRange;
  result.startByte = static_cast<std::uint32_t>(parsed->start);

  if (row->IsBitRow()) {
    const int bits = row->areaCode == kDataBlock ? 16 : 8;
    if (result.bit >= bits) return kAddressOutOfRange;
    // Bits 8 to 15 of a data-block word move to its second byte: DB1:DBX10.12 becomes byte 11, bit
    // 4, mask 0x10.
    if (result.bit >= 8) {
      result.startByte += 1;
      result.bit -= 8;
    }
    result.bitMask = static_cast<std::uint8_t>(1u << result.bit);
    result.byteLength = row->areaCode == kDataBlock ? 2 : 1;
    result.type = DATATYPE_BOOLEAN;
  } else if (scalar == DATATYPE_STRING) {
    // Zero must be refused first, as the subtraction in the next check counts on at least one
    // byte.
    if (count == 0 || count > kLongestValueBytes) return kAddressBadArraySize;
    // The last byte is tested: IB4000.96 ends at 4095 and fits, IB4000.97 does not.
    if (parsed->start + count - 1 > row->largestStart) return kAddressOutOfRange;
    result.byteLength = static_cast<std::uint32_t>(count);
    result.type = DATATYPE_STRING;
  } else if (isArray) {
    if (!row->array) return kAddressNoArrays;
    // Measured by the size of the tag's type, not of the image element, so a time array counts its
    // full value size here although an element takes only 2 bytes in the image.
    if (rows == 0 || columns == 0 || count > kLongestValueBytes / GetDataTypeSize(scalar)) return kAddressBadArraySize;
    const std::uint32_t element = ImageElementBytes(*row, scalar);
    // The last element must itself start within the row's range: MW4090[3] has it at 4094 and
    // fits, MW4090[4] would need 4096.
    if (parsed->start + (count - 1) * element > row->largestStart) return kAddressOutOfRange;
    result.byteLength = static_cast<std::uint32_t>(count) * element;
    result.rows = rows;
    result.columns = columns;
    result.type = static_cast<DATATYPE>(scalar + kArrayDataTypeOffset);
  } else {
    result.byteLength = ImageElementBytes(*row, scalar);
    result.type = scalar;
  }
  address = result;
  return kAddressValid;
}

}  // namespace nx::s7listen
