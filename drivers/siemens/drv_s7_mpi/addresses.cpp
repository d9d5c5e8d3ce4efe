/*
 * Parses the text of an MPI tag address into memory class, position, size, data type and access,
 * and lists the address forms offered as hints. CheckAddress takes the text apart from both ends:
 * the block number from the front, the array dimensions and then the format word from the back.
 * What is left is tried against the rows of a token table, and the first row that fits decides
 * which data types are taken. The hints are built from the same tables, so a new row shows up in
 * both.
 */
#include "drivers/siemens/drv_s7_mpi/addresses.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <span>

#include "common/values/datatype.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/protocols/s7/format_words.h"

namespace nx::s7mpi {
namespace {

// Texts of this length are already refused, so 79 characters is the longest, counted before blanks
// are taken out.
constexpr std::size_t kMaxTextLength = 80;
constexpr std::uint32_t kMaxBit = 7;

// What one element of a row is. It decides the number syntax, the data types and the bytes per
// value.
enum class Size : std::uint8_t { Bit, Byte, Word, Dword, S7String, Timer, Counter };

// One token and what it stands for; `arrays` tells whether dimensions may follow.
struct Row {
  std::u16string_view token;
  MemoryClass memoryClass;
  Size size;
  bool arrays;
};

// Multi-letter tokens before the single letters of the bit rows, German and English alike.
constexpr std::array kAreaRows{
    Row{u"EB", MemoryClass::Inputs, Size::Byte, true},    Row{u"IB", MemoryClass::Inputs, Size::Byte, true},
    Row{u"EW", MemoryClass::Inputs, Size::Word, true},    Row{u"IW", MemoryClass::Inputs, Size::Word, true},
    Row{u"ED", MemoryClass::Inputs, Size::Dword, true},   Row{u"ID", MemoryClass::Inputs, Size::Dword, true},
    Row{u"AB", MemoryClass::Outputs, Size::Byte, true},   Row{u"QB", MemoryClass::Outputs, Size::Byte, true},
    Row{u"AW", MemoryClass::Outputs, Size::Word, true},   Row{u"QW", MemoryClass::Outputs, Size::Word, true},
    Row{u"AD", MemoryClass::Outputs, Size::Dword, true},  Row{u"QD", MemoryClass::Outputs, Size::Dword, true},
    Row{u"MB", MemoryClass::Flags, Size::Byte, true},     Row{u"FB", MemoryClass::Flags, Size::Byte, true},
    Row{u"MW", MemoryClass::Flags, Size::Word, true},     Row{u"FW", MemoryClass::Flags, Size::Word, true},
    Row{u"MD", MemoryClass::Flags, Size::Dword, true},    Row{u"FD", MemoryClass::Flags, Size::Dword, true},
    Row{u"E", MemoryClass::Inputs, Size::Bit, false},     Row{u"I", MemoryClass::Inputs, Size::Bit, false},
    Row{u"A", MemoryClass::Outputs, Size::Bit, false},    Row{u"Q", MemoryClass::Outputs, Size::Bit, false},
    Row{u"M", MemoryClass::Flags, Size::Bit, false},      Row{u"F", MemoryClass::Flags, Size::Bit, false},
    Row{u"T", MemoryClass::Timer, Size::Timer, false},    Row{u"Z", MemoryClass::Counter, Size::Counter, false},
    Row{u"C", MemoryClass::Counter, Size::Counter, true},
};
// The tokens keep their leading dot because the text in front of them, "DB5", is cut off before
// the rows are tried.
constexpr std::array kDataBlockRows{
    Row{u".DBX", MemoryClass::DataBlock, Size::Bit, false},
    Row{u".DBB", MemoryClass::DataBlock, Size::Byte, true},
    Row{u".DBW", MemoryClass::DataBlock, Size::Word, true},
    Row{u".DBD", MemoryClass::DataBlock, Size::Dword, true},
    Row{u".STRING", MemoryClass::DataBlock, Size::S7String, false},
};

// What a format word asks for.
enum class Format : std::uint8_t { None, Float, S5Time, Counter };

// The integer and BCD words change no value.
Format FormatOf(protocols::s7::FormatKind kind) {
  switch (kind) {
    case protocols::s7::FormatKind::Float:
      return Format::Float;
    case protocols::s7::FormatKind::S5Time:
      return Format::S5Time;
    case protocols::s7::FormatKind::Counter:
      return Format::Counter;
    default:
      return Format::None;
  }
}

// The last start at which the smallest value of the row still ends within 65536 bytes: a word at
// 65534 fills 65534 and 65535. An S7 string needs its two header bytes and one character, hence
// 65533. For timers and counters the number is an element, not a byte.
std::uint32_t LargestStart(Size size) {
  switch (size) {
    case Size::Word:
      return 65534;
    case Size::Dword:
      return 65532;
    case Size::S7String:
      return 65533;
    default:
      return 65535;
  }
}

// `row` points into one of the constant tables, so a match may be copied and kept freely. A
// `length` of 0 on a byte row means a plain byte, not a string.
struct Match {
  const Row* row = nullptr;
  std::uint32_t start = 0;
  int bit = -1;              // bit rows
  std::uint32_t length = 0;  // strings
};

// The row's token, the start, and on bit rows the bit, on byte and string rows the length, and
// nothing else.
std::optional<Match> MatchRow(const Row& row, std::u16string_view text, bool array) {
  // No match only means that the next row is tried. For "MW4" the row "M" would fail at its
  // number, as "W4" is none.
  if (!text.starts_with(row.token)) return std::nullopt;
  kit::TextCursor cursor(text.substr(row.token.size()));
  const std::optional<std::uint64_t> start = cursor.Number({.cap = UINT32_MAX});
  if (!start || *start > LargestStart(row.size)) return std::nullopt;
  Match match{.row = &row, .start = static_cast<std::uint32_t>(*start)};
  const bool dotted = cursor.Take(u'.');
  if (dotted) {
    const std::optional<std::uint64_t> number = cursor.Number({.cap = UINT32_MAX});
    if (!number) return std::nullopt;
    if (row.size == Size::Bit) {
      if (*number > kMaxBit) return std::nullopt;
      match.bit = static_cast<int>(*number);
    } else if (row.size == Size::Byte || row.size == Size::S7String) {
      // The last byte must stay within the 65536 bytes too: MB65530.6 ends exactly at the limit,
      // MB65530.7 is refused. For S7 strings the same sum leaves room for the two header bytes, so
      // start and length together reach 65534 at most.
      if (*number < 1 || *number > kMaxStringLength || match.start + *number > LargestStart(row.size) + 1) {
        return std::nullopt;
      }
      match.length = static_cast<std::uint32_t>(*number);
    } else {
      // Words, double words, timers and counters take no second number, so MW4.2 is refused.
      return std::nullopt;
    }
  }
  if (!cursor.AtEnd()) return std::nullopt;
  // M10 without a bit and .STRING20 without a length are incomplete, while MB10 without a length
  // is a plain byte.
  if ((row.size == Size::Bit || row.size == Size::S7String) && !dotted) return std::nullopt;
  // Strings form no arrays: MB10[4] is four bytes, MB10.4[2] is refused.
  if (array && (!row.arrays || match.length != 0)) return std::nullopt;
  return match;
}

bool OneOf(int type, std::initializer_list<int> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The type used when the tag leaves the choice to the address or names one that Takes refuses.
// Each result must itself be one that Takes accepts for the same match and format.
int DefaultType(const Match& m, Format format) {
  switch (m.row->size) {
    case Size::Bit:
      return DATATYPE_BOOLEAN;
    case Size::Byte:
      return m.length != 0 ? DATATYPE_STRING : DATATYPE_BYTE;
    case Size::Word:
      // An S5 time is given in milliseconds, up to 9990000, which does not fit into 16 bits.
      return format == Format::S5Time ? DATATYPE_DWORD : DATATYPE_WORD;
    case Size::Dword:
      return format == Format::Float ? DATATYPE_FLOAT : DATATYPE_DWORD;
    case Size::S7String:
      return DATATYPE_STRING;
    case Size::Timer:
      return DATATYPE_DWORD;
    case Size::Counter:
      return DATATYPE_BCD;
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return DATATYPE_BYTE;
}

// The length decides on byte rows: MB10.4 takes nothing but a string, and MB10 never does. The
// format word matters on word rows alone, where an S5 time adds the double word.
bool Takes(const Match& m, Format format, int type) {
  switch (m.row->size) {
    case Size::Bit:
      return type == DATATYPE_BOOLEAN;
    case Size::Byte:
      return m.length != 0 ? type == DATATYPE_STRING : OneOf(type, {DATATYPE_BYTE, DATATYPE_CHAR});
    case Size::Word:
      return OneOf(type, {DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_BCD}) ||
             (format == Format::S5Time && type == DATATYPE_DWORD);
    case Size::Dword:
      return OneOf(type, {DATATYPE_DWORD, DATATYPE_LONG, DATATYPE_FLOAT, DATATYPE_LBCD});
    case Size::S7String:
      return type == DATATYPE_STRING;
    case Size::Timer:
      return type == DATATYPE_DWORD;
    case Size::Counter:
      return OneOf(type, {DATATYPE_BCD, DATATYPE_SHORT, DATATYPE_WORD});
  }
  return false;
}

// Float on a plain byte or a word, S5 time or counter on a plain byte or a double word: flags
// and data blocks only.
bool FormatFits(const Match& m, Format format) {
  // In the other areas an unsuitable word is let through without effect: MW4KG is refused, but
  // IW4KG passes and stays a plain word.
  const MemoryClass c = m.row->memoryClass;
  if (c != MemoryClass::Flags && c != MemoryClass::DataBlock) return true;
  const bool plainByte = m.row->size == Size::Byte && m.length == 0;
  if (format == Format::Float) return !plainByte && m.row->size != Size::Word;
  if (format == Format::S5Time || format == Format::Counter) return !plainByte && m.row->size != Size::Dword;
  return true;
}

// Bytes of one value in the controller.
std::uint32_t ValueBytes(const Match& m, int type) {
  // A bit counts as one byte, because its `length` is always 0. An S7 string counts its characters
  // without the header.
  switch (m.row->size) {
    case Size::Bit:
    case Size::Byte:
      return m.length != 0 ? m.length : 1;
    case Size::Word:
    case Size::Timer:
    case Size::Counter:
      return 2;
    case Size::Dword:
      return 4;
    case Size::S7String:
      return m.length;
  }
  return type == DATATYPE_STRING ? m.length : 1;
}

// The array dimensions that end the text: "[c]" or "[r][c]", none zero, nothing behind.
int CutArray(std::u16string_view& text, kit::ArrayDimensions& dimensions) {
  // Without a bracket `dimensions` stays untouched, and its zero column count tells the caller
  // that there is no array.
  const std::size_t open = text.find(u'[');
  if (open == std::u16string_view::npos) return kAddressValid;
  kit::TextCursor cursor(text.substr(open));
  // Refusing zero here is what lets the caller read a nonzero column count as "array". Text behind
  // the last bracket is refused too, so a format word has to stand before the dimensions.
  if (kit::ReadArraySuffix(cursor, {}, dimensions) != kit::SuffixRead::Read || !cursor.AtEnd() ||
      dimensions.rows == 0 || dimensions.columns == 0) {
    return kAddressSyntaxError;
  }
  // The text is shortened only once the suffix is accepted: "MW4KT[3]" becomes "MW4KT".
  text = text.substr(0, open);
  return kAddressValid;
}

// The data types of a row in the order of its hints, the first its default.
constexpr int kBitTypes[] = {DATATYPE_BOOLEAN};
// The string stands for the form with a length, such as MB10.4.
constexpr int kByteTypes[] = {DATATYPE_BYTE, DATATYPE_CHAR, DATATYPE_STRING};
constexpr int kWordTypes[] = {DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_BCD};
constexpr int kDwordTypes[] = {DATATYPE_DWORD, DATATYPE_LONG, DATATYPE_FLOAT, DATATYPE_LBCD};
constexpr int kStringTypes[] = {DATATYPE_STRING};
constexpr int kTimerTypes[] = {DATATYPE_DWORD};
constexpr int kCounterTypes[] = {DATATYPE_BCD, DATATYPE_SHORT, DATATYPE_WORD};

// These lists must agree with Takes and DefaultType: a type listed here but missing there would be
// offered as a hint and then replaced by the check.
std::span<const int> TypesOf(Size size) {
  switch (size) {
    case Size::Bit:
      return kBitTypes;
    case Size::Byte:
      return kByteTypes;
    case Size::Word:
      return kWordTypes;
    case Size::Dword:
      return kDwordTypes;
    case Size::S7String:
      return kStringTypes;
    case Size::Timer:
      return kTimerTypes;
    case Size::Counter:
      return kCounterTypes;
  }
  return {};
}

// Adds one hint for each data type of the row. The word row of the flags gives "MW [0-65534]
// [r][c]" followed by the type's name, once for each of its three types.
void AddHints(const Row& row, bool dataBlock, std::vector<AddressHint>& hints) {
  // Inputs, timers and counters are offered read-only.
  const bool readWrite = row.memoryClass != MemoryClass::Inputs && row.memoryClass != MemoryClass::Timer &&
                         row.memoryClass != MemoryClass::Counter;
  std::u16string token(row.token);
  // Area tokens are filled up to three characters so that the ranges behind them line up.
  if (!dataBlock) token.resize(std::max<std::size_t>(token.size(), 3), u' ');
  const std::u16string prefix = dataBlock ? u"DB[0-16383]" + token : token;
  const std::u16string largest = kit::DecimalText(LargestStart(row.size));
  for (const int type : TypesOf(row.size)) {
    std::u16string text = prefix + u"[0-" + largest + u"]";
    if (row.size == Size::Bit) {
      text += u"." + kit::DecimalText(kMaxBit);
    } else if (type == DATATYPE_STRING) {
      // The "n" stands for the length that the user fills in.
      text += u".n";
    } else {
      text += u" [r][c]";
    }
    hints.push_back({text + u" " + DataTypeName(static_cast<DATATYPE>(type)), type, readWrite});
  }
}

}  // namespace

std::vector<AddressHint> AddressHints() {
  std::vector<AddressHint> hints;
  for (const Row& row : kAreaRows) {
    // Puts the data block forms between the flags and the timers. The table has one timer row; a
    // second would add them twice.
    if (row.memoryClass == MemoryClass::Timer) {
      for (const Row& item : kDataBlockRows) AddHints(item, true, hints);
    }
    AddHints(row, false, hints);
  }
  return hints;
}

// `type`, `access` and `out` are written only after the last test, so a refused address leaves all
// three as the caller passed them.
int CheckAddress(std::u16string_view text, int& type, int& access, MpiAddress& out) {
  if (text.size() >= kMaxTextLength || kit::HasControlCharacter(text)) return kAddressSyntaxError;
  const std::u16string upper = kit::UpperAscii(kit::WithoutBlanks(text));
  // `rest` is a view into `upper` and shrinks from both ends, so `upper` has to stay alive and
  // unchanged until the rows are matched.
  std::u16string_view rest = upper;
  std::u16string normal = upper;
  std::optional<std::uint32_t> dataBlock;
  if (rest.starts_with(u"DB")) {
    kit::TextCursor cursor(rest.substr(2));
    const std::optional<std::uint64_t> number = cursor.Number({.cap = UINT32_MAX});
    if (!number) return kAddressSyntaxError;
    // A readable but too large number has its own code: DB16384.DBW0 is out of range, while
    // DB.DBW0 is a syntax error.
    if (*number > kMaxDataBlock) return kAddressOutOfRange;
    dataBlock = static_cast<std::uint32_t>(*number);
    rest = cursor.Rest();
    // Built before anything is cut from the back, so the normal form keeps the format word and the
    // dimensions. Only the block number is written anew.
    normal = u"DB" + kit::DecimalText(*number) + std::u16string(rest);
  }
  kit::ArrayDimensions dimensions;
  // The dimensions have to go first, because the format word is looked for at the end of the text:
  // in MW4KT[3] the KT is last only once "[3]" is gone.
  if (CutArray(rest, dimensions) != kAddressValid) return kAddressSyntaxError;
  const bool array = dimensions.columns != 0;
  // The first of the driver's words that ends the text is cut off.
  Format format = Format::None;
  if (const protocols::s7::FormatWord* word = protocols::s7::WordAtEnd(rest, protocols::s7::kMpiFormatWords)) {
    rest.remove_suffix(protocols::s7::WrittenLength(*word));
    format = FormatOf(word->kind);
  }
  std::optional<Match> match;
  if (dataBlock) {
    for (const Row& row : kDataBlockRows) {
      // The assignment is intended: the loop ends at the first row that matches and keeps its
      // result.
      if ((match = MatchRow(row, rest, array))) break;
    }
  } else {
    // A data block's item without its block.
    for (const Row& row : kDataBlockRows) {
      // Applies to a text such as ".DBW10", which starts with the dot; "DBW10" has already failed
      // above for want of a block number.
      if (rest.starts_with(row.token)) return kAddressOutOfRange;
    }
    for (const Row& row : kAreaRows) {
      if ((match = MatchRow(row, rest, array))) break;
    }
  }
  if (!match) return kAddressSyntaxError;

  int scalar = kit::ScalarType(type);
  // An unsuitable type is replaced without an error: MW4 asked for as a float becomes a word.
  if (scalar == DATATYPE_DEFAULT || !Takes(*match, format, scalar)) scalar = DefaultType(*match, format);
  const MemoryClass memoryClass = match->row->memoryClass;
  const bool readOnly = memoryClass == MemoryClass::Timer || memoryClass == MemoryClass::Counter;
  // Only an explicit wish to write is refused. With the choice left to the driver, the tag becomes
  // read-only below.
  if (readOnly && access == kAccessReadWrite) return kAddressReadOnly;
  // The tag's own type never leads to this code, as it has been replaced by now; only the format
  // word does.
  if (!FormatFits(*match, format)) return kAddressBadDataType;
  const std::uint32_t valueBytes = ValueBytes(*match, scalar);
  const std::uint64_t elements = array ? dimensions.rows * dimensions.columns : 1;
  // The limit is in bytes, not elements: MW0[109] takes exactly 218, MW0[110] would take 220. It
  // also keeps the size small enough for the 32-bit field below.
  if (array && elements * valueBytes > kMaxArrayBytes) return kAddressBadArraySize;

  if (access == kAccessDriverChooses) access = readOnly ? kAccessReadOnly : kAccessReadWrite;
  type = array ? scalar + kArrayDataTypeOffset : scalar;
  // S5Time is set for words only. A timer gets Plain and is told apart by its memory class.
  out = MpiAddress{.memoryClass = memoryClass,
                   .format = match->row->size == Size::S7String                           ? ValueFormat::S7String
                             : match->row->size == Size::Word && format == Format::S5Time ? ValueFormat::S5Time
                                                                                          : ValueFormat::Plain,
                   .dataBlock = dataBlock.value_or(0),
                   .offset = match->start,
                   .bit = match->bit,
                   .dataSize = static_cast<std::uint32_t>(elements) * valueBytes,
                   .rows = array ? static_cast<std::uint32_t>(dimensions.rows) : 0,
                   .columns = array ? static_cast<std::uint32_t>(dimensions.columns) : 0,
                   .type = type,
                   .access = access,
                   .normal = std::move(normal)};
  return kAddressValid;
}

}  // namespace nx::s7mpi
