/*
 * Answers questions about data type codes from one constant table indexed by scalar code. Lookups
 * by code first split the code into its scalar part and an array flag, then read the scalar's row;
 * lookups by name walk the rows from String on and rebuild the code from the row that matched. The
 * way back from variant types is a separate switch, because several data types share one variant
 * type. Unknown input ends in a fallback value, not in an error.
 */
#include "common/values/datatype.h"

#include <array>
#include <cfloat>
#include <optional>
#include <string_view>

#include "platform/text/compare.h"

namespace {

// The names are literals: their views end where a terminating zero follows.
struct DataTypeInfo {
  // Functions hand out data() of these views as zero-terminated strings, so a name must stay a
  // whole literal and not a part of one.
  std::u16string_view name;
  std::u16string_view arrayName;  // empty for Default, which has no array form
  // Bytes of one element, also for the array form; 0 where there is no fixed size.
  UINT size;
  VARTYPE vt;
  double min;
  double max;
};

// Indexed by code + 1 (Default first).
constexpr std::array<DataTypeInfo, 14> kDataTypes{{
    {u"Default", {}, 0, VT_EMPTY, -DBL_MAX, DBL_MAX},
    {u"String", u"String Array", 0, VT_BSTR, 0, 0},
    {u"Boolean", u"Boolean Array", 2, VT_BOOL, 0, 1},
    {u"Char", u"Char Array", 1, VT_I1, -128, 127},
    {u"Byte", u"Byte Array", 1, VT_UI1, 0, 255},
    {u"Short", u"Short Array", 2, VT_I2, -32768, 32767},
    {u"Word", u"Word Array", 2, VT_UI2, 0, 65535},
    {u"Long", u"Long Array", 4, VT_I4, -2147483648.0, 2147483647.0},
    {u"DWord", u"DWord Array", 4, VT_UI4, 0, 4294967295.0},
    {u"Float", u"Float Array", 4, VT_R4, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)},
    {u"Double", u"Double Array", 8, VT_R8, -DBL_MAX, DBL_MAX},
    {u"BCD", u"BCD Array", 2, VT_UI2, 0, 9999},
    {u"LBCD", u"LBCD Array", 4, VT_UI4, 0, 99999999},
    {u"Date", u"Date Array", 8, VT_DATE, -DBL_MAX, DBL_MAX},
}};

constexpr std::int32_t kFirstScalar = DATATYPE_DEFAULT;
constexpr std::int32_t kLastScalar = DATATYPE_DATE;

// The code must lie between kFirstScalar and kLastScalar, since the index is not checked: -1 reads
// row 0 and 12 reads row 13. Adding a scalar type means extending the table and kLastScalar
// together.
const DataTypeInfo& InfoOf(std::int32_t scalarCode) { return kDataTypes[scalarCode - kFirstScalar]; }

// A known type, split into its scalar code and whether it is the array form.
struct Decoded {
  std::int32_t scalar;
  bool array;
};

// Code 25 gives scalar 5 with the array flag set, and 5 gives the same scalar without it. Codes 13
// to 19, above 32 and below -1 give no value.
std::optional<Decoded> Decode(DATATYPE type) {
  const std::int32_t code = type;
  if (code >= kFirstScalar && code <= kLastScalar) return Decoded{code, false};
  // Compared before subtracting: a code near the lowest integer would overflow.
  if (code >= DATATYPE_STRING + kArrayDataTypeOffset && code <= kLastScalar + kArrayDataTypeOffset) {
    return Decoded{code - kArrayDataTypeOffset, true};
  }
  return std::nullopt;
}

// Names of another length are told apart without comparing their letters.
bool NameEquals(std::u16string_view name, std::u16string_view candidate) {
  // An empty candidate stands for a missing array form and matches nothing, not even an empty
  // text.
  return !candidate.empty() && name.size() == candidate.size() && nx::text::CompareNoCase(name, candidate) == 0;
}

}  // namespace

const WCHAR* DataTypeName(DATATYPE type) {
  const auto decoded = Decode(type);
  return InfoOf(decoded ? decoded->scalar : kFirstScalar).name.data();
}

DATATYPE ParseDataTypeName(const WCHAR* name) {
  if (name == nullptr) return DATATYPE_DEFAULT;
  const std::u16string_view wanted(name);
  // The row for Default is skipped: its name falls through to the final return, which gives the
  // same code.
  for (std::int32_t code = DATATYPE_STRING; code <= kLastScalar; ++code) {
    if (NameEquals(wanted, InfoOf(code).name)) return static_cast<DATATYPE>(code);
  }
  return DATATYPE_DEFAULT;
}

const WCHAR* DataTypeToText(DATATYPE type) {
  const auto decoded = Decode(type);
  if (!decoded) return InfoOf(kFirstScalar).name.data();
  const DataTypeInfo& info = InfoOf(decoded->scalar);
  // Code 25 gives "Word Array" here, where DataTypeName gives "Word".
  return decoded->array ? info.arrayName.data() : info.name.data();
}

DATATYPE TextToDataType(const WCHAR* text) {
  if (text == nullptr) return DATATYPE_DEFAULT;
  const std::u16string_view wanted(text);
  for (std::int32_t code = DATATYPE_STRING; code <= kLastScalar; ++code) {
    const DataTypeInfo& info = InfoOf(code);
    if (NameEquals(wanted, info.name)) return static_cast<DATATYPE>(code);
    // "word array" matches in the row of code 5 and gives 25.
    if (NameEquals(wanted, info.arrayName)) return static_cast<DATATYPE>(code + kArrayDataTypeOffset);
  }
  return DATATYPE_DEFAULT;
}

UINT GetDataTypeSize(DATATYPE type) {
  const auto decoded = Decode(type);
  return decoded ? InfoOf(decoded->scalar).size : 0;
}

double GetDataTypeMin(DATATYPE type) {
  const auto decoded = Decode(type);
  return decoded ? InfoOf(decoded->scalar).min : 0.0;
}

double GetDataTypeMax(DATATYPE type) {
  const auto decoded = Decode(type);
  return decoded ? InfoOf(decoded->scalar).max : 0.0;
}

VARTYPE DataTypeToVarType(DATATYPE type) {
  const auto decoded = Decode(type);
  if (!decoded) return VT_EMPTY;
  const VARTYPE vt = InfoOf(decoded->scalar).vt;
  // Default cannot be decoded as an array, so VT_EMPTY is not combined with VT_ARRAY. Code 30
  // gives the array form of VT_UI2, which VarTypeToDataType turns into 25, not back into 30.
  return decoded->array ? static_cast<VARTYPE>(vt | VT_ARRAY) : vt;
}

DATATYPE VarTypeToDataType(VARTYPE vt) {
  const bool array = (vt & VT_ARRAY) != 0;
  std::int32_t scalar = DATATYPE_DEFAULT;
  // Only the array flag is removed, so a type with another flag set matches no case.
  switch (static_cast<VARTYPE>(vt & ~VT_ARRAY)) {
    case VT_BSTR:
      scalar = DATATYPE_STRING;
      break;
    case VT_BOOL:
      scalar = DATATYPE_BOOLEAN;
      break;
    case VT_I1:
      scalar = DATATYPE_CHAR;
      break;
    case VT_UI1:
      scalar = DATATYPE_BYTE;
      break;
    case VT_I2:
      scalar = DATATYPE_SHORT;
      break;
    case VT_UI2:
      scalar = DATATYPE_WORD;
      break;
    case VT_I4:
      scalar = DATATYPE_LONG;
      break;
    case VT_UI4:
      scalar = DATATYPE_DWORD;
      break;
    case VT_R4:
      scalar = DATATYPE_FLOAT;
      break;
    case VT_R8:
      scalar = DATATYPE_DOUBLE;
      break;
    case VT_DATE:
      scalar = DATATYPE_DATE;
      break;
    default:
      // Returning at once keeps the array offset off Default; -1 plus 20 would give 19, which is
      // no data type.
      return DATATYPE_DEFAULT;
  }
  return static_cast<DATATYPE>(array ? scalar + kArrayDataTypeOffset : scalar);
}

UINT GetVarTypeSize(VARTYPE vt) {
  switch (static_cast<VARTYPE>(vt & ~VT_ARRAY)) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    // A variant Boolean is a 16-bit integer, not a single byte.
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_R4:
      return 4;
    case VT_R8:
    case VT_DATE:
      return 8;
    default:
      return 0;
  }
}
