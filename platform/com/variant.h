// OLE Automation values (VARIANT): a type code, three reserved words and an 8-byte data
// field, 16 bytes in all. Strings are BSTRs, arrays SAFEARRAYs and objects IUnknown
// pointers, all owned by the value.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/safearray.h"
#include "platform/com/unknown.h"
#include "platform/com/vartype.h"
#include "platform/win/time.h"

using VARIANT_BOOL = SHORT;

// Currency: a 64-bit integer counting ten-thousandths (four decimals, about +-922 trillion).
union CY {
  struct {
    ULONG Lo;
    LONG Hi;
  };
  LONGLONG int64;
};
static_assert(sizeof(CY) == 8, "a currency value is 64 bits");
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    ULONGLONG ullVal;
    LONG lVal;
    ULONG ulVal;
    INT intVal;
    UINT uintVal;
    SHORT iVal;
    USHORT uiVal;
    CHAR cVal;
    BYTE bVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    DATE date;
    CY cyVal;
    BSTR bstrVal;
    IUnknown* punkVal;
    SAFEARRAY* parray;
    // With VT_BYREF: the value lives elsewhere and is not owned.
    void* byref;
    CHAR* pcVal;
    BYTE* pbVal;
    SHORT* piVal;
    USHORT* puiVal;
    LONG* plVal;
    ULONG* pulVal;
    INT* pintVal;
    UINT* puintVal;
    LONGLONG* pllVal;
    ULONGLONG* pullVal;
    FLOAT* pfltVal;
    DOUBLE* pdblVal;
    VARIANT_BOOL* pboolVal;
    DATE* pdate;
    CY* pcyVal;
    BSTR* pbstrVal;
    VARIANT* pvarVal;
    SAFEARRAY** pparray;
  };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

static_assert(sizeof(VARIANT) == 16, "a VARIANT is a type word, three reserved words and 8 bytes");

// VariantChangeType flags.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;  // VT_BOOL to text as "True"/"False"
inline constexpr USHORT VARIANT_NOUSEROVERRIDE = 0x04;

// Makes the value VT_EMPTY (all 16 bytes zero) without freeing anything.
void VariantInit(VARIANTARG* value);

// Frees what the value owns (BSTR, SAFEARRAY, a reference on an object; nothing for
// VT_BYREF) and makes it VT_EMPTY. DISP_E_BADVARTYPE for an unknown type and
// DISP_E_ARRAYISLOCKED for a locked array leave the value as it was.
HRESULT VariantClear(VARIANTARG* value);

// Clears the destination and makes it a deep copy of the source: strings and arrays are
// duplicated, objects get another reference, VT_BYREF values copy the reference. On failure
// the destination is left as it was.
HRESULT VariantCopy(VARIANTARG* destination, const VARIANTARG* source);

// Converts `source` to type `vt` into `destination` (which may be `source` itself) by OLE
// Automation's rules, locale-independent (en-US texts):
// - among VT_EMPTY, VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_I8, VT_UI8, VT_INT,
//   VT_UINT, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR and VT_BOOL; any type to itself is a copy
//   and any type to VT_EMPTY clears; VT_BYREF sources are read through their reference
//   (an array by reference copies to its array type); arrays change their element type only
//   through nx::com::ChangeArrayType;
// - to an integer type, reals and currency round half to even (2.5 -> 2, 3.5 -> 4); a
//   result outside the target's range, NaN or infinity gives DISP_E_OVERFLOW;
// - to VT_CY, values keep four decimals, rounded half to even (1.00005 -> 1.0000,
//   1.00015 -> 1.0002 from text); beyond the 64-bit count of ten-thousandths,
//   DISP_E_OVERFLOW; currency prints with its decimals, trailing zeros dropped ("-12.5");
// - VT_BOOL is VARIANT_TRUE (-1) or VARIANT_FALSE (0); to an unsigned type VARIANT_TRUE
//   keeps its bits (255 as VT_UI1, 65535 as VT_UI2); any non-zero number gives VARIANT_TRUE;
// - texts parse as numbers in the standard forms (see nx::com::ParseDecimal: a leading or
//   trailing sign or parentheses, "$", "," thousands separators, "." and an exponent, or
//   "&H"/"&O" digits); "True"/"False" of any case give booleans; dates read as "M/D/YYYY",
//   "YYYY-MM-DD", with month names ("January 15, 2024", "15-Jan-2024") and/or
//   "h:mm[:ss] [AM|PM]"; anything else gives DISP_E_TYPEMISMATCH;
// - to text, integers print plainly, VT_R8 with up to 15 significant digits and VT_R4 with
//   up to 7 ("0.1", "1E+20"), VT_BOOL as "-1"/"0" ("True"/"False" with VARIANT_ALPHABOOL),
//   dates as "1/31/2024 1:02:03 PM", only the date at midnight and only the time on day 0;
// - other pairs give DISP_E_TYPEMISMATCH, an unknown type DISP_E_BADVARTYPE.
// On failure the destination is left as it was.
HRESULT VariantChangeType(VARIANTARG* destination, const VARIANTARG* source, USHORT flags, VARTYPE vt);
// The same; the locale is ignored.
HRESULT VariantChangeTypeEx(VARIANTARG* destination, const VARIANTARG* source, LCID locale, USHORT flags, VARTYPE vt);
