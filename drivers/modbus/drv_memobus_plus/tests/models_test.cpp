// The model, its record and hints, and the routing paths that are its device IDs.
#include "drivers/modbus/drv_memobus_plus/models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/model_info.h"

namespace nx::memobus_plus {
namespace {

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(MemobusModelsTest, OneModelMatchedWithoutCase) {
  EXPECT_EQ(ModelIndex(u"memobus"), 0);
  EXPECT_EQ(ModelIndex(u"Modbus"), -1);
  CModelInfo info;
  EXPECT_FALSE(FillModelInfo(1, info));
  EXPECT_FALSE(FillModelInfo(-1, info));
}

TEST(MemobusModelsTest, TheRecordListsTheHintsAreaByArea) {
  CModelInfo info;
  ASSERT_TRUE(FillModelInfo(0, info));
  EXPECT_EQ(Narrow(info.GetName()), "Memobus");
  EXPECT_EQ(info.GetMaxDevices(), 2048u);
  EXPECT_EQ(Narrow(info.GetDefStringID()), "DM.1.0.0.0.0");
  std::vector<std::string> texts;
  std::vector<bool> readWrite;
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    texts.push_back(Narrow(info.GetHint(i).GetText()));
    readWrite.push_back(info.GetHint(i).IsReadWrite());
  }
  // 4 and R: a bit hint, 7 types twice, 2 strings; 3 and 7: no strings; 7's strings; 8 bit areas
  // of 2 hints; G's 7 types twice.
  ASSERT_EQ(texts.size(), 17u + 15u + 17u + 15u + 2u + 16u + 14u);
  EXPECT_EQ(texts[0], "400001.0-465536.0...400001.15-465536.15 Boolean");
  EXPECT_EQ(texts[3], "400001-465536 Word");
  EXPECT_EQ(texts[5], "400001-465535 Long");
  EXPECT_EQ(texts[15], "400001.2H-465536.240H String");
  EXPECT_EQ(texts[32], "R10001.0-R29999.0...R10001.15-R29999.15 Boolean");
  EXPECT_EQ(texts[37], "R10001-R29998 Long");
  EXPECT_EQ(texts[64], "700001.2H-765536.240H String");
  EXPECT_EQ(texts[66], "100001-165536 Boolean");
  EXPECT_FALSE(readWrite[66]);
  EXPECT_EQ(texts[68], "000001-065536 Boolean");
  EXPECT_TRUE(readWrite[68]);
  EXPECT_EQ(texts[70], "D10001-D29999 Boolean");
  EXPECT_EQ(texts[80], "M10001-M29999 Boolean");
  EXPECT_EQ(texts[82], "G00001-G00032 Short");
  EXPECT_EQ(texts[86], "G00001-G00031 Long");
  EXPECT_TRUE(readWrite[86]);
}

struct PathCase {
  std::u16string_view id;
  std::string normal;  // empty: refused
};

TEST(MemobusModelsTest, OnlyDataMasterPathsAndTheDataSlavePathAreDeviceIds) {
  const PathCase cases[] = {
      {u"DM.1.0.0.0.0", "DM.1.0.0.0.0"},
      {u"dm.5.2.0.0.0", "DM.5.2.0.0.0"},
      {u"DM.255.255.255.255.255", "DM.255.255.255.255.255"},
      {u"DS.1.0.0.0.0", "DS.1.0.0.0.0"},
      {u"DM.256.0.0.0.0", ""},
      {u"DM.1.0.0.0.256", ""},
      {u"DM.", ""},
      {u"DS.2.0.0.0.0", ""},
      {u"U.5.0.0.0.0", ""},
      {u"S.5.0.0.0.0", ""},
      {u"DM", ""},
      {u"", ""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(Narrow(c.id));
    const auto path = ParseRoutingPath(c.id);
    ASSERT_EQ(path.has_value(), !c.normal.empty());
    if (path) {
      EXPECT_EQ(Narrow(FormatRoutingPath(*path)), c.normal);
    }
  }
}

}  // namespace
}  // namespace nx::memobus_plus
