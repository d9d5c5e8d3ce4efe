/*
 * Runs ConvertVariant over arrays and scalars, with its conversion rules switched on and off, and
 * checks MillisecondsBetween at its limits. Most cases build a source with ArrayOf, pass it
 * through Convert and read the result back with Elements. The source is used up on the way, while
 * the result belongs to the test, which clears it. With the rules on, array results are compared
 * with fixed values; with them off, the system's own conversion is the yardstick.
 */
#include "server/opc/convert_variant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace nx::opc {
namespace {

// A one-dimensional array variant of `vt` over raw element bytes.
VARIANT ArrayOf(VARTYPE vt, const void* data, ULONG count, std::size_t size) {
  // The lower bound is 0, which Elements relies on when it takes the upper bound plus one as the
  // count.
  SAFEARRAYBOUND bound{count, 0};
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | vt;
  value.parray = SafeArrayCreate(vt, 1, &bound);
  void* at = nullptr;
  SafeArrayAccessData(value.parray, &at);
  // Copies raw bytes, so `size` must be the element width of `vt`: three VT_R8 values are 3 * 8 =
  // 24 bytes.
  std::memcpy(at, data, count * size);
  SafeArrayUnaccessData(value.parray);
  return value;
}

// T must be as wide as the array's elements. For BSTR only the pointers are copied; the strings
// still belong to the array and last until the variant is cleared.
template <typename T>
std::vector<T> Elements(const VARIANT& value) {
  LONG upper = -1;
  SafeArrayGetUBound(value.parray, 1, &upper);
  std::vector<T> out(static_cast<std::size_t>(upper + 1));
  void* at = nullptr;
  SafeArrayAccessData(value.parray, &at);
  std::memcpy(out.data(), at, out.size() * sizeof(T));
  SafeArrayUnaccessData(value.parray);
  return out;
}

struct Converted {
  HRESULT result;
  VARIANT value;
};

// Takes over the source: the by-value parameter shares the caller's array, and clearing it here
// frees that array. Callers must not use or clear their variant afterwards, but must clear the
// returned value.
Converted Convert(VARIANT source, VARTYPE requested, bool rules = true) {
  Converted out{};
  VariantInit(&out.value);
  out.result = ConvertVariant(&out.value, &source, 0, 0, requested, rules);
  VariantClear(&source);
  return out;
}

// Chosen to tell rules apart: 1.9 shows truncation against rounding, -1 shows sign handling, and
// 3000000000 is above the signed 32-bit maximum of 2147483647.
const double kReals[] = {1.9, -1.9, 0.0};
const SHORT kShorts[] = {-1, 2, 0};
const ULONG kUlongs[] = {3000000000u, 0u};

TEST(ConvertVariant, CompliantArrayRules) {
  {
    auto c = Convert(ArrayOf(VT_R8, kReals, 3, 8), VT_ARRAY | VT_I2);
    ASSERT_EQ(c.result, S_OK);
    EXPECT_EQ(c.value.vt, VT_ARRAY | VT_I2);
    // Reals in arrays are cut towards zero, so 1.9 gives 1 and -1.9 gives -1.
    EXPECT_EQ(Elements<SHORT>(c.value), (std::vector<SHORT>{1, -1, 0}));
    VariantClear(&c.value);
  }
  {
    auto c = Convert(ArrayOf(VT_R8, kReals, 3, 8), VT_ARRAY | VT_BOOL);
    ASSERT_EQ(c.result, S_OK);
    EXPECT_EQ(Elements<VARIANT_BOOL>(c.value), (std::vector<VARIANT_BOOL>{VARIANT_TRUE, VARIANT_TRUE, VARIANT_FALSE}));
    VariantClear(&c.value);
  }
  {
    auto c = Convert(ArrayOf(VT_I2, kShorts, 3, 2), VT_ARRAY | VT_R8);
    ASSERT_EQ(c.result, S_OK);
    EXPECT_EQ(Elements<double>(c.value), (std::vector<double>{-1.0, 2.0, 0.0}));
    VariantClear(&c.value);
  }
  {
    auto c = Convert(ArrayOf(VT_I2, kShorts, 3, 2), VT_ARRAY | VT_I4);
    ASSERT_EQ(c.result, S_OK);
    EXPECT_EQ(Elements<LONG>(c.value), (std::vector<LONG>{-1, 2, 0}));
    VariantClear(&c.value);
  }
  {
    auto c = Convert(ArrayOf(VT_I2, kShorts, 3, 2), VT_ARRAY | VT_UI1);
    ASSERT_EQ(c.result, S_OK);
    // Narrowing keeps the low byte without an overflow error: -1 is 0xFFFF as a SHORT and becomes
    // 0xFF.
    EXPECT_EQ(Elements<BYTE>(c.value), (std::vector<BYTE>{0xFF, 2, 0}));
    VariantClear(&c.value);
  }
  {
    auto c = Convert(ArrayOf(VT_UI4, kUlongs, 2, 4), VT_ARRAY | VT_R8);
    ASSERT_EQ(c.result, S_OK);
    EXPECT_EQ(Elements<double>(c.value), (std::vector<double>{3000000000.0, 0.0}));
    VariantClear(&c.value);
  }
}

// Reals are written with six decimals, and unsigned values keep their full range rather than
// turning negative.
TEST(ConvertVariant, CompliantArraysToText) {
  const std::vector<std::pair<VARIANT, std::vector<std::u16string>>> cases = {
      {ArrayOf(VT_I2, kShorts, 3, 2), {u"-1", u"2", u"0"}},
      {ArrayOf(VT_R8, kReals, 3, 8), {u"1.900000", u"-1.900000", u"0.000000"}},
      {ArrayOf(VT_UI4, kUlongs, 2, 4), {u"3000000000", u"0"}},
  };
  for (const auto& [source, texts] : cases) {
    // Convert frees the array behind `source`, so each case can be used only once.
    auto c = Convert(source, VT_ARRAY | VT_BSTR);
    ASSERT_EQ(c.result, S_OK);
    const auto strings = Elements<BSTR>(c.value);
    ASSERT_EQ(strings.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(std::u16string(strings[i]), texts[i]);
    VariantClear(&c.value);
  }
}

TEST(ConvertVariant, CompliantArrayRefusals) {
  // A 2 by 2 array: only one-dimensional sources are converted, whatever their element type.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  VARIANT square;
  VariantInit(&square);
  square.vt = VT_ARRAY | VT_I2;
  square.parray = SafeArrayCreate(VT_I2, 2, bounds);
  EXPECT_EQ(Convert(square, VT_ARRAY | VT_R8).result, DISP_E_TYPEMISMATCH);

  VARIANT scalar;
  VariantInit(&scalar);
  scalar.vt = VT_I2;
  EXPECT_EQ(Convert(scalar, VT_ARRAY | VT_R8).result, DISP_E_TYPEMISMATCH);
  // VT_CY is refused as an array element type even though the source is a valid one-dimensional
  // array.
  EXPECT_EQ(Convert(ArrayOf(VT_I2, kShorts, 3, 2), VT_ARRAY | VT_CY).result, DISP_E_TYPEMISMATCH);

  VARIANT out;
  VariantInit(&out);
  EXPECT_EQ(ConvertVariant(&out, nullptr, 0, 0, VT_ARRAY | VT_I2, true), E_INVALIDARG);
}

TEST(ConvertVariant, SameArrayTypeIsCopied) {
  auto c = Convert(ArrayOf(VT_I2, kShorts, 3, 2), VT_ARRAY | VT_I2);
  ASSERT_EQ(c.result, S_OK);
  EXPECT_EQ(Elements<SHORT>(c.value), (std::vector<SHORT>{-1, 2, 0}));
  VariantClear(&c.value);
}

// Compares with what VariantChangeType does for the same input, success or failure, instead of
// fixing a result here. ConvertVariant is called directly, so the source survives both calls and
// is cleared at the end.
TEST(ConvertVariant, WithoutTheOptionTheSystemConversionDecides) {
  VARIANT source = ArrayOf(VT_I2, kShorts, 3, 2);
  VARIANT expected, actual;
  VariantInit(&expected);
  VariantInit(&actual);
  const HRESULT system = VariantChangeType(&expected, &source, 0, VT_ARRAY | VT_R8);
  EXPECT_EQ(ConvertVariant(&actual, &source, 0, 0, VT_ARRAY | VT_R8, false), system);
  EXPECT_EQ(actual.vt, expected.vt);
  VariantClear(&expected);
  VariantClear(&actual);

  VARIANT real;
  VariantInit(&real);
  real.vt = VT_R8;
  real.dblVal = 1.9;
  EXPECT_EQ(ConvertVariant(&actual, &real, 0, 0, VT_I2, true), S_OK);
  EXPECT_EQ(actual.iVal, 2);  // scalars keep the system's rounding
  VariantClear(&source);
}

TEST(MillisecondsBetween, EitherOrderAndSaturation) {
  const FILETIME t0{0, 0};
  // FILETIME counts units of 100 ns, so 10000 of them make one millisecond.
  const FILETIME t1{10000, 0};
  EXPECT_EQ(MillisecondsBetween(t0, t1), 1u);
  EXPECT_EQ(MillisecondsBetween(t1, t0), 1u);
  // The largest millisecond count that fits 32 bits, in FILETIME units. The ull suffix keeps the
  // product in 64 bits before it is split into the low and high halves.
  const std::uint64_t far = 0xFFFFFFFFull * 10000;
  const FILETIME tFar{static_cast<DWORD>(far), static_cast<DWORD>(far >> 32)};
  EXPECT_EQ(MillisecondsBetween(t0, tFar), 0xFFFFFFFFu);
  EXPECT_EQ(MillisecondsBetween(tFar, t0), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace nx::opc
