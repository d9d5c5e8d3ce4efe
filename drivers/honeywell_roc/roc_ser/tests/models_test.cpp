// The driver's models and the tables it ships: every model found by its name, case ignored;
// the data file loads without a refused line and declares the 62 point types; the FloBoss 407
// record's IDs, limits and hints.
#include "drivers/honeywell_roc/roc_ser/models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/model_info.h"

extern const char kRocPointTablesText[];

namespace nx::roc_ser {
namespace {

TEST(RocModels, NamesAndFlags) {
  EXPECT_EQ(ModelIndex(u"floboss407"), 1);
  EXPECT_EQ(FlagsOfModel(u"FloBoss407"), 0x42);
  EXPECT_EQ(FlagsOfModel(u"ROC300Series-FlashPAC (Industry Canada)"), 0x88);
  EXPECT_EQ(ModelIndex(u"FloBoss 407"), -1);
  EXPECT_EQ(ModelFlags(8), -1);
  EXPECT_EQ(ModelName(8), nullptr);
}

TEST(RocModels, TheShippedTablesLoadWhole) {
  const roc::LoadedTables loaded = roc::LoadPointTables(kRocPointTablesText);
  EXPECT_TRUE(loaded.problems.empty()) << loaded.problems.front().line << ": " << loaded.problems.front().reason;
  EXPECT_EQ(loaded.tables.Types().size(), 62u);
  const roc::PointType* zero = loaded.tables.Find(0);
  ASSERT_NE(zero, nullptr);
  const auto entries = loaded.tables.ParametersOf(*zero);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].OffsetOf(44), 133);  // the point references travel as 3 bytes
}

class Recorder final : public CModelInfo {
 public:
  void AddHint(const WCHAR* text, DATATYPE, bool) override { hints.emplace_back(text); }
  std::vector<std::u16string> hints;
};

TEST(RocModels, TheRecordOfAFloBoss407) {
  Recorder info;
  ASSERT_TRUE(FillModelInfo(1, info));
  EXPECT_EQ(info.GetMinID(), 1);
  EXPECT_EQ(info.GetMaxID(), 255);
  EXPECT_EQ(info.GetMaxDevices(), 32);
  EXPECT_EQ(info.GetDefRequestTimeout(), 3000);
  EXPECT_NE(std::find(info.hints.begin(), info.hints.end(), u"1-{0-255}.3 Byte"), info.hints.end());
  EXPECT_NE(std::find(info.hints.begin(), info.hints.end(), u"1-{0-255}.3:{0-7} Boolean"), info.hints.end());
}

}  // namespace
}  // namespace nx::roc_ser
