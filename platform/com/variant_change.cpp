// VariantChangeType: OLE Automation's conversions between the scalar variant types.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/com/ole_date_text.h"
#include "platform/com/ole_number_text.h"
#include "platform/com/variant.h"
#include "platform/com/vartype_info.h"
#include "platform/text/chars.h"
#include "platform/text/compare.h"

namespace {

using nx::com::DecimalText;
using Integer = __int128;

// OLE dates name days between 0100-01-01 and 9999-12-31 (bounds exclusive).
constexpr double kBeforeFirstDate = -657'435.0;
// The fraction of a date is its time of day, so both bounds are the whole days just outside the
// range: noon on 9999-12-31 is 2,958,465.5 and still passes.
constexpr double kAfterLastDate = 2'958'466.0;
constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;
// Currency counts ten-thousandths.
constexpr Integer kCurrencyScale = 10'000;
constexpr int kCurrencyDecimals = 4;

// The source's value, read by kind.
struct Source {
  // The kind decides which of the fields below is meaningful; the others keep their defaults.
  enum class Kind { Empty, Integer, Currency, Real, Bool, Text } kind = Kind::Empty;
  Integer integer = 0;       // integers, and currency in ten-thousandths
  double real = 0;           // VT_R4, VT_R8 and VT_DATE
  bool single = false;       // the real was a VT_R4
  VARIANT_BOOL boolean = 0;  // VT_BOOL as stored
  // Borrowed from the VARIANT that was read, neither copied nor freed here, so that VARIANT must
  // outlive the Source.
  BSTR text = nullptr;
};

Source IntegerSource(Integer value) {
  Source source;
  source.kind = Source::Kind::Integer;
  source.integer = value;
  return source;
}

Source RealSource(double value, bool single) {
  Source source;
  source.kind = Source::Kind::Real;
  source.real = value;
  source.single = single;
  return source;
}

// Reduces the supported types to a few kinds, so that the conversions below switch on a kind
// instead of a type. The Bool and Text cases set just their own fields, so `source` must arrive
// default-constructed. False means a type with no conversion, such as VT_NULL, VT_ERROR,
// VT_DECIMAL or an array, which Convert reports as DISP_E_TYPEMISMATCH.
bool ReadSource(const VARIANT& value, Source& source) {
  switch (value.vt) {
    case VT_EMPTY:
      source = Source{};
      return true;
    case VT_I1:
      // The cast fixes the sign whatever the signedness of CHAR: the byte 0xFF reads as -1, not
      // 255.
      source = IntegerSource(static_cast<signed char>(value.cVal));
      return true;
    case VT_UI1:
      source = IntegerSource(value.bVal);
      return true;
    case VT_I2:
      source = IntegerSource(value.iVal);
      return true;
    case VT_UI2:
      source = IntegerSource(value.uiVal);
      return true;
    case VT_I4:
      source = IntegerSource(value.lVal);
      return true;
    case VT_INT:
      source = IntegerSource(value.intVal);
      return true;
    case VT_UI4:
      source = IntegerSource(value.ulVal);
      return true;
    case VT_UINT:
      source = IntegerSource(value.uintVal);
      return true;
    case VT_I8:
      source = IntegerSource(value.llVal);
      return true;
    case VT_UI8:
      source = IntegerSource(value.ullVal);
      return true;
    case VT_R4:
      source = RealSource(value.fltVal, true);
      return true;
    case VT_R8:
      source = RealSource(value.dblVal, false);
      return true;
    case VT_DATE:
      source = RealSource(value.date, false);
      return true;
    case VT_CY:
      source = IntegerSource(value.cyVal.int64);
      // The count stays scaled: 12.5 arrives as 125000, and the kind alone tells later code to
      // allow for kCurrencyScale.
      source.kind = Source::Kind::Currency;
      return true;
    case VT_BOOL:
      source.kind = Source::Kind::Bool;
      source.boolean = value.boolVal;
      return true;
    case VT_BSTR:
      source.kind = Source::Kind::Text;
      source.text = value.bstrVal;
      return true;
    default:
      return false;
  }
}

// A null BSTR has length 0 and gives an empty view. The length comes from the BSTR itself, so
// embedded null characters are kept.
std::u16string_view TextOf(BSTR text) { return {text, SysStringLen(text)}; }

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && nx::text::IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && nx::text::IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

HRESULT ParseNumber(BSTR text, DecimalText& number) {
  return nx::com::ParseDecimal(TextOf(text), number) ? S_OK : DISP_E_TYPEMISMATCH;
}

// A quotient rounded half to even.
Integer DivideRoundingHalfToEven(Integer value, Integer divisor) {
  // Division truncates toward zero and the remainder takes the sign of the value, so the
  // correction steps away from zero. With divisor 10000, 25000 gives quotient 2 and an exact half,
  // and stays 2 because 2 is even; 35000 gives 3 and moves to 4; -35000 gives -3 and moves to -4.
  Integer quotient = value / divisor;
  const Integer remainder = value % divisor;
  const Integer twice = 2 * (remainder < 0 ? -remainder : remainder);
  if (twice > divisor || (twice == divisor && quotient % 2 != 0)) quotient += value < 0 ? -1 : 1;
  return quotient;
}

// ---- integers ----

struct IntegerRange {
  Integer min;
  Integer max;
};

// Doubles as the test for an integer target: on false, Convert goes on to the other target types.
// The limits are held in 128 bits, so the VT_UI8 maximum and the VT_I8 minimum compare correctly
// with the same signed value. A zero minimum also marks the unsigned types for ToInteger.
bool IntegerRangeOf(VARTYPE vt, IntegerRange& range) {
  switch (vt) {
    case VT_I1:
      range = {INT8_MIN, INT8_MAX};
      return true;
    case VT_UI1:
      range = {0, UINT8_MAX};
      return true;
    case VT_I2:
      range = {INT16_MIN, INT16_MAX};
      return true;
    case VT_UI2:
      range = {0, UINT16_MAX};
      return true;
    case VT_I4:
    case VT_INT:
      range = {INT32_MIN, INT32_MAX};
      return true;
    case VT_UI4:
    case VT_UINT:
      range = {0, UINT32_MAX};
      return true;
    case VT_I8:
      range = {INT64_MIN, INT64_MAX};
      return true;
    case VT_UI8:
      range = {0, UINT64_MAX};
      return true;
    default:
      return false;
  }
}

// A real rounded half to even (the default rounding mode), or false when it is NaN,
// infinite or beyond every 64-bit range.
bool RoundReal(double real, Integer& value) {
  if (!std::isfinite(real)) return false;
  const double rounded = std::nearbyint(real);
  // Keeps the cast below well inside 128 bits. The caller still has to check its own, narrower
  // range.
  if (std::fabs(rounded) >= 0x1p64) return false;
  value = static_cast<Integer>(rounded);
  return true;
}

// Integers, currency, reals and text reach the shared range check at the end, while Empty and Bool
// return directly. `value` may already be written when this fails, so it counts only on success.
HRESULT ToInteger(const Source& source, const IntegerRange& range, Integer& value) {
  using Kind = Source::Kind;
  switch (source.kind) {
    case Kind::Empty:
      value = 0;
      return S_OK;
    case Kind::Bool:
      // VARIANT_TRUE keeps its bits: all ones in an unsigned target.
      value = range.min == 0 ? (static_cast<Integer>(source.boolean) & range.max) : source.boolean;
      return S_OK;
    case Kind::Integer:
      value = source.integer;
      break;
    case Kind::Currency:
      value = DivideRoundingHalfToEven(source.integer, kCurrencyScale);
      break;
    case Kind::Real:
      if (!RoundReal(source.real, value)) return DISP_E_OVERFLOW;
      break;
    case Kind::Text: {
      DecimalText number;
      const HRESULT hr = ParseNumber(source.text, number);
      if (FAILED(hr)) return hr;
      if (!nx::com::DecimalToInteger(number, value)) return DISP_E_OVERFLOW;
      // "&H" and "&O" digits give a bit pattern: one that fills the target's width is
      // read as negative in a signed target ("&HFFFF" is -1 as VT_I2).
      if (number.bitPattern && range.min < 0 && value > range.max && value <= 2 * range.max + 1) {
        // For VT_I2 the maximum is 32767, so 65536 is taken off: "&H8000" reads as 32768 and
        // becomes -32768. "&H10000" is 65536, above the limit of 65535, so it is left alone and
        // fails the range check.
        value -= 2 * range.max + 2;
      }
      break;
    }
  }
  return value < range.min || value > range.max ? DISP_E_OVERFLOW : S_OK;
}

// Narrows without checking, so the value must already have passed ToInteger with the range of the
// same `vt`. Only the data field is written; Convert sets the type code.
void StoreInteger(VARTYPE vt, Integer value, VARIANT& out) {
  switch (vt) {
    case VT_I1:
      out.cVal = static_cast<CHAR>(value);
      break;
    case VT_UI1:
      out.bVal = static_cast<BYTE>(value);
      break;
    case VT_I2:
      out.iVal = static_cast<SHORT>(value);
      break;
    case VT_UI2:
      out.uiVal = static_cast<USHORT>(value);
      break;
    case VT_I4:
      out.lVal = static_cast<LONG>(value);
      break;
    case VT_INT:
      out.intVal = static_cast<INT>(value);
      break;
    case VT_UI4:
      out.ulVal = static_cast<ULONG>(value);
      break;
    case VT_UINT:
      out.uintVal = static_cast<UINT>(value);
      break;
    case VT_I8:
      out.llVal = static_cast<LONGLONG>(value);
      break;
    case VT_UI8:
      out.ullVal = static_cast<ULONGLONG>(value);
      break;
    default:
      break;
  }
}

// ---- reals and dates ----

HRESULT ToDouble(const Source& source, double& value) {
  using Kind = Source::Kind;
  switch (source.kind) {
    case Kind::Empty:
      value = 0;
      return S_OK;
    case Kind::Integer:
      // A 64-bit integer beyond 2^53 may have no exact double and is then rounded, without an
      // error.
      value = static_cast<double>(source.integer);
      return S_OK;
    case Kind::Currency:
      value = static_cast<double>(source.integer) / static_cast<double>(kCurrencyScale);
      return S_OK;
    case Kind::Real:
      value = source.real;
      return S_OK;
    case Kind::Bool:
      value = source.boolean;
      return S_OK;
    case Kind::Text: {
      DecimalText number;
      const HRESULT hr = ParseNumber(source.text, number);
      if (FAILED(hr)) return hr;
      return nx::com::DecimalToDouble(number, value) ? S_OK : DISP_E_OVERFLOW;
    }
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT ToFloat(const Source& source, float& value) {
  // Text goes straight from its decimal digits to a float. Passing through a double would round
  // twice and could land on a neighbouring float.
  if (source.kind == Source::Kind::Text) {
    DecimalText number;
    const HRESULT hr = ParseNumber(source.text, number);
    if (FAILED(hr)) return hr;
    return nx::com::DecimalToFloat(number, value) ? S_OK : DISP_E_OVERFLOW;
  }
  double real = 0;
  const HRESULT hr = ToDouble(source, real);
  if (FAILED(hr)) return hr;
  // Infinity is also greater than FLT_MAX, so it is refused here just like a VT_R8 of 1E+39.
  if (std::fabs(real) > FLT_MAX) return DISP_E_OVERFLOW;  // NaN passes through
  value = static_cast<float>(real);
  return S_OK;
}

HRESULT ToDate(const Source& source, DATE& value) {
  // Text is read by the date parser, not by the numeric one that the other conversions use. The
  // other kinds supply the day count itself, so the integer 1 becomes 1899-12-31.
  if (source.kind == Source::Kind::Text) {
    return nx::com::ParseDate(TextOf(source.text), value) ? S_OK : DISP_E_TYPEMISMATCH;
  }
  const HRESULT hr = ToDouble(source, value);
  if (FAILED(hr)) return hr;
  // Written as the condition that must hold, so that a NaN, for which both comparisons are false,
  // is reported as an overflow.
  return value > kBeforeFirstDate && value < kAfterLastDate ? S_OK : DISP_E_OVERFLOW;
}

// ---- currency ----

bool InCurrencyRange(Integer value) { return value >= INT64_MIN && value <= INT64_MAX; }

// Works on ten-thousandths in 128 bits, so that scaling cannot wrap before the range check: the
// integer 10^15 scales to 10^19, above the 64-bit maximum of about 9.2 * 10^18, and gives
// DISP_E_OVERFLOW.
HRESULT ToCurrency(const Source& source, CY& value) {
  using Kind = Source::Kind;
  Integer scaled = 0;
  switch (source.kind) {
    case Kind::Empty:
      break;
    case Kind::Integer:
      scaled = source.integer * kCurrencyScale;  // 64-bit sources times 10^4 fit in 128 bits
      break;
    case Kind::Currency:
      scaled = source.integer;
      break;
    case Kind::Bool:
      scaled = Integer{source.boolean} * kCurrencyScale;
      break;
    case Kind::Real:
      // A product that overflows to infinity is refused by RoundReal. It lets through magnitudes
      // up to 2^64, though, so the currency range check below is still needed.
      if (!RoundReal(source.real * static_cast<double>(kCurrencyScale), scaled)) return DISP_E_OVERFLOW;
      break;
    case Kind::Text: {
      DecimalText number;
      const HRESULT hr = ParseNumber(source.text, number);
      if (FAILED(hr)) return hr;
      // Raising the decimal exponent by four multiplies by 10^4 on the text's own digits, with no
      // binary rounding: 1.00015 becomes 10001.5 ten-thousandths, which rounds to the even 10002.
      if (!number.digits.empty()) number.exponent += kCurrencyDecimals;
      if (!nx::com::DecimalToInteger(number, scaled)) return DISP_E_OVERFLOW;
      break;
    }
  }
  if (!InCurrencyRange(scaled)) return DISP_E_OVERFLOW;
  value.int64 = static_cast<LONGLONG>(scaled);
  return S_OK;
}

// ---- booleans ----

HRESULT ToBool(const Source& source, VARIANT_BOOL& value) {
  using Kind = Source::Kind;
  bool truth = false;
  switch (source.kind) {
    case Kind::Empty:
      break;
    case Kind::Integer:
    case Kind::Currency:
      // Currency is tested unrounded: 0.0001 is held as 1 and counts as true, although it would
      // convert to the integer 0.
      truth = source.integer != 0;
      break;
    case Kind::Real:
      truth = source.real != 0;
      break;
    case Kind::Bool:
      truth = source.boolean != 0;
      break;
    case Kind::Text: {
      const std::u16string_view text = Trimmed(TextOf(source.text));
      if (nx::text::CompareNoCase(text, u"True") == 0) {
        truth = true;
      } else if (nx::text::CompareNoCase(text, u"False") != 0) {
        // Reached only when the text is neither word; "False" skips this branch and leaves `truth`
        // as it was. A text that is no number either passes its parse error on to the caller.
        double number = 0;
        const HRESULT hr = ToDouble(source, number);
        if (FAILED(hr)) return hr;
        truth = number != 0;
      }
      break;
    }
  }
  value = truth ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// ---- text ----

std::u16string IntegerText(Integer value) {
  const bool negative = value < 0;
  auto magnitude = static_cast<unsigned __int128>(negative ? -value : value);
  std::u16string digits;
  // The body runs once before the test, so zero gives "0" and not an empty text.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  return negative ? u"-" + digits : digits;
}

// Ten-thousandths as a decimal number, trailing zeros of the fraction dropped.
std::u16string CurrencyText(Integer scaled) {
  // The sign is set aside until the end, because an amount such as -0.5 has a whole part of 0 that
  // could not carry it.
  const Integer magnitude = scaled < 0 ? -scaled : scaled;
  std::u16string text = IntegerText(magnitude / kCurrencyScale);
  // Adding the scale keeps the fraction's leading zeros: for 0.05 the remainder 500 becomes 10500,
  // and without its first digit "0500".
  std::u16string fraction = IntegerText(magnitude % kCurrencyScale + kCurrencyScale).substr(1);
  // For a whole amount the search finds nothing and returns npos; npos + 1 wraps to 0, so the
  // whole fraction is erased and no point is printed.
  fraction.erase(fraction.find_last_not_of(u'0') + 1);
  if (!fraction.empty()) text += u"." + fraction;
  return scaled < 0 ? u"-" + text : text;
}

// `original` is needed beside `source` because VT_DATE and VT_R8 share the kind Real, and only the
// type code tells them apart. On success the caller owns the new BSTR.
HRESULT ToText(const Source& source, const VARIANT& original, USHORT flags, BSTR& value) {
  using Kind = Source::Kind;
  std::u16string text;
  switch (source.kind) {
    case Kind::Empty:
      break;
    case Kind::Integer:
      text = IntegerText(source.integer);
      break;
    case Kind::Currency:
      text = CurrencyText(source.integer);
      break;
    case Kind::Bool:
      if ((flags & VARIANT_ALPHABOOL) != 0) {
        text = source.boolean != 0 ? u"True" : u"False";
      } else {
        text = IntegerText(source.boolean);
      }
      break;
    case Kind::Real:
      if (original.vt == VT_DATE) {
        if (!nx::com::FormatDate(source.real, text)) return E_INVALIDARG;
      } else if (source.single) {
        text = nx::com::FormatReal(static_cast<float>(source.real), kFloatDigits);
      } else {
        text = nx::com::FormatReal(source.real, kDoubleDigits);
      }
      break;
    case Kind::Text:
      return DISP_E_TYPEMISMATCH;  // a copy, handled by the caller
  }
  // An Empty source gets here with no characters and yields a zero-length BSTR, not a null one, so
  // null can be taken as a failed allocation.
  value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return value == nullptr ? E_OUTOFMEMORY : S_OK;
}

// ---- dispatch ----

HRESULT Convert(const VARIANT& original, USHORT flags, VARTYPE vt, VARIANT& out) {
  Source source;
  if (!ReadSource(original, source)) return DISP_E_TYPEMISMATCH;
  // This result stands for targets that have no branch below, such as VT_NULL, VT_ERROR,
  // VT_DECIMAL or an array type.
  HRESULT hr = DISP_E_TYPEMISMATCH;
  IntegerRange range;
  if (IntegerRangeOf(vt, range)) {
    Integer value = 0;
    hr = ToInteger(source, range, value);
    if (SUCCEEDED(hr)) StoreInteger(vt, value, out);
  } else if (vt == VT_R4) {
    hr = ToFloat(source, out.fltVal);
  } else if (vt == VT_R8) {
    hr = ToDouble(source, out.dblVal);
  } else if (vt == VT_CY) {
    hr = ToCurrency(source, out.cyVal);
  } else if (vt == VT_DATE) {
    hr = ToDate(source, out.date);
  } else if (vt == VT_BOOL) {
    hr = ToBool(source, out.boolVal);
  } else if (vt == VT_BSTR) {
    hr = ToText(source, original, flags, out.bstrVal);
  }
  // The type code is set last: after a failure `out` is still the VT_EMPTY it was on entry and
  // owns nothing, even if its data field has been written.
  if (SUCCEEDED(hr)) out.vt = vt;
  return hr;
}

// A by-reference source as the value it refers to (sharing, not copying, a BSTR or an array).
HRESULT Dereference(const VARIANT& source, VARIANT& value) {
  if ((source.vt & VT_BYREF) == 0) {
    value = source;
    return S_OK;
  }
  if (source.byref == nullptr) return E_INVALIDARG;
  const VARTYPE base = source.vt & VT_TYPEMASK;
  // Zeroes the data field too, so a referenced value shorter than 8 bytes leaves no stray bytes
  // behind it.
  VariantInit(&value);
  if (source.vt == (VT_BYREF | VT_VARIANT)) {
    value = *source.pvarVal;
    // Only one level is followed. A referenced VARIANT that holds a reference itself is refused,
    // so a successful result never carries VT_BYREF.
    return (value.vt & VT_BYREF) != 0 ? DISP_E_TYPEMISMATCH : S_OK;
  }
  if ((source.vt & VT_ARRAY) != 0) {
    value.vt = source.vt & ~VT_BYREF;
    value.parray = *source.pparray;
    return S_OK;
  }
  const ULONG size = nx::com::ArrayElementSize(base);
  // Size 0 stands for types such as VT_DECIMAL, VT_UNKNOWN and VT_DISPATCH, which therefore cannot
  // be read through a reference.
  if (size == 0 || size > sizeof value.llVal) return DISP_E_TYPEMISMATCH;
  // The members of the union share one address, so copying the raw bytes fills the member that
  // belongs to `base`.
  std::memcpy(&value.llVal, source.byref, size);
  value.vt = base;
  return S_OK;
}

}  // namespace

// Builds the result aside, clears the destination, then hands the result over; this order keeps
// the destination intact on failure. The destination must hold an initialized VARIANT, because its
// old contents are released.
HRESULT VariantChangeType(VARIANTARG* destination, const VARIANTARG* source, USHORT flags, VARTYPE vt) {
  if (destination == nullptr || source == nullptr) return E_INVALIDARG;
  if (!nx::com::IsValidVarType(vt) || !nx::com::IsValidVarType(source->vt)) {
    return DISP_E_BADVARTYPE;
  }
  if ((vt & VT_BYREF) != 0) return DISP_E_TYPEMISMATCH;
  if (destination == source && vt == source->vt) return S_OK;
  // May share a BSTR or an array with the source, so it must never be cleared here.
  VARIANT value;
  HRESULT hr = Dereference(*source, value);
  if (FAILED(hr)) return hr;
  // Also taken by a reference to the wanted type, such as VT_BYREF | VT_I4 to VT_I4. VariantCopy
  // duplicates before it clears, so the destination may own what `value` shares.
  if (vt == value.vt) return VariantCopy(destination, &value);
  // Handled before Convert, which has no branch for VT_EMPTY and would refuse sources such as
  // VT_NULL.
  if (vt == VT_EMPTY) return VariantClear(destination);

  VARIANT converted;
  VariantInit(&converted);
  hr = Convert(value, flags, vt, converted);
  if (FAILED(hr)) return hr;
  // The source may be the destination: it is released only now that the result is built.
  hr = VariantClear(destination);
  // Clearing fails when, for example, the destination holds a locked array. A BSTR just made for
  // the result would then leak if it were not freed.
  if (FAILED(hr)) {
    VariantClear(&converted);
    return hr;
  }
  *destination = converted;
  // The assignment passed ownership to the destination, so `converted` must not be cleared
  // afterwards.
  return S_OK;
}

HRESULT VariantChangeTypeEx(VARIANTARG* destination, const VARIANTARG* source, LCID, USHORT flags, VARTYPE vt) {
  return VariantChangeType(destination, source, flags, vt);
}
