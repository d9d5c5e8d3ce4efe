// Decoded values as tag values, the texts of dates and times, and the values writes send.
#include "drivers/bacnet/drv_bacnet_ip/value_conversion.h"

#include <gtest/gtest.h>

namespace nx::bacnet {
namespace {

CString Text(const CVariantValue& v) {
  CString text;
  CVariantValue::ValueToText(v, text);
  return text;
}

TEST(BacnetValueConversion, TextsOfTimesAndStamps) {
  EXPECT_EQ(FormatTime({0, 0, 0, 0}), "NULL");
  EXPECT_EQ(FormatTime({255, 255, 255, 255}), "ANY");
  EXPECT_EQ(FormatTime({13, 5, 7, 9}), "13:05:07.09");
  EXPECT_EQ(FormatDate({0, 0, 0, 3}), "NULL");
  EXPECT_EQ(FormatDate({126, 12, 255, 255}), "NULL") << "a day left unspecified is no calendar date";
  EXPECT_EQ(FormatDate({255, 255, 255, 255}), "ANY");
  EXPECT_NE(FormatDate({126, 12, 28, 1}).find("2026"), std::string::npos);
  EXPECT_NE(FormatDateTime({126, 12, 28, 1}, {13, 5, 7, 0}).find("2026"), std::string::npos);
  EXPECT_EQ(FormatDateTime({0, 0, 0, 255}, {0, 0, 0, 0}), "NULL");

  Value sequence(Kind::TimeStamp);
  sequence.choice = 1;
  sequence.items.push_back(Value::Unsigned(42));
  EXPECT_EQ(FormatTimeStamp(sequence), "SEQUENCE: 42");
  Value time(Kind::TimeStamp);
  time.choice = 0;
  time.items.push_back(Value::TimeOf({13, 5, 7, 9}));
  EXPECT_EQ(FormatTimeStamp(time), "13:05:07.09");
  EXPECT_EQ(FormatTimeStamp(Value(Kind::TimeStamp)), std::nullopt);

  CVariantValue tag;
  ASSERT_TRUE(ConvertToTag(sequence, tag));
  EXPECT_EQ(Text(tag), CString(u"SEQUENCE: 42"));
}

TEST(BacnetValueConversion, DecodedValuesIntoTags) {
  // Status flags {in-alarm false, fault true, overridden false, out-of-service false} are 2.
  CVariantValue flags;
  ASSERT_TRUE(ConvertToTag(Value::Bits({false, true, false, false}), flags));
  EXPECT_EQ(flags.GetDWord(), 2u);
  CVariantValue id;
  ASSERT_TRUE(ConvertToTag(Value::Object(8, 1234), id));
  EXPECT_EQ(id.GetDWord(), 8u * (1u << 22) + 1234u);
  CVariantValue real;
  ASSERT_TRUE(ConvertToTag(Value::Real(21.5f), real));
  EXPECT_EQ(real.GetFloat(), 21.5f);
  CVariantValue text;
  ASSERT_TRUE(ConvertToTag(Value::Text("Hall"), text));
  EXPECT_EQ(Text(text), CString(u"Hall"));

  // Null leaves the tag as it was; kinds no tag takes, an empty text and over 32 bits fail it.
  CVariantValue kept;
  kept.SetLong(7);
  EXPECT_TRUE(ConvertToTag(Value(Kind::Null), kept));
  EXPECT_EQ(kept.GetLong(), 7);
  EXPECT_FALSE(ConvertToTag(Value(Kind::OctetString), kept));
  EXPECT_FALSE(ConvertToTag(Value(Kind::List), kept));
  EXPECT_FALSE(ConvertToTag(Value::Text(""), kept));
  EXPECT_FALSE(ConvertToTag(Value::Bits(std::vector<bool>(33)), kept));
  EXPECT_EQ(kept.GetLong(), 7);
  // A text of 64 characters or more is shown empty.
  CVariantValue longText;
  ASSERT_TRUE(ConvertToTag(Value::Text(std::string(64, 'x')), longText));
  EXPECT_EQ(Text(longText), CString(u""));
}

TEST(BacnetValueConversion, WritesOfEachKind) {
  CVariantValue five;
  five.SetLong(5);
  // A whole StatusFlags tag written with 5 sends four bits: true, false, true, false.
  EXPECT_EQ(ConvertFromTag(ValueKind::StatusFlags, false, 4, five), Value::Bits({true, false, true, false}));
  // A RELINQUISH tag sends Null whatever is written.
  EXPECT_EQ(ConvertFromTag(ValueKind::Boolean, true, 0, five), Value(Kind::Null));
  EXPECT_EQ(ConvertFromTag(ValueKind::BinaryPv, false, 0, five), Value::Enumerated(5));
  EXPECT_EQ(ConvertFromTag(ValueKind::Real, false, 0, five), Value::Real(5.0f));
  EXPECT_EQ(ConvertFromTag(ValueKind::Signed, false, 0, five), Value::Signed(5));
  EXPECT_EQ(ConvertFromTag(ValueKind::Boolean, false, 0, five), Value::Boolean(true));
  CVariantValue id;
  id.SetDWord((8u << 22) | 1234u);
  EXPECT_EQ(ConvertFromTag(ValueKind::ObjectIdentifier, false, 0, id), Value::Object(8, 1234));
  // A text tag written with a number sends an empty text; with a text, that text.
  EXPECT_EQ(ConvertFromTag(ValueKind::CharacterString, false, 0, five), Value::Text(""));
  CVariantValue name;
  name.SetString(u"Pump 2");
  EXPECT_EQ(ConvertFromTag(ValueKind::CharacterString, false, 0, name), Value::Text("Pump 2"));
  for (const ValueKind never : {ValueKind::Date, ValueKind::Time, ValueKind::DateTime, ValueKind::PriorityArray,
                                ValueKind::OctetString, ValueKind::TimeStamp}) {
    EXPECT_EQ(ConvertFromTag(never, false, 0, five), std::nullopt) << static_cast<int>(never);
  }
}

}  // namespace
}  // namespace nx::bacnet
