// The deadband test of item values: scalars, reals' bit patterns, ranges a deadband cannot use,
// and arrays element by element.
#include "server/opc/groups/deadband.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/safearray.h"

namespace nx::opc {
namespace {

// Builds a scalar of the given type, converting the number to it. For VT_BOOL, nonzero becomes
// VARIANT_TRUE. A type not listed keeps its vt with a value of zero bytes.
VARIANT Make(VARTYPE vt, double number) {
  VARIANT v{};
  v.vt = vt;
  switch (vt) {
    case VT_I2:
      v.iVal = static_cast<SHORT>(number);
      break;
    case VT_UI2:
      v.uiVal = static_cast<USHORT>(number);
      break;
    case VT_I4:
      v.lVal = static_cast<LONG>(number);
      break;
    case VT_UI4:
      v.ulVal = static_cast<ULONG>(number);
      break;
    case VT_R4:
      v.fltVal = static_cast<FLOAT>(number);
      break;
    case VT_R8:
      v.dblVal = number;
      break;
    case VT_DATE:
      v.date = number;
      break;
    case VT_BOOL:
      v.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    default:
      break;
  }
  return v;
}

// One comparison of a new value with the current one. The threshold is deadband x (high - low), so
// 0.01 over 0 to 1000 allows a difference of 10.
struct ScalarCase {
  const char* name;
  VARTYPE newType;
  double newValue;
  VARTYPE currentType;
  double currentValue;
  double deadband, low, high;
  bool changed;
};

class ScalarDeadband : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(ScalarDeadband, DecidesChange) {
  const ScalarCase& c = GetParam();
  const VARIANT a = Make(c.newType, c.newValue);
  const VARIANT b = Make(c.currentType, c.currentValue);
  EXPECT_EQ(ExceedsDeadband(a, b, c.deadband, c.low, c.high), c.changed) << c.name;
}

// The NaN case passes this one value on both sides and still expects a change, while 0.0 against
// -0.0 at zero deadband also expects one. Neither a plain == nor a plain comparison of bits would
// satisfy both.
const double kNaN = std::nan("");

// A difference equal to the threshold is no change: against 100 with a threshold of 10, 110 stays
// quiet and 111 is reported. Dates and booleans ignore the deadband, so one second counts although
// 0.5 over 0 to 100 would allow 50. Values of different types count as changed even when the
// numbers are equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScalarDeadband,
    ::testing::Values(ScalarCase{"i4 within threshold", VT_I4, 105, VT_I4, 100, 0.01, 0, 1000, false},
                      ScalarCase{"i4 beyond threshold", VT_I4, 111, VT_I4, 100, 0.01, 0, 1000, true},
                      ScalarCase{"i4 exactly threshold", VT_I4, 110, VT_I4, 100, 0.01, 0, 1000, false},
                      ScalarCase{"r8 equal", VT_R8, 1.0, VT_R8, 1.0, 0.5, 0, 100, false},
                      ScalarCase{"r8 signed zero", VT_R8, 0.0, VT_R8, -0.0, 0.0, 0, 100, true},
                      ScalarCase{"r8 signed zero under deadband", VT_R8, 0.0, VT_R8, -0.0, 0.5, 0, 100, false},
                      ScalarCase{"r8 NaN", VT_R8, kNaN, VT_R8, kNaN, 0.0, 0, 100, true},
                      ScalarCase{"r8 scaled within", VT_R8, 15.0, VT_R8, 10.0, 0.1, 0, 100, false},
                      ScalarCase{"r8 scaled beyond", VT_R8, 25.0, VT_R8, 10.0, 0.1, 0, 100, true},
                      ScalarCase{"types differ", VT_I2, 5, VT_I4, 5, 0.0, 0, 100, true},
                      ScalarCase{"no deadband", VT_UI2, 6, VT_UI2, 5, 0.0, 0, 100, true},
                      ScalarCase{"date one second", VT_DATE, 1.0 + 1.0 / 86400, VT_DATE, 1.0, 0.5, 0, 100, true},
                      ScalarCase{"bool same", VT_BOOL, 1, VT_BOOL, 1, 0.0, 0, 1, false},
                      ScalarCase{"bool differs", VT_BOOL, 0, VT_BOOL, 1, 0.9, 0, 1, true},
                      // A zero range would divide by zero; without a range any difference counts.
                      ScalarCase{"r8 zero range", VT_R8, 10.5, VT_R8, 10.0, 0.1, 5, 5, true},
                      ScalarCase{"i4 reversed range", VT_I4, 101, VT_I4, 100, 0.1, 100, 0, true},
                      // The type's own limits are no engineering range: every change would vanish.
                      ScalarCase{"r8 type range", VT_R8, 2.0, VT_R8, 1.0, 0.01, -DBL_MAX, DBL_MAX, true},
                      ScalarCase{"r4 type range", VT_R4, 2.0, VT_R4, 1.0, 0.01, -FLT_MAX, FLT_MAX, true},
                      ScalarCase{"r8 infinite range", VT_R8, 2.0, VT_R8, 1.0, 0.01, 0, INFINITY, true},
                      ScalarCase{"equal i4 under zero range", VT_I4, 7, VT_I4, 7, 0.1, 0, 0, false}),
    [](const ::testing::TestParamInfo<ScalarCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "r8 zero
      // range" becomes "r8_zero_range". Names must still differ after the replacement.
      std::string name = info.param.name;
      for (char& c : name) {
        // The cast is needed because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// A deadband has no meaning for text: at 0.5 equal strings in separate allocations are no change,
// and one differing character is. A null BSTR against "abc" is a change too.
TEST(DeadbandTest, StringsCompareBytes) {
  VARIANT a{}, b{};
  a.vt = b.vt = VT_BSTR;
  a.bstrVal = SysAllocString(u"abc");
  b.bstrVal = SysAllocString(u"abc");
  EXPECT_FALSE(ExceedsDeadband(a, b, 0.5, 0, 100));
  SysFreeString(b.bstrVal);
  b.bstrVal = SysAllocString(u"abd");
  EXPECT_TRUE(ExceedsDeadband(a, b, 0.5, 0, 100));
  SysFreeString(b.bstrVal);
  // The string was freed on the line before. Setting null makes the next case and also keeps
  // VariantClear below from freeing the same string again.
  b.bstrVal = nullptr;
  EXPECT_TRUE(ExceedsDeadband(a, b, 0, 0, 100));
  VariantClear(&a);
  VariantClear(&b);
}

// Without dims the result is a one-dimensional array of all values. With dims, their product must
// be at least the number of values, since the copy loop writes straight into the array's data
// without checking.
VARIANT Array(VARTYPE element, const std::vector<double>& values, std::vector<ULONG> dims = {}) {
  if (dims.empty()) dims = {static_cast<ULONG>(values.size())};
  std::vector<SAFEARRAYBOUND> bounds;
  for (const ULONG d : dims) bounds.push_back({d, 0});
  VARIANT v{};
  v.vt = VT_ARRAY | element;
  v.parray = SafeArrayCreate(element, static_cast<UINT>(bounds.size()), bounds.data());
  auto* data = static_cast<BYTE*>(v.parray->pvData);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const VARIANT one = Make(element, values[i]);
    // All members of the VARIANT's union start at the same address, so copying cbElements bytes
    // from llVal picks up the value whichever member Make has set.
    std::memcpy(data + i * v.parray->cbElements, &one.llVal, v.parray->cbElements);
  }
  return v;
}

// The range is 0 to 100, so a deadband of 0.1 allows a difference of 10 for each element: 50
// against 3 is a change, 8 against 3 is not. A single element beyond the threshold is enough, in
// three dimensions as well. Arrays of different length count as changed even though their common
// elements agree.
TEST(DeadbandTest, ArraysElementByElement) {
  struct Case {
    const char* name;
    VARIANT a, b;
    double deadband;
    bool changed;
  } cases[] = {
      {"ui2 one element beyond", Array(VT_UI2, {1, 2, 50}), Array(VT_UI2, {1, 2, 3}), 0.1, true},
      {"ui2 all within", Array(VT_UI2, {1, 2, 8}), Array(VT_UI2, {1, 2, 3}), 0.1, false},
      {"no deadband compares bytes", Array(VT_I4, {1, 2, 4}), Array(VT_I4, {1, 2, 3}), 0.0, true},
      {"equal arrays", Array(VT_R8, {1, 2, 3}), Array(VT_R8, {1, 2, 3}), 0.0, false},
      {"bool arrays", Array(VT_BOOL, {1, 0}), Array(VT_BOOL, {1, 1}), 0.5, true},
      {"shorter current array", Array(VT_I4, {1, 2, 3}), Array(VT_I4, {1, 2}), 0.1, true},
      {"three dimensions within", Array(VT_I2, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 2, 2}),
       Array(VT_I2, {1, 2, 3, 4, 5, 6, 7, 9}, {2, 2, 2}), 0.1, false},
      {"three dimensions beyond", Array(VT_I2, {1, 2, 3, 4, 5, 6, 7, 80}, {2, 2, 2}),
       Array(VT_I2, {1, 2, 3, 4, 5, 6, 7, 9}, {2, 2, 2}), 0.1, true},
  };
  // Taken by reference, because each case owns its two arrays and VariantClear has to free those
  // rather than copies.
  for (Case& c : cases) {
    EXPECT_EQ(ExceedsDeadband(c.a, c.b, c.deadband, 0, 100), c.changed) << c.name;
    VariantClear(&c.a);
    VariantClear(&c.b);
  }
}

// Unlike single strings, arrays of strings are expected to report no change, even with different
// contents and no deadband.
TEST(DeadbandTest, StringArraysNeverChange) {
  SAFEARRAYBOUND bound{1, 0};
  VARIANT a{}, b{};
  a.vt = b.vt = VT_ARRAY | VT_BSTR;
  a.parray = SafeArrayCreate(VT_BSTR, 1, &bound);
  b.parray = SafeArrayCreate(VT_BSTR, 1, &bound);
  // The array takes over the string, and VariantClear frees it together with the array.
  static_cast<BSTR*>(a.parray->pvData)[0] = SysAllocString(u"x");
  static_cast<BSTR*>(b.parray->pvData)[0] = SysAllocString(u"y");
  EXPECT_FALSE(ExceedsDeadband(a, b, 0, 0, 100));
  VariantClear(&a);
  VariantClear(&b);
}

}  // namespace
}  // namespace nx::opc
