/*
 * Keeps a value as a type tag with either a 64-bit raw image or a text, and converts between the
 * types. Setters first raise the type through Promote and then store into whatever type is held;
 * getters decode the image according to the tag. Doubles reach the integer types through the
 * saturating helpers, while integers stored into a narrower integer type keep their low bits.
 * Deserialise reads back what Serialise writes.
 */
#include "server/computed/expression_value.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace nx::computed {
namespace {

// Casting an out-of-range double to an integer is undefined behaviour, so NaN and both limits are
// dealt with before the cast. With the 32-bit limits, 3e9 gives 2147483647 and -2.7 gives -2.
template <typename Integer>
Integer Saturated(double value, double low, double high) {
  if (std::isnan(value)) return 0;
  if (value <= low) return static_cast<Integer>(low);
  if (value >= high) return static_cast<Integer>(high);
  return static_cast<Integer>(std::trunc(value));
}

bool IsBlank(WCHAR ch) { return ch == u' ' || (ch >= u'\t' && ch <= u'\r'); }

}  // namespace

std::int32_t DoubleToInt32(double value) {
  return Saturated<std::int32_t>(value, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
}

// The maximum of int64_t would round up to 2^63 as a double, which the cast back cannot represent,
// so the upper limit is the next double below it.
std::int64_t DoubleToInt64(double value) {
  // The limits of the 64-bit range that a double holds exactly.
  return Saturated<std::int64_t>(value, -9223372036854775808.0, 9223372036854774784.0);
}

std::int32_t LeadingInteger(const CString& text) {
  int i = 0;
  const int length = text.GetLength();
  while (i < length && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < length && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  std::int64_t magnitude = 0;
  for (; i < length && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - u'0');
    // Capping at 2^31 inside the loop keeps a long run of digits from overflowing and still allows
    // -2147483648; the positive side is cut to 2147483647 below.
    if (magnitude > 2147483648LL) magnitude = 2147483648LL;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

double LeadingNumber(const CString& text) {
  std::string narrow;
  // The text is cut at the first null or non-ASCII character. strtod then takes the longest
  // numeric prefix, so "2.5 bar" gives 2.5 and "bar" gives 0.
  for (int i = 0; i < text.GetLength() && text[i] < 0x80 && text[i] != 0; ++i) narrow += static_cast<char>(text[i]);
  return std::strtod(narrow.c_str(), nullptr);
}

}  // namespace nx::computed

using nx::computed::DoubleToInt32;
using nx::computed::DoubleToInt64;
using nx::computed::LeadingInteger;
using nx::computed::LeadingNumber;

namespace {

// A double as the 32 bits a DWord holds: negative values wrap as a Long would.
std::uint32_t DoubleToDWord(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 4294967295.0) return 4294967295u;
  // The 64-bit step lets values above the Long range survive: 3e9 stays 3000000000, and -1.0
  // becomes 4294967295.
  return static_cast<std::uint32_t>(DoubleToInt64(value));
}

CString Printed(const char* format, auto value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return CString(buffer);
}

std::uint64_t FloatBits(float value) { return std::bit_cast<std::uint32_t>(value); }
std::uint64_t DoubleBits(double value) { return std::bit_cast<std::uint64_t>(value); }

}  // namespace

void CExpressionValue::Promote(Type type) {
  // Types compare by their enum order. The data starts at 0 because the caller stores the new
  // value next: a Long given SetDouble(2.5) becomes a Double, while a Double given SetLong(3)
  // stays one and holds 3.0.
  if (m_type < type) SetRaw(type, 0);
}

void CExpressionValue::StoreInteger(std::int64_t value) {
  switch (m_type) {
    case kBoolean:
      return SetRaw(kBoolean, value != 0 ? 1 : 0);
    case kChar:
    case kByte:
      // Only the low byte is kept, so 300 stored in a Byte leaves 44. Char shares this unsigned
      // image and gets its sign back on reading.
      return SetRaw(m_type, static_cast<std::uint8_t>(value));
    case kShort:
    case kWord:
      return SetRaw(m_type, static_cast<std::uint16_t>(value));
    case kFloat:
      return SetRaw(kFloat, FloatBits(static_cast<float>(value)));
    case kDouble:
      return SetRaw(kDouble, DoubleBits(static_cast<double>(value)));
    default:
      return SetRaw(m_type, static_cast<std::uint32_t>(value));
  }
}

void CExpressionValue::StoreNumber(double value) {
  switch (m_type) {
    case kBoolean:
      return SetRaw(kBoolean, value != 0.0 ? 1 : 0);
    case kFloat:
      return SetRaw(kFloat, FloatBits(static_cast<float>(value)));
    case kDouble:
      return SetRaw(kDouble, DoubleBits(value));
    case kDWord:
      return SetRaw(kDWord, DoubleToDWord(value));
    default:
      // The double is limited to the Long range before a narrower type keeps its low bits, so
      // 70000.9 stored in a Word gives 4464.
      return StoreInteger(DoubleToInt32(value));
  }
}

// The held type decides how much of the text counts: "12.7" gives 12.7 in a Double but 12 in a
// Long.
void CExpressionValue::StoreText(const CString& text) {
  if (m_type == kString) {
    m_text = text;
  } else if (m_type == kFloat || m_type == kDouble) {
    StoreNumber(LeadingNumber(text));
  } else {
    StoreInteger(LeadingInteger(text));
  }
}

void CExpressionValue::SetBoolean(bool value) {
  Promote(kBoolean);
  StoreInteger(value ? 1 : 0);
}
void CExpressionValue::SetChar(std::int8_t value) {
  Promote(kChar);
  StoreInteger(value);
}
void CExpressionValue::SetByte(std::uint8_t value) {
  Promote(kByte);
  StoreInteger(value);
}
void CExpressionValue::SetShort(std::int16_t value) {
  Promote(kShort);
  StoreInteger(value);
}
void CExpressionValue::SetWord(std::uint16_t value) {
  Promote(kWord);
  StoreInteger(value);
}
void CExpressionValue::SetLong(std::int32_t value) {
  Promote(kLong);
  StoreInteger(value);
}
void CExpressionValue::SetDWord(std::uint32_t value) {
  Promote(kDWord);
  StoreInteger(value);
}
void CExpressionValue::SetFloat(float value) {
  Promote(kFloat);
  StoreNumber(value);
}
void CExpressionValue::SetDouble(double value) {
  Promote(kDouble);
  StoreNumber(value);
}
void CExpressionValue::SetString(const CString& text) {
  // String ranks above unset only, so a numeric value keeps its type and takes the number read
  // from the text.
  Promote(kString);
  StoreText(text);
}

bool CExpressionValue::AsBoolean() const {
  switch (m_type) {
    case kString:
      return LeadingInteger(m_text) != 0;
    case kFloat:
    case kDouble:
      return AsDouble() != 0.0;
    default:
      return AsInt32() != 0;
  }
}

std::int8_t CExpressionValue::AsInt8() const {
  switch (m_type) {
    case kString:
      return static_cast<std::int8_t>(LeadingInteger(m_text));
    case kFloat:
    case kDouble:
      return static_cast<std::int8_t>(DoubleToInt32(AsDouble()));
    default:
      return static_cast<std::int8_t>(m_data & 0xFF);
  }
}

std::int16_t CExpressionValue::AsInt16() const {
  switch (m_type) {
    case kString:
      return static_cast<std::int16_t>(LeadingInteger(m_text));
    case kBoolean:
    case kByte:
      return static_cast<std::int16_t>(m_data & 0xFF);
    case kChar:
      // The sign is extended from 8 bits, so the image 0xFF gives -1 and not 255.
      return static_cast<std::int8_t>(m_data & 0xFF);
    case kFloat:
    case kDouble:
      return static_cast<std::int16_t>(DoubleToInt32(AsDouble()));
    default:
      return static_cast<std::int16_t>(m_data & 0xFFFF);
  }
}

std::int32_t CExpressionValue::AsInt32() const {
  switch (m_type) {
    case kString:
      return LeadingInteger(m_text);
    case kBoolean:
    case kByte:
      return static_cast<std::int32_t>(m_data & 0xFF);
    case kChar:
      return static_cast<std::int8_t>(m_data & 0xFF);
    case kShort:
      return static_cast<std::int16_t>(m_data & 0xFFFF);
    case kWord:
      return static_cast<std::int32_t>(m_data & 0xFFFF);
    case kLong:
    case kDWord:
      // A DWord above 2147483647 comes out negative here; AsDouble keeps its magnitude.
      return static_cast<std::int32_t>(Low32());
    case kFloat:
    case kDouble:
      return DoubleToInt32(AsDouble());
    default:
      return 0;
  }
}

float CExpressionValue::AsFloat() const {
  return m_type == kFloat ? std::bit_cast<float>(Low32()) : static_cast<float>(AsDouble());
}

// AsInt32 calls this for Float and Double, and the default case calls AsInt32 for the types not
// listed. The recursion ends because no type is delegated both ways.
double CExpressionValue::AsDouble() const {
  switch (m_type) {
    case kString:
      return LeadingNumber(m_text);
    case kWord:
      return static_cast<double>(m_data & 0xFFFF);
    case kDWord:
      return static_cast<double>(Low32());
    case kFloat:
      return std::bit_cast<float>(Low32());
    case kDouble:
      return std::bit_cast<double>(m_data);
    default:
      return AsInt32();
  }
}

const CString& CExpressionValue::AsText() {
  switch (m_type) {
    case kString:
      break;
    case kBoolean:
      m_text = AsBoolean() ? u"True" : u"False";
      break;
    case kByte:
    case kWord:
    case kDWord:
      // Goes through AsDouble because AsInt32 would turn a large DWord negative.
      m_text = Printed("%u", static_cast<unsigned>(AsDouble()));
      break;
    case kFloat:
    case kDouble:
      // Ten significant digits are printed, so the Float nearest to 0.1 shows as 0.1000000015.
      m_text = Printed("%.10G", AsDouble());
      break;
    case kUnset:
      m_text.Empty();
      break;
    default:
      m_text = Printed("%d", AsInt32());
      break;
  }
  return m_text;
}

void CExpressionValue::ChangeType(Type type) {
  if (type == kUnset || m_type == kUnset) {
    m_type = type;
    return;
  }
  if (type == m_type) return;
  switch (type) {
    case kString: {
      const CString text = AsText();
      SetRaw(kString, 0);
      m_text = text;
      return;
    }
    case kFloat:
    case kDouble:
    case kBoolean: {
      // The old value is read before SetRaw, which replaces the type and data that the conversion
      // depends on.
      const double number = type == kBoolean ? (AsBoolean() ? 1 : 0) : AsDouble();
      SetRaw(type, 0);
      return StoreNumber(number);
    }
    case kDWord:
      // Converting directly keeps 3e9 whole; AsInt32 would limit it to 2147483647.
      if (m_type == kFloat || m_type == kDouble) return SetRaw(kDWord, DoubleToDWord(AsDouble()));
      [[fallthrough]];
    default: {
      // The low bits carry over: a Long of -1 becomes a Word of 65535, and a DWord of 4294967295
      // becomes a Long of -1.
      const std::int32_t integer = AsInt32();
      SetRaw(type, 0);
      return StoreInteger(integer);
    }
  }
}

void CExpressionValue::Negate() {
  switch (m_type) {
    case kBoolean:
      return SetRaw(kBoolean, AsBoolean() ? 0 : 1);
    case kChar:
      return SetRaw(kChar, static_cast<std::uint8_t>(0u - (m_data & 0xFF)));
    case kByte:
      // Byte and Word move to a signed type twice as wide: 200 becomes a Short of -200, and 60000
      // a Long of -60000.
      return SetRaw(kShort, static_cast<std::uint16_t>(-static_cast<int>(m_data & 0xFF)));
    case kShort:
      return SetRaw(kShort, static_cast<std::uint16_t>(0u - (m_data & 0xFFFF)));
    case kWord:
      return SetRaw(kLong, static_cast<std::uint32_t>(-static_cast<std::int32_t>(m_data & 0xFFFF)));
    case kLong:
      return SetRaw(kLong, 0u - Low32());
    case kDWord:
      // No 32-bit type holds the negative of a large DWord, whereas a Double holds it exactly.
      return SetRaw(kDouble, DoubleBits(-static_cast<double>(Low32())));
    case kFloat:
      return SetRaw(kFloat, FloatBits(-AsFloat()));
    case kDouble:
      return SetRaw(kDouble, DoubleBits(-AsDouble()));
    default:
      return;
  }
}

namespace {

void Put(std::uint8_t*& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) *out++ = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t Take(const std::uint8_t*& in, std::size_t& left, std::size_t bytes) {
  // Checked before a byte is read; the pointer and the remaining count then advance together.
  if (left < bytes) throw std::runtime_error("truncated expression value");
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  in += bytes;
  left -= bytes;
  return value;
}

}  // namespace

std::size_t CExpressionValue::GetSerialisedSize() const {
  if (m_type != kString) return kFixedSerialisedSize;
  // The encoding byte exists only for non-empty text, so "AB" takes 10 + 1 + 4 = 15 bytes. The
  // size must agree with what Serialise writes, since ProgramWriter::Constant reserves exactly
  // this much.
  return m_text.IsEmpty() ? kEmptyStringSerialisedSize
                          : kEmptyStringSerialisedSize + 1 + 2 * static_cast<std::size_t>(m_text.GetLength());
}

void CExpressionValue::Serialise(std::uint8_t* out) const {
  Put(out, 0, 2);
  Put(out, static_cast<std::uint32_t>(m_type), 4);
  if (m_type != kString) return Put(out, m_data, 8);
  Put(out, static_cast<std::uint32_t>(m_text.GetLength()), 4);
  if (m_text.IsEmpty()) return;
  Put(out, 1, 1);
  for (int i = 0; i < m_text.GetLength(); ++i) Put(out, m_text[i], 2);
}

// The input is read in full before SetRaw is called, so a form that is rejected leaves the held
// value unchanged.
std::size_t CExpressionValue::Deserialise(const std::uint8_t* in, std::size_t size) {
  std::size_t left = size;
  Take(in, left, 2);
  const auto type = static_cast<std::int32_t>(Take(in, left, 4));
  if (type < kUnset || type > kDouble) throw std::runtime_error("unknown expression value type");
  if (type != kString) {
    SetRaw(static_cast<Type>(type), Take(in, left, 8));
    return size - left;
  }
  const std::uint64_t count = Take(in, left, 4);
  std::u16string text;
  if (count > 0) {
    const std::uint64_t encoding = Take(in, left, 1);
    if (encoding > 1) throw std::runtime_error("unknown expression string encoding");
    const bool wide = encoding == 1;
    // Refuses a huge count before the text is built up character by character: with 10 bytes left,
    // at most 5 wide characters pass.
    if (count > left / (wide ? 2 : 1)) throw std::runtime_error("truncated expression string");
    std::string narrow;
    for (std::uint64_t i = 0; i < count; ++i) {
      if (wide)
        text += static_cast<char16_t>(Take(in, left, 2));
      else
        narrow += static_cast<char>(Take(in, left, 1));
    }
    if (!wide) text = std::u16string(static_cast<const WCHAR*>(CString(narrow.c_str())));
  }
  SetRaw(kString, 0);
  m_text = CString(text.c_str(), static_cast<int>(text.size()));
  return size - left;
}
