#include "drivers/ge/common/addressing/ge_address.h"

#include <algorithm>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/mfc/cstring_view.h"

namespace nx::ge {
namespace {

using kit::TextCursor;

constexpr int kMaxBlockSize = 2048;
constexpr std::uint64_t kMaxNumber = 65535;
constexpr std::uint64_t kMaxDimension = 65535;
constexpr std::size_t kMaxProgramName = 7;
constexpr std::size_t kMaxSystemName = 32;
constexpr std::uint64_t kMaxElementNumber = 65536;
constexpr std::size_t kMaxSymbolicName = 256;
constexpr std::uint64_t kMaxSymbolicDimension = 9999;
constexpr std::uint64_t kMaxSymbolicElements = 9999;
constexpr std::size_t kMaxIndexDigits = 4;
constexpr int kStringBlockRegisters = 128;
constexpr int kSystemVariableKind = 3;

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int BlockSizeOf(int blockSize) { return blockSize <= 0 || blockSize > kMaxBlockSize ? kMaxBlockSize : blockSize; }

int TypeBytes(int type) {
  switch (type) {
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return 1;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
    case DATATYPE_LBCD:
      return 4;
    case DATATYPE_DOUBLE:
    case DATATYPE_DATE:
      return 8;
    default:
      return 2;
  }
}

// The memory type the letters name, or -1.
int MemoryOfLetters(std::u16string_view upper, const GeGrammar& grammar) {
  struct Name {
    std::u16string_view letters;
    int memory;
    bool viaO;
  };
  static constexpr Name kNames[] = {
      {u"I", kGeI, false}, {u"Q", kGeQ, false},   {u"O", kGeQ, true},    {u"G", kGeG, false},   {u"M", kGeM, false},
      {u"T", kGeT, false}, {u"S", kGeS, false},   {u"SA", kGeSA, false}, {u"SB", kGeSB, false}, {u"SC", kGeSC, false},
      {u"R", kGeR, false}, {u"AI", kGeAI, false}, {u"AQ", kGeAQ, false}, {u"AO", kGeAQ, true},  {u"P", kGeP, false},
      {u"L", kGeL, false}, {u"W", kGeW, false},
  };
  for (const Name& name : kNames) {
    if (name.letters == upper && (!name.viaO || grammar.letterO) && name.memory <= grammar.highestMemoryType)
      return name.memory;
  }
  return -1;
}

int StringFormOf(int memory) {
  switch (memory) {
    case kGeR:
      return kGeRString;
    case kGeP:
      return kGePString;
    case kGeL:
      return kGeLString;
    case kGeW:
      return kGeWString;
    default:
      return -1;
  }
}

std::uint16_t LimitOf(const GeAddressDevice& device, int memory) {
  return device.models[static_cast<std::size_t>(device.modelIndex)].limits[static_cast<std::size_t>(memory)];
}

// One or two letters, upper-cased; empty when none.
std::u16string ReadLetters(TextCursor& cursor) {
  std::u16string letters;
  while (letters.size() < 2 && IsLetter(cursor.Peek())) {
    letters += kit::UpperAscii(cursor.Peek());
    cursor.Advance();
  }
  return letters;
}

// Letters, blanks and a decimal number: a memory reference's start.
struct Reference {
  std::u16string letters;
  int memory = -1;
  std::uint64_t number = 0;
  std::u16string programName;
};

int ReadReference(TextCursor& cursor, const GeGrammar& grammar, Reference& out) {
  out.letters = ReadLetters(cursor);
  if (out.letters.empty() || IsLetter(cursor.Peek())) return kAddressSyntaxError;
  out.memory = MemoryOfLetters(out.letters, grammar);
  if (out.memory < 0) return kAddressSyntaxError;
  cursor.SkipBlanks();
  const auto number = cursor.Number({.cap = kMaxNumber + 1});
  if (!number) return kAddressSyntaxError;
  if (*number > kMaxNumber) return kAddressOutOfRange;
  out.number = *number;
  // A program-block name stands directly after the number.
  if (grammar.programBlocks) {
    while (IsLetter(cursor.Peek()) || IsDigit(cursor.Peek()) || cursor.Peek() == u'_') {
      out.programName += kit::UpperAscii(cursor.Peek());
      cursor.Advance();
    }
  }
  return kAddressValid;
}

// The check code of an array part: 7 for a dimension above the limit, 1 for any other fault.
int ArrayCode(kit::SuffixRead read) {
  switch (read) {
    case kit::SuffixRead::Read:
      return kAddressValid;
    case kit::SuffixRead::OutOfRange:
      return kAddressBadArraySize;
    default:
      return kAddressSyntaxError;
  }
}

// "[c]" or "[r][c]", blanks allowed; code 7 for a dimension above 65535 or none at all.
int ReadArray(TextCursor& cursor, _tagGEADDRESS& out) {
  kit::ArrayDimensions dimensions;
  const kit::ArrayRules rules{.blanks = true, .number = {.cap = kMaxDimension + 1}, .limit = kMaxDimension};
  if (const int code = ArrayCode(kit::ReadArraySuffix(cursor, rules, dimensions)); code != kAddressValid) return code;
  out.rows = static_cast<std::uint32_t>(dimensions.rows);
  out.columns = static_cast<std::uint32_t>(dimensions.columns);
  if (dimensions.rows * dimensions.columns == 0) return kAddressBadArraySize;
  out.arraySize = static_cast<std::uint32_t>(dimensions.rows * dimensions.columns);
  return kAddressValid;
}

// A suffix after its blank: F, S, L, (BCD) or M with its optional byte order; false when none
// of them starts here.
bool ReadSuffix(TextCursor& cursor, bool stringAllowed, _tagGEADDRESS& out) {
  const std::size_t start = cursor.Position();
  const auto ends = [&] { return cursor.AtEnd() || cursor.Peek() == u' '; };
  if (cursor.Take(u'(')) {
    if (!cursor.TakeKeyword(u"BCD)")) return false;
    out.suffixKind = kGeSuffixBcd;
  } else if (cursor.TakeNoCase(u'F') && ends()) {
    out.suffixKind = kGeSuffixF;
  } else if (cursor.Rewind(start), cursor.TakeNoCase(u'S') && ends()) {
    out.suffixKind = kGeSuffixS;
  } else if (cursor.Rewind(start), cursor.TakeNoCase(u'L') && ends()) {
    out.suffixKind = kGeSuffixL;
  } else if (cursor.Rewind(start), stringAllowed && cursor.TakeNoCase(u'M') && ends()) {
    out.suffixKind = kGeSuffixM;
    // Exactly one blank and H or L, or nothing.
    const std::size_t afterM = cursor.Position();
    if (cursor.Take(u' ')) {
      if (cursor.TakeNoCase(u'H')) {
        out.byteOrderGiven = true;
        out.highByteFirst = true;
      } else if (cursor.TakeNoCase(u'L')) {
        out.byteOrderGiven = true;
      } else {
        cursor.Rewind(afterM);
      }
    }
  } else {
    cursor.Rewind(start);
    return false;
  }
  out.hasSuffix = true;
  return true;
}

// Letters first: the reference, then its bit, array, range, program-block name or suffix.
int ParseMemoryReference(TextCursor& cursor, const GeAddressDevice& device, _tagGEADDRESS& out) {
  const GeGrammar& grammar = device.grammar;
  Reference start;
  if (const int code = ReadReference(cursor, grammar, start); code != kAddressValid) return code;
  Reference end;
  bool range = false;
  if (grammar.bitForm && (cursor.Take(u'.') || cursor.Take(u':'))) {
    const auto bit = cursor.Number({.cap = 16});
    if (!bit) return kAddressSyntaxError;
    if (*bit > 15) return kAddressOutOfRange;
    out.bitNumber = static_cast<int>(*bit);
  }
  cursor.SkipBlanks();
  if (out.bitNumber < 0 && cursor.Peek() == u'[') {
    if (const int code = ReadArray(cursor, out); code != kAddressValid) return code;
    cursor.SkipBlanks();
  } else if (out.bitNumber < 0 && cursor.Take(u'-')) {
    cursor.SkipBlanks();
    if (const int code = ReadReference(cursor, grammar, end); code != kAddressValid) return code;
    range = true;
    cursor.SkipBlanks();
  }
  if (!cursor.AtEnd()) {
    if (out.IsArray() && !grammar.suffixAfterArray) return kAddressSyntaxError;
    if (!ReadSuffix(cursor, !out.IsArray(), out)) return kAddressSyntaxError;
    cursor.SkipBlanks();
    if (!cursor.AtEnd()) return kAddressSyntaxError;
  }
  int memory = start.memory;
  if (out.suffixKind == kGeSuffixM) {
    memory = StringFormOf(memory);
    if (memory < 0 || memory > grammar.highestMemoryType) return kAddressSyntaxError;
  }
  if (range) {
    if (out.suffixKind != kGeSuffixM || end.letters != start.letters || end.programName != start.programName ||
        start.number > end.number || end.number - start.number > grammar.longestStringRange) {
      return kAddressSyntaxError;
    }
    out.rangeBound = static_cast<std::uint16_t>(end.number);
  }
  out.memoryType = memory;
  out.addressNumber = static_cast<int>(start.number);
  out.offset = static_cast<std::uint16_t>(start.number - 1);
  if (!start.programName.empty()) {
    out.hasProgramBlockName = true;
    out.programBlockName = start.programName;
  }
  if ((memory == kGeL || memory == kGeLString) &&
      (start.programName.empty() || start.programName.size() > kMaxProgramName)) {
    return kAddressSyntaxError;
  }
  const std::uint16_t limit = LimitOf(device, memory);
  if (limit == kGeNotAvailable) return kAddressSyntaxError;
  const std::uint64_t last = range ? end.number : start.number;
  if (start.number == 0 || last > limit) return kAddressOutOfRange;
  return kAddressValid;
}

// Number first: "100R", "%100 I [8]"; no bit, suffix, string or program-block forms.
int ParseNumberFirst(TextCursor& cursor, const GeAddressDevice& device, _tagGEADDRESS& out) {
  GeGrammar grammar = device.grammar;
  grammar.highestMemoryType = std::min(grammar.highestMemoryType, static_cast<int>(kGeAQ));
  if (grammar.percent && cursor.Take(u'%')) out.percent = true;
  const auto number = cursor.Number({.cap = kMaxNumber + 1});
  if (!number) return kAddressSyntaxError;
  if (*number > kMaxNumber) return kAddressOutOfRange;
  cursor.SkipBlanks();
  const std::u16string letters = ReadLetters(cursor);
  if (letters.empty() || IsLetter(cursor.Peek())) return kAddressSyntaxError;
  const int memory = MemoryOfLetters(letters, grammar);
  if (memory < 0) return kAddressSyntaxError;
  cursor.SkipBlanks();
  if (cursor.Peek() == u'[') {
    if (const int code = ReadArray(cursor, out); code != kAddressValid) return code;
    if (out.arraySize < 2) {
      out.rows = out.columns = _tagGEADDRESS::kNoDimension;
      out.arraySize = 0;
    }
    cursor.SkipBlanks();
  }
  if (!cursor.AtEnd()) return kAddressSyntaxError;
  out.memoryType = memory;
  out.addressNumber = static_cast<int>(*number);
  out.offset = static_cast<std::uint16_t>(*number - 1);
  const std::uint16_t limit = LimitOf(device, memory);
  if (limit == kGeNotAvailable) return kAddressSyntaxError;
  if (*number == 0 || *number > limit) return kAddressOutOfRange;
  return kAddressValid;
}

// "_NAME" and an optional element number.
int ParseSystemVariable(TextCursor& cursor, _tagGEADDRESS& out) {
  if (cursor.Peek() != u'_') return kAddressSyntaxError;
  std::u16string name;
  while (IsLetter(cursor.Peek()) || cursor.Peek() == u'_') {
    if (name.size() == kMaxSystemName) return kAddressSyntaxError;
    name += cursor.Peek();
    cursor.Advance();
  }
  cursor.SkipBlanks();
  std::uint64_t element = 1;
  if (IsDigit(cursor.Peek())) {
    const auto number = cursor.Number({.cap = kMaxElementNumber + 1});
    if (!number) return kAddressSyntaxError;
    if (*number > kMaxElementNumber) return kAddressOutOfRange;
    element = *number;
  }
  if (!cursor.AtEnd()) return kAddressSyntaxError;
  const std::u16string upper = kit::UpperAscii(name);
  const auto variables = GeSystemVariables();
  const auto found =
      std::find_if(variables.begin(), variables.end(), [&](const GeSystemVariable& v) { return v.name == upper; });
  if (found == variables.end()) return kAddressOutOfRange;
  out.systemVariable = true;
  out.systemVariableName = name;
  out.systemVariableIndex = static_cast<int>(found - variables.begin());
  out.elementNumber = static_cast<int>(element);
  return kAddressValid;
}

// An element part's index: up to four digits.
int ReadElementIndex(TextCursor& cursor, GeElementIndex& index) {
  while (IsDigit(cursor.Peek())) {
    if (index.size() == kMaxIndexDigits) return kAddressOutOfRange;
    index += cursor.Peek();
    cursor.Advance();
  }
  return index.empty() ? kAddressSyntaxError : kAddressValid;
}

std::uint64_t IndexValue(const GeElementIndex& index) {
  std::uint64_t value = 0;
  for (const char16_t c : index) value = value * 10 + static_cast<std::uint64_t>(c - u'0');
  return value;
}

// With i alone, i + 1 elements; with i and j, (i + 1)(j + 1): at most 9999.
bool ElementIndexesFit(const GeElementIndex (&indexes)[2]) {
  std::uint64_t elements = IndexValue(indexes[0]) + 1;
  if (!indexes[1].empty()) elements *= IndexValue(indexes[1]) + 1;
  return elements <= kMaxSymbolicElements;
}

// "!" name [blanks] then an array part [a] / [a][b] or an element part {i} / {i,j}, whose "."
// leads on to a member.
int ParseSymbolic(TextCursor& cursor, _tagGEADDRESS& out) {
  if (!cursor.Take(u'!')) return kAddressSyntaxError;
  std::u16string name;
  const auto append = [&](std::u16string_view text) {
    name += text;
    return name.size() <= kMaxSymbolicName;
  };
  for (;;) {
    const char16_t first = cursor.Peek();
    if (!IsLetter(first) && !IsDigit(first) && first != u'$') return kAddressSyntaxError;
    do {
      const char16_t c = cursor.Peek();
      if (!append(std::u16string_view(&c, 1))) return kAddressSyntaxError;
      cursor.Advance();
    } while (IsLetter(cursor.Peek()) || IsDigit(cursor.Peek()) || cursor.Peek() == u'_' || cursor.Peek() == u'.');
    cursor.SkipBlanks();
    if (cursor.AtEnd()) break;
    if (cursor.Peek() == u'[') {
      kit::ArrayDimensions dimensions;
      const kit::ArrayRules rules{
          .blanks = true, .number = {.cap = kMaxSymbolicDimension + 1}, .limit = kMaxSymbolicDimension};
      if (const int code = ArrayCode(kit::ReadArraySuffix(cursor, rules, dimensions)); code != kAddressValid)
        return code;
      cursor.SkipBlanks();
      if (!cursor.AtEnd()) return kAddressSyntaxError;
      out.rows = static_cast<std::uint32_t>(dimensions.rows);
      out.columns = static_cast<std::uint32_t>(dimensions.columns);
      break;
    }
    if (!cursor.Take(u'{')) return kAddressSyntaxError;
    GeElementIndex indexes[2];
    if (const int code = ReadElementIndex(cursor, indexes[0]); code != kAddressValid) return code;
    if (cursor.Take(u',')) {
      if (const int code = ReadElementIndex(cursor, indexes[1]); code != kAddressValid) return code;
    }
    if (!cursor.Take(u'}')) return kAddressSyntaxError;
    if (!cursor.Take(u'.')) {
      cursor.SkipBlanks();
      if (!cursor.AtEnd()) return kAddressSyntaxError;
      if (!ElementIndexesFit(indexes)) return kAddressOutOfRange;
      out.elementIndexes[0] = indexes[0];
      out.elementIndexes[1] = indexes[1];
      break;
    }
    // A member: the element part joins the name as " {i}." or " {i,j}.".
    if (!ElementIndexesFit(indexes)) return kAddressOutOfRange;
    std::u16string part = u" {" + indexes[0];
    if (!indexes[1].empty()) part += u"," + indexes[1];
    part += u"}.";
    if (!append(part)) return kAddressSyntaxError;
  }
  out.symbolic = true;
  out.symbolicName = name;
  return kAddressValid;
}

// Word memory: R, AI, AQ, P, L, W and their string forms.
int ValidateWord(const GeAddressDevice& device, int& type, int& access, _tagGEADDRESS& out) {
  if (access < 0) access = kAccessReadWrite;
  if (out.hasProgramBlockName && out.memoryType != kGeL && out.memoryType != kGeLString) return kAddressSyntaxError;
  const int limit = LimitOf(device, out.memoryType);
  const int halfBlock = BlockSizeOf(out.blockSize) / 2;
  if (out.bitNumber >= 0) {
    if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
    if (type != DATATYPE_BOOLEAN || out.hasSuffix) return kAddressBadDataType;
    if (out.addressNumber > limit) return kAddressOutOfRange;
    out.bitMask = 1 << out.bitNumber;
    out.blockNumber = static_cast<std::int16_t>(out.offset / halfBlock);
    out.offsetInBlock = static_cast<std::int16_t>(out.offset % halfBlock);
  } else {
    switch (out.suffixKind) {
      case kGeSuffixF:
        type = DATATYPE_FLOAT;
        break;
      case kGeSuffixS:
        type = DATATYPE_SHORT;
        break;
      case kGeSuffixL:
        type = DATATYPE_LONG;
        break;
      case kGeSuffixBcd:
        type = DATATYPE_BCD;
        break;
      case kGeSuffixM:
        type = DATATYPE_STRING;
        break;
      default:
        if (type == DATATYPE_DEFAULT) type = DATATYPE_WORD;
        break;
    }
    switch (type) {
      case DATATYPE_SHORT:
      case DATATYPE_WORD:
      case DATATYPE_LONG:
      case DATATYPE_DWORD:
      case DATATYPE_FLOAT:
        break;
      case DATATYPE_BCD:
      case DATATYPE_LBCD:
        if (out.IsArray()) return kAddressBadDataType;
        break;
      case DATATYPE_STRING:
        if (out.suffixKind == kGeSuffixM) break;
        return kAddressBadDataType;
      default:
        return kAddressBadDataType;
    }
    if (out.IsArray()) {
      const std::uint64_t registers = std::uint64_t{out.arraySize} * (TypeBytes(type) == 4 ? 2 : 1);
      if (out.offset + registers > static_cast<std::uint64_t>(limit)) return kAddressBadArraySize;
      out.arraySize = static_cast<std::uint32_t>(registers * 2);
    }
    if (type == DATATYPE_STRING) {
      out.stringLength = out.rangeBound != 0 ? (out.rangeBound - out.addressNumber) * 2 + 2 : 4;
      if (out.addressNumber + out.stringLength > limit - 1) return kAddressOutOfRange;
      out.blockNumber = static_cast<std::int16_t>(out.offset / kStringBlockRegisters);
      out.offsetInBlock = static_cast<std::int16_t>(out.offset % kStringBlockRegisters);
    } else {
      if (!out.IsArray() && TypeBytes(type) == 4 && out.addressNumber > limit - 1) return kAddressOutOfRange;
      out.blockNumber = static_cast<std::int16_t>(out.offset / halfBlock);
      out.offsetInBlock = static_cast<std::int16_t>(out.offset % halfBlock);
    }
  }
  const GeMemoryType& memory = GeMemoryTypeOf(out.memoryType);
  out.wordSelector = memory.wordSelector;
  out.bitSelector = memory.bitSelector;
  return kAddressValid;
}

// Discrete memory: I, Q, G, M, T, S, SA, SB, SC.
int ValidateDiscrete(const GeAddressDevice& device, int& type, int& access, _tagGEADDRESS& out) {
  if (out.hasProgramBlockName) return kAddressSyntaxError;
  if (out.hasSuffix || out.bitNumber >= 0) return kAddressOutOfRange;
  const GeMemoryType& memory = GeMemoryTypeOf(out.memoryType);
  if (access < 0) access = memory.readOnly ? kAccessReadOnly : kAccessReadWrite;
  if (memory.readOnly && access == kAccessReadWrite) return kAddressReadOnly;
  out.discrete = true;
  const int limit = LimitOf(device, out.memoryType);
  const bool onByte = out.offset % 8 == 0;
  out.wordSelector = memory.wordSelector;
  out.bitSelector = memory.wordSelector;
  if (out.IsArray()) {
    if (type == DATATYPE_DEFAULT) type = DATATYPE_BYTE;
    if (!onByte) return kAddressOutOfRange;
    switch (type) {
      case DATATYPE_BYTE:
        if (out.offset + 8ull * out.arraySize > static_cast<std::uint64_t>(limit)) return kAddressBadArraySize;
        break;
      case DATATYPE_SHORT:
      case DATATYPE_WORD:
        if (out.offset + 16ull * out.arraySize > static_cast<std::uint64_t>(limit)) return kAddressBadArraySize;
        out.arraySize *= 2;
        break;
      default:
        return kAddressBadDataType;
    }
  } else {
    if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
    switch (type) {
      case DATATYPE_BOOLEAN:
        out.bitMask = 1 << (out.offset % 8);
        out.bitSelector = memory.bitSelector;
        break;
      case DATATYPE_BYTE:
        if (!onByte || out.addressNumber + 7 > limit) return kAddressOutOfRange;
        break;
      case DATATYPE_SHORT:
      case DATATYPE_WORD:
      case DATATYPE_BCD:
        if (!onByte || out.addressNumber + 15 > limit) return kAddressOutOfRange;
        break;
      default:
        return kAddressBadDataType;
    }
  }
  const int blockSize = BlockSizeOf(out.blockSize);
  out.blockNumber = static_cast<std::int16_t>((out.offset / 8) / blockSize);
  out.offsetInBlock = static_cast<std::int16_t>((out.offset / 8) % blockSize);
  return kAddressValid;
}

int ValidateSystemVariable(const GeAddressDevice& device, int& type, _tagGEADDRESS& out) {
  if (device.modelIndex == kGeModelHornerOcs && device.models.data() == GeEthernetModels().data())
    return kAddressModelNotServed;
  const GeSystemVariable& row = GeSystemVariables()[static_cast<std::size_t>(out.systemVariableIndex)];
  if (type == DATATYPE_DEFAULT) type = row.dataType;
  const auto charOrByte = [](int t) { return t == DATATYPE_CHAR || t == DATATYPE_BYTE; };
  const auto shortOrWord = [](int t) { return t == DATATYPE_SHORT || t == DATATYPE_WORD; };
  bool fits = false;
  switch (row.dataType) {
    case DATATYPE_STRING:
    case DATATYPE_BOOLEAN:
      fits = type == row.dataType;
      break;
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      fits = charOrByte(type);
      break;
    case DATATYPE_WORD:
      fits = shortOrWord(type);
      break;
    default:
      break;
  }
  if (!fits) return kAddressBadDataType;
  out.elementNumber = 1;
  out.stringLength = 8;
  out.memoryType = kGeSystemVariable;
  out.offset = 0;
  out.wordSelector = row.service;
  out.blockNumber = row.service;
  out.bitSelector = -1;
  out.blockSize = row.replyLength;
  out.byteOffset = row.byteOffset;
  out.bitMask = row.mask;
  out.shift = row.shift;
  out.systemVariableKind = kSystemVariableKind;
  return kAddressValid;
}

int ValidateSymbolic(const GeAddressDevice& device, int& type, int& access, _tagGEADDRESS& out) {
  if (device.modelIndex != kGeModelPacSystems) return kAddressNotSupportedByModel;
  if (type == DATATYPE_DEFAULT) type = DATATYPE_WORD;
  if (type < DATATYPE_STRING || type > DATATYPE_FLOAT) return kAddressBadDataType;
  access = kAccessReadWrite;
  if (!out.IsArray()) return kAddressValid;
  if (type == DATATYPE_BOOLEAN || type == DATATYPE_STRING) return kAddressBadDataType;
  const std::uint64_t elements = std::uint64_t{out.rows} * out.columns;
  if (elements > kMaxSymbolicElements) return kAddressSyntaxError;
  const std::uint64_t bytes = elements * static_cast<std::uint64_t>(TypeBytes(type));
  const std::uint64_t needed = TypeBytes(type) == 1 ? 2 * elements : bytes;
  if (needed > static_cast<std::uint64_t>(BlockSizeOf(out.blockSize))) return kAddressBadArraySize;
  out.arraySize = static_cast<std::uint32_t>(bytes);
  type += kArrayDataTypeOffset;
  return kAddressValid;
}

}  // namespace

int ParseGeAddress(std::u16string_view text, const GeAddressDevice& device, _tagGEADDRESS& out) {
  out = {};
  out.modelIndex = device.modelIndex;
  out.blockSize = BlockSizeOf(device.blockSize);
  if (device.modelIndex < 0 || static_cast<std::size_t>(device.modelIndex) >= device.models.size())
    return kAddressModelNotServed;
  const GeGrammar& grammar = device.grammar;
  if (text.empty()) return grammar.emptyTextMissing ? kAddressMissing : kAddressSyntaxError;
  TextCursor cursor(text);
  const std::size_t afterPercent = grammar.percent && cursor.Take(u'%') ? 1 : 0;
  out.percent = afterPercent != 0;
  if (cursor.AtEnd()) return kAddressSyntaxError;
  const char16_t first = cursor.Peek();
  if (IsDigit(first)) {
    cursor.Rewind(0);
    return ParseNumberFirst(cursor, device, out);
  }
  cursor.Rewind(0);
  if (first == u'_' && grammar.systemVariables) return ParseSystemVariable(cursor, out);
  if (first == u'!' && grammar.symbolic) return ParseSymbolic(cursor, out);
  if (!IsLetter(first)) return kAddressSyntaxError;
  cursor.Rewind(afterPercent);
  return ParseMemoryReference(cursor, device, out);
}

int CheckGeAddress(std::u16string_view text, const GeAddressDevice& device, int& dataType, int& access,
                   _tagGEADDRESS& out) {
  dataType = ScalarType(dataType);
  if (const int code = ParseGeAddress(text, device, out); code != kAddressValid) return code;
  if (out.systemVariable) return ValidateSystemVariable(device, dataType, out);
  if (out.symbolic) return ValidateSymbolic(device, dataType, access, out);
  const bool discrete = GeMemoryTypeOf(out.memoryType).memoryClass == GeMemoryClass::Discrete;
  const int code =
      discrete ? ValidateDiscrete(device, dataType, access, out) : ValidateWord(device, dataType, access, out);
  if (code != kAddressValid || !out.IsArray()) return code;
  if (out.arraySize > static_cast<std::uint32_t>(out.blockSize)) return kAddressBadArraySize;
  dataType += kArrayDataTypeOffset;
  return kAddressValid;
}

std::u16string GeNormalForm(const _tagGEADDRESS& a) {
  if (a.systemVariable) return a.systemVariableName;
  if (a.symbolic) {
    std::u16string form = u"!" + a.symbolicName;
    if (!a.elementIndexes[0].empty()) {
      form += u" {" + a.elementIndexes[0];
      if (!a.elementIndexes[1].empty()) form += u"," + a.elementIndexes[1];
      form += u"}";
    } else if (a.IsArray()) {
      form += kit::FormatArraySuffix({.oneDimension = a.rows == 1, .rows = a.rows, .columns = a.columns});
    }
    return form;
  }
  const std::u16string letters(GeMemoryTypeOf(a.memoryType).letters);
  std::u16string form = (a.percent ? u"%" : u"") + letters;
  CString text;
  text.Format(u"%d", a.addressNumber);
  form += ViewOf(text);
  form += a.programBlockName;
  if (a.IsArray()) {
    form += kit::FormatArraySuffix({.oneDimension = a.rows == 1, .rows = a.rows, .columns = a.columns});
  } else {
    if (a.rangeBound != 0) {
      text.Format(u"-%s%d", letters.c_str(), static_cast<int>(a.rangeBound));
      form += ViewOf(text);
      form += a.programBlockName;
    }
    if (a.bitNumber >= 0) {
      text.Format(u".%02d", a.bitNumber);
      form += ViewOf(text);
    }
  }
  static constexpr std::u16string_view kSuffixes[] = {u" F", u" S", u" L", u" (BCD)", u" M"};
  if (a.suffixKind >= 0) form += kSuffixes[a.suffixKind];
  if (a.byteOrderGiven) form += a.highByteFirst ? u" H" : u" L";
  return form;
}

}  // namespace nx::ge
