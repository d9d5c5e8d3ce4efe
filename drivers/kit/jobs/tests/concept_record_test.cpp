#include "drivers/kit/jobs/concept_record.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::kit {
namespace {

using Outcome = ConceptRecord::Outcome;

struct RecordCase {
  const char* name;
  std::u16string line;
  Outcome outcome;
  int badField;
  std::u16string varName, type, address, description;
  bool cut;
};

TEST(ConceptRecordTest, SplitsRecordsIntoTheirFields) {
  const std::u16string longName(33, u'n');
  const std::u16string longComment(70, u'c');
  const RecordCase cases[] = {
      {"the plain record", u"V;Pump_Speed;INT;400010;;speed of pump", Outcome::Tag, 0, u"Pump_Speed", u"INT", u"400010",
       u"speed of pump", false},
      {"blanks before fields", u"V; Pump ;  INT; 400010 ; x; y", Outcome::Tag, 0, u"Pump ", u"INT", u"400010 ", u"y",
       false},
      {"quotes may hold ';'", u"V;\"a;b\";INT;400001;;\"one; two\"", Outcome::Tag, 0, u"a;b", u"INT", u"400001",
       u"one; two", false},
      {"no comment field", u"V;Flag;BOOL;100005;;", Outcome::Tag, 0, u"Flag", u"BOOL", u"100005", u"", false},
      {"comment cut to 64", u"V;Flag;BOOL;100005;;" + longComment, Outcome::Tag, 0, u"Flag", u"BOOL", u"100005",
       longComment.substr(0, 64), true},
      {"kind S is skipped", u"S;x;INT;400001;;", Outcome::Skipped, 0, u"", u"", u"", u"", false},
      {"kind s is skipped", u"sys;x;INT;400001;;", Outcome::Skipped, 0, u"", u"", u"", u"", false},
      {"empty address is skipped", u"V;x;INT;;;", Outcome::Skipped, 0, u"x", u"INT", u"", u"", false},
      {"address missing", u"V;x;INT;", Outcome::BadField, 4, u"x", u"INT", u"", u"", false},
      {"kind too long", u"VARIA;x;INT;400001;;", Outcome::BadField, 1, u"", u"", u"", u"", false},
      {"name too long", u"V;" + longName + u";INT;400001;;", Outcome::BadField, 2, u"", u"", u"", u"", false},
      {"type missing", u"V;x", Outcome::BadField, 3, u"", u"", u"", u"", false},
      {"address too long", u"V;x;INT;40000100000000000;;", Outcome::BadField, 4, u"", u"", u"", u"", false},
      {"field 5 missing", u"V;Flag;BOOL;100005;", Outcome::BadField, 5, u"", u"", u"", u"", false},
  };
  for (const RecordCase& c : cases) {
    const ConceptRecord record = ParseConceptRecord(c.line);
    EXPECT_EQ(record.outcome, c.outcome) << c.name;
    if (c.outcome == Outcome::BadField) {
      EXPECT_EQ(record.badField, c.badField) << c.name;
    } else if (c.outcome == Outcome::Tag) {
      EXPECT_EQ(record.name, c.varName) << c.name;
      EXPECT_EQ(record.type, c.type) << c.name;
      EXPECT_EQ(record.address, c.address) << c.name;
      EXPECT_EQ(record.description, c.description) << c.name;
      EXPECT_EQ(record.descriptionCut, c.cut) << c.name;
    }
  }
}

TEST(ConceptRecordTest, TypesMapWithoutRegardToCase) {
  EXPECT_EQ(ConceptDataType(u"BOOL"), DATATYPE_BOOLEAN);
  EXPECT_EQ(ConceptDataType(u"dint"), DATATYPE_LONG);
  EXPECT_EQ(ConceptDataType(u"Int"), DATATYPE_SHORT);
  EXPECT_EQ(ConceptDataType(u"real"), DATATYPE_FLOAT);
  EXPECT_EQ(ConceptDataType(u"UDINT"), DATATYPE_DWORD);
  EXPECT_EQ(ConceptDataType(u"UINT"), DATATYPE_WORD);
  EXPECT_EQ(ConceptDataType(u"WORD"), DATATYPE_WORD);
  EXPECT_EQ(ConceptDataType(u"BYTE"), DATATYPE_WORD);
  EXPECT_EQ(ConceptDataType(u"TIME"), DATATYPE_DWORD);
  EXPECT_EQ(ConceptDataType(u"STRING"), std::nullopt);
  EXPECT_EQ(ConceptDataType(u""), std::nullopt);
}

TEST(ConceptRecordTest, NamesAreRepairedAndInputAreasAreReadOnly) {
  EXPECT_EQ(FixTagName(u"1st value"), u"1st_value");
  EXPECT_EQ(FixTagName(u"#abc"), u"0abc");
  EXPECT_EQ(FixTagName(u"_a.b-c"), u"0a_b_c");
  EXPECT_EQ(FixTagName(u"Pump_Speed"), u"Pump_Speed");
  EXPECT_FALSE(IsWritableAddress(u"100005"));
  EXPECT_FALSE(IsWritableAddress(u"300001"));
  EXPECT_TRUE(IsWritableAddress(u"400010"));
  EXPECT_TRUE(IsWritableAddress(u"000001"));
}

}  // namespace
}  // namespace nx::kit
