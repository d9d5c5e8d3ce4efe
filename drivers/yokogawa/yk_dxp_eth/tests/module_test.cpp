// The DXP Ethernet module as the server loads it: its information block (with device settings
// in XML projects too), its two models and their hints, and the device enable hook.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/test_host/driver_info_block.h"
#include "drivers/yokogawa/common/recorder/tests/module_support.h"

namespace nx::yokogawa::yk_dxp_eth {
namespace {

using namespace nx::driver_test;
using recorder::test::Hint;
using recorder::test::HintsOf;
using recorder::test::Listed;

// googletest builds a new fixture for each test, so every test has its own host_ over
// DRIVER_MODULE.
class DxpModuleTest : public ::testing::Test {
 protected:
  DriverHost host_{DRIVER_MODULE};
};

TEST_F(DxpModuleTest, TheInformationBlockNamesTheDriverAndTakesXmlProjects) {
  const DriverInfoBlock block(host_.Entry());
  // Stops the test here when the block was not filled, since the reads below would then compare
  // fields that hold nothing.
  ASSERT_TRUE(block.Filled());
  EXPECT_EQ(block.Text(4), u"Yokogawa DXP");
  EXPECT_EQ(block.U32(528), 2u);
  EXPECT_EQ(block.U32(568), 5105u);
  EXPECT_EQ(block.U32(572), 5205u);
  // The whole word is compared, so a change of any flag fails, not only of bit 19: 0xC0588 has
  // bits 19, 18, 10, 8, 7 and 3 set.
  EXPECT_EQ(block.U32(596), 0xC0588u) << "bit 19: the settings have an XML form";
  EXPECT_EQ(host_.Entry().GetModelIndex(u"dxp200"), 1);
  EXPECT_EQ(host_.Entry().GetModelIndex(u"DX100P"), -1) << "the reported code is no model name";
}

// The two ranges take turns for the plain channel, the PV and the alarm summary, but alarm1 to
// alarm4 of CH01-CH12 all come before alarm1 of CH31-CH42.
TEST_F(DxpModuleTest, TheHintsGiveEachLevelOfTheFirstRangeBeforeTheSecond) {
  const std::vector<Hint> hints = HintsOf(host_, 0);
  const std::vector<Hint> expected = {
      {u"CH01-CH12 Double", DATATYPE_DOUBLE, false},
      {u"CH31-CH42 Double", DATATYPE_DOUBLE, false},
      {u"CH01.PV-CH12.PV Double", DATATYPE_DOUBLE, false},
      {u"CH31.PV-CH42.PV Double", DATATYPE_DOUBLE, false},
      {u"CH01.alarm-CH12.alarm Short", DATATYPE_SHORT, false},
      {u"CH31.alarm-CH42.alarm Short", DATATYPE_SHORT, false},
      {u"CH01.alarm1-CH12.alarm1 Short", DATATYPE_SHORT, false},
      {u"CH01.alarm2-CH12.alarm2 Short", DATATYPE_SHORT, false},
      {u"CH01.alarm3-CH12.alarm3 Short", DATATYPE_SHORT, false},
      {u"CH01.alarm4-CH12.alarm4 Short", DATATYPE_SHORT, false},
      {u"CH31.alarm1-CH42.alarm1 Short", DATATYPE_SHORT, false},
  };
  // With a shorter list, begin() plus eleven would point past the end, so the size is asserted
  // before the slice is taken.
  ASSERT_GE(hints.size(), expected.size()) << Listed(hints);
  EXPECT_EQ(std::vector<Hint>(hints.begin(), hints.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected)
      << Listed(hints);
  recorder::test::ExpectHints(hints, {{u"CH01.ASP1-CH12.ASP1 Double", DATATYPE_DOUBLE, true},
                                      {u"CH.High Short", DATATYPE_SHORT, false},
                                      {u"CHA.Low Short", DATATYPE_SHORT, false},
                                      {u"CD01-CD12 Float", DATATYPE_FLOAT, true},
                                      {u"Command String", DATATYPE_STRING, true},
                                      {u"SetTime Boolean", DATATYPE_BOOLEAN, true}});
  // Seventeen hints are named above; the total catches one too many or too few among the rest.
  EXPECT_EQ(hints.size(), 52u) << Listed(hints);
  // Model 1 has thirty math channels, CH31 to CH60, and as many communication data items, where
  // model 0 has twelve of each.
  recorder::test::ExpectHints(HintsOf(host_, 1), {{u"CH31.unit-CH60.unit String", DATATYPE_STRING, false},
                                                  {u"CD01-CD30 Float", DATATYPE_FLOAT, true}});
}

TEST_F(DxpModuleTest, TheEnableHookTakesAnyChannelAndDevice) {
  recorder::test::CallTheEnableHookEveryWay(host_, u"DXP100");
}

}  // namespace
}  // namespace nx::yokogawa::yk_dxp_eth
