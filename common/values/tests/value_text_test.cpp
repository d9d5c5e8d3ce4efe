#include "common/values/value_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/values/array_descriptor.h"

namespace {

VARIANT Scalar(VARTYPE vt, LONGLONG bits) {
  VARIANT value{};
  value.vt = vt;
  value.llVal = bits;
  return value;
}

VARIANT Real(VARTYPE vt, double number) {
  VARIANT value{};
  value.vt = vt;
  if (vt == VT_R4) {
    value.fltVal = static_cast<float>(number);
  } else {
    value.dblVal = number;
  }
  return value;
}

std::u16string TextOf(const VARIANT& value, const char16_t* before = u"") {
  CString text(before);
  nx::values::ValueToText(value, text);
  return static_cast<const WCHAR*>(text);
}

TEST(ValueText, Scalars) {
  struct Case {
    const char* name;
    VARIANT value;
    const char16_t* text;
  };
  const Case cases[] = {
      {"char", Scalar(VT_I1, 0xFF), u"-1"},
      {"byte", Scalar(VT_UI1, 0xFF), u"255"},
      {"short", Scalar(VT_I2, 0x8000), u"-32768"},
      {"word", Scalar(VT_UI2, 0xFFFF), u"65535"},
      {"long", Scalar(VT_I4, 0xFFFFFFFF), u"-1"},
      {"dword", Scalar(VT_UI4, 0xFFFFFFFF), u"4294967295"},
      {"float 0.1", Real(VT_R4, 0.1), u"0.1"},
      {"double", Real(VT_R8, 1234567.0), u"1.23457E+006"},
      {"double small", Real(VT_R8, 1e-5), u"1E-005"},
      {"true", Scalar(VT_BOOL, 0xFFFF), u"1"},
      {"stored 1 is false", Scalar(VT_BOOL, 1), u"0"},
      {"date", Real(VT_DATE, 45322.5), u"2024-01-31T12:00:00.000"},
      {"date zero", Real(VT_DATE, 0.0), u"1899-12-30T00:00:00.000"},
      {"date beyond the calendar", Real(VT_DATE, 1e10), u""},
  };
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.value, u"old"), c.text) << c.name;
}

TEST(ValueText, TypesWithoutTextLeaveTheResult) {
  for (VARTYPE vt : {VT_CY, VT_EMPTY, VT_NULL, VT_ERROR, VARTYPE(VT_BYREF | VT_I4)}) {
    EXPECT_EQ(TextOf(Scalar(vt, 5), u"old"), u"old") << vt;
  }
}

TEST(ValueText, StringsAndArrays) {
  VARIANT text{};
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"as is");
  EXPECT_EQ(TextOf(text, u"old"), u"as is");
  SysFreeString(text.bstrVal);
  text.bstrVal = nullptr;
  EXPECT_EQ(TextOf(text, u"old"), u"");

  const std::int16_t values[] = {1, 2, 3, 4, 5, 6};
  auto array = std::make_unique<CArrayDescriptor>();
  array->Init2D(2, 3, 2, values);
  VARIANT shorts{};
  shorts.vt = VT_ARRAY | VT_I2;
  shorts.parray = array->AsSafeArray();
  EXPECT_EQ(TextOf(shorts, u"old"), u"1\t2\t3\r\n4\t5\t6\r\n");
}

TEST(ValueText, FileTimeToDate) {
  EXPECT_EQ(nx::values::FileTimeToDate(FILETIME{0, 0}), 0.0);
  // 2024-01-31 12:00:00 UTC.
  const ULONGLONG ticks = 133511760000000000ull;
  EXPECT_EQ(nx::values::FileTimeToDate(nx::win::TicksToFileTime(ticks)), 45322.5);
  // Beyond the calendar (above 2^63).
  EXPECT_EQ(nx::values::FileTimeToDate(FILETIME{0, 0x80000000u}), 0.0);
}

}  // namespace
