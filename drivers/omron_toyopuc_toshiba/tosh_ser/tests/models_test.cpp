// The model records: names in any case, the IDs and devices of each, and the hints of the EX
// series' narrow tables.
#include "drivers/omron_toyopuc_toshiba/tosh_ser/models.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/contract/model_info.h"
#include "platform/text/utf.h"

namespace nx::toshiba::serial {
namespace {

// Pins the order of the table as well as its contents, since the cases below select their models
// by index.
TEST(ToshibaSerialModels, NamesIdsAndDevices) {
  EXPECT_EQ(ModelOf(u"t3, t3h"), 5u);
  EXPECT_EQ(ModelOf(u"EX500"), 2u);
  // The whole name must match; "T3" is only a part of "T3, T3H".
  EXPECT_FALSE(ModelOf(u"T3"));
  // The device limit is max - min + 1: IDs 0 to 15 give 16 devices, 1 to 32 give 32.
  struct {
    std::size_t model;
    int min, max, def, devices;
  } kCases[] = {{0, 0, 15, 0, 16}, {1, 0, 9, 0, 10},  {2, 0, 9, 0, 10},
                {3, 1, 32, 1, 32}, {4, 1, 32, 1, 32}, {5, 1, 64, 1, 64}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.model);
    CModelInfo info;
    FillModelInfo(c.model, info);
    EXPECT_EQ(info.GetIDType(), CModelInfo::IDTYPE_NUMERIC);
    EXPECT_EQ(info.GetMinID(), c.min);
    EXPECT_EQ(info.GetMaxID(), c.max);
    EXPECT_EQ(info.GetDefID(), c.def);
    EXPECT_EQ(info.GetMaxDevices(), c.devices);
  }
}

TEST(ToshibaSerialModels, TheEx100HintsItsNarrowTable) {
  CModelInfo info;
  FillModelInfo(0, info);
  // Collected in a set, so the checks do not depend on the order of the hints. The two negative
  // checks make sure that register forms this model lacks are not offered.
  std::set<std::string> hints;
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    hints.insert(text::Utf16ToUtf8(static_cast<const WCHAR*>(info.GetHint(i).GetText())));
  }
  EXPECT_TRUE(hints.contains("X0 0...0 F-X31 0...31 F Boolean"));
  EXPECT_TRUE(hints.contains("XW0-63 Word"));
  EXPECT_TRUE(hints.contains("ZW0-30 Long"));
  EXPECT_FALSE(hints.contains("C.0-0 Boolean"));
  EXPECT_FALSE(hints.contains("DW[0]-[62] Word"));
}

}  // namespace
}  // namespace nx::toshiba::serial
