#include "drivers/ab_pccc/cipnet/tags/cip_values.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/protocols/common/bcd.h"
#include "drivers/protocols/enip/cip_types.h"
#include "drivers/protocols/enip/elementary.h"
#include "platform/win/time.h"

namespace nx::cipnet {
namespace {

using enip::CipType;

constexpr std::uint64_t kByteMax = 0xFF;
constexpr std::uint64_t kWordMax = 0xFFFF;
constexpr std::uint64_t kDwordMax = 0xFFFFFFFF;
constexpr std::uint8_t kBoolTrue = 0xFF;
constexpr VARIANT_BOOL kElementTrue = VARIANT_TRUE;
constexpr std::size_t kNumberTextLength = 32;
constexpr std::int64_t kUnixEpochMicroseconds = 11644473600000000;  // 1601-01-01 to 1970-01-01
constexpr std::int64_t kFileTimePerMicrosecond = 10;

bool IsArrayType(int type) { return type >= DATATYPE_STRING_ARRAY; }
bool Is(std::uint8_t code, CipType type) { return code == static_cast<std::uint8_t>(type); }

// The largest value of a plain integer data type; 0 for any other type.
std::uint64_t IntegerMax(int type) {
  switch (type) {
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return kByteMax;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return kWordMax;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return kDwordMax;
    default:
      return 0;
  }
}

std::uint64_t BcdToWord(std::uint64_t value) { return protocols::WeighBcdDigits(value & kWordMax, 4); }
std::uint64_t BcdToDword(std::uint64_t value) { return protocols::WeighBcdDigits(value & kDwordMax, 8); }
std::uint64_t WordToBcd(std::uint64_t value) { return protocols::ToBcd(value & kWordMax, 4).value_or(0); }
std::uint64_t DwordToBcd(std::uint64_t value) { return protocols::ToBcd(value & kDwordMax, 8).value_or(0); }

// ---- Dates: LINT microseconds since 1970-01-01 and OLE dates, without time zones ----

double DateOfMicroseconds(std::int64_t microseconds) {
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / kFileTimePerMicrosecond;
  if (microseconds < -kUnixEpochMicroseconds || microseconds > kLimit - kUnixEpochMicroseconds) return 0.0;
  const auto ticks = static_cast<std::uint64_t>((microseconds + kUnixEpochMicroseconds) * kFileTimePerMicrosecond);
  const FILETIME fileTime{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME calendar{};
  DATE date = 0.0;
  if (!FileTimeToSystemTime(&fileTime, &calendar) || !SystemTimeToVariantTime(&calendar, &date)) return 0.0;
  return date;
}

std::optional<std::int64_t> MicrosecondsOfDate(double date) {
  SYSTEMTIME calendar{};
  FILETIME fileTime{};
  if (!VariantTimeToSystemTime(date, &calendar) || !SystemTimeToFileTime(&calendar, &fileTime)) return std::nullopt;
  const auto ticks = static_cast<std::int64_t>((std::uint64_t{fileTime.dwHighDateTime} << 32) | fileTime.dwLowDateTime);
  return (ticks - kUnixEpochMicroseconds * kFileTimePerMicrosecond) / kFileTimePerMicrosecond;
}

// ---- Decoding ----

// A reply value as the number the conversions start from.
struct Source {
  enum class Kind : std::uint8_t { Bool, Integer, Real, Lint, Dword } kind;
  bool dreal = false;
  std::uint64_t u = 0;        // Bool 0 or 1; Integer its bits; Real its truncation (t); Lint and Dword the bits
  double real = 0.0;          // Real: the sanitised value
  std::int64_t n = 0;         // Integer: the value with its sign
  std::uint64_t typeMax = 0;  // Integer: the largest bit pattern of its CIP type
};

// The bits of a signed CIP integer `width` bytes wide as the number they stand for.
std::int64_t WithSign(std::uint64_t bits, std::size_t width) {
  const auto shift = static_cast<unsigned>(64 - 8 * width);
  return static_cast<std::int64_t>(bits << shift) >> shift;
}

std::optional<Source> SourceOf(const CipTagShape& tag, std::uint8_t code, std::uint64_t raw) {
  switch (static_cast<CipType>(code)) {
    case CipType::Bool: {
      std::uint64_t x = raw & kByteMax;
      if (tag.packedBool) x &= tag.bitMask;
      return Source{Source::Kind::Bool, false, x != 0 ? 1u : 0u, 0.0};
    }
    case CipType::Sint:
    case CipType::Int:
    case CipType::Dint: {
      const std::size_t width = enip::CipTypeWidth(code);
      const std::uint64_t typeMax = kDwordMax >> (32 - 8 * width);
      return Source{Source::Kind::Integer, false, raw & typeMax, 0.0, WithSign(raw, width), typeMax};
    }
    case CipType::Real: {
      const float f = enip::SanitizeReal(static_cast<std::uint32_t>(raw));
      return Source{Source::Kind::Real, false, enip::Truncate32(f), f};
    }
    case CipType::Dreal: {
      const double d = enip::SanitizeDreal(raw);
      return Source{Source::Kind::Real, true, d <= static_cast<double>(kDwordMax) ? enip::Truncate32(d) : kDwordMax, d};
    }
    case CipType::Lint:
      return Source{Source::Kind::Lint, false, raw, 0.0};
    case CipType::Dword:
      return Source{Source::Kind::Dword, false, raw, 0.0};
  }
  return std::nullopt;
}

// A decoded element: an integer for Boolean and integer types, a real for Float, Double and Date.
struct Element {
  std::uint64_t integer = 0;
  double real = 0.0;
};

bool BitRule(const CipTagShape& tag, std::uint64_t value) {
  return tag.bitAddressed ? (value & tag.bitMask) != 0 : value != 0;
}

// The integer of a Bool, Integer or Real source clamped to `max`; nothing for the others.
std::optional<std::uint64_t> ClampedInteger(const Source& s, std::uint64_t max) {
  switch (s.kind) {
    case Source::Kind::Bool:
      return s.u;
    case Source::Kind::Integer:
      return std::min(s.u, max);
    case Source::Kind::Real:
      return s.real > static_cast<double>(max) ? max : std::min(s.u, max);
    default:
      return std::nullopt;
  }
}

// The value of a plain integer type: a negative CIP integer keeps its sign in a wider type (its
// two's complement in the type's width); anything else as ClampedInteger.
std::optional<std::uint64_t> IntegerValue(const Source& s, std::uint64_t max) {
  if (s.kind == Source::Kind::Integer && s.n < 0 && max > s.typeMax) return static_cast<std::uint64_t>(s.n) & max;
  return ClampedInteger(s, max);
}

// A number as the Float, Double and String types take it: an integer with its sign.
double NumberOf(const Source& s) { return s.kind == Source::Kind::Integer ? static_cast<double>(s.n) : s.u; }

std::optional<Element> DecodeElement(const CipTagShape& tag, int type, const Source& s) {
  using Kind = Source::Kind;
  switch (type) {
    case DATATYPE_BOOLEAN:
      if (s.kind == Kind::Bool) return Element{s.u};
      if (s.kind == Kind::Integer || s.kind == Kind::Real) return Element{BitRule(tag, s.u) ? 1u : 0u};
      if (s.kind == Kind::Dword && tag.bitAddressed) return Element{(s.u & tag.bitMask) != 0 ? 1u : 0u};
      return std::nullopt;
    case DATATYPE_BCD:
      if (auto v = ClampedInteger(s, kWordMax)) return Element{s.kind == Kind::Bool ? *v : BcdToWord(*v)};
      return std::nullopt;
    case DATATYPE_LBCD:
      if (s.kind == Kind::Bool) return Element{s.u};
      if (s.kind == Kind::Integer || s.kind == Kind::Real) return Element{BcdToDword(s.u)};
      return std::nullopt;
    case DATATYPE_FLOAT:
    case DATATYPE_DOUBLE:
      if (s.kind == Kind::Bool || s.kind == Kind::Integer) return Element{0, NumberOf(s)};
      if (s.kind == Kind::Real) {
        return Element{0, type == DATATYPE_FLOAT && s.dreal ? enip::ClampToReal(s.real) : s.real};
      }
      if (s.kind == Kind::Lint && type == DATATYPE_DOUBLE) {
        return Element{0, static_cast<double>(static_cast<std::int64_t>(s.u))};
      }
      return std::nullopt;
    case DATATYPE_DATE:
      if (s.kind == Kind::Lint) return Element{0, DateOfMicroseconds(static_cast<std::int64_t>(s.u))};
      return std::nullopt;
    default:
      if (const std::uint64_t max = IntegerMax(type); max != 0) {
        if (auto v = IntegerValue(s, max)) return Element{*v};
      }
      return std::nullopt;
  }
}

void StoreScalar(int type, const Element& e, CVariantValue& read) {
  switch (type) {
    case DATATYPE_BOOLEAN:
      read.SetBool(e.integer != 0);
      return;
    case DATATYPE_FLOAT:
      read.SetFloat(static_cast<float>(e.real));
      return;
    case DATATYPE_DOUBLE:
    case DATATYPE_DATE:
      read.SetDouble(e.real);
      return;
    default:
      break;
  }
  switch (GetDataTypeSize(static_cast<DATATYPE>(type))) {
    case 1:
      read.SetByte(static_cast<BYTE>(e.integer));
      return;
    case 2:
      read.SetWord(static_cast<WORD>(e.integer));
      return;
    default:
      read.SetDWord(static_cast<DWORD>(e.integer));
      return;
  }
}

// The read value's array storage when it holds `count` elements of the element type.
BYTE* ArrayStorage(CVariantValue& read, int elementType, std::size_t count) {
  if (read.vt != DataTypeToVarType(static_cast<DATATYPE>(elementType + DATATYPE_STRING_ARRAY))) return nullptr;
  const std::size_t size = GetDataTypeSize(static_cast<DATATYPE>(elementType));
  if (size == 0 || read.GetDataSize() < count * size) return nullptr;
  return static_cast<BYTE*>(read.GetDataPtr());
}

void StoreInArray(int elementType, const Element& e, BYTE* storage, std::size_t index) {
  const std::size_t size = GetDataTypeSize(static_cast<DATATYPE>(elementType));
  BYTE* at = storage + index * size;
  if (elementType == DATATYPE_BOOLEAN) {
    const VARIANT_BOOL value = e.integer != 0 ? kElementTrue : VARIANT_FALSE;
    std::memcpy(at, &value, sizeof value);
  } else if (elementType == DATATYPE_FLOAT) {
    const auto value = static_cast<float>(e.real);
    std::memcpy(at, &value, sizeof value);
  } else if (elementType == DATATYPE_DOUBLE || elementType == DATATYPE_DATE) {
    std::memcpy(at, &e.real, sizeof e.real);
  } else {
    for (std::size_t i = 0; i < size; ++i) at[i] = static_cast<BYTE>(e.integer >> (8 * i));
  }
}

// Element i of a Boolean run is bit (first + i) of the words.
bool SpreadBits(const CipTagShape& tag, std::span<const std::uint8_t> words, CVariantValue& read) {
  if (!tag.bools.valid) return false;
  BYTE* storage = ArrayStorage(read, DATATYPE_BOOLEAN, tag.bools.count);
  if (storage == nullptr) return false;
  for (std::uint32_t i = 0; i < tag.bools.count; ++i) {
    const std::uint32_t bit = tag.bools.start + i;
    const bool on = bit / 8 < words.size() && (words[bit / 8] >> (bit % 8) & 1) != 0;
    StoreInArray(DATATYPE_BOOLEAN, Element{on ? 1u : 0u}, storage, i);
  }
  return true;
}

// A reply value as a String tag shows it: an integer with its sign, a real's truncation as an
// unsigned number.
std::string DecimalText(const Source& s) {
  return s.kind == Source::Kind::Integer ? std::to_string(s.n) : std::to_string(s.u);
}

// ---- Encoding ----

// A write value element as the number the conversions start from.
struct WriteSource {
  bool isReal = false;
  bool isDouble = false;
  std::uint64_t u = 0;  // integer types: the unsigned value (BCD types already in BCD)
  double real = 0.0;
};

WriteSource WriteSourceOfScalar(int type, const CVariantValue& write) {
  switch (type) {
    case DATATYPE_BOOLEAN:
      return {false, false, write.GetBool() ? 1u : 0u};
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return {false, false, write.GetByte()};
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return {false, false, write.GetWord()};
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return {false, false, write.GetDWord()};
    case DATATYPE_FLOAT:
      return {true, false, 0, write.GetFloat()};
    case DATATYPE_DOUBLE:
      return {true, true, 0, write.GetDouble()};
    case DATATYPE_BCD:
      return {false, false, WordToBcd(write.GetWord())};
    default:  // LBCD
      return {false, false, DwordToBcd(write.GetDWord())};
  }
}

WriteSource WriteSourceOfElement(int type, const BYTE* at) {
  const auto load = [at](auto value) {
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  switch (type) {
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return {false, false, at[0]};
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return {false, false, load(std::uint16_t{})};
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return {false, false, load(std::uint32_t{})};
    case DATATYPE_FLOAT:
      return {true, false, 0, load(float{})};
    case DATATYPE_DOUBLE:
      return {true, true, 0, load(double{})};
    case DATATYPE_BCD:
      return {false, false, WordToBcd(load(std::uint16_t{}))};
    default:  // LBCD
      return {false, false, DwordToBcd(load(std::uint32_t{}))};
  }
}

// The element in the CIP type; nothing for LINT, which only Double values take.
std::optional<std::uint64_t> EncodeNumber(std::uint8_t code, const WriteSource& s) {
  const std::uint64_t integer = s.isReal ? enip::Truncate32(s.real) : s.u;
  switch (static_cast<CipType>(code)) {
    case CipType::Bool:
      return integer != 0 ? kBoolTrue : 0u;
    case CipType::Sint:
      return std::min(integer, kByteMax);
    case CipType::Int:
      return std::min(integer, kWordMax);
    case CipType::Dint:
      return integer;
    case CipType::Real: {
      const float f = !s.isReal    ? static_cast<float>(s.u)
                      : s.isDouble ? enip::ClampToReal(s.real)
                                   : static_cast<float>(s.real);
      return std::bit_cast<std::uint32_t>(f);
    }
    case CipType::Dreal:
      return std::bit_cast<std::uint64_t>(s.isReal ? s.real : static_cast<double>(s.u));
    case CipType::Lint:
      if (s.isDouble) return static_cast<std::uint64_t>(enip::Truncate64(s.real));
      return std::nullopt;
    case CipType::Dword:
      break;
  }
  return std::nullopt;
}

// A signed number in the CIP type, as a String write value with one element sends it.
std::uint64_t EncodeSigned(std::uint8_t code, std::int64_t n) {
  switch (static_cast<CipType>(code)) {
    case CipType::Bool:
      return (n & kWordMax) != 0 ? kBoolTrue : 0u;
    case CipType::Real:
      return std::bit_cast<std::uint32_t>(static_cast<float>(n));
    case CipType::Dreal:
      return std::bit_cast<std::uint64_t>(static_cast<double>(n));
    default:
      return static_cast<std::uint64_t>(n);  // cut to the width when appended
  }
}

std::u16string_view WriteText(const CVariantValue& write) {
  if (write.vt != VT_BSTR || write.bstrVal == nullptr) return {};
  return std::u16string_view(write.bstrVal);
}

char EightBit(char16_t c) { return c <= 0xFF ? static_cast<char>(c) : '?'; }

// The first 32 characters of the text read as a decimal number: leading blanks, a sign,
// digits; 0 without digits, the nearest 32-bit limit when too large.
std::int64_t WriteNumber(const CVariantValue& write) {
  const std::u16string_view text = WriteText(write).substr(0, kNumberTextLength);
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  const bool negative = i < text.size() && text[i] == u'-';
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), std::int64_t{1} << 32);
  }
  value = negative ? -value : value;
  return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
}

// At most the string length of characters, and a zero byte when the text is shorter.
std::string WriteStringBytes(const CipTagShape& tag, const CVariantValue& write) {
  const std::u16string_view text = WriteText(write);
  const std::size_t n = std::min<std::size_t>(tag.stringLength, text.size());
  std::string bytes;
  for (std::size_t i = 0; i < n; ++i) bytes += EightBit(text[i]);
  if (n < tag.stringLength) bytes += '\0';
  return bytes;
}

std::vector<std::uint8_t> EncodeString(const CipTagShape& tag, CVariantValue& write, std::uint8_t code,
                                       std::uint16_t& count) {
  if (Is(code, CipType::Lint)) return {};
  const std::size_t width = enip::CipTypeWidth(code);
  std::vector<std::uint8_t> out;
  if (count == 1) {
    enip::AppendElement(out, EncodeSigned(code, WriteNumber(write)), width);
    return out;
  }
  const std::string bytes = WriteStringBytes(tag, write);
  for (const char c : bytes) enip::AppendElement(out, EncodeSigned(code, static_cast<std::int8_t>(c)), width);
  count = static_cast<std::uint16_t>(bytes.size());
  return out;
}

std::vector<std::uint8_t> EncodeBoolWords(const CipTagShape& tag, CVariantValue& write, std::uint16_t count) {
  if (tag.dataType != DATATYPE_BOOLEAN_ARRAY || !tag.bools.valid) return {};
  const BYTE* storage = ArrayStorage(write, DATATYPE_BOOLEAN, tag.bools.count);
  if (storage == nullptr) return {};
  std::vector<bool> values(tag.bools.count);
  for (std::uint32_t i = 0; i < tag.bools.count; ++i) {
    VARIANT_BOOL value = VARIANT_FALSE;
    std::memcpy(&value, storage + i * sizeof value, sizeof value);
    values[i] = value != VARIANT_FALSE;
  }
  std::vector<std::uint8_t> out = PackBoolArray(tag.bools, values);
  if (out.size() > 4u * count) return {};
  out.resize(4u * count, 0);
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeCipValue(const CipTagShape& tag, CVariantValue& write, std::uint8_t cipType,
                                         std::uint16_t& count) {
  const std::size_t width = enip::CipTypeWidth(cipType);
  if (count == 0 || width == 0) return {};
  if (Is(cipType, CipType::Dword)) return EncodeBoolWords(tag, write, count);
  if (Is(cipType, CipType::Bool) && count != 1) return {};
  const int type = tag.dataType;
  if (type == DATATYPE_STRING) return EncodeString(tag, write, cipType, count);
  if (type == DATATYPE_BOOLEAN_ARRAY || type == DATATYPE_DATE_ARRAY || type == DATATYPE_STRING_ARRAY) return {};
  std::vector<std::uint8_t> out;
  if (type == DATATYPE_DATE) {
    if (count != 1 || !Is(cipType, CipType::Lint)) return {};
    const std::optional<std::int64_t> microseconds = MicrosecondsOfDate(write.GetDouble());
    if (!microseconds) return {};
    enip::AppendElement(out, static_cast<std::uint64_t>(*microseconds), width);
    return out;
  }
  if (!IsArrayType(type)) {
    if (count != 1 || GetDataTypeSize(static_cast<DATATYPE>(type)) == 0) return {};
    const std::optional<std::uint64_t> value = EncodeNumber(cipType, WriteSourceOfScalar(type, write));
    if (!value) return {};
    enip::AppendElement(out, *value, width);
    return out;
  }
  const int element = kit::ScalarType(type);
  const BYTE* storage = ArrayStorage(write, element, count);
  if (storage == nullptr) return {};
  const std::size_t size = GetDataTypeSize(static_cast<DATATYPE>(element));
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<std::uint64_t> value = EncodeNumber(cipType, WriteSourceOfElement(element, storage + i * size));
    if (!value) return {};
    enip::AppendElement(out, *value, width);
  }
  return out;
}

bool DecodeCipValue(const CipTagShape& tag, std::uint8_t cipType, std::span<const std::uint8_t> data,
                    CVariantValue& read) {
  const std::size_t width = enip::CipTypeWidth(cipType);
  if (width == 0 || data.size() < width) return false;
  const std::optional<Source> source = SourceOf(tag, cipType, enip::LoadElement(data, width));
  const int type = tag.dataType;
  if (type == DATATYPE_STRING) {
    if (source->kind == Source::Kind::Bool || source->kind == Source::Kind::Integer ||
        source->kind == Source::Kind::Real) {
      read.SetStringA(DecimalText(*source).c_str());
      return true;
    }
    return false;
  }
  if (type == DATATYPE_BOOLEAN_ARRAY) {
    const bool bits = source->kind == Source::Kind::Integer || source->kind == Source::Kind::Dword ||
                      (source->kind == Source::Kind::Real && !source->dreal);
    std::uint8_t words[4];
    for (std::size_t i = 0; i < sizeof words; ++i) words[i] = static_cast<std::uint8_t>(source->u >> (8 * i));
    return bits && SpreadBits(tag, words, read);
  }
  if (type == DATATYPE_DATE_ARRAY || type == DATATYPE_STRING_ARRAY) return false;
  const int element = kit::ScalarType(type);
  const std::optional<Element> e = DecodeElement(tag, element, *source);
  if (!e) return false;
  if (!IsArrayType(type)) {
    StoreScalar(type, *e, read);
    return true;
  }
  BYTE* storage = ArrayStorage(read, element, 1);
  if (storage == nullptr) return false;
  StoreInArray(element, *e, storage, 0);
  return true;
}

bool DecodeCipBlock(const CipTagShape& tag, std::uint8_t cipType, std::span<const std::uint8_t> data,
                    CVariantValue& read) {
  const std::size_t width = enip::CipTypeWidth(cipType);
  if (width == 0 || Is(cipType, CipType::Bool)) return false;
  const std::size_t count = data.size() / width;
  const int type = tag.dataType;
  if (type == DATATYPE_STRING) {
    if (Is(cipType, CipType::Lint) || Is(cipType, CipType::Dword) || count != tag.stringLength) return false;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      const Source s = *SourceOf(tag, cipType, enip::LoadElement(data.subspan(i * width), width));
      const bool above = s.kind == Source::Kind::Real ? s.real > static_cast<double>(kByteMax) : s.u > kByteMax;
      text += static_cast<char>(above ? kByteMax : s.u & kByteMax);
    }
    read.SetStringA(text.c_str());
    return true;
  }
  if (type == DATATYPE_BOOLEAN_ARRAY) {
    return Is(cipType, CipType::Dword) && tag.bools.valid && count == tag.bools.WordCount() &&
           SpreadBits(tag, data, read);
  }
  if (!IsArrayType(type) || type == DATATYPE_DATE_ARRAY || type == DATATYPE_STRING_ARRAY) return false;
  const bool lintIntoDoubles = Is(cipType, CipType::Lint) && type == DATATYPE_DOUBLE_ARRAY;
  if (!lintIntoDoubles && count != tag.elementCount) return false;
  const int element = kit::ScalarType(type);
  const std::size_t stored = std::min<std::size_t>(count, tag.elementCount);
  BYTE* storage = ArrayStorage(read, element, stored);
  if (storage == nullptr) return false;
  for (std::size_t i = 0; i < stored; ++i) {
    const Source s = *SourceOf(tag, cipType, enip::LoadElement(data.subspan(i * width), width));
    const std::optional<Element> e = DecodeElement(tag, element, s);
    if (!e) return false;
    StoreInArray(element, *e, storage, i);
  }
  return true;
}

}  // namespace nx::cipnet
