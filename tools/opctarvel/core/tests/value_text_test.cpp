// The texts of qualities, values and time stamps, and typed-in values read in the item's type.
#include "tools/opctarvel/core/value_text.h"

#include <gtest/gtest.h>

#include "platform/opc/opc_types.h"
#include "platform/text/utf.h"
#include "platform/win/time.h"

namespace nx::opctarvel {
namespace {

// Narrow strings let the expectations be plain literals and keep failure messages readable.
std::string Utf8(const std::u16string& text) { return text::Utf16ToUtf8(text); }

TEST(QualityText, NamesTheQualityItsSubStatusAndItsLimit) {
  // Covers a bare quality, a sub-status, a limit and their mixtures. 0x2C and 0xC4 carry
  // sub-statuses missing from the table and fall back to the name of the quality alone; 0x80 has
  // no name even there and gives an empty text.
  const struct {
    WORD quality;
    const char* text;
  } cases[] = {
      {OPC_QUALITY_GOOD, "Good"},
      {OPC_QUALITY_GOOD | OPC_LIMIT_HIGH, "Good (High)"},
      {OPC_QUALITY_LOCAL_OVERRIDE, "Good: Local Override"},
      {OPC_QUALITY_BAD, "Bad"},
      {OPC_QUALITY_COMM_FAILURE, "Bad: Comm Failure"},
      {OPC_QUALITY_NOT_CONNECTED | OPC_LIMIT_CONST, "Bad: Not Connected (Constant)"},
      {OPC_QUALITY_LAST_USABLE | OPC_LIMIT_LOW, "Uncertain: Last Usable Value (Low)"},
      {0x2C, "Bad"},  // a sub-status OPC does not name
      {0xC4, "Good"},
      {0x80, ""},  // no quality of OPC's
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8(QualityText(c.quality)), c.text) << c.quality;
}

TEST(ValueText, WritesScalarsArraysAndNothing) {
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(Utf8(ValueText(value)), "");
  value.vt = VT_R4;
  // 42.25 is exact in a float, so no rounding digits can turn up in the text.
  value.fltVal = 42.25f;
  EXPECT_EQ(Utf8(ValueText(value)), "42.25");
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  EXPECT_EQ(Utf8(ValueText(value)), "True");

  VARIANT array;
  VariantInit(&array);
  array.vt = VT_ARRAY | VT_I4;
  array.parray = SafeArrayCreateVector(VT_I4, 0, 3);
  for (LONG i = 0; i < 3; ++i) {
    // The indexes 0, 1 and 2 hold 10, 20 and 30, so a wrong order or a missed end would show.
    LONG element = (i + 1) * 10;
    SafeArrayPutElement(array.parray, &i, &element);
  }
  EXPECT_EQ(Utf8(ValueText(array)), "{10, 20, 30}");
  // Destroys the safe array along with the VARIANT that owns it.
  VariantClear(&array);
}

TEST(TimestampText, WritesUtcToTheMillisecondAndNothingForZero) {
  // The third number is the day of the week, so this is 28 December, a Monday. The one-digit hour,
  // minute and second and the 42 milliseconds test the padding with zeros.
  SYSTEMTIME parts{2026, 12, 1, 28, 8, 5, 9, 42};
  FILETIME time{};
  ASSERT_TRUE(SystemTimeToFileTime(&parts, &time));
  EXPECT_EQ(Utf8(TimestampText(time)), "2026-12-28 08:05:09.042");
  EXPECT_EQ(Utf8(TimestampText(FILETIME{})), "");

  // A date value (the item's time stamp property) reads as the time stamps do.
  VARIANT date;
  VariantInit(&date);
  date.vt = VT_DATE;
  // An OLE date counts days in a double; the way there and back must still give the same
  // millisecond.
  ASSERT_TRUE(nx::win::FileTimeToOleDate(time, date.date));
  EXPECT_EQ(Utf8(ValueText(date)), "2026-12-28 08:05:09.042");
}

TEST(ParseValue, ReadsTextInTheItemsTypeAndRefusesWhatIsNoValueOfIt) {
  // 65535 and 65536 stand on either side of the largest VT_UI2. The last case is refused for its
  // array type, although "1" would do as a single number.
  const struct {
    const char16_t* text;
    VARTYPE type;
    bool read;
    const char* back;  // the value written again
  } cases[] = {
      {u"42.25", VT_R4, true, "42.25"}, {u"-7", VT_I2, true, "-7"},          {u"65535", VT_UI2, true, "65535"},
      {u"65536", VT_UI2, false, ""},    {u"abc", VT_R8, false, ""},          {u"True", VT_BOOL, true, "True"},
      {u"text", VT_BSTR, true, "text"}, {u"1", VT_ARRAY | VT_I4, false, ""},
  };
  for (const auto& c : cases) {
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(ParseValue(c.text, c.type, value), c.read) << Utf8(c.text);
    if (c.read) {
      EXPECT_EQ(value.vt, c.type) << Utf8(c.text);
    } else {
      // A refused text must leave an empty value, which is why the text written back is empty in
      // those cases.
      EXPECT_EQ(value.vt, VT_EMPTY) << Utf8(c.text);
    }
    EXPECT_EQ(Utf8(ValueText(value)), c.back) << Utf8(c.text);
    VariantClear(&value);
  }
}

}  // namespace
}  // namespace nx::opctarvel
