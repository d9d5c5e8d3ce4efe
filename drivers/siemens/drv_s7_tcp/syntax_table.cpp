#include "drivers/siemens/drv_s7_tcp/syntax_table.h"

#include <initializer_list>
#include <vector>

#include "drivers/protocols/s7/format_words.h"

namespace nx::s7tcp {
namespace {

namespace s7 = protocols::s7;

constexpr std::uint32_t kMaxByteOffset = 65535;
constexpr std::uint32_t kMaxWordOffset = 65534;
constexpr std::uint32_t kMaxStringOffset = 65533;
constexpr std::uint32_t kMaxDwordOffset = 65532;
constexpr std::uint32_t kMaxDateAndTimeOffset = 65528;

std::uint32_t MaxOffset(DATATYPE type, ValueFormat format) {
  if (format == ValueFormat::DateAndTime) return kMaxDateAndTimeOffset;
  switch (type) {
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return kMaxWordOffset;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
    case DATATYPE_LBCD:
      return kMaxDwordOffset;
    case DATATYPE_STRING:
      return kMaxStringOffset;
    default:
      return kMaxByteOffset;
  }
}

// A suffix token and the type (and format, where it sets one) it gives the address.
struct Suffix {
  std::u16string_view token;
  DATATYPE type;
  std::optional<ValueFormat> format;
};

using Suffixes = std::initializer_list<Suffix>;
const Suffixes kNoSuffixes{};
const Suffixes kByteSuffixes{
    {s7::kFixedLetters.letters, DATATYPE_CHAR, {}}, {u"BYTE", DATATYPE_BYTE, {}}, {u"CHAR", DATATYPE_CHAR, {}}};
const Suffixes kByteStringSuffixes{{s7::kFixedLetters.letters, DATATYPE_CHAR, {}},
                                   {u"BYTE", DATATYPE_BYTE, {}},
                                   {u"CHAR", DATATYPE_CHAR, {}},
                                   {u"STRING", DATATYPE_STRING, ValueFormat::S7String}};
const Suffixes kWordSuffixes{{s7::kBcdWord.letters, DATATYPE_BCD, ValueFormat::Bcd16},
                             {s7::kFixedLetters.letters, DATATYPE_SHORT, {}},
                             {u"WORD", DATATYPE_WORD, {}},
                             {s7::kIntWord.letters, DATATYPE_SHORT, {}}};
const Suffixes kDwordSuffixes{{s7::kFixedLetters.letters, DATATYPE_LONG, {}},
                              {u"IEEE", DATATYPE_FLOAT, {}},
                              {s7::kBcdWord.letters, DATATYPE_LBCD, ValueFormat::Bcd32},
                              {u"DWORD", DATATYPE_DWORD, {}},
                              {s7::kDintWord.letters, DATATYPE_LONG, {}},
                              {s7::kRealWord.letters, DATATYPE_FLOAT, {}},
                              {u"F", DATATYPE_FLOAT, {}}};
const Suffixes kDintSuffixes{{u"IEEE", DATATYPE_FLOAT, {}},
                             {s7::kBcdWord.letters, DATATYPE_LBCD, ValueFormat::Bcd32},
                             {u"DWORD", DATATYPE_DWORD, {}},
                             {s7::kDintWord.letters, DATATYPE_LONG, {}},
                             {s7::kRealWord.letters, DATATYPE_FLOAT, {}},
                             {u"F", DATATYPE_FLOAT, {}}};

// Spellings of one type: each token alone, then with each suffix.
struct Spelling {
  std::initializer_list<std::u16string_view> tokens;
  DATATYPE type;
  ValueFormat format = ValueFormat::Plain;
  const Suffixes& suffixes = kNoSuffixes;
  bool hint = false;  // the first `hintTokens` tokens alone are offered as hints
  std::size_t hintTokens = 0;
  bool writable = true;
};

bool IsBitType(DATATYPE type) { return type == DATATYPE_BOOLEAN; }

class TableBuilder {
 public:
  SyntaxRow& Add(SyntaxRow row) {
    row.maxOffset = MaxOffset(row.nativeType, row.format);
    m_rows.push_back(std::move(row));
    return m_rows.back();
  }
  std::vector<SyntaxRow> Take() { return std::move(m_rows); }

 private:
  std::vector<SyntaxRow> m_rows;
};

// A row that takes an element count: neither a bit, a string nor a DATE_AND_TIME.
bool TakesArrays(DATATYPE type, ValueFormat format) {
  return !IsBitType(type) && type != DATATYPE_STRING && format != ValueFormat::DateAndTime;
}

void AddDataBlockRows(TableBuilder& table) {
  const Spelling kSpellings[] = {
      {{s7::kBitsLetters.letters}, DATATYPE_BOOLEAN},
      {{u"DL", s7::kLeftByteLetters.letters}, DATATYPE_BYTE, ValueFormat::Plain, kByteSuffixes},
      {{u"DR"}, DATATYPE_BYTE, ValueFormat::RightByte, kByteSuffixes},
      {{s7::kRightByteLetters.letters}, DATATYPE_BYTE, ValueFormat::RightByteKr, kByteSuffixes},
      {{s7::kFixedLetters.letters}, DATATYPE_SHORT},
      {{s7::kHexLetters.letters}, DATATYPE_WORD},
      {{s7::kS5TimeLetters.letters}, DATATYPE_LONG, ValueFormat::S5Time},
      {{s7::kCounterLetters.letters}, DATATYPE_WORD, ValueFormat::CounterBcd},
      {{s7::kDoubleFixedLetters.letters}, DATATYPE_LONG},
      {{s7::kFloatLetters.letters}, DATATYPE_FLOAT},
      {{u"X", u"DBX"}, DATATYPE_BOOLEAN, ValueFormat::Plain, kNoSuffixes, true, 1},
      {{u"B", u"BYTE", u"DBB", u"DB"}, DATATYPE_BYTE, ValueFormat::Plain, kByteStringSuffixes, true, 2},
      {{u"CHAR", u"C"}, DATATYPE_CHAR, ValueFormat::Plain, kByteStringSuffixes, true, 2},
      {{u"W", u"WORD", u"DBW", u"DW"}, DATATYPE_WORD, ValueFormat::Plain, kWordSuffixes, true, 2},
      {{s7::kIntWord.letters, u"I"}, DATATYPE_SHORT, ValueFormat::Plain, kWordSuffixes, true, 2},
      {{s7::kBcdWord.letters}, DATATYPE_WORD, ValueFormat::Bcd16},
      {{u"D", u"DWORD", u"DBD", u"DD"}, DATATYPE_DWORD, ValueFormat::Plain, kDwordSuffixes, true, 2},
      {{s7::kDintWord.letters, u"DI"}, DATATYPE_LONG, ValueFormat::Plain, kDwordSuffixes, true, 2},
      {{s7::kRealWord.letters, u"R"}, DATATYPE_FLOAT, ValueFormat::Plain, kNoSuffixes, true, 1},
      {{u"DT"}, DATATYPE_STRING, ValueFormat::DateAndTime, kNoSuffixes, false, 0, false},
      {{u"STRING", u"G"}, DATATYPE_STRING, ValueFormat::S7String, kNoSuffixes, true, 1},
      {{u"S"}, DATATYPE_STRING, ValueFormat::Characters},
  };
  for (const Spelling& spelling : kSpellings) {
    std::size_t index = 0;
    for (const std::u16string_view token : spelling.tokens) {
      const bool hint = spelling.hint && index++ < spelling.hintTokens;
      auto row = [&](std::u16string_view suffix, DATATYPE type, ValueFormat format) {
        return SyntaxRow{.token1 = u"DB",
                         .token2 = std::u16string(token),
                         .token3 = std::u16string(suffix),
                         .nativeType = type,
                         .writable = spelling.writable,
                         .memoryClass = MemoryClass::DataBlock,
                         .format = format,
                         .arrays = TakesArrays(type, format),
                         .family = ModelFamily::S7300Or400};
      };
      table.Add(row(u"", spelling.type, spelling.format)).hint = hint;
      for (const Suffix& suffix : spelling.suffixes) {
        table.Add(row(suffix.token, suffix.type, suffix.format.value_or(spelling.format)));
      }
    }
  }
}

struct SimpleRow {
  std::u16string_view token;
  MemoryClass memoryClass;
  DATATYPE type;
  bool writable = true;
  bool arrays = true;
  bool bareBit = false;
  MnemonicSet mnemonics = MnemonicSet::Common;
  ModelFamily family = ModelFamily::S7200;
  bool hint = true;
};

void AddSimpleRows(TableBuilder& table) {
  using enum MemoryClass;
  const SimpleRow kRows[] = {
      {u"V", S200VMemory, DATATYPE_BOOLEAN, true, false, true},
      {u"VB", S200VMemory, DATATYPE_BYTE},
      {u"VW", S200VMemory, DATATYPE_WORD},
      {u"VD", S200VMemory, DATATYPE_DWORD},
      {u"S", S200SMemory, DATATYPE_BOOLEAN, true, false, true},
      {u"SB", S200SMemory, DATATYPE_BYTE},
      {u"SW", S200SMemory, DATATYPE_WORD},
      {u"SD", S200SMemory, DATATYPE_DWORD},
      {u"SM", S200Special, DATATYPE_BOOLEAN, true, false, true},
      {u"SMB", S200Special, DATATYPE_BYTE},
      {u"SMW", S200Special, DATATYPE_WORD},
      {u"SMD", S200Special, DATATYPE_DWORD},
      {u"AI", S200AnalogInputs, DATATYPE_WORD, false, true, false, MnemonicSet::English},
      {u"AIW", S200AnalogInputs, DATATYPE_WORD, false, true, false, MnemonicSet::English},
      {u"AE", S200AnalogInputs, DATATYPE_WORD, false, true, false, MnemonicSet::German},
      {u"AEW", S200AnalogInputs, DATATYPE_WORD, false, true, false, MnemonicSet::German},
      {u"AQ", S200AnalogOutputs, DATATYPE_WORD, true, true, false, MnemonicSet::English},
      {u"AQW", S200AnalogOutputs, DATATYPE_WORD, true, true, false, MnemonicSet::English},
      {u"AA", S200AnalogOutputs, DATATYPE_WORD, true, true, false, MnemonicSet::German},
      {u"AAW", S200AnalogOutputs, DATATYPE_WORD, true, true, false, MnemonicSet::German},
      {u"T", S200Timer, DATATYPE_LONG, true, false},
      {u"C", S200Counter, DATATYPE_WORD, true, false, false, MnemonicSet::English},
      {u"Z", S200Counter, DATATYPE_WORD, true, false, false, MnemonicSet::German},
      {u"HC", S200HighSpeed, DATATYPE_LONG, false, false},
      {u"T", Timer, DATATYPE_LONG, true, false, false, MnemonicSet::Common, ModelFamily::S7300Or400},
      {u"C", Counter, DATATYPE_WORD, true, false, false, MnemonicSet::English, ModelFamily::S7300Or400},
      {u"Z", Counter, DATATYPE_WORD, true, false, false, MnemonicSet::German, ModelFamily::S7300Or400, false},
  };
  for (const SimpleRow& r : kRows) {
    table.Add(SyntaxRow{.token1 = std::u16string(r.token),
                        .token2 = {},
                        .token3 = {},
                        .nativeType = r.type,
                        .writable = r.writable,
                        .memoryClass = r.memoryClass,
                        .arrays = r.arrays,
                        .family = r.family,
                        .bareBit = r.bareBit,
                        .mnemonics = r.mnemonics,
                        .hint = r.hint});
  }
}

struct AreaPrefix {
  std::u16string_view prefix;
  MemoryClass memoryClass;
  MnemonicSet mnemonics;
  bool hint;
};

// The family of a process-image or flag row: every model unless the suffix makes it an S7
// number the S7-200 does not spell so.
ModelFamily ProcessImageFamily(DATATYPE alone, std::u16string_view suffix) {
  if (suffix.empty() || suffix == u"BYTE" || suffix == u"CHAR" || suffix == u"STRING" || suffix == u"DWORD" ||
      suffix == s7::kDintWord.letters) {
    return ModelFamily::All;
  }
  if (suffix == s7::kBcdWord.letters)
    return alone == DATATYPE_DWORD || alone == DATATYPE_LONG ? ModelFamily::All : ModelFamily::S7300Or400;
  return ModelFamily::S7300Or400;
}

void AddAreaRows(TableBuilder& table) {
  using enum MemoryClass;
  const AreaPrefix kPrefixes[] = {
      {u"I", Inputs, MnemonicSet::English, true},
      {u"E", Inputs, MnemonicSet::German, true},
      {u"Q", Outputs, MnemonicSet::English, true},
      {u"O", Outputs, MnemonicSet::English, false},
      {u"A", Outputs, MnemonicSet::German, true},
      {u"F", Flags, MnemonicSet::English, false},
      {u"M", Flags, MnemonicSet::Common, true},
      {u"PI", PeripheralInputs, MnemonicSet::English, true},
      {u"PE", PeripheralInputs, MnemonicSet::German, true},
      {u"PQ", PeripheralOutputs, MnemonicSet::English, true},
      {u"PO", PeripheralOutputs, MnemonicSet::English, false},
      {u"PA", PeripheralOutputs, MnemonicSet::German, true},
  };
  const Spelling kSpellings[] = {
      {{u""}, DATATYPE_BOOLEAN, ValueFormat::Plain, kNoSuffixes, true, 1},
      {{u"X"}, DATATYPE_BOOLEAN, ValueFormat::Plain, kNoSuffixes, true, 1},
      {{u"B", u"BYTE"}, DATATYPE_BYTE, ValueFormat::Plain, kByteStringSuffixes, true, 2},
      {{u"CHAR", u"C"}, DATATYPE_CHAR, ValueFormat::Plain, kByteStringSuffixes, true, 2},
      {{u"W", u"WORD"}, DATATYPE_WORD, ValueFormat::Plain, kWordSuffixes, true, 2},
      {{s7::kIntWord.letters, u"I"}, DATATYPE_SHORT, ValueFormat::Plain, kWordSuffixes, true, 2},
      {{u"D", u"DWORD"}, DATATYPE_DWORD, ValueFormat::Plain, kDwordSuffixes, true, 2},
      {{s7::kDintWord.letters, u"DI"}, DATATYPE_LONG, ValueFormat::Plain, kDintSuffixes, true, 2},
      {{s7::kRealWord.letters, u"R"}, DATATYPE_FLOAT, ValueFormat::Plain, kNoSuffixes, true, 1},
      {{u"STRING", u"G"}, DATATYPE_STRING, ValueFormat::S7String, kNoSuffixes, true, 1},
  };
  // S5 time and counter type tokens after an area address, which only data blocks take.
  const Suffix kBlockOnlyTokens[] = {{s7::kS5TimeLetters.letters, DATATYPE_LONG, ValueFormat::S5Time},
                                     {s7::kCounterLetters.letters, DATATYPE_WORD, ValueFormat::CounterBcd}};
  const std::u16string_view kBlockOnlyLetters[] = {u"W", u"WORD", u"D", u"DWORD"};
  for (const AreaPrefix& area : kPrefixes) {
    const bool peripheral = area.memoryClass == PeripheralInputs || area.memoryClass == PeripheralOutputs;
    auto row = [&](std::u16string_view letters, DATATYPE type, ValueFormat format) {
      return SyntaxRow{.token1 = std::u16string(area.prefix) + std::u16string(letters),
                       .token2 = {},
                       .token3 = {},
                       .nativeType = type,
                       .memoryClass = area.memoryClass,
                       .format = format,
                       .arrays = TakesArrays(type, format),
                       .bareBit = letters.empty(),
                       .mnemonics = area.mnemonics};
    };
    for (const Spelling& spelling : kSpellings) {
      std::size_t index = 0;
      for (const std::u16string_view letters : spelling.tokens) {
        SyntaxRow& alone = table.Add(row(letters, spelling.type, spelling.format));
        alone.family = peripheral ? ModelFamily::DirectS7300Or400 : ModelFamily::All;
        alone.hint = area.hint && index++ < spelling.hintTokens;
        for (const Suffix& suffix : spelling.suffixes) {
          SyntaxRow& suffixed = table.Add(row(letters, suffix.type, suffix.format.value_or(spelling.format)));
          suffixed.token3 = suffix.token;
          suffixed.family =
              peripheral ? ModelFamily::DirectS7300Or400 : ProcessImageFamily(spelling.type, suffix.token);
        }
      }
    }
    for (const Suffix& token : kBlockOnlyTokens) {
      for (const std::u16string_view letters : kBlockOnlyLetters) {
        SyntaxRow& unreachable = table.Add(row(letters, token.type, *token.format));
        unreachable.token2 = token.token;
        unreachable.family = peripheral ? ModelFamily::DirectS7300Or400 : ModelFamily::S7300Or400;
      }
    }
  }
}

std::vector<SyntaxRow> BuildTable() {
  TableBuilder table;
  AddDataBlockRows(table);
  AddSimpleRows(table);
  AddAreaRows(table);
  return table.Take();
}

}  // namespace

std::span<const SyntaxRow> SyntaxTable() {
  static const std::vector<SyntaxRow> kTable = BuildTable();
  return kTable;
}

std::optional<std::size_t> MatchSyntaxRow(std::u16string_view token1, std::u16string_view token2,
                                          std::u16string_view token3, int model) {
  const std::span<const SyntaxRow> table = SyntaxTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const SyntaxRow& row = table[i];
    if (row.token1 == token1 && row.token2 == token2 && row.token3 == token3 && FamilyAccepts(row.family, model)) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace nx::s7tcp
