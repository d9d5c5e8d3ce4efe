#include "common/values/datatype.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

std::u16string S(const WCHAR* text) { return text == nullptr ? u"(null)" : text; }

struct TypeRow {
  int code;
  const char16_t* uiName;
  const char16_t* fileName;
  UINT size;
  VARTYPE vt;
  double min;
  double max;
};

// Every code of the table, the array forms, and codes that are no data type.
const TypeRow kTypes[] = {
    {-1, u"Default", u"Default", 0, VT_EMPTY, -DBL_MAX, DBL_MAX},
    {0, u"String", u"String", 0, VT_BSTR, 0, 0},
    {1, u"Boolean", u"Boolean", 2, VT_BOOL, 0, 1},
    {2, u"Char", u"Char", 1, VT_I1, -128, 127},
    {3, u"Byte", u"Byte", 1, VT_UI1, 0, 255},
    {4, u"Short", u"Short", 2, VT_I2, -32768, 32767},
    {5, u"Word", u"Word", 2, VT_UI2, 0, 65535},
    {6, u"Long", u"Long", 4, VT_I4, -2147483648.0, 2147483647.0},
    {7, u"DWord", u"DWord", 4, VT_UI4, 0, 4294967295.0},
    {8, u"Float", u"Float", 4, VT_R4, -3.4028234663852886e38, 3.4028234663852886e38},
    {9, u"Double", u"Double", 8, VT_R8, -1.7976931348623157e308, 1.7976931348623157e308},
    {10, u"BCD", u"BCD", 2, VT_UI2, 0, 9999},
    {11, u"LBCD", u"LBCD", 4, VT_UI4, 0, 99999999},
    {12, u"Date", u"Date", 8, VT_DATE, -DBL_MAX, DBL_MAX},
    {20, u"String", u"String Array", 0, VT_ARRAY | VT_BSTR, 0, 0},
    {21, u"Boolean", u"Boolean Array", 2, VT_ARRAY | VT_BOOL, 0, 1},
    {25, u"Word", u"Word Array", 2, VT_ARRAY | VT_UI2, 0, 65535},
    {26, u"Long", u"Long Array", 4, VT_ARRAY | VT_I4, -2147483648.0, 2147483647.0},
    {29, u"Double", u"Double Array", 8, VT_ARRAY | VT_R8, -DBL_MAX, DBL_MAX},
    {30, u"BCD", u"BCD Array", 2, 0x2012, 0, 9999},
    {31, u"LBCD", u"LBCD Array", 4, VT_ARRAY | VT_UI4, 0, 99999999},
    {32, u"Date", u"Date Array", 8, VT_ARRAY | VT_DATE, -DBL_MAX, DBL_MAX},
    {-2, u"Default", u"Default", 0, VT_EMPTY, 0, 0},
    {13, u"Default", u"Default", 0, VT_EMPTY, 0, 0},
    {19, u"Default", u"Default", 0, VT_EMPTY, 0, 0},
    {33, u"Default", u"Default", 0, VT_EMPTY, 0, 0},
    {40, u"Default", u"Default", 0, VT_EMPTY, 0, 0},
    {INT32_MIN, u"Default", u"Default", 0, VT_EMPTY, 0, 0},  // no overflow on the way to its array form
};

TEST(DataType, TableOfEveryCode) {
  for (const TypeRow& row : kTypes) {
    const auto type = static_cast<DATATYPE>(row.code);
    SCOPED_TRACE(row.code);
    EXPECT_EQ(S(DataTypeName(type)), row.uiName);
    EXPECT_EQ(S(GetDataTypeName(type)), row.uiName);
    EXPECT_EQ(S(DataTypeToText(type)), row.fileName);
    EXPECT_EQ(GetDataTypeSize(type), row.size);
    EXPECT_EQ(DataTypeToVarType(type), row.vt);
    EXPECT_EQ(GetDataTypeMin(type), row.min);
    EXPECT_EQ(GetDataTypeMax(type), row.max);
  }
}

TEST(DataType, FileNamesRoundTripAndUiNamesParseScalarsOnly) {
  for (int code = -1; code <= 40; ++code) {
    const auto type = static_cast<DATATYPE>(code);
    const bool known = (code >= 0 && code <= 12) || (code >= 20 && code <= 32);
    SCOPED_TRACE(code);
    EXPECT_EQ(TextToDataType(DataTypeToText(type)), known ? type : DATATYPE_DEFAULT);
    EXPECT_EQ(ParseDataTypeName(DataTypeName(type)), known ? static_cast<DATATYPE>(code % 20) : DATATYPE_DEFAULT);
  }
}

TEST(DataType, NamesParseWithoutCase) {
  struct Case {
    const char16_t* text;
    DATATYPE ui;
    DATATYPE file;
  };
  const Case cases[] = {
      {u"lbcd", DATATYPE_LBCD, DATATYPE_LBCD},
      {u"DWORD", DATATYPE_DWORD, DATATYPE_DWORD},
      {u"word array", DATATYPE_DEFAULT, DATATYPE_WORD_ARRAY},
      {u"Word Array", DATATYPE_DEFAULT, DATATYPE_WORD_ARRAY},
      {u"Default", DATATYPE_DEFAULT, DATATYPE_DEFAULT},
      {u"Word ", DATATYPE_DEFAULT, DATATYPE_DEFAULT},
      {u"", DATATYPE_DEFAULT, DATATYPE_DEFAULT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(ParseDataTypeName(c.text), c.ui);
    EXPECT_EQ(TextToDataType(c.text), c.file);
  }
  EXPECT_EQ(ParseDataTypeName(nullptr), DATATYPE_DEFAULT);
  EXPECT_EQ(TextToDataType(nullptr), DATATYPE_DEFAULT);
}

TEST(DataType, VarTypeToDataType) {
  struct Case {
    VARTYPE vt;
    int type;
  };
  const Case cases[] = {
      {VT_BSTR, 0},
      {VT_BOOL, 1},
      {VT_I1, 2},
      {VT_UI1, 3},
      {VT_I2, 4},
      {VT_UI2, 5},  // BCD reads back as Word
      {VT_I4, 6},
      {VT_UI4, 7},
      {VT_R4, 8},
      {VT_R8, 9},
      {VT_DATE, 12},
      {0x2012, 25},
      {VT_ARRAY | VT_BSTR, 20},
      {VT_ARRAY | VT_DATE, 32},
      {VT_EMPTY, -1},
      {VT_CY, -1},
      {VT_I8, -1},
      {VT_ARRAY | VT_EMPTY, -1},
      {VT_BYREF | VT_I4, -1},
      {0x1000 | VT_I4, -1},
      {VT_ARRAY | VT_CY, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(VarTypeToDataType(c.vt), c.type) << "vt " << c.vt;
}

TEST(DataType, VarTypeSizes) {
  struct Case {
    VARTYPE vt;
    UINT size;
  };
  const Case cases[] = {
      {VT_I1, 1},    {VT_UI1, 1}, {VT_I2, 2}, {VT_UI2, 2},           {VT_BOOL, 2},          {VT_I4, 4},
      {VT_UI4, 4},   {VT_R4, 4},  {VT_R8, 8}, {VT_DATE, 8},          {VT_ARRAY | VT_R8, 8}, {VT_BSTR, 0},
      {VT_EMPTY, 0}, {VT_CY, 0},  {VT_I8, 0}, {VT_BYREF | VT_I4, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetVarTypeSize(c.vt), c.size) << "vt " << c.vt;
}

}  // namespace
