// The framework's tag value: a VARIANT with typed setters and getters that convert to and
// from its current variant type. Its strings and arrays use the same C-heap layouts as
// the server's value (CBstrBuffer, CArrayDescriptor), so the server can read, copy and
// free what a driver hands over. It is laid out exactly as a VARIANT.
//
// Allocation failures, and array operations on the wrong types, throw the int -1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/time.h"

class CVariantValue : public VARIANT {
 public:
  CVariantValue();
  CVariantValue(const CVariantValue& source);
  CVariantValue& operator=(const CVariantValue& source);
  ~CVariantValue();

  // Frees the string or the array and makes the value VT_EMPTY.
  void Clear();
  // Clears, then takes the source's type and value; strings and arrays are duplicated.
  void Copy(const VARIANT& source);

  std::size_t GetDataSize() const;
  // An array's element data, a string's text, or the number inside the value.
  void* GetDataPtr();

  // Turns a scalar of a numeric, Boolean or date type into an array of rows x columns
  // (one dimension of columns when rows is below 2), zeroed or copied from `data`.
  void CreateArray(WORD rows, WORD columns, const void* data = nullptr);
  // Converts an array's elements to `elementType`, one of the ten numeric, Boolean and
  // date types. Between types of one size other than VT_R4 only the type changes;
  // otherwise each element is converted: integers read as unsigned and cut to the new
  // width or widened to a real, reals truncated toward zero into integers. Throws the
  // int -1, changing nothing, when the value is no such array or the type no such type.
  void ChangeArrayType(VARTYPE elementType);

  // Store a number converted to the value's type; an empty value takes the setter's own
  // type (VT_BOOL, VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_R4, VT_R8, VT_DATE).
  // VT_BOOL takes VARIANT_TRUE for non-zero; a NaN counts as zero.
  void SetBool(BOOL value);
  void SetChar(std::int8_t value);
  void SetByte(BYTE value);
  void SetShort(SHORT value);
  void SetWord(WORD value);
  void SetLong(LONG value);
  void SetDWord(DWORD value);
  void SetFloat(float value);
  void SetDouble(double value);
  void SetFileTime(const FILETIME& time);
  // Store a text, parsed into a numeric type (_wtol, wcstod); an empty value becomes
  // VT_BSTR.
  void SetString(const WCHAR* text);
  void SetStringA(const char* text);

  // The value converted from its type: integers cut to the width (by their own
  // signedness), reals truncated, VT_BOOL 1 for VARIANT_TRUE, text parsed; arrays, empty
  // values and other types give 0. GetBool counts a NaN as false.
  bool GetBool() const;
  std::int8_t GetChar() const;
  BYTE GetByte() const;
  SHORT GetShort() const;
  WORD GetWord() const;
  LONG GetLong() const;
  DWORD GetDWord() const;
  float GetFloat() const;
  double GetDouble() const;

  static void ValueToText(const VARIANT& value, CString& result);
};

static_assert(sizeof(CVariantValue) == sizeof(VARIANT), "a CVariantValue is handed over as a VARIANT");
