// The parameter list the driver ships: it loads without a refused line, its rows name what the
// shipped tables give (each row of a point type with parameters in the tables makes a tag of
// the row's data type for the FloBoss 407), and it holds the rows every device needs.
#include "drivers/honeywell_roc/common/roc/generation/parameter_list.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/honeywell_roc/common/roc/generation/tag_maker.h"
#include "drivers/honeywell_roc/roc_ser/generation.h"
#include "drivers/honeywell_roc/roc_ser/models.h"

extern const char kRocParameterListText[];

namespace nx::roc_ser {
namespace {

TEST(RocParameterList, TheShippedListLoadsWholeAndMatchesTheTables) {
  const roc::LoadedParameterList loaded = roc::LoadParameterList(kRocParameterListText);
  ASSERT_TRUE(loaded.problems.empty()) << loaded.problems.front().line << ": " << loaded.problems.front().reason;
  ASSERT_FALSE(loaded.rows.empty());
  const roc::AddressRules rules = RulesFor(FlagsOfModel(u"FloBoss407"));
  for (const roc::ParameterRow& row : loaded.rows) {
    const roc::PointType* type = roc::CheckedPointType(rules, row.pointType);
    if (type == nullptr || rules.tables->ParametersOf(*type).empty()) continue;
    CTagDatabaseContainer tags(4);
    roc::RocTagMaker maker(tags, GenerationRules(), rules, true, [](const std::u16string&, int) {});
    maker.SetPoints({std::vector<std::uint8_t>(80, 1), std::vector<std::uint8_t>(136, 0)});
    EXPECT_TRUE(maker.Take(row)) << row.pointType << "-" << row.parameter << " "
                                 << std::string(row.name.begin(), row.name.end());
  }
  // The example rows of the list.
  const auto has = [&](int type, const char16_t* name, int parameter, int tenth, const char16_t* dataType) {
    return std::any_of(loaded.rows.begin(), loaded.rows.end(), [&](const roc::ParameterRow& r) {
      return r.pointType == type && r.name == name && r.parameter == parameter && r.tenth == tenth &&
             r.dataType == dataType;
    });
  };
  EXPECT_TRUE(has(0, u"Data 1", 1, 0, u"TLP"));
  EXPECT_TRUE(has(46, u"Low Alarm", 54, 1, u"BIT"));
  EXPECT_TRUE(has(12, u"Time: Seconds, Minutes, Hour, Day, Month, Year", 8, 0, u"DT6"));
  EXPECT_EQ(ParameterList().size(), loaded.rows.size());
}

}  // namespace
}  // namespace nx::roc_ser
