// ROC Plus tag generation over the fixture catalogue: the logical numbers by the general
// configuration and the I/O map, the catalogue's rows a device is generated from online (its
// firmware, its point types, "RESERVED"), and the tags a row makes: the byte and its named bits,
// the point types below 60, "Not Used", names cut with a running number, the catalogue's check
// deciding type and access.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drivers/honeywell_roc/common/roc/generation/tag_maker.h"
#include "drivers/honeywell_roc/common/rocplus/bit_names.h"
#include "drivers/honeywell_roc/common/rocplus/catalogue_check.h"
#include "drivers/honeywell_roc/common/rocplus/generation_rows.h"

// The text of tests/fixture_catalogue.txt.
extern const char kRocPlusFixtureCatalogueText[];

namespace nx::rocplus {
namespace {

using roc::DevicePoints;
using roc::ParameterRow;

const roc::PointTables& Catalogue() {
  static const roc::PointTables catalogue = roc::LoadPointTables(kRocPlusFixtureCatalogueText).tables;
  return catalogue;
}

const BitNames& Bits() {
  static const BitNames names = LoadBitNames(
                                    "bit 103 32 0 Low_Alarm\n"
                                    "bit 103 32 2 High_Alarm\n"
                                    "bit 103 32 6 Point_Fail_Alarm\n"
                                    "bit 103 32 7 Scanning_Disabled_Alarm\n"
                                    "bit 103 32 4 Rate_Alarm version=2.1\n")
                                    .names;
  return names;
}

const char* BitNameOf(int pointType, int parameter, int bit, float firmware) {
  const BitName* name = Bits().Find(pointType, parameter, bit, firmware);
  return name != nullptr ? name->name.c_str() : nullptr;
}

std::vector<ParameterRow> NoRows(const DevicePoints&) { return {}; }

constexpr std::u16string_view kNotUsed[] = {u"Not Used"};

const roc::GenerationRules kRules{.parameterQuery = u"",
                                  .lowestPointType = 60,
                                  .skippedNames = kNotUsed,
                                  .typeFromRow = false,
                                  .bitName = BitNameOf,
                                  .checkAddress = CheckCatalogueAddress,
                                  .logicalNumbers = LogicalNumbers,
                                  .onlineRows = NoRows};

// A general configuration of 213 bytes with the given bytes set.
std::vector<std::uint8_t> Configuration(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
  std::vector<std::uint8_t> configuration(213, 0);
  for (const auto& [at, value] : bytes) configuration[at] = value;
  return configuration;
}

ParameterRow Row(int pointType, std::u16string name, int parameter, int tenth, std::u16string description = {}) {
  ParameterRow row;
  row.pointType = pointType;
  row.name = std::move(name);
  row.parameter = parameter;
  row.tenth = tenth;
  row.description = std::move(description);
  return row;
}

TEST(RocPlusLogicalNumbers, TheCountByteAndForIoPointsTheMap) {
  std::vector<std::uint8_t> map(240, 0);
  map[4] = map[9] = 103;
  map[200] = 103;  // beyond a 160-entry map
  map[7] = 110;    // not an I/O point type: the map does not count
  struct Case {
    int pointType;
    std::vector<std::uint8_t> configuration;
    std::vector<int> logical;
  };
  const Case cases[] = {
      {103, Configuration({{62, 2}}), {4, 9}},
      {103, Configuration({{62, 4}}), {4, 9, 2, 3}},          // past the map's places, the running index
      {103, Configuration({{62, 3}, {10, 1}}), {4, 9, 200}},  // a 240-entry map
      {103, Configuration({{62, 3}, {10, 2}}), {4, 9, 200}},  // 224 entries
      {103, Configuration({{62, 3}, {10, 7}}), {4, 9, 200}},  // any other value: the largest
      {110, Configuration({{69, 3}}), {0, 1, 2}},
      {103, Configuration({}), {}},
      {40, Configuration({}), {}},
      {141, std::vector<std::uint8_t>(72, 1), {}},  // the count byte beyond what was kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogicalNumbers(c.pointType, {c.configuration, map}), c.logical) << c.pointType;
  }
  // Configuration byte 10 of 0: 160 entries, so position 200 is past the map.
  EXPECT_EQ(LogicalNumbers(103, {Configuration({{62, 3}}), map}), (std::vector<int>{4, 9, 2}));
}

TEST(RocPlusCatalogueRows, ThePointTypesTheDeviceHasOnItsFirmware) {
  const DevicePoints points{.configuration = Configuration({{62, 1}, {95, 1}}), .ioMap = {}, .firmware = 1.5F};
  const std::vector<ParameterRow> rows = CatalogueRows(Catalogue(), points);
  std::vector<std::u16string> names;
  for (const ParameterRow& row : rows) names.push_back(row.name);
  // 91, 97, 99 and 124 have no points; 136's parameter 9 came with 1.2, 103's 33 with 2.1.
  EXPECT_EQ(rows.size(), 55u - 1 + 10);
  EXPECT_EQ(rows.front().name, u"Analog_Inputs-Point_Tag_ID");
  EXPECT_EQ(rows.back().name, u"ROC_Clock-Microseconds");
  EXPECT_EQ(std::count(names.begin(), names.end(), u"Analog_Inputs-Fixture_Float_33"), 0);
  const auto alarm = std::find(names.begin(), names.end(), u"Analog_Inputs-Alarm_Code");
  ASSERT_NE(alarm, names.end());
  const ParameterRow& alarmRow = rows[static_cast<std::size_t>(alarm - names.begin())];
  EXPECT_EQ(alarmRow.parameter, 32);
  EXPECT_EQ(alarmRow.tenth, 9) << "eight bits";
  EXPECT_EQ(rows.front().tenth, 0) << "no bits";
  EXPECT_EQ(rows.front().description, u"");

  const DevicePoints older{.configuration = points.configuration, .ioMap = {}, .firmware = 1.0F};
  EXPECT_EQ(CatalogueRows(Catalogue(), older).size(), 55u - 1 + 9);
}

class RocPlusTagMakerTest : public ::testing::Test {
 protected:
  roc::RocTagMaker& Maker() {
    maker_.emplace(tags_, kRules, RulesFor(Catalogue(), ModelMask(0)), true,
                   [this](const std::u16string& text, int) { log_.push_back(text); });
    maker_->SetPoints(points_);
    return *maker_;
  }
  std::vector<std::u16string> Column(CString GeneratedTagEntry::*field) const {
    std::vector<std::u16string> all;
    for (int i = 0; i < tags_.GetCount(); ++i) {
      GeneratedTagEntry e;
      tags_.GetTag(i, e);
      all.push_back(static_cast<const WCHAR*>(e.*field));
    }
    return all;
  }
  GeneratedTagEntry Entry(int i) const {
    GeneratedTagEntry e;
    tags_.GetTag(i, e);
    return e;
  }

  DevicePoints points_{.configuration = Configuration({{62, 1}}), .ioMap = {}, .firmware = 1.5F};
  CTagDatabaseContainer tags_{16};
  std::vector<std::u16string> log_;
  std::optional<roc::RocTagMaker> maker_;
};

TEST_F(RocPlusTagMakerTest, AByteMakesItsTagAndOneForEachNamedBitOfItsCount) {
  roc::RocTagMaker& maker = Maker();
  // "32.8": seven bits, 0-6, of which 0, 2 and 6 have names (4 only from firmware 2.1).
  EXPECT_TRUE(maker.Take(Row(103, u"Alarm Code", 32, 8, u"Alarms")));
  EXPECT_EQ(Column(&GeneratedTagEntry::name),
            (std::vector<std::u16string>{u"AlarmCode_103_0", u"AlarmCode_103_0_Low_Alarm_0",
                                         u"AlarmCode_103_0_High_Alarm_2", u"AlarmCode_103_0_Point_Fail_Alarm_6"}));
  EXPECT_EQ(Column(&GeneratedTagEntry::address),
            (std::vector<std::u16string>{u"103-0.32", u"103-0.32:0", u"103-0.32:2", u"103-0.32:6"}));
  EXPECT_EQ(Entry(0).dataType, DATATYPE_BYTE);
  EXPECT_EQ(Entry(1).dataType, DATATYPE_BOOLEAN);
  EXPECT_EQ(Column(&GeneratedTagEntry::groupPath)[1], u"PointType-103");
  EXPECT_EQ(Column(&GeneratedTagEntry::description)[1], u"Alarms");

  // "32.0": the byte alone.
  EXPECT_TRUE(Maker().Take(Row(103, u"Alarm Code", 32, 0)));
  EXPECT_EQ(tags_.GetCount(), 5);
}

TEST_F(RocPlusTagMakerTest, RowsThatMakeNothingAndTheCataloguesCheck) {
  points_.configuration[124 - 41] = 1;
  roc::RocTagMaker& maker = Maker();
  EXPECT_FALSE(maker.Take(Row(103, u"NOT USED", 1, 0)));
  EXPECT_FALSE(maker.Take(Row(50, u"Below sixty", 0, 0)));
  EXPECT_FALSE(maker.Take(Row(103, u"Beyond the catalogue", 90, 0)));
  EXPECT_FALSE(maker.Take(Row(97, u"No points", 0, 0)));
  EXPECT_EQ(tags_.GetCount(), 0);
  // The catalogue's check: parameter 1 of point 124-0 is read-only whatever the record says.
  EXPECT_TRUE(maker.Take(Row(124, u"Segment Size", 1, 0)));
  ASSERT_EQ(tags_.GetCount(), 1);
  EXPECT_EQ(Entry(0).access, 0u);
  EXPECT_EQ(Entry(0).dataType, DATATYPE_BYTE);
}

TEST_F(RocPlusTagMakerTest, ALongNameIsCutAndNumbered) {
  const std::u16string longName(300, u'A');
  roc::RocTagMaker& maker = Maker();
  EXPECT_TRUE(maker.Take(Row(103, longName, 1, 0)));
  EXPECT_TRUE(maker.Take(Row(103, longName, 2, 0)));
  EXPECT_EQ(Column(&GeneratedTagEntry::name), (std::vector<std::u16string>{std::u16string(251, u'A') + u"00000_0",
                                                                           std::u16string(251, u'A') + u"00001_0"}));
  ASSERT_EQ(log_.size(), 2u);
}

}  // namespace
}  // namespace nx::rocplus
