// Data types of tag, hint, scaling and computed values: their codes, names, sizes, ranges
// and the variant types through which values cross between the server, the drivers and
// the clients. One table serves the server and the driver framework.
#pragma once

#include <cstdint>

#include "platform/com/vartype.h"
#include "platform/win/types.h"

// Scalar types are -1 to 12; the array form of a scalar type is its code plus 20. Default
// has no array form, so 19 is no data type.
enum DATATYPE : std::int32_t {
  DATATYPE_DEFAULT = -1,
  DATATYPE_STRING = 0,
  DATATYPE_BOOLEAN = 1,
  DATATYPE_CHAR = 2,
  DATATYPE_BYTE = 3,
  DATATYPE_SHORT = 4,
  DATATYPE_WORD = 5,
  DATATYPE_LONG = 6,
  DATATYPE_DWORD = 7,
  DATATYPE_FLOAT = 8,
  DATATYPE_DOUBLE = 9,
  DATATYPE_BCD = 10,
  DATATYPE_LBCD = 11,
  DATATYPE_DATE = 12,
  DATATYPE_STRING_ARRAY = 20,
  DATATYPE_BOOLEAN_ARRAY = 21,
  DATATYPE_CHAR_ARRAY = 22,
  DATATYPE_BYTE_ARRAY = 23,
  DATATYPE_SHORT_ARRAY = 24,
  DATATYPE_WORD_ARRAY = 25,
  DATATYPE_LONG_ARRAY = 26,
  DATATYPE_DWORD_ARRAY = 27,
  DATATYPE_FLOAT_ARRAY = 28,
  DATATYPE_DOUBLE_ARRAY = 29,
  DATATYPE_BCD_ARRAY = 30,
  DATATYPE_LBCD_ARRAY = 31,
  DATATYPE_DATE_ARRAY = 32,
};

// Distance from a scalar type's code to its array form's.
inline constexpr std::int32_t kArrayDataTypeOffset = 20;

// The scalar type of a type code: an array code gives its element's type, any other code
// itself (Default and the scalar codes).
constexpr int ScalarType(int type) { return type >= kArrayDataTypeOffset ? type - kArrayDataTypeOffset : type; }
constexpr DATATYPE ScalarType(DATATYPE type) { return static_cast<DATATYPE>(ScalarType(static_cast<int>(type))); }

// Name for the user interface: an array code gives its scalar's name ("Word" for 25);
// -1 and every code that is no data type give "Default".
const WCHAR* DataTypeName(DATATYPE type);
// The driver framework's name for the same operation.
inline const WCHAR* GetDataTypeName(DATATYPE type) { return DataTypeName(type); }

// The scalar type whose name equals `name` without regard to case; any other text (array
// names, "Default" and null included) gives DATATYPE_DEFAULT.
DATATYPE ParseDataTypeName(const WCHAR* name);

// Name in project files: scalar names and " Array" names ("Long Array"); anything else
// "Default".
const WCHAR* DataTypeToText(DATATYPE type);
// Inverse of DataTypeToText over all 26 names, without regard to case; anything else -1.
DATATYPE TextToDataType(const WCHAR* text);

// Bytes of one value (of one element for array codes); String, Default and codes that are
// no data type give 0.
UINT GetDataTypeSize(DATATYPE type);

// Range of a type as doubles (an array code gives its scalar's); String gives 0 and 0,
// codes that are no data type give 0.
double GetDataTypeMin(DATATYPE type);
double GetDataTypeMax(DATATYPE type);

// Variant type of a data type, with VT_ARRAY for array codes; codes that are no data type
// give VT_EMPTY. BCD and LBCD travel as VT_UI2 and VT_UI4.
VARTYPE DataTypeToVarType(DATATYPE type);
// Data type of a variant type: VT_ARRAY is set aside and adds 20 back to a known type;
// any other flag (VT_BYREF, VT_VECTOR) and every unknown type give DATATYPE_DEFAULT. VT_UI2
// and VT_UI4 read back as Word and DWord, never BCD and LBCD.
DATATYPE VarTypeToDataType(VARTYPE vt);

// Bytes of one element of variant type `vt` (VT_ARRAY ignored): 1, 2, 4 or 8 for the
// numeric, Boolean and date types; 0 for every other type, VT_BSTR included.
UINT GetVarTypeSize(VARTYPE vt);
