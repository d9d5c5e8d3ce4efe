// Received texts become values by the tag's data type; written values become 8-bit text of
// at most 255 characters.
#include "drivers/clients/ddelink/value_text.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/com/bstr.h"

namespace nx::ddelink {
namespace {

// One row of the conversion table: the received text, the tag's type, and the variant type and
// number that must come out.
struct NumberCase {
  const char* text;
  int type;
  VARTYPE vt;
  double value;
};

TEST(DdeLinkValueText, TextBecomesTheValueOfTheTagsType) {
  // The whole part is cut to the width of the type: 300 as a byte is 300 - 256 = 44. The two tiny
  // Boolean rows lie on either side of the single-precision epsilon, about 1.19e-7: 0.0000001 is
  // below it and false, while -0.0000002 is beyond it in magnitude and true. Text that is no
  // number reads as 0, and trailing letters after a number are dropped.
  const NumberCase cases[] = {
      {"12.7", DATATYPE_WORD, VT_UI2, 12},
      {"-12.7", DATATYPE_SHORT, VT_I2, -12},
      {"12.7", DATATYPE_BOOLEAN, VT_BOOL, 1},
      {"0.0000001", DATATYPE_BOOLEAN, VT_BOOL, 0},
      {"-0.0000002", DATATYPE_BOOLEAN, VT_BOOL, 1},
      {"abc", DATATYPE_BOOLEAN, VT_BOOL, 0},
      {"  42xyz", DATATYPE_LONG, VT_I4, 42},
      {"4294967295", DATATYPE_DWORD, VT_UI4, 4294967295.0},
      {"300", DATATYPE_BYTE, VT_UI1, 44},
      {"-1", DATATYPE_CHAR, VT_I1, -1},
      {"1e300", DATATYPE_LONG, VT_I4, -1},  // held at the 64-bit limit, then cut to 32 bits
      {"1.5", DATATYPE_FLOAT, VT_R4, 1.5},
      {"2.25e2", DATATYPE_DOUBLE, VT_R8, 225},
      {"", DATATYPE_DOUBLE, VT_R8, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " as type " + std::to_string(c.type));
    CVariantValue value;
    ASSERT_TRUE(TextToValue(c.text, c.type, value));
    EXPECT_EQ(value.vt, c.vt);
    // Exact comparison of doubles works here because each expected number has an exact binary
    // form.
    EXPECT_EQ(value.GetDouble(), c.value);
  }
}

TEST(DdeLinkValueText, AStringEndsAtItsFirstLineBreakAndDatesHaveNoRule) {
  // Either break character ends the text on its own, so a leading carriage return leaves an empty
  // string rather than a failure.
  for (const auto& [text, expected] : {std::pair{"abc\r\ndef", u"abc"}, std::pair{"one\ntwo", u"one"},
                                       std::pair{"\rx", u""}, std::pair{"plain", u"plain"}}) {
    CVariantValue value;
    ASSERT_TRUE(TextToValue(text, DATATYPE_STRING, value));
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(value.bstrVal), expected);
  }
  CVariantValue date;
  // Holds a known number first, so that the check after the refused conversion can tell an
  // untouched value from a cleared one.
  date.SetDouble(3);
  EXPECT_FALSE(TextToValue("12", DATATYPE_DATE, date));
  EXPECT_EQ(date.GetDouble(), 3);
}

TEST(DdeLinkValueText, WrittenValuesAndReceivedBlocksHoldAtMost255Characters) {
  CVariantValue number;
  number.SetWord(1234);
  EXPECT_EQ(ValueToWriteText(number), "1234");
  const auto text = [](std::size_t length) {
    CVariantValue value;
    value.SetString(std::u16string(length, u'x').c_str());
    return value;
  };
  EXPECT_EQ(ValueToWriteText(text(255)), std::string(255, 'x'));
  EXPECT_FALSE(ValueToWriteText(text(256)));
  EXPECT_FALSE(ValueToWriteText(text(300)));

  // The block is 256 bytes, 255 characters and the NUL, which is the largest that passes with its
  // terminator.
  const std::string block = std::string(255, 'y') + '\0';
  EXPECT_EQ(ReceivedText(reinterpret_cast<const BYTE*>(block.data()), block.size()), std::string(255, 'y'));
  // Without a NUL the length is the whole block, 300, which is over the limit.
  const std::string longer(300, 'z');
  EXPECT_FALSE(ReceivedText(reinterpret_cast<const BYTE*>(longer.data()), longer.size()));
  // The explicit length 5 keeps the NUL inside the string; built from the literal alone it would
  // already end at "ab".
  const std::string early("ab\0cd", 5);
  EXPECT_EQ(ReceivedText(reinterpret_cast<const BYTE*>(early.data()), early.size()), "ab");
}

}  // namespace
}  // namespace nx::ddelink
