// The driver's data files and models: the shipped catalogue loads without a refused line with
// its 50 point types and the ROC clock's layout, the bit names load whole (98), and the two
// models' records carry the same hints, the catalogue's.
#include "drivers/honeywell_roc/rocplus_ser/models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "drivers/honeywell_roc/common/rocplus/catalogue_check.h"

extern const char kRocPlusCatalogueText[];
extern const char kRocPlusBitNamesText[];

namespace nx::rocplus_ser {
namespace {

TEST(RocPlusModels, TheShippedCatalogueLoadsWhole) {
  const roc::LoadedTables loaded = roc::LoadPointTables(kRocPlusCatalogueText);
  ASSERT_TRUE(loaded.problems.empty()) << loaded.problems.front().line << ": " << loaded.problems.front().reason;
  const auto types = loaded.tables.Types();
  ASSERT_EQ(types.size(), 50u);
  EXPECT_EQ(types.front().number, 85);
  EXPECT_EQ(types.back().number, 141);
  EXPECT_EQ(loaded.tables.Find(139)->name, "Smart_I/O_Module_Information");
  EXPECT_EQ(loaded.tables.Find(119)->name, "Modbus_Event,_Alarm_and_History_Table");
  EXPECT_EQ(loaded.tables.Find(90), nullptr);
  const roc::PointType* clock = loaded.tables.Find(136);
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->name, "ROC_Clock");
  const auto entries = loaded.tables.ParametersOf(*clock);
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries[5].size, 2);  // the Word year
  EXPECT_EQ(entries[7].type, DATATYPE_DATE);
  EXPECT_EQ(entries[9].minVersion, 1.2F);
  EXPECT_EQ(entries[9].size, 4);
  EXPECT_EQ(entries[8].writeMask, 0xFFFF);
  EXPECT_EQ(entries[8].name, "Daylight_Savings_Time_Enable");
  const auto system = loaded.tables.ParametersOf(*loaded.tables.Find(91));
  ASSERT_EQ(system.size(), 8u);
  EXPECT_EQ(system[3].name, "Part_Number_and_Version");
  EXPECT_EQ(system[3].size, 20);
}

TEST(RocPlusModels, TheShippedBitNamesLoadWhole) {
  const rocplus::LoadedBitNames loaded = rocplus::LoadBitNames(kRocPlusBitNamesText);
  ASSERT_TRUE(loaded.problems.empty()) << loaded.problems.front().line << ": " << loaded.problems.front().reason;
  EXPECT_EQ(loaded.names.Size(), 98u);
  EXPECT_EQ(BitNames().Size(), 98u);
  const rocplus::BitName* fail = loaded.names.Find(104, 6, 6, 1.0F);
  ASSERT_NE(fail, nullptr);
  EXPECT_EQ(fail->name, "Point_Fail_Alarm");
  EXPECT_EQ(loaded.names.Find(102, 6, 6, 9.0F), nullptr) << "104 only";
  EXPECT_EQ(loaded.names.Find(140, 15, 7, 2.0F), nullptr) << "a 2.1 bit";
  EXPECT_EQ(loaded.names.Find(140, 15, 7, 2.1F)->name, "Input_Scanning_Disabled_Alarm");
  EXPECT_EQ(loaded.names.Find(115, 6, 4, 1.5F), nullptr);
  EXPECT_EQ(loaded.names.Find(115, 6, 6, 1.5F)->name, "No_Flow_Alarm");
}

class Recorder final : public CModelInfo {
 public:
  void AddHint(const WCHAR* text, DATATYPE type, bool writable) override {
    hints.push_back(std::u16string(text) + (writable ? u" rw " : u" ro ") + static_cast<char16_t>(u'0' + type));
  }
  std::vector<std::u16string> hints;
};

TEST(RocPlusModels, BothModelsHaveOneRecordAndOneSetOfHints) {
  Recorder roc809;
  Recorder roc827;
  ASSERT_TRUE(FillModelInfo(0, roc809));
  ASSERT_TRUE(FillModelInfo(1, roc827));
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(roc809.GetName())), u"ROC809");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(roc827.GetName())), u"ROC827");
  EXPECT_EQ(roc809.GetMinID(), 1);
  EXPECT_EQ(roc809.GetMaxID(), 255);
  EXPECT_EQ(roc809.GetDefID(), 1);
  EXPECT_EQ(roc809.GetMaxDevices(), 32);
  EXPECT_EQ(roc809.GetDefRequestTimeout(), 3000);
  EXPECT_EQ(roc809.hints, roc827.hints);
  ASSERT_EQ(roc809.hints.size(), 18u);
  EXPECT_EQ(roc809.hints.front().substr(0, 15), u"91-{0-255}.0 By");
  EXPECT_EQ(MaskOfModel(u"roc827"), 2);
  EXPECT_EQ(MaskOfModel(u"FloBoss407"), -1);
}

}  // namespace
}  // namespace nx::rocplus_ser
