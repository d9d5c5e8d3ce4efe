// The models, their records and hints, and the routing paths that are their device IDs.
#include "drivers/modbus/drv_modbus_plus/models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/model_info.h"

namespace nx::modbus_plus {
namespace {

// Each UTF-16 unit is cut to one char, so the result is right for ASCII text only, which is what
// the hints and device IDs here hold. Narrow strings let gtest print a mismatch readably.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// The match ignores case but takes the whole name: "TIO" is only the start of "TIO Module" and
// gives -1, as does an empty name.
TEST(ModbusPlusModelsTest, NamesMatchWithoutCase) {
  EXPECT_EQ(ModelIndex(u"modbus"), 0);
  EXPECT_EQ(ModelIndex(u"tio module"), 1);
  EXPECT_EQ(ModelIndex(u"TIO"), -1);
  EXPECT_EQ(ModelIndex(u""), -1);
}

// A hint copied into values of its own, so it stays usable after the CModelInfo it came from is
// gone.
struct HintLine {
  std::string text;
  DATATYPE type;
  bool readWrite;
};

// The record is a local that ends with the call, so the hints are copied out in their order.
// EXPECT is used because ASSERT cannot leave a function that returns a value.
std::vector<HintLine> HintsOf(int index) {
  CModelInfo info;
  EXPECT_TRUE(FillModelInfo(index, info));
  std::vector<HintLine> hints;
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    const CHint& hint = info.GetHint(i);
    hints.push_back({Narrow(hint.GetText()), hint.GetDataType(), hint.IsReadWrite()});
  }
  return hints;
}

// Text, type and access must all match in the same hint; its position in the list does not matter.
bool HasHint(const std::vector<HintLine>& hints, const std::string& text, DATATYPE type, bool readWrite) {
  for (const HintLine& hint : hints) {
    if (hint.text == text && hint.type == type && hint.readWrite == readWrite) return true;
  }
  return false;
}

TEST(ModbusPlusModelsTest, ModelRecordsCarryTheirHints) {
  for (int index = 0; index < kModelCount; ++index) {
    CModelInfo info;
    ASSERT_TRUE(FillModelInfo(index, info));
    EXPECT_EQ(std::u16string(info.GetName()), std::u16string(kModelNames[index]));
    EXPECT_EQ(info.GetIDType(), CModelInfo::IDTYPE_STRING);
    EXPECT_EQ(info.GetMaxDevices(), 8192);
    EXPECT_EQ(std::u16string(info.GetDefStringID()), u"DM.1.0.0.0.0");
  }
  // Index 2 follows the two model names and must be refused instead of filling a record.
  CModelInfo unknown;
  EXPECT_FALSE(FillModelInfo(2, unknown));

  const auto modbus = HintsOf(0);
  // The first and last hints are checked by position, the others wherever they stand.
  EXPECT_EQ(modbus.front().text, "400001.0-465536.0...400001.15-465536.15 Boolean");
  // Ranges stop where the last value still fits. A Double takes four registers, so one at 465533
  // ends at 465536; a Word of 16 input bits at 165521 ends at 165536; a Long at G00031 ends at
  // G00032.
  EXPECT_TRUE(HasHint(modbus, "400001-465533 Double", DATATYPE_DOUBLE, false));
  EXPECT_TRUE(HasHint(modbus, "300001-365533 [r][c] Double", DATATYPE_DOUBLE, false));
  EXPECT_TRUE(HasHint(modbus, "400001.2H-465536.240H String", DATATYPE_STRING, false));
  EXPECT_TRUE(HasHint(modbus, "000001-065536 Boolean", DATATYPE_BOOLEAN, true));
  EXPECT_TRUE(HasHint(modbus, "000001-065536 [r][c] Boolean", DATATYPE_BOOLEAN, false));
  EXPECT_TRUE(HasHint(modbus, "100001#01-165521#01...100001#16-165521#16 Word", DATATYPE_WORD, false));
  EXPECT_TRUE(HasHint(modbus, "G00001-G00031 Long", DATATYPE_LONG, true));
  EXPECT_TRUE(HasHint(modbus, "G00001-G00029 [r][c] Double", DATATYPE_DOUBLE, true));
  EXPECT_EQ(modbus.back().text, "G00001-G00029 [r][c] Double");

  const std::vector<std::string> tio = [] {
    std::vector<std::string> texts;
    for (const HintLine& hint : HintsOf(1)) texts.push_back(hint.text);
    return texts;
  }();
  // The whole list is compared, so an extra, missing or reordered hint fails. Only the texts are
  // checked here, not the types or access flags.
  EXPECT_EQ(tio,
            (std::vector<std::string>{"400001 Word", "400001 Short", "400257 Word", "400257 Short", "461441 Word",
                                      "461441 Short", "463489-463497 Word", "463489-463497 Short", "464513 String"}));
}

TEST(ModbusPlusModelsTest, RoutingPathsTableOfCases) {
  struct Case {
    std::u16string_view id;
    bool hilscher;
    bool tio;
    std::u16string_view normal;  // empty: invalid
  };
  // In a short ID the last number goes to the fifth field and the gap is filled with zeros:
  // "DM.5.1" becomes DM.5.0.0.0.1. Text that is no number reads as 0, and so does an empty last
  // field, but an empty first field is refused. The fifth field of a U path may even be negative.
  const Case cases[] = {
      {u"dm.5.0.0.0.0", false, false, u"DM.5.0.0.0.0"},
      {u"DM.256.0.0.0.0", false, false, u""},
      {u"DM.5.0.0.0.256", false, false, u""},
      {u"DM.5", false, false, u""},
      {u"DM.5.1", false, false, u"DM.5.0.0.0.1"},
      {u"DM.5.", false, false, u"DM.5.0.0.0.0"},
      {u"DM.x.1", false, false, u"DM.0.0.0.0.1"},
      {u"DM..1", false, false, u""},
      {u"DM.-1.0.0.0.0", false, false, u""},
      {u"DS.1.0.0.0.0", false, false, u"DS.1.0.0.0.0"},
      {u"DS.1.0.0.0.0", true, false, u""},
      {u"DS.1.0.0.0.0", false, true, u""},
      {u"DS.2.0.0.0.0", false, false, u""},
      {u"DS.1.0.0.0.1", false, false, u""},
      {u"U.5.0.0.0.7", false, false, u"U.5.0.0.0.7"},
      {u"u.5.0.0.0.-70000", false, false, u"U.5.0.0.0.-70000"},
      {u"U.5.0.0.0.7", true, false, u""},
      {u"S.5.0.0.0.0", false, false, u"S.5.0.0.0.0"},
      {u"S.5.0.0.0.0", true, true, u"S.5.0.0.0.0"},
      {u"S.5.0.0.0.1", false, false, u""},
      {u"X.1.0.0.0.0", false, false, u""},
      {u".1.0.0.0.0", false, false, u""},
      {u"DM", false, false, u""},
      {u"", false, false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.id));
    const auto path = ParseRoutingPath(c.id, c.hilscher, c.tio);
    // Invalid cases pass this check with no path, so the formatting below still needs its own test
    // of path.
    ASSERT_EQ(path.has_value(), !c.normal.empty());
    if (path) {
      EXPECT_EQ(Narrow(FormatRoutingPath(*path)), Narrow(c.normal));
    }
  }
}

// DS and U count as slave paths. S does not, but it converts to the DM path with the same fields,
// unless its fifth field is not 0.
TEST(ModbusPlusModelsTest, SlaveAndUnsolicitedPaths) {
  EXPECT_TRUE(IsSlavePathId(u"DS.1.0.0.0.0"));
  EXPECT_TRUE(IsSlavePathId(u"U.1.0.0.0.0"));
  EXPECT_FALSE(IsSlavePathId(u"S.1.0.0.0.0"));
  EXPECT_FALSE(IsSlavePathId(u"DM.1.0.0.0.0"));
  EXPECT_TRUE(IsUnsolicitedPathId(u"u.1.0.0.0.0"));
  EXPECT_FALSE(IsUnsolicitedPathId(u"DS.1.0.0.0.0"));
  EXPECT_EQ(SlaveIdToMasterPath(u"S.5.4.3.2.0"), u"DM.5.4.3.2.0");
  EXPECT_FALSE(SlaveIdToMasterPath(u"S.5.0.0.0.1"));
  EXPECT_FALSE(SlaveIdToMasterPath(u"DM.5.0.0.0.0"));
}

}  // namespace
}  // namespace nx::modbus_plus
