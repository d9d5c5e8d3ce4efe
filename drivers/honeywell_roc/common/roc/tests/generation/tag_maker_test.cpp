// The tags a parameter row makes: the points of its type by the general configuration and the
// I/O map, the names cleaned and renamed when too long, the descriptions, the rows skipped, and
// the address check against the device's tables deciding type, access and whether a tag is made.
#include "drivers/honeywell_roc/common/roc/generation/tag_maker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/honeywell_roc/common/roc/generation/roc_points.h"
#include "drivers/honeywell_roc/common/roc/tests/fixture_tables.h"

namespace nx::roc {
namespace {

// The rows below named "reserved" and "NOT USED" are refused by these entries, so the comparison
// has to ignore case.
constexpr std::u16string_view kSkipped[] = {u"Not Used", u"RESERVED"};

// The tests hand their rows straight to Take, so the rules' own source of rows has nothing to
// give.
std::vector<ParameterRow> NoRows(const DevicePoints&) { return {}; }

// `tenth` is 0 for a whole parameter and the bit plus one for a bit row: 3 addresses bit 2.
ParameterRow Row(int pointType, std::u16string name, int parameter, int tenth, std::u16string dataType,
                 std::u16string description = {}) {
  ParameterRow row;
  row.pointType = pointType;
  row.name = std::move(name);
  row.parameter = parameter;
  row.tenth = tenth;
  row.dataType = std::move(dataType);
  row.description = std::move(description);
  return row;
}

// The highest point type is 86, so a row of type 87 is refused by the rules before any table
// matters. With typeFromRow set, a row's data type is held against the tables and a mismatch makes
// no tag.
const GenerationRules kRules{.parameterQuery = u"",
                             .highestPointType = 86,
                             .skippedNames = kSkipped,
                             .typeFromRow = true,
                             .logicalNumbers = RocLogicalNumbers,
                             .onlineRows = NoRows};

// An entry's texts are copied into std::u16string here so that they can be compared with literals.
struct Tag {
  std::u16string group, name, address, description;
  DATATYPE type;
  DWORD access;
};

class TagMakerTest : public ::testing::Test {
 protected:
  // Builds a new maker over the same tags_ container and gives it points_ as they stand, so a test
  // fills points_ first. A second call destroys the earlier maker: a reference from the first call
  // must not be used after it, while the tags already made stay in the container.
  RocTagMaker& Maker(bool descriptions = true) {
    maker_.emplace(tags_, kRules, test::FixtureRules(test::kFloBoss407), descriptions,
                   [this](const std::u16string& text, int) { log_.push_back(text); });
    maker_->SetPoints(points_);
    return *maker_;
  }
  // Reads back all that the container holds, in its order, and checks on the way that each tag has
  // the scan rate 100.
  std::vector<Tag> Tags() const {
    std::vector<Tag> all;
    for (int i = 0; i < tags_.GetCount(); ++i) {
      GeneratedTagEntry e;
      tags_.GetTag(i, e);
      EXPECT_EQ(e.scanRate, 100u);
      all.push_back({static_cast<const WCHAR*>(e.groupPath), static_cast<const WCHAR*>(e.name),
                     static_cast<const WCHAR*>(e.address), static_cast<const WCHAR*>(e.description), e.dataType,
                     e.access});
    }
    return all;
  }
  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> names;
    for (const Tag& t : Tags()) names.push_back(t.name);
    return names;
  }

  // Both arrays start as zeros: no type has a point and no place in the map names one of the types
  // tested, until a test sets the bytes it needs.
  DevicePoints points_{std::vector<std::uint8_t>(80), std::vector<std::uint8_t>(136)};
  CTagDatabaseContainer tags_{16};
  std::vector<std::u16string> log_;
  // Declared last and so destroyed first, while the container and the log it was built with still
  // exist.
  std::optional<RocTagMaker> maker_;
};

TEST_F(TagMakerTest, NumbersAnalogInputsByTheirPlacesInTheIoMap) {
  // Byte 1 holds the count of point type 3, as RocCountIndex(3) below shows. Four points are
  // counted and four places of the map hold a 3, so each point gets its number from the map.
  points_.configuration[1] = 4;
  for (const std::size_t at : {8, 9, 20, 21}) points_.ioMap[at] = 3;
  EXPECT_TRUE(Maker().Take(Row(3, u"EU Value", 14, 0, u"FL")));
  const auto tags = Tags();
  ASSERT_EQ(tags.size(), 4u);
  // The logical numbers are the map's places 8, 9, 20 and 21 and not 0 to 3. A name is the cleaned
  // text, the point type and the logical number, joined by underscores.
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"EUValue_3_8", u"EUValue_3_9", u"EUValue_3_20", u"EUValue_3_21"}));
  // The address is point type, logical number and parameter: type 3, place 20, parameter 14.
  EXPECT_EQ(tags[2].address, u"3-20.14");
  EXPECT_EQ(tags[2].group, u"PointType-3");
  EXPECT_EQ(tags[2].type, DATATYPE_FLOAT);
  EXPECT_EQ(tags[2].access, 1u);
}

TEST_F(TagMakerTest, PointsOutsideTheIoMapAndTypesWithoutCount) {
  points_.configuration[0] = 3;  // discrete inputs, none in the map
  RocTagMaker& maker = Maker();
  EXPECT_TRUE(maker.Take(Row(1, u"Filter", 1, 0, u"UINT8")));
  // The clock has no count: logical number 0 only.
  EXPECT_TRUE(maker.Take(Row(12, u"Seconds", 0, 0, u"UINT8")));
  // With no 1 in the map the three points count up from 0, and the tags of both rows stand in the
  // order the rows were taken.
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Filter_1_0", u"Filter_1_1", u"Filter_1_2", u"Seconds_12_0"}));
  // A count of 0 makes nothing.
  points_.configuration[0] = 0;
  // Take answers whether the row made a tag; this fresh maker sees the count 0.
  EXPECT_FALSE(Maker().Take(Row(1, u"Status", 2, 0, u"UINT8")));
}

TEST_F(TagMakerTest, RowsTheRulesOrTheTablesRefuseMakeNoTag) {
  // One discrete input exists, so the refused row of type 1 fails for its data type and not for
  // want of a point.
  points_.configuration[0] = 1;
  RocTagMaker& maker = Maker();
  // Each row breaks one rule. The name with a NUL inside is given its length of 7, as the literal
  // alone would end at the NUL and become the valid name "Nul".
  const ParameterRow refused[] = {
      Row(12, u"reserved", 0, 0, u""),
      Row(12, u"NOT USED", 0, 0, u""),
      Row(87, u"Beyond", 0, 0, u""),
      Row(50, u"No such type", 0, 0, u""),
      // A DWord parameter asked for as a Long: the data types differ.
      Row(1, u"Wrong", 5, 0, u"INT32"),
      Row(12, u"Beyond its parameters", 40, 0, u""),
      Row(12, std::u16string(u"Nul\0led", 7), 0, 0, u"UINT8"),
      // A bit of a parameter that has none.
      Row(12, u"Bit", 0, 2, u"BIT"),
  };
  for (const ParameterRow& row : refused)
    EXPECT_FALSE(maker.Take(row)) << std::string(row.name.begin(), row.name.end());
  // A refused row must also leave nothing behind in the container.
  EXPECT_TRUE(Tags().empty());
}

TEST_F(TagMakerTest, ABitRowAddressesItsBitAsBoolean) {
  points_.configuration[0] = 1;
  // "3.3": bit 2 of parameter 3; "4.1" bit 0 of a byte the model may not write.
  RocTagMaker& maker = Maker();
  // Both spellings of the data type, "BIT" and "Bit 0", mark a bit row; the bit itself comes from
  // the tenth, here 3 - 1 = 2.
  EXPECT_TRUE(maker.Take(Row(1, u"Mode", 3, 3, u"BIT")));
  EXPECT_TRUE(maker.Take(Row(1, u"Alarm", 4, 1, u"Bit 0")));
  const auto tags = Tags();
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].address, u"1-0.3:2");
  EXPECT_EQ(tags[0].type, DATATYPE_BOOLEAN);
  EXPECT_EQ(tags[0].access, 1u);
  EXPECT_EQ(tags[1].address, u"1-0.4:0");
  EXPECT_EQ(tags[1].access, 0u) << "the tables, not the row, decide the access";
}

TEST_F(TagMakerTest, ADefaultTypeTakesTheTables) {
  // "DAT6" names no type that is held against the tables, so the tag gets the type the tables give
  // parameter 8 of the clock, a date.
  EXPECT_TRUE(Maker().Take(Row(12, u"Time", 8, 0, u"DAT6")));
  ASSERT_EQ(Tags().size(), 1u);
  EXPECT_EQ(Tags()[0].type, DATATYPE_DATE);
}

TEST_F(TagMakerTest, NamesAreCleanedAndDescriptionsKeptOrDropped) {
  const ParameterRow row =
      Row(12, u"__Time: Sec-Min (\"local\")", 0, 0, u"UINT8", u"The \"\"seconds\"\" " + std::u16string(80, u'x'));
  EXPECT_TRUE(Maker().Take(row));
  ASSERT_EQ(Tags().size(), 1u);
  // Leading underscores, the colon, blanks, brackets and quotes are gone, and the hyphen has
  // become an underscore.
  EXPECT_EQ(Tags()[0].name, u"TimeSec_Minlocal_12_0");
  const std::u16string cut = u"The \"\"seconds\"\" " + std::u16string(80, u'x');
  // The description has 96 characters: 16 up to the first x, then 80. Cutting comes first, so
  // removing two quotes leaves 62 characters; the other order would leave 64. The second erase is
  // at 12 because the first has moved the later quotes one place left.
  std::u16string expected = cut.substr(0, 64);
  expected.erase(4, 1);
  expected.erase(12, 1);
  EXPECT_EQ(Tags()[0].description, expected) << "cut to 64 characters, then each doubled quote made one";

  CTagDatabaseContainer quiet(4);
  // This maker is never given points. Type 12 has no count, so its one tag is made all the same.
  RocTagMaker maker(quiet, kRules, test::FixtureRules(test::kFloBoss407), false, [](const std::u16string&, int) {});
  EXPECT_TRUE(maker.Take(row));
  GeneratedTagEntry entry;
  ASSERT_TRUE(quiet.GetTag(0, entry));
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(entry.description)), u"");
}

TEST_F(TagMakerTest, ALongNameIsCutAndNumberedEachTime) {
  RocTagMaker& maker = Maker();
  const std::u16string first(300, u'a');
  const std::u16string second(255, u'b');  // with "-12" 258 characters: too long too
  const std::u16string fits(253, u'c');    // with "-12" exactly 256
  EXPECT_TRUE(maker.Take(Row(12, first, 0, 0, u"UINT8")));
  EXPECT_TRUE(maker.Take(Row(12, second, 1, 0, u"UINT8")));
  EXPECT_TRUE(maker.Take(Row(12, fits, 2, 0, u"UINT8")));
  const auto names = Names();
  ASSERT_EQ(names.size(), 3u);
  // The limit applies to the name with its point type but without the logical number. 251 letters
  // and five digits fill the 256 exactly, and "_0" is added afterwards.
  EXPECT_EQ(names[0], std::u16string(251, u'a') + u"00000_0");
  // The number goes up with each rename, so two long names that are cut to the same 251 characters
  // still differ.
  EXPECT_EQ(names[1], std::u16string(251, u'b') + u"00001_0");
  EXPECT_EQ(names[2], fits + u"_12_0");
  // Two renames were logged; the name of exactly 256 characters passed without one.
  ASSERT_EQ(log_.size(), 2u);
  // The message quotes the whole uncut name with its point type, and neither name carries the
  // logical number.
  EXPECT_EQ(log_[0], u"Database Error: Tag '" + first + u"_12' exceeds 256 characters.  Tag renamed to '" +
                         std::u16string(251, u'a') + u"00000'.");
}

TEST(RocPointsTest, CountIndexes) {
  EXPECT_EQ(RocCountIndex(0), 19u);
  EXPECT_EQ(RocCountIndex(3), 1u);
  EXPECT_EQ(RocCountIndex(22), 40u);
  // Type 59 has its count at byte 77, past the end of a 72-byte configuration, which is the case
  // checked last in this test.
  EXPECT_EQ(RocCountIndex(59), 77u);
  EXPECT_EQ(RocCountIndex(86), 9u);
  // No index means a type without a count, which is not the same as a count of 0: such a type has
  // the one logical number 0.
  EXPECT_FALSE(RocCountIndex(12).has_value());
  EXPECT_FALSE(RocCountIndex(60).has_value());
  // Points past the map's places take their index, or the next number no point has.
  DevicePoints mixed{std::vector<std::uint8_t>(80), std::vector<std::uint8_t>(136)};
  mixed.configuration[1] = 4;
  mixed.ioMap[2] = 3;
  mixed.ioMap[69] = 3;
  mixed.ioMap[70] = 3;  // beyond the places searched
  // Places 2 and 69 serve the first two points. The third would take its index 2, which is used,
  // so it gets 3; the fourth finds 3 used and gets 4.
  EXPECT_EQ(RocLogicalNumbers(3, mixed), (std::vector<int>{2, 69, 3, 4}));
  // A configuration shorter than the index (the 72 bytes a device sends) counts none.
  EXPECT_TRUE(RocLogicalNumbers(59, {std::vector<std::uint8_t>(72, 5), {}}).empty());
}

}  // namespace
}  // namespace nx::roc
