#include "server/model/tags/scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/values/array_descriptor.h"
#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "server/model/tags/value.h"

namespace {

CScaling Linear(double rawLow, double rawHigh, double scaledLow, double scaledHigh, DATATYPE scaled) {
  CScaling s;
  s.Type = CScaling::kLinear;
  s.RawLow = rawLow;
  s.RawHigh = rawHigh;
  s.ScaledLow = scaledLow;
  s.ScaledHigh = scaledHigh;
  s.ScaledDataType = scaled;
  return s;
}

CValue Long(LONG number) {
  CValue v;
  v.SetLong(number);
  return v;
}

CValue Real(double number) {
  CValue v;
  v.SetDouble(number);
  return v;
}

CValue Read(const CScaling& s, CValue value) {
  s.RawToScaled(value);
  return value;
}

TEST(ScalingTest, ReadConversionCases) {
  struct Case {
    const char* name;
    CScaling scaling;
    double raw;
    VARTYPE type;
    double scaled;
  };
  CScaling clamped = Linear(0, 1000, 0, 100, DATATYPE_DOUBLE);
  clamped.ClampHigh = true;
  CScaling clampedLow = Linear(100, 1000, 0, 100, DATATYPE_DOUBLE);
  clampedLow.ClampLow = true;
  CScaling negated = Linear(0, 1000, 0, 100, DATATYPE_SHORT);
  negated.NegateValue = true;
  CScaling root = Linear(0, 100, 0, 10, DATATYPE_DOUBLE);
  root.Type = CScaling::kSquareRoot;
  CScaling offsetNegated = Linear(0, 1000, 100, 200, DATATYPE_DOUBLE);
  offsetNegated.NegateValue = true;
  const Case cases[] = {
      {"linear to double", Linear(0, 1000, 0, 100, DATATYPE_DOUBLE), 500, VT_R8, 50.0},
      {"beyond the range without clamp", Linear(0, 1000, 0, 100, DATATYPE_DOUBLE), 1500, VT_R8, 150.0},
      {"clamped high", clamped, 1500, VT_R8, 100.0},
      {"clamped low", clampedLow, 50, VT_R8, 0.0},
      {"rounded half away from zero", Linear(0, 1000, 0, 100, DATATYPE_SHORT), 505, VT_I2, 51},
      {"negated after rounding", negated, 505, VT_I2, -51},
      {"negative half rounds away", Linear(0, 1000, -100, 0, DATATYPE_LONG), 5, VT_I4, -100},
      {"square root", root, 25, VT_R8, 5.0},
      {"negation with an offset", offsetNegated, 500, VT_R8, -150},
      {"float target", Linear(0, 10, 0, 1, DATATYPE_FLOAT), 5, VT_R4, 0.5},
  };
  for (const Case& c : cases) {
    const CValue result = Read(c.scaling, Real(c.raw));
    EXPECT_EQ(result.vt, c.type) << c.name;
    EXPECT_DOUBLE_EQ(result.GetDouble(), c.scaled) << c.name;
  }
}

TEST(ScalingTest, WriteConversionScalesBackAndNegatesLast) {
  CScaling root = Linear(0, 100, 0, 10, DATATYPE_DOUBLE);
  root.Type = CScaling::kSquareRoot;
  CValue value = Real(5.0);
  ASSERT_TRUE(root.ScaledToRaw(value, DATATYPE_WORD));
  EXPECT_EQ(value.vt, VT_UI2);
  EXPECT_EQ(value.GetDouble(), 25);

  CScaling negated = Linear(0, 1000, 100, 200, DATATYPE_DOUBLE);
  negated.NegateValue = true;
  value = Real(-150);
  ASSERT_TRUE(negated.ScaledToRaw(value, DATATYPE_LONG));
  EXPECT_EQ(value.GetLong(), 2500) << "negation is applied last in both directions";

  CScaling clamped = Linear(0, 1000, 0, 100, DATATYPE_DOUBLE);
  clamped.ClampHigh = true;
  value = Real(150);
  ASSERT_TRUE(clamped.ScaledToRaw(value, DATATYPE_WORD_ARRAY));
  EXPECT_EQ(value.vt, VT_UI2) << "an array raw type is taken as its scalar";
  EXPECT_EQ(value.GetDouble(), 1000);
}

TEST(ScalingTest, WriteOfAStringValueTakesTheRawType) {
  const CScaling s = Linear(0, 1000, 0, 100, DATATYPE_DOUBLE);
  CValue value;
  value.SetString(u"12.5");
  ASSERT_TRUE(s.ScaledToRaw(value, DATATYPE_SHORT));
  EXPECT_EQ(value.vt, VT_I2);
  EXPECT_EQ(value.GetLong(), 125);
}

TEST(ScalingTest, TypeNoneLeavesValuesAloneAndRefusesWrites) {
  CScaling none = Linear(0, 1000, 0, 100, DATATYPE_SHORT);
  none.Type = CScaling::kNone;
  EXPECT_EQ(Read(none, Long(700)).vt, VT_I4);
  EXPECT_EQ(Read(none, Long(700)).GetLong(), 700);
  CValue value = Long(70);
  EXPECT_FALSE(none.ScaledToRaw(value, DATATYPE_WORD));
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.GetLong(), 70);
}

// Ranges of no width come from records that were never validated: they give the low end of
// the other range instead of dividing by zero, also into integer types.
TEST(ScalingTest, EmptyRangesDoNotDivideByZero) {
  CScaling flatRaw = Linear(10, 10, 5, 50, DATATYPE_LONG);
  EXPECT_EQ(Read(flatRaw, Long(10)).GetLong(), 5);
  EXPECT_EQ(Read(flatRaw, Long(99)).GetLong(), 5);
  flatRaw.Type = CScaling::kSquareRoot;
  EXPECT_EQ(Read(flatRaw, Long(99)).GetLong(), 5);

  CScaling flatScaled = Linear(0, 1000, 7, 7, DATATYPE_DOUBLE);
  for (LONG type : {CScaling::kLinear, CScaling::kSquareRoot}) {
    flatScaled.Type = type;
    CValue value = Real(123);
    ASSERT_TRUE(flatScaled.ScaledToRaw(value, DATATYPE_SHORT));
    EXPECT_EQ(value.GetLong(), 0) << "raw low, type " << type;
  }
}

TEST(ScalingTest, ArraysAreConvertedElementByElement) {
  const std::uint16_t words[] = {0, 500, 1000};
  CValue value;
  value.SetWord(0);
  value.CreateArray(3, words);
  CValue scaled = Read(Linear(0, 1000, 0, 1, DATATYPE_FLOAT), value);
  ASSERT_EQ(scaled.vt, VT_R4 | VT_ARRAY);
  ASSERT_EQ(scaled.GetElementCount(), 3u);
  const auto* floats = static_cast<const float*>(scaled.GetDataPtr());
  EXPECT_EQ(floats[0], 0.0f);
  EXPECT_EQ(floats[1], 0.5f);
  EXPECT_EQ(floats[2], 1.0f);
  EXPECT_EQ(value.vt, VT_UI2 | VT_ARRAY) << "the copy was converted, not the source";

  // Elements that hold no number read as the low end of the raw range.
  const std::int16_t trueFlags[] = {-1, -1};
  CValue flags;
  flags.SetBool(true);
  flags.CreateArray(2, trueFlags);
  CValue fromFlags = Read(Linear(10, 20, 0, 100, DATATYPE_LONG), flags);
  ASSERT_EQ(fromFlags.vt, VT_I4 | VT_ARRAY);
  EXPECT_EQ(static_cast<const std::int32_t*>(fromFlags.GetDataPtr())[1], 0);
}

TEST(ScalingTest, TwoDimensionalArraysKeepTheirShapeAndWriteBack) {
  const double reals[] = {0.0, 0.25, 0.5, 1.0};
  CValue value;
  value.SetDouble(0);
  value.CreateArray2D(2, 2, reals);
  ASSERT_TRUE(Linear(0, 1000, 0, 1, DATATYPE_DOUBLE).ScaledToRaw(value, DATATYPE_SHORT_ARRAY));
  ASSERT_EQ(value.vt, VT_I2 | VT_ARRAY);
  const CArrayDescriptor* array = CArrayDescriptor::FromSafeArray(value.parray);
  EXPECT_EQ(array->cDims, 2);
  EXPECT_EQ(array->GetRows(), 2u);
  const auto* shorts = static_cast<const std::int16_t*>(value.GetDataPtr());
  EXPECT_EQ(std::vector<std::int16_t>(shorts, shorts + 4), (std::vector<std::int16_t>{0, 250, 500, 1000}));
}

TEST(ScalingTest, ValidationCodes) {
  struct Case {
    const char* name;
    CScaling scaling;
    DATATYPE raw;
    int code;
  };
  CScaling none = Linear(5, 1, 9, 2, DATATYPE_STRING);
  none.Type = CScaling::kNone;
  const Case cases[] = {
      {"valid", Linear(0, 1000, 0, 100, DATATYPE_FLOAT), DATATYPE_WORD, CScaling::kValid},
      {"type none with any ranges", none, DATATYPE_STRING, CScaling::kValid},
      {"boolean array raw type", Linear(0, 1, 0, 1, DATATYPE_DOUBLE), DATATYPE_BOOLEAN_ARRAY,
       CScaling::kRawTypeNotScalable},
      {"raw high beyond word", Linear(0, 70000, 0, 1, DATATYPE_DOUBLE), DATATYPE_WORD, CScaling::kBadRawRange},
      {"empty raw range", Linear(5, 5, 0, 1, DATATYPE_DOUBLE), DATATYPE_WORD, CScaling::kBadRawRange},
      {"empty scaled range", Linear(0, 10, 3, 3, DATATYPE_DOUBLE), DATATYPE_WORD, CScaling::kBadScaledRange},
      {"bcd scaled type", Linear(0, 10, 0, 1, DATATYPE_BCD), DATATYPE_WORD, CScaling::kBadScaledType},
      {"scaled high beyond byte", Linear(0, 10, 0, 300, DATATYPE_BYTE), DATATYPE_WORD, CScaling::kBadScaledRange},
  };
  for (const Case& c : cases) {
    int code = -1;
    EXPECT_EQ(c.scaling.Validate(c.raw, &code), c.code == CScaling::kValid) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
  }
}

TEST(ScalingTest, EqualityComparesEveryField) {
  const CScaling a = Linear(0, 10, 0, 1, DATATYPE_FLOAT);
  CScaling b = a;
  EXPECT_TRUE(a == b);
  b.Units = u"degC";
  EXPECT_FALSE(a == b);
  b = a;
  b.NegateValue = true;
  EXPECT_FALSE(a == b);
}

TEST(ScalingTest, TypeNamesAndTheirInverse) {
  EXPECT_EQ(CScaling::GetScalingTypeName(1), CString(u"Linear"));
  EXPECT_EQ(CScaling::GetScalingTypeName(7), CString());
  EXPECT_EQ(CScaling::GetScalingTypeFromName(u"sQuArE rOoT"), CScaling::kSquareRoot);
  EXPECT_EQ(CScaling::GetScalingTypeFromName(u"None"), CScaling::kNone);
  EXPECT_EQ(CScaling::GetScalingTypeFromName(u"Cubic"), CScaling::kNone);
}

TEST(ScalingTest, BinaryRecordRoundTripsAndOlderVersionsKeepLaterFields) {
  CScaling saved = Linear(-5.5, 1000, 0, 100.25, DATATYPE_FLOAT);
  saved.ClampLow = true;
  saved.NegateValue = true;
  saved.Units = u"bar";
  CMemFile file;
  ASSERT_TRUE(saved.Save(&file));
  EXPECT_EQ(file.GetLength(), 2u + 4 + 4 + 4 * 8 + 2 + 4 + 3 * 2 + 1);
  file.SeekToBegin();
  CScaling loaded;
  ASSERT_TRUE(loaded.Load(&file));
  EXPECT_TRUE(loaded == saved);

  // A version 1 record has no negation: the loading object keeps its own.
  std::vector<BYTE> bytes = file.Detach();
  bytes[0] = 1;
  bytes.pop_back();
  CMemFile version1(bytes.data(), static_cast<UINT>(bytes.size()));
  CScaling fresh;
  ASSERT_TRUE(fresh.Load(&version1));
  EXPECT_FALSE(fresh.NegateValue);
  EXPECT_EQ(fresh.Units, CString(u"bar"));

  CMemFile truncated(bytes.data(), 20);
  EXPECT_THROW(fresh.Load(&truncated), int);
}

// The scaling element of a document, as the tag holds it.
struct XmlScaling {
  bool loaded;
  CScaling scaling;
};

XmlScaling LoadXml(const std::u16string& children) {
  CXmlFile xml;
  EXPECT_TRUE(xml.OpenFragment((u"<Scaling>" + children + u"</Scaling>").c_str()));
  XmlScaling result;
  result.loaded = result.scaling.Load(&xml, xml.GetElement(nullptr, nullptr, u"Scaling", false), nullptr);
  return result;
}

TEST(ScalingTest, XmlTypeTextsAndDefaults) {
  const XmlScaling linear = LoadXml(u"<Type>LINEAR</Type><RawHigh>50</RawHigh><Units>m</Units>");
  EXPECT_TRUE(linear.loaded);
  EXPECT_EQ(linear.scaling.Type, CScaling::kLinear);
  EXPECT_EQ(linear.scaling.RawHigh, 50);
  EXPECT_EQ(linear.scaling.ScaledDataType, DATATYPE_DOUBLE) << "a missing scaled type is Double";
  EXPECT_EQ(linear.scaling.Units, CString(u"m"));

  EXPECT_FALSE(LoadXml(u"<Type>Cubic</Type>").loaded);
  EXPECT_TRUE(LoadXml(u"<Type>none</Type>").loaded);
  EXPECT_EQ(LoadXml(u"<Type>Linear</Type><ScaledDataType>Word Array</ScaledDataType>").scaling.ScaledDataType,
            DATATYPE_DOUBLE);
  EXPECT_EQ(LoadXml(u"<ScaledDataType>short</ScaledDataType>").scaling.ScaledDataType, DATATYPE_SHORT);
}

}  // namespace
