#include "platform/com/array_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nx::com::ChangeArrayType;

// A one-dimensional array value of `type` holding `values`.
template <typename T>
VARIANT ArrayOf(VARTYPE type, const std::vector<T>& values) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | type;
  value.parray = SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
  for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
    T element = values[static_cast<std::size_t>(i)];
    SafeArrayPutElement(value.parray, &i, &element);
  }
  return value;
}

template <typename T>
std::vector<T> ElementsOf(const VARIANT& value) {
  std::vector<T> out;
  LONG upper = -1;
  SafeArrayGetUBound(value.parray, 1, &upper);
  for (LONG i = 0; i <= upper; ++i) {
    T element{};
    SafeArrayGetElement(value.parray, &i, &element);
    out.push_back(element);
  }
  return out;
}

std::vector<std::u16string> TextsOf(const VARIANT& value) {
  std::vector<std::u16string> out;
  for (BSTR text : ElementsOf<BSTR>(value)) {
    out.emplace_back(text, SysStringLen(text));
    SysFreeString(text);
  }
  return out;
}

TEST(ChangeArrayType, ConvertsEachElementByTheScalarRules) {
  VARIANT reals = ArrayOf<double>(VT_R8, {1.5, 2.5, -1.5, 0.0});
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(ChangeArrayType(&out, &reals, 0, VT_ARRAY | VT_I2), S_OK);
  EXPECT_EQ(out.vt, VT_ARRAY | VT_I2);
  EXPECT_EQ(ElementsOf<SHORT>(out), (std::vector<SHORT>{2, 2, -2, 0}));  // half to even

  ASSERT_EQ(ChangeArrayType(&out, &reals, 0, VT_ARRAY | VT_BSTR), S_OK);  // the previous array is freed
  EXPECT_EQ(TextsOf(out), (std::vector<std::u16string>{u"1.5", u"2.5", u"-1.5", u"0"}));

  ASSERT_EQ(ChangeArrayType(&out, &reals, 0, VT_ARRAY | VT_BOOL), S_OK);
  EXPECT_EQ(ElementsOf<VARIANT_BOOL>(out), (std::vector<VARIANT_BOOL>{VARIANT_TRUE, VARIANT_TRUE, VARIANT_TRUE, 0}));

  ASSERT_EQ(ChangeArrayType(&out, &reals, 0, VT_ARRAY | VT_CY), S_OK);
  EXPECT_EQ(ElementsOf<LONGLONG>(out), (std::vector<LONGLONG>{15'000, 25'000, -15'000, 0}));

  ASSERT_EQ(ChangeArrayType(&out, &reals, 0, VT_ARRAY | VT_VARIANT), S_OK);
  const std::vector<VARIANT> variants = ElementsOf<VARIANT>(out);
  EXPECT_EQ(variants.at(1).vt, VT_R8);
  EXPECT_EQ(variants.at(1).dblVal, 2.5);

  VARIANT texts;
  VariantInit(&texts);
  ASSERT_EQ(ChangeArrayType(&texts, &out, 0, VT_ARRAY | VT_BSTR), S_OK);  // from variants
  EXPECT_EQ(TextsOf(texts), (std::vector<std::u16string>{u"1.5", u"2.5", u"-1.5", u"0"}));
  ASSERT_EQ(ChangeArrayType(&out, &texts, 0, VT_ARRAY | VT_I4), S_OK);  // from text
  EXPECT_EQ(ElementsOf<LONG>(out), (std::vector<LONG>{2, 2, -2, 0}));

  VariantClear(&texts);
  VariantClear(&out);
  VariantClear(&reals);
}

TEST(ChangeArrayType, FailuresLeaveTheDestinationAlone) {
  VARIANT words = ArrayOf<LONG>(VT_I4, {1, 70'000});
  VARIANT out;
  VariantInit(&out);
  out.vt = VT_I4;
  out.lVal = 5;
  struct Case {
    const char* name;
    VARTYPE vt;
    HRESULT result;
  };
  for (const Case& c : {Case{"an element overflows", VT_ARRAY | VT_I2, DISP_E_OVERFLOW},
                        Case{"no array asked for", VT_I2, DISP_E_BADVARTYPE},
                        Case{"an element type without conversions", VT_ARRAY | VT_ERROR, DISP_E_TYPEMISMATCH}}) {
    EXPECT_EQ(ChangeArrayType(&out, &words, 0, c.vt), c.result) << c.name;
    EXPECT_EQ(out.vt, VT_I4) << c.name;
    EXPECT_EQ(out.lVal, 5) << c.name;
  }
  VARIANT scalar;
  VariantInit(&scalar);
  scalar.vt = VT_I4;
  EXPECT_EQ(ChangeArrayType(&out, &scalar, 0, VT_ARRAY | VT_I4), DISP_E_TYPEMISMATCH);
  VariantClear(&words);
}

TEST(ChangeArrayType, KeepsDimensionsAndBounds) {
  SAFEARRAYBOUND bounds[] = {{2, 1}, {3, -1}};
  VARIANT matrix;
  VariantInit(&matrix);
  matrix.vt = VT_ARRAY | VT_I2;
  matrix.parray = SafeArrayCreate(VT_I2, 2, bounds);
  LONG index[] = {2, 1};
  SHORT element = 7;
  ASSERT_EQ(SafeArrayPutElement(matrix.parray, index, &element), S_OK);

  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(ChangeArrayType(&out, &matrix, 0, VT_ARRAY | VT_R4), S_OK);
  EXPECT_EQ(SafeArrayGetDim(out.parray), 2u);
  for (UINT dim = 1; dim <= 2; ++dim) {
    LONG lower = 0;
    LONG upper = 0;
    LONG wantLower = 0;
    LONG wantUpper = 0;
    SafeArrayGetLBound(out.parray, dim, &lower);
    SafeArrayGetUBound(out.parray, dim, &upper);
    SafeArrayGetLBound(matrix.parray, dim, &wantLower);
    SafeArrayGetUBound(matrix.parray, dim, &wantUpper);
    EXPECT_EQ(lower, wantLower) << dim;
    EXPECT_EQ(upper, wantUpper) << dim;
  }
  float converted = 0;
  ASSERT_EQ(SafeArrayGetElement(out.parray, index, &converted), S_OK);
  EXPECT_EQ(converted, 7.0f);
  VariantClear(&out);
  VariantClear(&matrix);
}

// An array given by reference is read through the reference, by VariantChangeType too.
TEST(ChangeArrayType, ReadsArraysByReference) {
  VARIANT words = ArrayOf<SHORT>(VT_I2, {3, -4});
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_ARRAY | VT_I2;
  byRef.pparray = &words.parray;

  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(ChangeArrayType(&out, &byRef, 0, VT_ARRAY | VT_R8), S_OK);
  EXPECT_EQ(ElementsOf<double>(out), (std::vector<double>{3.0, -4.0}));
  ASSERT_EQ(ChangeArrayType(&out, &byRef, 0, VT_ARRAY | VT_I2), S_OK);
  EXPECT_NE(out.parray, words.parray);  // a copy of its own
  EXPECT_EQ(ElementsOf<SHORT>(out), (std::vector<SHORT>{3, -4}));

  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantChangeType(&copy, &byRef, 0, VT_ARRAY | VT_I2), S_OK);
  EXPECT_EQ(copy.vt, VT_ARRAY | VT_I2);
  EXPECT_NE(copy.parray, words.parray);
  EXPECT_EQ(ElementsOf<SHORT>(copy), (std::vector<SHORT>{3, -4}));

  VariantClear(&copy);
  VariantClear(&out);
  VariantClear(&words);
}

}  // namespace
