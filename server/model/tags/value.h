// The server's value holder: a VARIANT whose variant type, once set, stays fixed while
// numbers, texts and times are stored into it and read out of it in any supported form.
// It is laid out exactly as a VARIANT and can be passed wherever one is read.
//
// Strings are counted strings from the C heap (CBstrBuffer), arrays CArrayDescriptors;
// the elements of a string array are system strings. The value owns them all.
// Conversions never fail: unparsable text reads as 0 and numbers wrap to the target's
// width. Allocation failures, and arrays made from a value of the wrong type, throw the
// int -1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/cstring_array.h"
#include "platform/win/time.h"

class CValue : public VARIANT {
 public:
  CValue();
  explicit CValue(const VARIANT& source);
  CValue(const CValue& source);
  ~CValue();

  // Deep copy. A value of another type is cleared first; a string reuses its block when
  // large enough; an array of the same type reassigns its descriptor.
  CValue& operator=(const VARIANT& source);
  CValue& operator=(const CValue& source);

  // Frees the string or the array and makes the value VT_EMPTY.
  void Clear();

  // Store a number converted to the value's type; an empty value takes the setter's own
  // type (VT_BOOL, VT_I1, VT_UI1, VT_UI2, VT_I2, VT_I4, VT_UI4, VT_R4, VT_R8).
  void SetBool(bool value);
  void SetChar(std::int8_t value);
  void SetByte(BYTE value);
  void SetWord(WORD value);
  void SetShort(SHORT value);
  void SetLong(LONG value);
  void SetDWord(DWORD value);
  void SetFloat(float value);
  void SetDouble(double value);
  // Store a text, parsed into a numeric type; an empty value becomes VT_BSTR.
  void SetString(const WCHAR* text);
  void SetStringA(const char* text);
  // Store a time as a date converted to the value's type; an empty value becomes VT_DATE.
  void SetFileTime(const FILETIME& time);
  // Replaces the first elements of a string array by copies of the texts. Throws the int
  // -1, changing nothing, unless the value is a string array with at least that many
  // elements.
  void SetStringArray(const CStringArray& texts);

  // Turn a scalar into a one-dimensional array of its type (VT_I2, VT_I4, VT_R4, VT_R8,
  // VT_DATE, VT_BOOL, VT_I1, VT_UI1, VT_UI2, VT_UI4 or VT_BSTR), or into rows x columns
  // (one dimension of columns when rows is below 2; not for VT_BSTR). Elements are zero,
  // or copied from `data` (string elements are duplicated). Any other type throws the
  // int -1 and leaves the value unchanged.
  void CreateArray(DWORD count, const void* data = nullptr);
  void CreateArray2D(WORD rows, WORD columns, const void* data = nullptr);

  bool GetBool() const;
  BYTE GetByte() const;
  WORD GetWord() const;
  LONG GetLong() const;
  DWORD GetDWord() const;
  double GetDouble() const;

  // 1 for a scalar; an array's element count.
  std::size_t GetElementCount() const;
  std::size_t GetDataSize() const;
  void* GetDataPtr();

  // Same variant type and equal contents. Two VT_EMPTY values, and values of types
  // without a conversion, are unequal; reals compare numerically, integers and VT_BOOL by
  // their stored bits, strings by length and bytes, arrays by their bytes (string arrays
  // by their texts).
  bool IsEqual(const CValue& other) const;

  static void ValueToText(const VARIANT& value, CString& result);
  static DATE FileTimeToDate(const FILETIME& time);

 private:
  void CheckArrayable(bool allowStrings) const;
};

static_assert(sizeof(CValue) == sizeof(VARIANT), "a CValue is passed wherever a VARIANT is read");
