/*
 * Checks VariantChangeType pair by pair, mostly through tables: what each source type becomes in
 * each target type, and which error a refused conversion gives. Small builder functions make an
 * owning Var for each type, a Case joins source, target and expected outcome, and
 * ExpectConversions runs the rows and compares both sides as text from Describe. The tests at the
 * end call the function directly, for what a table cannot show: references, conversion in place,
 * ownership of the result, and the locale.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/variant.h"
#include "platform/text/utf.h"

namespace {

// A VARIANT that owns its contents, for tables of cases.
class Var {
 public:
  // VariantCopy and VariantClear look at the type already stored, so m_v has to be a valid empty
  // VARIANT before either sees it.
  Var() { VariantInit(&m_v); }
  // Makes a deep copy, so the caller keeps its VARIANT and must still clear it if it owns
  // anything.
  explicit Var(const VARIANT& v) : Var() { VariantCopy(&m_v, &v); }
  // Building a vector from a braced list copies every Case, and with it the Vars. A
  // member-by-member copy would leave two destructors freeing the same string.
  Var(const Var& other) : Var(other.m_v) {}
  // The default assignment would overwrite the old contents without freeing them and share the new
  // ones.
  Var& operator=(const Var&) = delete;
  ~Var() { VariantClear(&m_v); }
  // For use as an output or for setting fields by hand; whatever is stored through this pointer is
  // freed by the destructor.
  VARIANT* get() { return &m_v; }
  const VARIANT& operator*() const { return m_v; }

 private:
  VARIANT m_v;
};

// The member pointer names the field that belongs to vt, and the two must match, as nothing checks
// them against each other. The cast narrows silently, so a value has to fit its field. The local
// VARIANT holds plain numbers and therefore needs no clearing.
template <typename Field, typename Value>
Var Make(VARTYPE vt, Field VARIANT::*field, Value value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  v.*field = static_cast<Field>(value);
  return Var(v);
}

Var Empty() { return Var(); }
Var I1(int x) { return Make(VT_I1, &VARIANT::cVal, x); }
Var UI1(unsigned x) { return Make(VT_UI1, &VARIANT::bVal, x); }
Var I2(int x) { return Make(VT_I2, &VARIANT::iVal, x); }
Var UI2(unsigned x) { return Make(VT_UI2, &VARIANT::uiVal, x); }
Var I4(LONG x) { return Make(VT_I4, &VARIANT::lVal, x); }
Var UI4(ULONG x) { return Make(VT_UI4, &VARIANT::ulVal, x); }
Var I8(LONGLONG x) { return Make(VT_I8, &VARIANT::llVal, x); }
Var UI8(ULONGLONG x) { return Make(VT_UI8, &VARIANT::ullVal, x); }
Var Int(INT x) { return Make(VT_INT, &VARIANT::intVal, x); }
Var UInt(UINT x) { return Make(VT_UINT, &VARIANT::uintVal, x); }
Var R4(float x) { return Make(VT_R4, &VARIANT::fltVal, x); }
Var R8(double x) { return Make(VT_R8, &VARIANT::dblVal, x); }
Var Date(double x) { return Make(VT_DATE, &VARIANT::date, x); }
// Takes the raw value, so a case can hold a stored 1 as well as VARIANT_TRUE, which is -1.
Var Bool(VARIANT_BOOL x) { return Make(VT_BOOL, &VARIANT::boolVal, x); }
// A currency value is a 64-bit integer counting ten-thousandths, so Cy(15'000) is 1.5. It is set
// by hand because the integer is nested in cyVal, where the member pointer of Make does not reach.
Var Cy(LONGLONG tenThousandths) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_CY;
  v.cyVal.int64 = tenThousandths;
  return Var(v);
}
// VT_NULL carries no value; the zero merely fills the field.
Var Null() { return Make(VT_NULL, &VARIANT::llVal, 0); }
Var Str(std::u16string_view text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  // The length is passed explicitly, so an empty text becomes an allocated string of length 0
  // rather than a null one.
  v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  Var owned(v);
  // Var made its own copy of the string, so this one has to be freed here.
  VariantClear(&v);
  return owned;
}

// The type and value as text, so that a failing case shows both sides readably.
std::string Describe(const VARIANT& v) {
  char number[64] = "";
  switch (v.vt) {
    case VT_EMPTY:
      return "EMPTY";
    case VT_I1:
      std::snprintf(number, sizeof number, "I1 %d", v.cVal);
      break;
    case VT_UI1:
      std::snprintf(number, sizeof number, "UI1 %u", v.bVal);
      break;
    case VT_I2:
      std::snprintf(number, sizeof number, "I2 %d", v.iVal);
      break;
    case VT_UI2:
      std::snprintf(number, sizeof number, "UI2 %u", v.uiVal);
      break;
    case VT_I4:
      std::snprintf(number, sizeof number, "I4 %d", v.lVal);
      break;
    case VT_UI4:
      std::snprintf(number, sizeof number, "UI4 %u", v.ulVal);
      break;
    case VT_INT:
      std::snprintf(number, sizeof number, "INT %d", v.intVal);
      break;
    case VT_UINT:
      std::snprintf(number, sizeof number, "UINT %u", v.uintVal);
      break;
    case VT_I8:
      std::snprintf(number, sizeof number, "I8 %lld", static_cast<long long>(v.llVal));
      break;
    case VT_UI8:
      std::snprintf(number, sizeof number, "UI8 %llu", static_cast<unsigned long long>(v.ullVal));
      break;
    case VT_R4:
      // Nine significant digits tell any two floats apart, and the 17 used below do the same for
      // doubles, so equal text means equal value and no tolerance slips in.
      std::snprintf(number, sizeof number, "R4 %.9g", v.fltVal);
      break;
    case VT_R8:
      std::snprintf(number, sizeof number, "R8 %.17g", v.dblVal);
      break;
    case VT_DATE:
      std::snprintf(number, sizeof number, "DATE %.17g", v.date);
      break;
    case VT_BOOL:
      std::snprintf(number, sizeof number, "BOOL %d", v.boolVal);
      break;
    case VT_CY:
      std::snprintf(number, sizeof number, "CY %lld", static_cast<long long>(v.cyVal.int64));
      break;
    case VT_BSTR:
      // Kept apart from an allocated empty string, which prints as a pair of quotes, because the
      // two are different results.
      if (v.bstrVal == nullptr) return "BSTR null";
      // Uses the stored length, not the terminator, so nulls inside the string are not lost.
      return "BSTR \"" + nx::text::Utf16ToUtf8({v.bstrVal, SysStringLen(v.bstrVal)}) + "\"";
    default:
      // Other types show their number alone; two NULL values, for example, compare equal whatever
      // their fields hold.
      std::snprintf(number, sizeof number, "vt %u", v.vt);
      break;
  }
  return number;
}

// One row of a table. The rows are written as plain lists, so the order of the fields matters;
// flags comes last because most rows leave it out.
struct Case {
  const char* name;
  Var source;
  VARTYPE vt;
  HRESULT result;
  Var want;  // ignored when the conversion fails
  USHORT flags = 0;
};

// Uses EXPECT throughout, so a failing row is reported with its name and the rows after it still
// run.
void ExpectConversions(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // A fresh output per row, so no result can be left over from the previous one.
    Var out;
    const HRESULT hr = VariantChangeType(out.get(), &*c.source, c.flags, c.vt);
    EXPECT_EQ(hr, c.result) << c.name << ": " << Describe(*c.source);
    // Values are compared only when success was both expected and reached; otherwise the line
    // above has already reported the difference or there is no value to compare.
    if (SUCCEEDED(c.result) && SUCCEEDED(hr)) {
      EXPECT_EQ(Describe(*out), Describe(*c.want)) << c.name;
    }
  }
}

constexpr HRESULT kOverflow = DISP_E_OVERFLOW;
constexpr HRESULT kMismatch = DISP_E_TYPEMISMATCH;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Dates count in days, so a second is this fraction of one.
constexpr double kSecond = 1.0 / 86'400;

// An integer is converted by value and refused when the target cannot hold it; bits are not
// reinterpreted. The I2 value -1 becomes -1 in I8 but overflows in UI4, where a plain cast would
// give 0xFFFFFFFF.
TEST(VariantChange, IntegersCheckTheTargetRange) {
  // VT_INT and VT_UINT are types of their own next to VT_I4 and VT_UI4. The comparison includes
  // the type name, so a result tagged VT_I4 would fail where VT_INT is wanted.
  ExpectConversions({
      {"fits UI1", I4(255), VT_UI1, S_OK, UI1(255)},
      {"above UI1", I4(256), VT_UI1, kOverflow, {}},
      {"negative to UI1", I4(-1), VT_UI1, kOverflow, {}},
      {"negative to UI4", I2(-1), VT_UI4, kOverflow, {}},
      {"negative to UI8", I8(-1), VT_UI8, kOverflow, {}},
      {"sign kept to I8", I2(-1), VT_I8, S_OK, I8(-1)},
      {"I1 to I2", I1(-128), VT_I2, S_OK, I2(-128)},
      {"UI1 above I1", UI1(200), VT_I1, kOverflow, {}},
      {"UI4 max to I4", UI4(0xFFFF'FFFFu), VT_I4, kOverflow, {}},
      {"UI4 max to I8", UI4(0xFFFF'FFFFu), VT_I8, S_OK, I8(0xFFFF'FFFFLL)},
      {"I8 min to I4", I8(INT64_MIN), VT_I4, kOverflow, {}},
      {"UI8 max to I8", UI8(UINT64_MAX), VT_I8, kOverflow, {}},
      {"INT to I4", Int(-5), VT_I4, S_OK, I4(-5)},
      {"UINT to UI2", UInt(7), VT_UI2, S_OK, UI2(7)},
      {"I4 to INT", I4(-9), VT_INT, S_OK, Int(-9)},
      {"UI2 to UINT", UI2(65535), VT_UINT, S_OK, UInt(65535)},
      {"I2 max to UI2", I2(32767), VT_UI2, S_OK, UI2(32767)},
  });
}

TEST(VariantChange, RealsRoundHalfToEvenIntoIntegers) {
  // The last two rows sit on either side of the UI8 limit. UINT64_MAX has no exact double and
  // turns into 2^64 when converted, so a check that compares with it by "less or equal" would let
  // 2^64 through. The largest double that fits is 2^64 - 2048.
  ExpectConversions({
      {"2.5", R8(2.5), VT_I4, S_OK, I4(2)},
      {"3.5", R8(3.5), VT_I4, S_OK, I4(4)},
      {"-2.5", R8(-2.5), VT_I4, S_OK, I4(-2)},
      {"-3.5", R8(-3.5), VT_I4, S_OK, I4(-4)},
      {"0.5", R8(0.5), VT_I4, S_OK, I4(0)},
      {"-0.5", R8(-0.5), VT_UI1, S_OK, UI1(0)},
      {"just above a half", R8(2.5000001), VT_I4, S_OK, I4(3)},
      {"rounds past I2", R8(32767.5), VT_I2, kOverflow, {}},
      {"stays in I2", R8(32767.4), VT_I2, S_OK, I2(32767)},
      {"rounds to even I2 minimum", R8(-32768.5), VT_I2, S_OK, I2(-32768)},
      {"rounds below UI1", R4(-1.5f), VT_UI1, kOverflow, {}},
      {"R4 half", R4(2.5f), VT_I2, S_OK, I2(2)},
      {"DATE rounds too", Date(1.5), VT_I4, S_OK, I4(2)},
      {"NaN", R8(kNaN), VT_I4, kOverflow, {}},
      {"infinity", R8(-kInfinity), VT_I8, kOverflow, {}},
      {"beyond I8", R8(1e300), VT_I8, kOverflow, {}},
      {"largest double below 2^64", R8(18446744073709549568.0), VT_UI8, S_OK, UI8(18446744073709549568ULL)},
      {"2^64", R8(18446744073709551616.0), VT_UI8, kOverflow, {}},
  });
}

// Losing precision is accepted, leaving the range is not. 16,777,217 is 2^24 + 1, which a float
// cannot hold, so it becomes 16,777,216 with success, while 1e39 is beyond the largest float and
// overflows.
TEST(VariantChange, RealsAndDatesCheckTheirRanges) {
  // Day 2,958,465 is 9999-12-31 and day -657,434 is 0100-01-01; the two rejected dates lie one day
  // outside. NaN fails every ordered comparison, so a range check has to be written so that it is
  // refused too.
  ExpectConversions({
      {"above float", R8(1e39), VT_R4, kOverflow, {}},
      {"largest float", R8(FLT_MAX), VT_R4, S_OK, R4(FLT_MAX)},
      {"double to float rounds", R8(0.1), VT_R4, S_OK, R4(0.1f)},
      {"float to double is exact", R4(0.1f), VT_R8, S_OK, R8(static_cast<double>(0.1f))},
      {"integer to float rounds", I4(16'777'217), VT_R4, S_OK, R4(16'777'216.0f)},
      {"UI8 to double", UI8(UINT64_MAX), VT_R8, S_OK, R8(18446744073709551616.0)},
      {"integer to date", I4(5), VT_DATE, S_OK, Date(5.0)},
      {"date to double", Date(45'322.5), VT_R8, S_OK, R8(45'322.5)},
      {"double to date", R8(-1.25), VT_DATE, S_OK, Date(-1.25)},
      {"after 9999-12-31", R8(2'958'466.0), VT_DATE, kOverflow, {}},
      {"before 0100-01-01", R8(-657'435.0), VT_DATE, kOverflow, {}},
      {"NaN date", R8(kNaN), VT_DATE, kOverflow, {}},
  });
}

// VARIANT_TRUE is -1, so signed and real targets receive -1. Unsigned targets receive the same
// pattern with every bit set, such as 255 in UI1, where an I2 holding -1 would overflow. Booleans
// therefore need their own path ahead of the integer range check.
TEST(VariantChange, BooleansAreMinusOneOrZero) {
  // A number is true when it is not zero, tested before any rounding, so 0.1 is true although it
  // would round to 0. The words True and False are read for a VT_BOOL target alone; for VT_I4 they
  // are a mismatch. In the other direction the words appear with VARIANT_ALPHABOOL, and -1 or 0
  // without it.
  ExpectConversions({
      {"true to I2", Bool(VARIANT_TRUE), VT_I2, S_OK, I2(-1)},
      {"true to I4", Bool(VARIANT_TRUE), VT_I4, S_OK, I4(-1)},
      {"true keeps its bits in UI1", Bool(VARIANT_TRUE), VT_UI1, S_OK, UI1(255)},
      {"true keeps its bits in UI2", Bool(VARIANT_TRUE), VT_UI2, S_OK, UI2(65535)},
      {"true keeps its bits in UI4", Bool(VARIANT_TRUE), VT_UI4, S_OK, UI4(0xFFFF'FFFFu)},
      {"true keeps its bits in UI8", Bool(VARIANT_TRUE), VT_UI8, S_OK, UI8(UINT64_MAX)},
      {"false to UI1", Bool(VARIANT_FALSE), VT_UI1, S_OK, UI1(0)},
      {"true to R8", Bool(VARIANT_TRUE), VT_R8, S_OK, R8(-1.0)},
      {"true to DATE", Bool(VARIANT_TRUE), VT_DATE, S_OK, Date(-1.0)},
      {"number to true", I4(5), VT_BOOL, S_OK, Bool(VARIANT_TRUE)},
      {"zero to false", UI1(0), VT_BOOL, S_OK, Bool(VARIANT_FALSE)},
      {"fraction to true", R8(0.1), VT_BOOL, S_OK, Bool(VARIANT_TRUE)},
      {"a stored 1 is true", Bool(1), VT_BOOL, S_OK, Bool(1)},
      {"text True", Str(u"True"), VT_BOOL, S_OK, Bool(VARIANT_TRUE)},
      {"text false, any case", Str(u" fALSE "), VT_BOOL, S_OK, Bool(VARIANT_FALSE)},
      {"text number", Str(u"-2.5"), VT_BOOL, S_OK, Bool(VARIANT_TRUE)},
      {"text zero", Str(u"0"), VT_BOOL, S_OK, Bool(VARIANT_FALSE)},
      {"other text", Str(u"yes"), VT_BOOL, kMismatch, {}},
      {"empty text", Str(u""), VT_BOOL, kMismatch, {}},
      {"true as text", Bool(VARIANT_TRUE), VT_BSTR, S_OK, Str(u"-1")},
      {"false as text", Bool(VARIANT_FALSE), VT_BSTR, S_OK, Str(u"0")},
      {"true as word", Bool(VARIANT_TRUE), VT_BSTR, S_OK, Str(u"True"), VARIANT_ALPHABOOL},
      {"false as word", Bool(VARIANT_FALSE), VT_BSTR, S_OK, Str(u"False"), VARIANT_ALPHABOOL},
      {"True is no number", Str(u"True"), VT_I4, kMismatch, {}},
  });
}

// Two kinds of failure are kept apart: text that is not a number is a type mismatch, and a
// well-formed number outside the target range is an overflow. Too small is not an error: 1e-400 is
// below the smallest double and gives 0, while 1e400 overflows.
TEST(VariantChange, TextParsesAsEnglishNumbers) {
  // Integer targets need the exact digits. 18446744073709551615 read through a double would become
  // 2^64 and overflow UI8, though it fits. Ties again go to the even neighbour, so "1,234.5" gives
  // 1234 and "1,235.5" gives 1236. Commas may group the whole part, but not lead it, follow one
  // another or stand in the fraction.
  ExpectConversions({
      {"blanks around", Str(u"  42\t"), VT_I4, S_OK, I4(42)},
      {"plus sign", Str(u"+7"), VT_I2, S_OK, I2(7)},
      {"thousands", Str(u"1,234"), VT_I4, S_OK, I4(1234)},
      {"thousands and half to even", Str(u"1,234.5"), VT_I4, S_OK, I4(1234)},
      {"half to even up", Str(u"1,235.5"), VT_I4, S_OK, I4(1236)},
      {"exponent", Str(u"1e3"), VT_I4, S_OK, I4(1000)},
      {"fraction below a half", Str(u"0.49999999999999999999"), VT_I4, S_OK, I4(0)},
      {"exact half beyond double precision", Str(u"4503599627370497.5"), VT_I8, S_OK, I8(4503599627370498LL)},
      {"negative exponent", Str(u"2.5e-1"), VT_R8, S_OK, R8(0.25)},
      {"upper-case exponent", Str(u"1.5E+2"), VT_R8, S_OK, R8(150)},
      {"point only after", Str(u"1."), VT_I4, S_OK, I4(1)},
      {"point only before", Str(u".5"), VT_R8, S_OK, R8(0.5)},
      {"float", Str(u"0.1"), VT_R4, S_OK, R4(0.1f)},
      {"UI8 max", Str(u"18446744073709551615"), VT_UI8, S_OK, UI8(UINT64_MAX)},
      {"I8 min", Str(u"-9223372036854775808"), VT_I8, S_OK, I8(INT64_MIN)},
      {"tiny", Str(u"1e-400"), VT_R8, S_OK, R8(0)},
      {"above UI1", Str(u"256"), VT_UI1, kOverflow, {}},
      {"negative to UI4", Str(u"-1"), VT_UI4, kOverflow, {}},
      {"above UI8", Str(u"18446744073709551616"), VT_UI8, kOverflow, {}},
      {"many digits", Str(u"99999999999999999999999"), VT_I4, kOverflow, {}},
      {"above double", Str(u"1e400"), VT_R8, kOverflow, {}},
      {"above float", Str(u"3.5e38"), VT_R4, kOverflow, {}},
      {"letters", Str(u"abc"), VT_I4, kMismatch, {}},
      {"trailing letters", Str(u"12abc"), VT_I4, kMismatch, {}},
      {"empty", Str(u""), VT_R8, kMismatch, {}},
      {"blank", Str(u"   "), VT_R8, kMismatch, {}},
      {"doubled separator", Str(u"1,,234"), VT_I4, kMismatch, {}},
      {"leading separator", Str(u",5"), VT_I4, kMismatch, {}},
      {"separator in the fraction", Str(u"1.2,5"), VT_R8, kMismatch, {}},
      {"exponent without digits", Str(u"1e"), VT_R8, kMismatch, {}},
      {"two points", Str(u"1.2.3"), VT_R8, kMismatch, {}},
  });
}

// Hexadecimal and octal texts describe bit patterns, not values. A pattern that fills the target
// exactly may set its sign bit, so "&HFFFF" is -1 in I2 but 65535 in I4 and UI2. "&H10000" needs
// 17 bits and overflows I2.
TEST(VariantChange, TextInTheStandardNumberForms) {
  // A number may be made negative in one way only: a leading minus, a trailing minus or
  // parentheses, so "(-5)" and "-5-" are refused. A single currency symbol may stand before or
  // after the digits, and a sign on either side of a leading symbol. Blanks are skipped around the
  // whole text but not after a sign. In octal, "&O17" is 1 * 8 + 7 = 15.
  ExpectConversions({
      {"hexadecimal", Str(u"&HFF"), VT_I4, S_OK, I4(255)},
      {"hexadecimal lower case", Str(u" &hff "), VT_I4, S_OK, I4(255)},
      {"octal", Str(u"&O17"), VT_I4, S_OK, I4(15)},
      {"hexadecimal to a real", Str(u"&HFF"), VT_R8, S_OK, R8(255)},
      {"a full 16-bit pattern", Str(u"&HFFFF"), VT_I2, S_OK, I2(-1)},
      {"the sign bit", Str(u"&H8000"), VT_I2, S_OK, I2(-32768)},
      {"16 bits in 32", Str(u"&HFFFF"), VT_I4, S_OK, I4(65535)},
      {"a full 32-bit pattern", Str(u"&HFFFFFFFF"), VT_I4, S_OK, I4(-1)},
      {"unsigned target", Str(u"&HFFFF"), VT_UI2, S_OK, UI2(65535)},
      {"pattern too wide", Str(u"&H10000"), VT_I2, kOverflow, {}},
      {"parentheses", Str(u"(12)"), VT_I4, S_OK, I4(-12)},
      {"trailing minus", Str(u"12-"), VT_I4, S_OK, I4(-12)},
      {"trailing plus", Str(u"12+"), VT_I4, S_OK, I4(12)},
      {"trailing minus after an exponent", Str(u"1e2-"), VT_I4, S_OK, I4(-100)},
      {"currency symbol", Str(u"$1,234.50"), VT_R8, S_OK, R8(1234.5)},
      {"currency in parentheses", Str(u"($5)"), VT_I4, S_OK, I4(-5)},
      {"sign before the symbol", Str(u"-$5"), VT_I4, S_OK, I4(-5)},
      {"sign after the symbol", Str(u"$-5"), VT_I4, S_OK, I4(-5)},
      {"symbol after", Str(u"5$"), VT_I4, S_OK, I4(5)},
      {"sign inside parentheses", Str(u"(-5)"), VT_I4, kMismatch, {}},
      {"parenthesis not closed", Str(u"(5"), VT_I4, kMismatch, {}},
      {"parenthesis not opened", Str(u"5)"), VT_I4, kMismatch, {}},
      {"two leading signs", Str(u"--5"), VT_I4, kMismatch, {}},
      {"signs on both sides", Str(u"-5-"), VT_I4, kMismatch, {}},
      {"two symbols", Str(u"$$5"), VT_I4, kMismatch, {}},
      {"blank after the sign", Str(u"- 5"), VT_I4, kMismatch, {}},
      {"no hexadecimal digits", Str(u"&H"), VT_I4, kMismatch, {}},
      {"not a hexadecimal digit", Str(u"&HG"), VT_I4, kMismatch, {}},
      {"not an octal digit", Str(u"&O8"), VT_I4, kMismatch, {}},
      {"unknown base", Str(u"&Q1"), VT_I4, kMismatch, {}},
      {"signed hexadecimal", Str(u"&H-1"), VT_I4, kMismatch, {}},
  });
}

// Values are scaled by 10,000 and rounded half to even. 0.03125 is exact in binary and scales to
// 312.5, giving 312; 0.09375 scales to 937.5, giving 938. The text "1.00005" has no exact double,
// so its tie at 10,000.5 can be recognised reliably from the decimal digits alone; it gives
// 10,000.
TEST(VariantChange, CurrencyKeepsFourDecimalsRoundedHalfToEven) {
  // The limit is INT64_MAX ten-thousandths: 9e14 scales to 9e18 and fits, 1e15 scales to 1e19 and
  // does not. Towards integers the value is divided first and then rounded, so 25,000 is 2.5 and
  // gives 2, and 327,680,000 is 32768, one too many for I2. A boolean looks at the unrounded
  // value: a single ten-thousandth is already true.
  ExpectConversions({
      {"real", R8(1.5), VT_CY, S_OK, Cy(15'000)},
      {"binary half down to even", R8(0.03125), VT_CY, S_OK, Cy(312)},
      {"binary half up to even", R8(0.09375), VT_CY, S_OK, Cy(938)},
      {"text half down to even", Str(u"1.00005"), VT_CY, S_OK, Cy(10'000)},
      {"text half up to even", Str(u"1.00015"), VT_CY, S_OK, Cy(10'002)},
      {"text in currency form", Str(u"$1,234.5678"), VT_CY, S_OK, Cy(12'345'678)},
      {"largest", Str(u"922337203685477.5807"), VT_CY, S_OK, Cy(INT64_MAX)},
      {"beyond the largest", Str(u"922337203685477.5808"), VT_CY, kOverflow, {}},
      {"integer", I4(-7), VT_CY, S_OK, Cy(-70'000)},
      {"boolean", Bool(VARIANT_TRUE), VT_CY, S_OK, Cy(-10'000)},
      {"large real", R8(9e14), VT_CY, S_OK, Cy(9'000'000'000'000'000'000LL)},
      {"real too large", R8(1e15), VT_CY, kOverflow, {}},
      {"integer too large", I8(INT64_MAX), VT_CY, kOverflow, {}},
      {"not a number", R8(kNaN), VT_CY, kOverflow, {}},
      {"letters", Str(u"abc"), VT_CY, kMismatch, {}},
      {"to an integer, half down", Cy(25'000), VT_I4, S_OK, I4(2)},
      {"to an integer, half up", Cy(35'000), VT_I4, S_OK, I4(4)},
      {"to an integer, negative half", Cy(-25'000), VT_I4, S_OK, I4(-2)},
      {"to an integer, below a half", Cy(-24'999), VT_I4, S_OK, I4(-2)},
      {"to an integer, above a half", Cy(15'001), VT_I2, S_OK, I2(2)},
      {"to a small integer, too large", Cy(327'680'000), VT_I2, kOverflow, {}},
      {"to a real", Cy(12'345), VT_R8, S_OK, R8(1.2345)},
      {"to a date", Cy(453'220'000), VT_DATE, S_OK, Date(45'322.0)},
      {"to a boolean", Cy(1), VT_BOOL, S_OK, Bool(VARIANT_TRUE)},
      {"zero to a boolean", Cy(0), VT_BOOL, S_OK, Bool(VARIANT_FALSE)},
      {"to text", Cy(-125'000), VT_BSTR, S_OK, Str(u"-12.5")},
      {"whole to text", Cy(10'000), VT_BSTR, S_OK, Str(u"1")},
      {"smallest step to text", Cy(1), VT_BSTR, S_OK, Str(u"0.0001")},
      {"lowest to text", Cy(INT64_MIN), VT_BSTR, S_OK, Str(u"-922337203685477.5808")},
  });
}

// Doubles print with up to 15 significant digits and floats with up to 7, without trailing zeros.
// This hides binary noise: 919.9999999999999 needs 16 digits and prints as 920. Negative zero
// loses its sign.
TEST(VariantChange, NumbersPrintAsOleDoes) {
  // The notation changes to an exponent when the plain form would need more digits than that.
  // 123456789012345 has 15 digits and stays plain, while 1e15 has 16 and becomes 1E+15. 1e-15
  // still fits in 15 decimal places; 0.02f rounds to 0.0199999995529652, which takes 16, and so
  // prints as 1.99999995529652E-02. The float 16,777,216 has eight digits, is rounded to seven and
  // prints as 1.677722E+07.
  ExpectConversions({
      {"negative integer", I4(-42), VT_BSTR, S_OK, Str(u"-42")},
      {"I1", I1(-5), VT_BSTR, S_OK, Str(u"-5")},
      {"UI1", UI1(200), VT_BSTR, S_OK, Str(u"200")},
      {"UI8 max", UI8(UINT64_MAX), VT_BSTR, S_OK, Str(u"18446744073709551615")},
      {"I8 min", I8(INT64_MIN), VT_BSTR, S_OK, Str(u"-9223372036854775808")},
      {"zero", R8(0.0), VT_BSTR, S_OK, Str(u"0")},
      {"negative zero", R8(-0.0), VT_BSTR, S_OK, Str(u"0")},
      {"tenth", R8(0.1), VT_BSTR, S_OK, Str(u"0.1")},
      {"negative half", R8(-2.5), VT_BSTR, S_OK, Str(u"-2.5")},
      {"third", R8(1.0 / 3), VT_BSTR, S_OK, Str(u"0.333333333333333")},
      {"two thirds", R8(2.0 / 3), VT_BSTR, S_OK, Str(u"0.666666666666667")},
      {"rounding noise", R8(919.9999999999999), VT_BSTR, S_OK, Str(u"920")},
      {"15 digits", R8(123456789012345.0), VT_BSTR, S_OK, Str(u"123456789012345")},
      {"16 digits", R8(1e15), VT_BSTR, S_OK, Str(u"1E+15")},
      {"large", R8(1e20), VT_BSTR, S_OK, Str(u"1E+20")},
      {"large with digits", R8(-1.25e100), VT_BSTR, S_OK, Str(u"-1.25E+100")},
      {"small and short", R8(0.00001), VT_BSTR, S_OK, Str(u"0.00001")},
      {"fifteen places", R8(1e-15), VT_BSTR, S_OK, Str(u"0.000000000000001")},
      {"sixteen places", R8(1.5e-16), VT_BSTR, S_OK, Str(u"1.5E-16")},
      {"small with many digits", R8(static_cast<double>(0.02f)), VT_BSTR, S_OK, Str(u"1.99999995529652E-02")},
      {"float tenth", R4(0.1f), VT_BSTR, S_OK, Str(u"0.1")},
      {"float third", R4(1.0f / 3), VT_BSTR, S_OK, Str(u"0.3333333")},
      {"float of 8 digits", R4(16'777'216.0f), VT_BSTR, S_OK, Str(u"1.677722E+07")},
      {"float large", R4(1e20f), VT_BSTR, S_OK, Str(u"1E+20")},
  });
}

// Day 0 is 12/30/1899. A value on that day prints as a time alone, midnight on another day as a
// date alone, and anything else as both. Reading mirrors this: a time without a date lands on day
// 0, so "6:00 AM" is 0.25.
TEST(VariantChange, DatesInEnglishText) {
  // 1:02:03 PM is 46,923 seconds after midnight, added to day 45,322, which is 1/31/2024.
  const double afternoon = 45'322.0 + (13 * 3600 + 2 * 60 + 3) * kSecond;
  // In a negative date the whole part picks the day and the fraction still counts forward from its
  // midnight. So -1.25 is day -1, 12/29/1899, plus a quarter of a day, 6:00 AM, and not 6:00 PM of
  // the day before. When reading, the day must exist in that month and year: 2/29/2023 is refused
  // because 2023 is no leap year. A bare number such as "45000" is not taken as a day count.
  ExpectConversions({
      {"day zero", Date(0.0), VT_BSTR, S_OK, Str(u"12:00:00 AM")},
      {"noon of day zero", Date(0.5), VT_BSTR, S_OK, Str(u"12:00:00 PM")},
      {"midnight", Date(1.0), VT_BSTR, S_OK, Str(u"12/31/1899")},
      {"date only", Date(45'322.0), VT_BSTR, S_OK, Str(u"1/31/2024")},
      {"date and time", Date(afternoon), VT_BSTR, S_OK, Str(u"1/31/2024 1:02:03 PM")},
      {"negative date", Date(-1.25), VT_BSTR, S_OK, Str(u"12/29/1899 6:00:00 AM")},
      {"rounded to the second", Date(2'958'465.0 + 86'399.4 * kSecond), VT_BSTR, S_OK, Str(u"12/31/9999 11:59:59 PM")},
      {"unprintable", Date(2'958'466.0), VT_BSTR, E_INVALIDARG, {}},
      {"read day zero", Str(u"12/30/1899"), VT_DATE, S_OK, Date(0.0)},
      {"read date and time", Str(u"1/31/2024 1:02:03 PM"), VT_DATE, S_OK, Date(afternoon)},
      {"read lower-case pm", Str(u" 1/31/2024 1:02:03pm "), VT_DATE, S_OK, Date(afternoon)},
      {"read 24-hour time", Str(u"1/31/2024 13:02:03"), VT_DATE, S_OK, Date(afternoon)},
      {"read ISO date", Str(u"2024-01-31"), VT_DATE, S_OK, Date(45'322.0)},
      {"read two-digit year", Str(u"1/31/24"), VT_DATE, S_OK, Date(45'322.0)},
      {"read time only", Str(u"6:00 AM"), VT_DATE, S_OK, Date(0.25)},
      {"read midnight", Str(u"12:00:00 AM"), VT_DATE, S_OK, Date(0.0)},
      {"read negative date", Str(u"12/29/1899 6:00:00 AM"), VT_DATE, S_OK, Date(-1.25)},
      {"read month name first", Str(u"January 31, 2024"), VT_DATE, S_OK, Date(45'322.0)},
      {"read short month name", Str(u"jan 31 2024"), VT_DATE, S_OK, Date(45'322.0)},
      {"read day first", Str(u"31 January 2024"), VT_DATE, S_OK, Date(45'322.0)},
      {"read dashes", Str(u"31-Jan-2024"), VT_DATE, S_OK, Date(45'322.0)},
      {"read dashes and two-digit year", Str(u"31-JAN-24"), VT_DATE, S_OK, Date(45'322.0)},
      {"read Sept", Str(u"Sept 1, 2024"), VT_DATE, S_OK, Date(45'536.0)},
      {"read named month and time", Str(u"January 31, 2024 1:02:03 PM"), VT_DATE, S_OK, Date(afternoon)},
      {"no such month", Str(u"Janu 31 2024"), VT_DATE, kMismatch, {}},
      {"named month without a year", Str(u"31 Jan"), VT_DATE, kMismatch, {}},
      {"named month, no such day", Str(u"February 30, 2024"), VT_DATE, kMismatch, {}},
      {"no such day", Str(u"2/29/2023"), VT_DATE, kMismatch, {}},
      {"13 PM", Str(u"13:00 PM"), VT_DATE, kMismatch, {}},
      {"hour 25", Str(u"1/31/2024 25:00"), VT_DATE, kMismatch, {}},
      {"a number", Str(u"45000"), VT_DATE, kMismatch, {}},
      {"words", Str(u"yesterday"), VT_DATE, kMismatch, {}},
      {"empty", Str(u""), VT_DATE, kMismatch, {}},
      {"year 99", Str(u"1/1/0099"), VT_DATE, kMismatch, {}},
  });
}

// An empty source stands for the zero value of the target: 0, false, day 0 or an empty text. In
// the other direction, VT_EMPTY as a target succeeds and drops the value.
TEST(VariantChange, EmptyConvertsToZeroAndAnythingToEmptyClears) {
  ExpectConversions({
      {"to I4", Empty(), VT_I4, S_OK, I4(0)},
      {"to UI1", Empty(), VT_UI1, S_OK, UI1(0)},
      {"to R8", Empty(), VT_R8, S_OK, R8(0)},
      {"to DATE", Empty(), VT_DATE, S_OK, Date(0)},
      {"to BOOL", Empty(), VT_BOOL, S_OK, Bool(VARIANT_FALSE)},
      {"to BSTR", Empty(), VT_BSTR, S_OK, Str(u"")},
      {"I4 to EMPTY", I4(5), VT_EMPTY, S_OK, Empty()},
      {"BSTR to EMPTY", Str(u"gone"), VT_EMPTY, S_OK, Empty()},
  });
  Var out;
  // The temporary behind the source pointer lives until the end of this full expression, so it is
  // still there during the call.
  ASSERT_EQ(VariantChangeType(out.get(), &*Empty(), 0, VT_BSTR), S_OK);
  EXPECT_NE((*out).bstrVal, nullptr);  // an empty string, not a null one
}

// Two errors are told apart. A type that exists but has no conversion for this pair is a mismatch;
// a number that is no type, or that carries an unknown flag bit, is DISP_E_BADVARTYPE. NULL
// converts to nothing but itself here.
TEST(VariantChange, OtherTypesAndPairsAreRefused) {
  ExpectConversions({
      {"NULL to I4", Null(), VT_I4, kMismatch, {}},
      {"NULL to NULL", Null(), VT_NULL, S_OK, Null()},
      {"I4 to DECIMAL", I4(1), VT_DECIMAL, kMismatch, {}},
      {"I4 to an array", I4(1), VT_ARRAY | VT_I4, kMismatch, {}},
      {"unknown target", I4(1), 15, DISP_E_BADVARTYPE, {}},
      {"unknown target flag", I4(1), 0x8003, DISP_E_BADVARTYPE, {}},
      {"by-reference target", I4(1), VT_BYREF | VT_I4, kMismatch, {}},
  });

  Var unknownSource;
  unknownSource.get()->vt = 15;
  Var out;
  EXPECT_EQ(VariantChangeType(out.get(), unknownSource.get(), 0, VT_I4), DISP_E_BADVARTYPE);
  // Back to a valid type before the destructor hands the VARIANT to VariantClear.
  unknownSource.get()->vt = VT_EMPTY;

  Var array;
  array.get()->vt = VT_ARRAY | VT_I2;
  // The Var owns the array from here on and destroys it in its destructor.
  array.get()->parray = SafeArrayCreateVector(VT_I2, 0, 2);
  // Arrays are copied whole when the element type is the same; they are not converted element by
  // element.
  EXPECT_EQ(VariantChangeType(out.get(), &*array, 0, VT_ARRAY | VT_R8), kMismatch);
  ASSERT_EQ(VariantChangeType(out.get(), &*array, 0, VT_ARRAY | VT_I2), S_OK);
  EXPECT_NE((*out).parray, (*array).parray);  // a copy of its own
}

// A VT_BYREF source points at a value owned by someone else. The conversion reads through the
// pointer and produces a result with its own contents, so neither the number nor the string below
// changes hands.
TEST(VariantChange, ReadsThroughReferences) {
  SHORT number = 7;
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_I2;
  byRef.piVal = &number;
  Var out;
  ASSERT_EQ(VariantChangeType(out.get(), &byRef, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Describe(*out), "BSTR \"7\"");

  BSTR text = SysAllocString(u"12");
  byRef.vt = VT_BYREF | VT_BSTR;
  byRef.pbstrVal = &text;
  ASSERT_EQ(VariantChangeType(out.get(), &byRef, 0, VT_BSTR), S_OK);
  EXPECT_NE((*out).bstrVal, text);                               // owned by the result
  ASSERT_EQ(VariantChangeType(&byRef, &byRef, 0, VT_I4), S_OK);  // in place, reference dropped
  EXPECT_EQ(Describe(byRef), "I4 12");
  // Converting in place replaced the reference without freeing what it pointed to, so the string
  // still belongs to this test.
  SysFreeString(text);

  // Here the reference leads to another VARIANT, so two steps are needed to reach the 2.5, which
  // then rounds to the even 2.
  Var inner = R8(2.5);
  byRef.vt = VT_BYREF | VT_VARIANT;
  byRef.pvarVal = inner.get();
  ASSERT_EQ(VariantChangeType(out.get(), &byRef, 0, VT_I4), S_OK);
  EXPECT_EQ(Describe(*out), "I4 2");

  byRef.vt = VT_BYREF | VT_I4;
  // A null reference is reported as an invalid argument instead of being followed.
  byRef.plVal = nullptr;
  EXPECT_EQ(VariantChangeType(out.get(), &byRef, 0, VT_I2), E_INVALIDARG);
}

// Source and destination may be the same VARIANT. The result therefore has to be complete before
// the destination is cleared, or the text would be freed while it is still being read. The same
// order leaves the destination untouched when the conversion fails.
TEST(VariantChange, ConvertsInPlaceAndKeepsTheDestinationOnFailure) {
  Var value = Str(u"42");
  ASSERT_EQ(VariantChangeType(value.get(), value.get(), 0, VT_I4), S_OK);  // string freed
  EXPECT_EQ(Describe(*value), "I4 42");
  ASSERT_EQ(VariantChangeType(value.get(), value.get(), 0, VT_BSTR), S_OK);
  EXPECT_EQ(Describe(*value), "BSTR \"42\"");
  // The same type in place is the delicate case: freeing the old string before copying it would
  // leave nothing to copy.
  ASSERT_EQ(VariantChangeType(value.get(), value.get(), 0, VT_BSTR), S_OK);
  EXPECT_EQ(Describe(*value), "BSTR \"42\"");

  Var bad = Str(u"abc");
  EXPECT_EQ(VariantChangeType(bad.get(), bad.get(), 0, VT_I4), kMismatch);
  EXPECT_EQ(Describe(*bad), "BSTR \"abc\"");

  Var kept = Str(u"kept");
  // 300 does not fit in UI1, and the text held before the call must still be there afterwards.
  EXPECT_EQ(VariantChangeType(kept.get(), &*I4(300), 0, VT_UI1), kOverflow);
  EXPECT_EQ(Describe(*kept), "BSTR \"kept\"");
  ASSERT_EQ(VariantChangeType(kept.get(), &*I4(3), 0, VT_UI1), S_OK);  // old string freed
  EXPECT_EQ(Describe(*kept), "UI1 3");
}

// German text would use a comma as the decimal separator and a point for grouping. Conversions
// keep to the English forms whatever locale is passed, so results do not depend on the client's
// settings.
TEST(VariantChange, IgnoresLocaleAndAcceptsTheFlags) {
  constexpr LCID kGerman = 0x0407;
  Var out;
  ASSERT_EQ(VariantChangeTypeEx(out.get(), &*R8(1.5), kGerman, VARIANT_NOVALUEPROP | VARIANT_NOUSEROVERRIDE, VT_BSTR),
            S_OK);
  EXPECT_EQ(Describe(*out), "BSTR \"1.5\"");
  // Read by German rules this text would not be 1234.5; here the comma is still a thousands
  // separator.
  ASSERT_EQ(VariantChangeTypeEx(out.get(), &*Str(u"1,234.5"), kGerman, 0, VT_R8), S_OK);
  EXPECT_EQ(Describe(*out), "R8 1234.5");
}

TEST(VariantChange, DatesSurviveATextRoundTrip) {
  // Covers day 0, a midnight, a negative date with a time, a time alone, both ends of the
  // supported range, and an odd number of seconds.
  const double dates[] = {0.0, 1.0, -1.25, 0.75, 45'322.5, 2'958'465.0, -657'434.0, 36'526.0 + 12'345 * kSecond};
  for (double date : dates) {
    Var text;
    ASSERT_EQ(VariantChangeType(text.get(), &*Date(date), 0, VT_BSTR), S_OK) << date;
    Var back;
    ASSERT_EQ(VariantChangeType(back.get(), text.get(), 0, VT_DATE), S_OK) << Describe(*text);
    // Text carries whole seconds, and the dates above are whole seconds as well, so only
    // floating-point error remains. The tolerance of 1e-9 days is about 0.09 milliseconds, so
    // being off by one second would fail.
    EXPECT_NEAR((*back).date, date, 1e-9) << Describe(*text);
  }
}

}  // namespace
