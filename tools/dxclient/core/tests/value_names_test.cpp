/*
 * Tables of inputs and expected texts pin down three display conversions: VARIANT type numbers to
 * names, schema type names to the same names, and UTC timestamps to local time. They react
 * differently to input they do not know: the first gives a fixed placeholder, the other two hand
 * the text back unchanged.
 */
#include "tools/dxclient/core/value_names.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf.h"
#include "tools/dxclient/core/tests/one_hour_east.h"

namespace nx::dxclient {
namespace {

std::string Utf8(const CString& text) { return nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(text)); }

TEST(VariantTypeName, NamesTheLowSixteenBits) {
  struct Case {
    unsigned type;
    const char* name;
  };
  // 0x2000 is the array flag, so 0x2002 is an array of VT_I2. 0x10008 loses its upper bits and is
  // read as 8, VT_BSTR. The by-reference flag lies within the low sixteen bits and is not
  // stripped, so it makes the type unknown.
  const Case cases[] = {
      {VT_EMPTY, "Default"},
      {VT_I2, "Short"},
      {VT_I4, "Long"},
      {VT_R4, "Float"},
      {VT_R8, "Double"},
      {VT_BSTR, "String"},
      {VT_BOOL, "Boolean"},
      {VT_I1, "Char"},
      {VT_UI1, "Byte"},
      {VT_UI2, "Word"},
      {VT_UI4, "DWord"},
      {0x2002, "ShortArray"},
      {0x2003, "LongArray"},
      {0x2004, "FloatArray"},
      {0x2005, "DoubleArray"},
      {0x2008, "StringArray"},
      {0x200B, "BooleanArray"},
      {0x2010, "CharArray"},
      {0x2011, "ByteArray"},
      {0x2012, "WordArray"},
      {0x2013, "DWordArray"},
      {VT_DATE, "<<Unknown Type>>"},
      {0x10008, "String"},
      {0x2007, "<<Unknown Type>>"},
      {VT_BYREF | VT_I2, "<<Unknown Type>>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nx::text::Utf16ToUtf8(GetVariantTypeName(c.type)), c.name) << std::hex << c.type;
  }
}

TEST(XsdTypeName, MapsSchemaNamesIgnoringCaseAndKeepsOthers) {
  struct Case {
    const WCHAR* xmlType;
    const char* name;
  };
  // The xsd: prefix is part of the match: float without it stays as it is. xsd:int and xsd:long
  // both become Long, and xsd:unsignedInt and xsd:unsignedLong both DWord, so the names cannot be
  // mapped back.
  const Case cases[] = {
      {u"xsd:boolean", "Boolean"},
      {u"xsd:unsignedByte", "Byte"},
      {u"xsd:unsignedShort", "Word"},
      {u"xsd:unsignedInt", "DWord"},
      {u"xsd:unsignedLong", "DWord"},
      {u"xsd:byte", "Char"},
      {u"xsd:short", "Short"},
      {u"xsd:int", "Long"},
      {u"xsd:long", "Long"},
      {u"xsd:float", "Float"},
      {u"xsd:double", "Double"},
      {u"XSD:STRING", "String"},
      {u"xsd:ArrayOfBoolean", "BooleanArray"},
      {u"xsd:base64Binary", "ByteArray"},
      {u"xsd:ArrayOfUnsignedShort", "WordArray"},
      {u"xsd:ArrayOfUnsignedInt", "DWordArray"},
      {u"xsd:ArrayOfByte", "CharArray"},
      {u"xsd:ArrayOfShort", "ShortArray"},
      {u"xsd:ArrayOfInt", "LongArray"},
      {u"xsd:ArrayOfFloat", "FloatArray"},
      {u"xsd:ArrayOfDouble", "DoubleArray"},
      {u"xsd:ArrayOfString", "StringArray"},
      {u"xsd:dateTime", "xsd:dateTime"},
      {u"", ""},
      {u"float", "float"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(GetXsdTypeName(CString(c.xmlType))), c.name) << c.name;
}

using XmlTimestampTest = OneHourEastTest;

TEST_F(XmlTimestampTest, ShowsUtcTimestampsInLocalTimeAndLeavesOtherTextsAlone) {
  struct Case {
    const WCHAR* text;
    const char* shown;
  };
  // The last second of 2004 in UTC carries day, month and year over into 1/1/2005 0:59. Texts of
  // the right shape but with month 13, hour 25 or 30 February are left whole, as is a year of
  // fourteen digits.
  const Case cases[] = {
      {u"2004-01-15T13:05:09.007", "1/15/2004 14:05:09:007"},
      {u"2004-07-15T13:05:09.500", "7/15/2004 15:05:09:500"},  // summer time
      {u"2004-12-31T23:59:59.999", "1/1/2005 0:59:59:999"},
      {u"", ""},
      {u"yesterday", "yesterday"},
      {u"2004-01-15T13:05:09", "2004-01-15T13:05:09"},  // no fraction: not the form
      {u"2004-13-15T13:05:09.007", "2004-13-15T13:05:09.007"},
      {u"2004-01-15T25:05:09.007", "2004-01-15T25:05:09.007"},
      {u"2004-01-15T13:05:09.1234", "2004-01-15T13:05:09.1234"},  // not milliseconds
      {u"99999999999999-01-15T13:05:09.007", "99999999999999-01-15T13:05:09.007"},
      {u"2004-02-30T13:05:09.007", "2004-02-30T13:05:09.007"},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    // Works in place, so the failure message takes the input from the table again.
    FormatXmlTimestamp(text);
    EXPECT_EQ(Utf8(text), c.shown) << Utf8(CString(c.text));
  }
}

}  // namespace
}  // namespace nx::dxclient
