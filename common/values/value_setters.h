// Storing numbers and texts into a value whose variant type, once set, stays fixed: the
// setters of the server's and the framework's value classes. An empty value takes the
// setter's own type first; arrays and types without a conversion are left unchanged.
#pragma once

#include "common/values/number.h"
#include "platform/com/variant.h"

namespace nx::values {

// `number` converted to the value's type: integer types cut to their width (reals
// truncated toward zero first), real types by value, VT_BOOL VARIANT_TRUE for non-zero
// (NaN by `nan`), VT_BSTR the decimal text ("%d" or "%u" of integers, "%.10G" of reals).
// A VT_EMPTY value becomes `ownType` and takes the number by the same rules.
void SetNumber(VARIANT& value, const Number& number, VARTYPE ownType, NanTruth nan);

// A text into the value's type: VT_BSTR copies it (null as the empty text), integer types
// and VT_BOOL read it as a decimal integer, real types as a floating-point number. A
// VT_EMPTY value becomes VT_BSTR.
void SetText(VARIANT& value, const WCHAR* text);
// The same with 8-bit text in the ANSI code page, widened for VT_BSTR.
void SetAnsiText(VARIANT& value, const char* text);

}  // namespace nx::values
