#include "drivers/ge/drv_ge_ccm/addresses.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/ge/drv_ge_ccm/models.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ge::ccm {
namespace {

constexpr std::uint64_t kMaxNumber = 65535;
constexpr std::uint32_t kMaxRange = 63;
constexpr std::uint32_t kMaxRegisters = 64;
constexpr std::uint32_t kMaxByteElements = 128;
constexpr std::uint32_t kMaxWordElements = 64;
constexpr std::uint32_t kWindowRegisters = 64;
constexpr std::uint32_t kWindowBytes = 128;
constexpr std::uint32_t kWindowBits = 64;
constexpr int kReadWrite = 1;
constexpr kit::NumberRules kDecimal{.cap = kMaxNumber + 1};
constexpr kit::ArrayRules kArray{.blanks = true, .number = kDecimal, .limit = kMaxNumber};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

int MemoryOfLetter(char16_t c) {
  switch (kit::UpperAscii(c)) {
    case u'R':
      return kCcmR;
    case u'I':
      return kCcmI;
    case u'Q':
      return kCcmQ;
    default:
      return -1;
  }
}

bool IsFourByte(int type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}

// Only blanks up to the end.
bool EndsHere(kit::TextCursor& c) {
  c.SkipBlanks();
  return c.AtEnd();
}

// A decimal address number: code 1 without digits, 5 above 65535.
int ReadNumber(kit::TextCursor& c, std::uint32_t& number) {
  if (!IsDigit(c.Peek())) return kAddressSyntaxError;
  const auto value = c.Number(kDecimal);
  if (!value) return kAddressSyntaxError;
  if (*value > kMaxNumber) return kAddressOutOfRange;
  number = static_cast<std::uint32_t>(*value);
  return kAddressValid;
}

// "[c]" or "[r][c]", then only blanks.
int ReadArray(kit::TextCursor& c, CcmAddress& a) {
  kit::ArrayDimensions dims;
  switch (kit::ReadArraySuffix(c, kArray, dims)) {
    case kit::SuffixRead::Read:
      break;
    case kit::SuffixRead::OutOfRange:
      return kAddressBadArraySize;
    default:
      return kAddressSyntaxError;
  }
  a.array = true;
  a.rows = static_cast<std::uint32_t>(dims.rows);
  a.columns = static_cast<std::uint32_t>(dims.columns);
  return EndsHere(c) ? kAddressValid : kAddressSyntaxError;
}

// " F", " S", " L", " (BCD)" or " M", then only blanks.
int ReadSuffix(kit::TextCursor& c, CcmAddress& a) {
  if (c.TakeKeyword(u"(BCD)")) {
    a.suffix = CcmSuffix::Bcd;
  } else {
    switch (kit::UpperAscii(c.Peek())) {
      case u'F':
        a.suffix = CcmSuffix::F;
        break;
      case u'S':
        a.suffix = CcmSuffix::S;
        break;
      case u'L':
        a.suffix = CcmSuffix::L;
        break;
      case u'M':
        a.suffix = CcmSuffix::M;
        break;
      default:
        return kAddressSyntaxError;
    }
    c.Advance();
  }
  return EndsHere(c) ? kAddressValid : kAddressSyntaxError;
}

// A Series Six group form after its letter: one hexadecimal digit, '+' or '-', and n.
int ReadGroup(kit::TextCursor& c, CcmAddress& a, int modelIndex) {
  const int digit = kit::DigitValue(c.Peek(), {.base = 16, .lowerCaseHex = true});
  c.Advance();
  const bool minus = c.Peek() == u'-';
  c.Advance();
  if (const int code = ReadNumber(c, a.number); code != kAddressValid) return code;
  a.group = digit + (minus ? 16 : 0) + (a.memoryType == kCcmQ ? 32 : 0);
  if (modelIndex != kCcmSeriesSix || a.number == 0 || a.number > kCcmGroupLimit) return kAddressOutOfRange;
  c.SkipBlanks();
  if (c.Peek() == u'[') return kAddressNoArrays;
  return c.AtEnd() ? kAddressValid : kAddressSyntaxError;
}

int ParseLettersFirst(kit::TextCursor& c, CcmAddress& a, int modelIndex) {
  a.memoryType = MemoryOfLetter(c.Peek());
  if (a.memoryType < 0) return kAddressSyntaxError;
  c.Advance();
  if (a.memoryType != kCcmR) {
    const std::size_t at = c.Position();
    const bool hex = kit::DigitValue(c.Peek(), {.base = 16, .lowerCaseHex = true}) >= 0;
    c.Advance();
    const bool sign = c.Peek() == u'+' || c.Peek() == u'-';
    c.Rewind(at);
    if (hex && sign) return ReadGroup(c, a, modelIndex);
  }
  if (const int code = ReadNumber(c, a.number); code != kAddressValid) return code;
  if (c.Peek() == u'.' || c.Peek() == u':') {
    c.Advance();
    std::uint32_t bit = 0;
    if (a.memoryType != kCcmR || ReadNumber(c, bit) != kAddressValid) return kAddressSyntaxError;
    if (bit > 15) return kAddressOutOfRange;
    a.bit = static_cast<int>(bit);
    return EndsHere(c) ? kAddressValid : kAddressSyntaxError;
  }
  if (c.Peek() == u'-') {
    c.Advance();
    if (a.memoryType != kCcmR || !c.TakeNoCase(u'R')) return kAddressSyntaxError;
    a.rangeFirst = a.number;
    if (const int code = ReadNumber(c, a.number); code != kAddressValid) return code;
    if (a.rangeFirst == 0) return kAddressOutOfRange;
  }
  // A range is a string's: it takes " M" and no array.
  if (c.Peek() == u'[') return a.rangeFirst != 0 ? kAddressSyntaxError : ReadArray(c, a);
  if (c.AtEnd()) return a.rangeFirst != 0 ? kAddressSyntaxError : kAddressValid;
  if (c.Peek() != u' ') return kAddressSyntaxError;
  c.SkipBlanks();
  if (c.AtEnd()) return a.rangeFirst != 0 ? kAddressSyntaxError : kAddressValid;
  if (c.Peek() == u'[') return a.rangeFirst != 0 ? kAddressSyntaxError : ReadArray(c, a);
  if (const int code = ReadSuffix(c, a); code != kAddressValid) return code;
  if (a.suffix == CcmSuffix::M) {
    if (a.memoryType != kCcmR) return kAddressSyntaxError;
    a.memoryType = kCcmRString;
    if (a.rangeFirst != 0 && (a.number < a.rangeFirst || a.number - a.rangeFirst > kMaxRange))
      return kAddressSyntaxError;
  } else if (a.rangeFirst != 0) {
    return kAddressSyntaxError;
  }
  return kAddressValid;
}

// 100R, 100 R [4]: no bit, suffix, range or group; fewer than two elements are no array.
int ParseNumberFirst(kit::TextCursor& c, CcmAddress& a) {
  if (const int code = ReadNumber(c, a.number); code != kAddressValid) return code;
  c.SkipBlanks();
  a.memoryType = MemoryOfLetter(c.Peek());
  if (a.memoryType < 0) return kAddressSyntaxError;
  c.Advance();
  if (IsLetter(c.Peek())) return kAddressSyntaxError;
  c.SkipBlanks();
  if (c.AtEnd()) return kAddressValid;
  if (c.Peek() != u'[') return kAddressSyntaxError;
  if (const int code = ReadArray(c, a); code != kAddressValid) return code;
  if (std::uint64_t{a.rows} * a.columns < 2) {
    a.array = false;
    a.rows = 1;
    a.columns = 0;
  }
  return kAddressValid;
}

std::uint32_t Elements(const CcmAddress& a) { return a.array ? a.rows * a.columns : 1; }

int CheckRegisters(CcmAddress& a, std::uint16_t limit, int& type) {
  if (a.bit >= 0) {
    if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
    if (type != DATATYPE_BOOLEAN) return kAddressBadDataType;
    a.bitMask = static_cast<std::uint16_t>(1u << a.bit);
  } else {
    switch (a.suffix) {
      case CcmSuffix::F:
        type = DATATYPE_FLOAT;
        break;
      case CcmSuffix::S:
        type = DATATYPE_SHORT;
        break;
      case CcmSuffix::L:
        type = DATATYPE_LONG;
        break;
      case CcmSuffix::Bcd:
        type = DATATYPE_BCD;
        break;
      default:
        if (type == DATATYPE_DEFAULT) type = DATATYPE_WORD;
        break;
    }
    const bool registerType = type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_LONG ||
                              type == DATATYPE_DWORD || type == DATATYPE_FLOAT;
    const bool bcd = type == DATATYPE_BCD || type == DATATYPE_LBCD;
    if (!registerType && !(bcd && !a.array)) return kAddressBadDataType;
    const std::uint32_t perElement = IsFourByte(type) ? 2 : 1;
    if (a.array) {
      const std::uint64_t registers = std::uint64_t{Elements(a)} * perElement;
      if (registers == 0 || registers > kMaxRegisters || a.number - 1 + registers > limit) return kAddressBadArraySize;
    } else if (perElement == 2 && a.number > limit - 1u) {
      return kAddressOutOfRange;
    }
  }
  a.targetAddress = a.number;
  a.windowBase = a.number / kWindowRegisters;
  a.offsetInWindow = a.number % kWindowRegisters;
  return kAddressValid;
}

int CheckString(CcmAddress& a, std::uint16_t limit, int& type) {
  type = DATATYPE_STRING;
  const std::uint32_t first = a.rangeFirst != 0 ? a.rangeFirst : a.number;
  const std::uint32_t registers = a.rangeFirst != 0 ? a.number - a.rangeFirst + 1 : 2;
  if (first == 0 || first + registers - 1 > limit) return kAddressOutOfRange;
  a.stringLength = static_cast<int>(registers * 2);
  a.targetAddress = first;
  a.windowBase = first / kWindowRegisters;
  a.offsetInWindow = first % kWindowRegisters;
  return kAddressValid;
}

// I and Q by byte, in 128-byte windows.
int CheckBits(CcmAddress& a, std::uint32_t limit, int& type) {
  const std::uint32_t offset = a.number - 1;
  if (a.array) {
    if (type == DATATYPE_DEFAULT) type = DATATYPE_BYTE;
    if (type != DATATYPE_BYTE && type != DATATYPE_SHORT && type != DATATYPE_WORD) return kAddressBadDataType;
    if (offset % 8 != 0) return kAddressOutOfRange;
    const bool bytes = type == DATATYPE_BYTE;
    const std::uint64_t count = Elements(a);
    if (count == 0 || count > (bytes ? kMaxByteElements : kMaxWordElements) ||
        offset + (bytes ? 8 : 16) * count > limit)
      return kAddressBadArraySize;
  } else {
    if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
    if (type == DATATYPE_BOOLEAN) {
      a.bitMask = static_cast<std::uint16_t>(1u << (offset % 8));
    } else if (type == DATATYPE_BYTE || type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD) {
      const std::uint32_t bits = type == DATATYPE_BYTE ? 7 : 15;
      if (offset % 8 != 0 || a.number + bits > limit) return kAddressOutOfRange;
    } else {
      return kAddressBadDataType;
    }
  }
  const std::uint32_t byteIndex = offset / 8;
  a.targetAddress = a.number;
  a.windowBase = byteIndex / kWindowBytes * kWindowBytes + 1;
  a.offsetInWindow = byteIndex % kWindowBytes;
  return kAddressValid;
}

// Series Six I and Q above 1024: bits of 16-bit words, in 64-bit windows.
int CheckWords(CcmAddress& a, std::uint32_t limit, int& type) {
  const std::uint32_t offset = a.number - 1;
  if (a.array) {
    if (type == DATATYPE_DEFAULT) type = DATATYPE_WORD;
    if (type != DATATYPE_SHORT && type != DATATYPE_WORD && type != DATATYPE_BCD) return kAddressBadDataType;
    if (offset % 16 != 0) return kAddressOutOfRange;
    const std::uint64_t count = Elements(a);
    if (count == 0 || count > kMaxWordElements || offset + 16 * count > limit) return kAddressBadArraySize;
  } else {
    if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
    if (type == DATATYPE_BOOLEAN) {
      a.bitMask = static_cast<std::uint16_t>(1u << (offset % 16));
    } else if (type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD) {
      if (offset % 16 != 0 || a.number + 15 > limit) return kAddressOutOfRange;
    } else {
      return kAddressBadDataType;
    }
  }
  a.targetAddress = a.number;
  a.windowBase = offset / kWindowBits;
  a.offsetInWindow = offset % kWindowBits;
  return kAddressValid;
}

int CheckGroup(CcmAddress& a, int& type) {
  if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
  if (type != DATATYPE_BOOLEAN) return kAddressBadDataType;
  const std::uint32_t bitAddress = ((static_cast<std::uint32_t>(a.group) % 32) * 64 + (a.number - 1) / 16) * 16;
  a.bitMask = static_cast<std::uint16_t>(1u << ((a.number - 1) % 16));
  a.targetAddress = bitAddress;
  a.windowBase = bitAddress / kWindowBits;
  a.offsetInWindow = bitAddress % kWindowBits;
  return kAddressValid;
}

}  // namespace

int CheckCcmAddress(std::u16string_view text, int modelIndex, int& dataType, int& access, CcmAddress& out) {
  out = {};
  dataType = ScalarType(dataType);
  const auto models = CcmModels();
  if (modelIndex < 0 || static_cast<std::size_t>(modelIndex) >= models.size()) return kAddressModelNotServed;
  kit::TextCursor c(text);
  c.SkipBlanks();
  out.percent = c.Take(u'%');
  const int parsed = IsDigit(c.Peek()) ? ParseNumberFirst(c, out) : ParseLettersFirst(c, out, modelIndex);
  if (parsed != kAddressValid) return parsed;
  if (access < 0) access = kReadWrite;
  int type = dataType < 0 ? DATATYPE_DEFAULT : dataType;
  const auto& limits = models[static_cast<std::size_t>(modelIndex)].limits;
  int code = kAddressValid;
  if (out.group >= 0) {
    code = CheckGroup(out, type);
  } else if (out.memoryType == kCcmRString) {
    code = CheckString(out, limits[kCcmRString], type);
  } else {
    std::uint32_t limit = limits[static_cast<std::size_t>(out.memoryType)];
    if (out.number == 0 || (out.rangeFirst == 0 && out.number > limit)) return kAddressOutOfRange;
    if (out.memoryType == kCcmR) {
      code = CheckRegisters(out, static_cast<std::uint16_t>(limit), type);
    } else if (out.suffix != CcmSuffix::None || out.bit >= 0) {
      code = kAddressSyntaxError;
    } else if (modelIndex == kCcmSeriesSix && out.number > kCcmGroupLimit) {
      code = CheckWords(out, limit, type);
    } else {
      if (modelIndex == kCcmSeriesSix) limit = kCcmGroupLimit;
      code = CheckBits(out, limit, type);
    }
  }
  if (code != kAddressValid) return code;
  out.dataType = type;
  dataType = out.array ? type + kArrayDataTypeOffset : type;
  return kAddressValid;
}

std::u16string CcmNormalForm(const CcmAddress& a) {
  std::u16string text = a.percent ? u"%" : u"";
  if (a.group >= 0) {
    text += a.memoryType == kCcmQ ? u'Q' : u'I';
    text += u"0123456789ABCDEF"[a.group % 16];
    text += a.group % 32 >= 16 ? u'-' : u'+';
    return text + kit::DecimalText(a.number);
  }
  text += a.memoryType == kCcmI ? u'I' : a.memoryType == kCcmQ ? u'Q' : u'R';
  if (a.rangeFirst != 0) {
    text += kit::DecimalText(a.rangeFirst) + u"-R" + kit::DecimalText(a.number);
  } else {
    text += kit::DecimalText(a.number);
  }
  if (a.array) {
    kit::ArrayDimensions dims{.oneDimension = a.rows == 1, .rows = a.rows, .columns = a.columns};
    return text + kit::FormatArraySuffix(dims);
  }
  if (a.bit >= 0) text += (a.bit < 10 ? u".0" : u".") + kit::DecimalText(static_cast<std::uint64_t>(a.bit));
  switch (a.suffix) {
    case CcmSuffix::F:
      return text + u" F";
    case CcmSuffix::S:
      return text + u" S";
    case CcmSuffix::L:
      return text + u" L";
    case CcmSuffix::Bcd:
      return text + u" (BCD)";
    case CcmSuffix::M:
      return text + u" M";
    case CcmSuffix::None:
      break;
  }
  return text;
}

}  // namespace nx::ge::ccm
