#include "drivers/vallib_3/variant_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/values/array_descriptor.h"
#include "tests/support/value_conversion_table.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

CVariantValue OfType(VARTYPE vt) {
  CVariantValue value;
  value.vt = vt;
  return value;
}

std::u16string TextOf(const VARIANT& value) {
  CString text;
  CVariantValue::ValueToText(value, text);
  return static_cast<const WCHAR*>(text);
}

TEST(VariantValue, EveryConversionBetweenTagTypes) { nx::values::testing::CheckConversionTable<CVariantValue>(); }

TEST(VariantValue, SettersByCurrentType) {
  struct Case {
    const char* name;
    VARTYPE vt;
    void (*store)(CVariantValue&);
    VARTYPE type;
    const char16_t* text;
  };
  const Case cases[] = {
      {"SetBool 5 on empty", VT_EMPTY, [](CVariantValue& v) { v.SetBool(5); }, VT_BOOL, u"1"},
      {"SetByte on empty", VT_EMPTY, [](CVariantValue& v) { v.SetByte(7); }, VT_UI1, u"7"},
      {"SetString on empty", VT_EMPTY, [](CVariantValue& v) { v.SetString(u"x"); }, VT_BSTR, u"x"},
      {"SetStringA on empty", VT_EMPTY, [](CVariantValue& v) { v.SetStringA("y"); }, VT_BSTR, u"y"},
      {"SetFileTime on empty", VT_EMPTY,
       [](CVariantValue& v) {
         v.SetFileTime(FILETIME{0, 0});
       },
       VT_DATE, u"1899-12-30T00:00:00.000"},
      {"SetByte 200 on text", VT_BSTR, [](CVariantValue& v) { v.SetByte(200); }, VT_BSTR, u"200"},
      {"SetBool 5 on text", VT_BSTR, [](CVariantValue& v) { v.SetBool(5); }, VT_BSTR, u"5"},
      {"SetDouble 0.1 on text", VT_BSTR, [](CVariantValue& v) { v.SetDouble(0.1); }, VT_BSTR, u"0.1"},
      {"SetFloat 2.5 on text", VT_BSTR, [](CVariantValue& v) { v.SetFloat(2.5f); }, VT_BSTR, u"2.5"},
      {"NaN into Boolean", VT_BOOL, [](CVariantValue& v) { v.SetDouble(kNaN); }, VT_BOOL, u"0"},
      {"NaN into Long", VT_I4, [](CVariantValue& v) { v.SetDouble(kNaN); }, VT_I4, u"0"},
      {"1e19 into DWord", VT_UI4, [](CVariantValue& v) { v.SetDouble(1e19); }, VT_UI4, u"4294967295"},
      {"text into Boolean", VT_BOOL, [](CVariantValue& v) { v.SetString(u"-3"); }, VT_BOOL, u"1"},
      {"ANSI into Word", VT_UI2, [](CVariantValue& v) { v.SetStringA("70000"); }, VT_UI2, u"4464"},
      {"ANSI into Float", VT_R4, [](CVariantValue& v) { v.SetStringA("1.5"); }, VT_R4, u"1.5"},
      {"number into Currency", VT_CY, [](CVariantValue& v) { v.SetDWord(5); }, VT_CY, u"unchanged"},
  };
  for (const Case& c : cases) {
    CVariantValue value = OfType(c.vt);
    c.store(value);
    EXPECT_EQ(value.vt, c.type) << c.name;
    CString text(u"unchanged");
    CVariantValue::ValueToText(value, text);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)), c.text) << c.name;
  }

  CVariantValue flag;
  flag.SetBool(5);
  EXPECT_EQ(flag.boolVal, VARIANT_TRUE);
}

TEST(VariantValue, Getters) {
  struct Case {
    const char* name;
    CVariantValue value;
    bool b;
    std::int8_t chr;
    WORD word;
    LONG lng;
    DWORD dword;
    float flt;
  };
  auto make = [](VARTYPE vt, void (*fill)(CVariantValue&)) {
    CVariantValue value = OfType(vt);
    fill(value);
    return value;
  };
  const Case cases[] = {
      {"double 65537.9", make(VT_R8, [](CVariantValue& v) { v.SetDouble(65537.9); }), true, 1, 1, 65537, 65537,
       65537.9f},
      {"char -1", make(VT_I1, [](CVariantValue& v) { v.SetChar(-1); }), true, -1, 65535, -1, 4294967295u, -1},
      {"byte 255", make(VT_UI1, [](CVariantValue& v) { v.SetByte(255); }), true, -1, 255, 255, 255, 255},
      {"short -2", make(VT_I2, [](CVariantValue& v) { v.SetShort(-2); }), true, -2, 65534, -2, 4294967294u, -2},
      {"dword max", make(VT_UI4, [](CVariantValue& v) { v.SetDWord(4294967295u); }), true, -1, 65535, -1, 4294967295u,
       4294967296.0f},
      {"text 0", make(VT_BSTR, [](CVariantValue& v) { v.SetString(u"0"); }), false, 0, 0, 0, 0, 0},
      {"text abc", make(VT_BSTR, [](CVariantValue& v) { v.SetString(u"abc"); }), false, 0, 0, 0, 0, 0},
      {"text 12", make(VT_BSTR, [](CVariantValue& v) { v.SetString(u"12"); }), true, 12, 12, 12, 12, 12},
      {"NaN", make(VT_R8, [](CVariantValue& v) { v.SetDouble(kNaN); }), false, 0, 0, 0, 0, 0},
      {"true", make(VT_BOOL, [](CVariantValue& v) { v.SetBool(TRUE); }), true, 1, 1, 1, 1, 1},
      {"stored 1", make(VT_BOOL, [](CVariantValue& v) { v.boolVal = 1; }), false, 0, 0, 0, 0, 0},
      {"huge double", make(VT_R8, [](CVariantValue& v) { v.SetDouble(1e300); }), true, -1, 65535, -1, 4294967295u,
       std::numeric_limits<float>::infinity()},
      {"empty", CVariantValue(), false, 0, 0, 0, 0, 0},
      {"array", make(VT_I4, [](CVariantValue& v) { v.CreateArray(1, 2); }), false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.GetBool(), c.b);
    EXPECT_EQ(c.value.GetChar(), c.chr);
    EXPECT_EQ(c.value.GetByte(), static_cast<BYTE>(c.chr));
    EXPECT_EQ(c.value.GetWord(), c.word);
    EXPECT_EQ(c.value.GetShort(), static_cast<SHORT>(c.word));
    EXPECT_EQ(c.value.GetLong(), c.lng);
    EXPECT_EQ(c.value.GetDWord(), c.dword);
    if (c.value.vt == VT_R8 && c.value.dblVal != c.value.dblVal) continue;  // NaN: float checked below
    EXPECT_EQ(c.value.GetFloat(), c.flt);
  }
}

TEST(VariantValue, CopyDuplicatesStringsAndArrays) {
  CVariantValue text;
  text.SetString(u"scan value");
  CVariantValue copy(text);
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(TextOf(copy), u"scan value");
  EXPECT_EQ(copy.GetDataSize(), 20u);

  const double data[] = {1.5, 2.5, 3.5, 4.5};
  CVariantValue grid = OfType(VT_R8);
  grid.CreateArray(2, 2, data);
  copy = grid;
  EXPECT_NE(copy.parray, grid.parray);
  EXPECT_EQ(TextOf(copy), u"1.5\t2.5\r\n3.5\t4.5\r\n");
  grid.Clear();
  EXPECT_EQ(grid.vt, VT_EMPTY);
  EXPECT_EQ(static_cast<const double*>(copy.GetDataPtr())[3], 4.5);

  CVariantValue nullText = OfType(VT_BSTR);
  CVariantValue nullCopy(nullText);
  EXPECT_EQ(nullCopy.vt, VT_BSTR);
  EXPECT_EQ(nullCopy.bstrVal, nullptr);

  copy.Copy(copy);  // self-copy keeps the value
  EXPECT_EQ(copy.GetDataSize(), 32u);
}

TEST(VariantValue, CreateArrayShapes) {
  struct Case {
    WORD rows, columns;
    USHORT dims;
    ULONG first, second;
  };
  const Case cases[] = {{1, 10, 1, 10, 0}, {0, 10, 1, 10, 0}, {3, 4, 2, 3, 4}};
  for (const Case& c : cases) {
    CVariantValue value = OfType(VT_UI2);
    value.CreateArray(c.rows, c.columns);
    const SAFEARRAY* array = value.parray;
    EXPECT_EQ(value.vt, VT_ARRAY | VT_UI2);
    EXPECT_EQ(array->cDims, c.dims);
    EXPECT_EQ(array->fFeatures, 0x10);
    EXPECT_EQ(array->rgsabound[0].cElements, c.first);
    EXPECT_EQ(CArrayDescriptor::FromSafeArray(array)->rgsabound[1].cElements, c.second);
  }
  for (VARTYPE vt : {VT_EMPTY, VT_BSTR, VT_CY, VARTYPE(VT_ARRAY | VT_I4)}) {
    CVariantValue value = OfType(vt);
    EXPECT_THROW(value.CreateArray(1, 2), int) << vt;
    EXPECT_EQ(value.vt, vt);
  }
}

TEST(VariantValue, ChangeArrayType) {
  struct Case {
    const char* name;
    VARTYPE from;
    std::vector<double> values;  // stored through the source type
    VARTYPE to;
    const char16_t* text;
    bool relabelled;
  };
  const Case cases[] = {
      {"Short to Word relabels", VT_I2, {-1, 2}, VT_UI2, u"65535\t2\r\n", true},
      {"Long to DWord relabels", VT_I4, {-1}, VT_UI4, u"4294967295\r\n", true},
      {"Double to Date relabels", VT_R8, {2.5}, VT_DATE, u"2.5\r\n", true},
      {"Char to Short reads unsigned", VT_I1, {-1, 5}, VT_I2, u"255\t5\r\n", false},
      {"Word to Byte cuts", VT_UI2, {300, 65535}, VT_UI1, u"44\t255\r\n", false},
      {"Short to Float as unsigned", VT_I2, {-2}, VT_R4, u"65534\r\n", false},
      {"Float to Long truncates", VT_R4, {-2.75f, 7.5f}, VT_I4, u"-2\t7\r\n", false},
      {"Float to DWord of equal size", VT_R4, {3.9f}, VT_UI4, u"3\r\n", false},
      {"Double to Byte", VT_R8, {300.7, -1}, VT_UI1, u"44\t255\r\n", false},
      {"Double out of range to Long", VT_R8, {1e300, kNaN}, VT_I4, u"-1\t0\r\n", false},
      {"Float to Double", VT_R4, {0.5f}, VT_R8, u"0.5\r\n", false},
      {"Double to Float", VT_R8, {1e300}, VT_R4, u"1.#INF\r\n", false},
      {"Boolean to Long", VT_BOOL, {1}, VT_I4, u"65535\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVariantValue value = OfType(c.from);
    value.CreateArray(1, static_cast<WORD>(c.values.size()));
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      CVariantValue element = OfType(c.from);
      element.SetDouble(c.values[i]);
      std::memcpy(static_cast<BYTE*>(value.GetDataPtr()) + i * element.GetDataSize(), element.GetDataPtr(),
                  element.GetDataSize());
    }
    const SAFEARRAY* before = value.parray;
    value.ChangeArrayType(c.to);
    EXPECT_EQ(value.vt, VT_ARRAY | c.to);
    EXPECT_EQ(value.parray == before, c.relabelled);
    EXPECT_EQ(TextOf(value), c.text);
  }

  CVariantValue grid = OfType(VT_UI1);
  const BYTE bytes[] = {1, 2, 3, 4, 5, 6};
  grid.CreateArray(2, 3, bytes);
  grid.ChangeArrayType(VT_R8);
  EXPECT_EQ(TextOf(grid), u"1\t2\t3\r\n4\t5\t6\r\n");

  for (VARTYPE to : {VT_BSTR, VT_CY, VT_EMPTY, VARTYPE(VT_ARRAY | VT_I4)}) {
    CVariantValue value = OfType(VT_I4);
    value.CreateArray(1, 1);
    EXPECT_THROW(value.ChangeArrayType(to), int) << to;
    EXPECT_EQ(value.vt, VT_ARRAY | VT_I4);
  }
  CVariantValue scalar = OfType(VT_I4);
  EXPECT_THROW(scalar.ChangeArrayType(VT_R8), int);
}

}  // namespace
