// The typed value that expressions compute with: unset, a string, or one of nine numeric
// types that mirror the server's scalar data types String to Double. Assigning a value
// raises the type to the assigned one when that is wider and otherwise converts into the
// held type; reading converts to the asked type. Constants of compiled expressions are
// embedded in their serialised form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/mfc/cstring.h"

class CExpressionValue {
 public:
  enum Type : int {
    kUnset = -1,
    kString = 0,
    kBoolean = 1,
    kChar = 2,
    kByte = 3,
    kShort = 4,
    kWord = 5,
    kLong = 6,
    kDWord = 7,
    kFloat = 8,
    kDouble = 9,
  };
  // The serialised size of every type but String, and of an empty String.
  static constexpr std::size_t kFixedSerialisedSize = 14;
  static constexpr std::size_t kEmptyStringSerialisedSize = 10;

  Type GetType() const { return m_type; }
  bool IsUnset() const { return m_type == kUnset; }

  // Assignment with promotion (see the class comment).
  void SetBoolean(bool value);
  void SetChar(std::int8_t value);
  void SetByte(std::uint8_t value);
  void SetShort(std::int16_t value);
  void SetWord(std::uint16_t value);
  void SetLong(std::int32_t value);
  void SetDWord(std::uint32_t value);
  void SetFloat(float value);
  void SetDouble(double value);
  void SetString(const CString& text);

  bool AsBoolean() const;
  std::int8_t AsInt8() const;
  std::int16_t AsInt16() const;
  std::int32_t AsInt32() const;
  float AsFloat() const;
  double AsDouble() const;
  // The text form; also left in the value's text field.
  const CString& AsText();

  // Converts the value into the type (a String receives the text form); to or from unset
  // only the type changes.
  void ChangeType(Type type);
  // Negation, widened so that the result can hold the negated value.
  void Negate();

  std::size_t GetSerialisedSize() const;
  // Appends the serialised form (strings always as UTF-16).
  void Serialise(std::uint8_t* out) const;
  // Reads a serialised value from at most `size` bytes and returns the bytes used; raises
  // std::runtime_error for a short or malformed form.
  std::size_t Deserialise(const std::uint8_t* in, std::size_t size);

 private:
  // Raises the type to `type` when the held one is lower.
  void Promote(Type type);
  // Stores into the held (numeric) type.
  void StoreInteger(std::int64_t value);
  void StoreNumber(double value);
  void StoreText(const CString& text);
  void SetRaw(Type type, std::uint64_t raw) {
    m_type = type;
    m_data = raw;
  }
  std::uint32_t Low32() const { return static_cast<std::uint32_t>(m_data); }

  Type m_type = kUnset;
  std::uint64_t m_data = 0;  // little-endian image of the 8 data bytes
  CString m_text;
};

namespace nx::computed {

// The conversions that values and the evaluator share. Doubles convert to integers by
// truncation toward zero; one outside the integer's range takes the nearest limit, and not
// a number gives 0.
std::int32_t DoubleToInt32(double value);
std::int64_t DoubleToInt64(double value);
// The C library's leading decimal integer (limited to 32 bits) and leading number of a text;
// 0 when the text does not start with one.
std::int32_t LeadingInteger(const CString& text);
double LeadingNumber(const CString& text);

}  // namespace nx::computed
