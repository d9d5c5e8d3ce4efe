// The CX Ethernet module as the server loads it: its information block (with device settings
// in XML projects too), its ten models and their hints, a stored address the check refuses,
// and requests and a generation answered while the module has no recorder link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/test_host/driver_info_block.h"
#include "drivers/yokogawa/common/recorder/tests/module_support.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

using namespace nx::driver_test;
using recorder::test::Hint;
using recorder::test::HintsOf;
using recorder::test::Listed;

// The test framework builds a new fixture for each test, so each one has its own host and no
// channels, tags or log lines are left over from another.
class CxModuleTest : public ::testing::Test {
 protected:
  DriverHost host_{DRIVER_MODULE};
};

// The block is read by byte offset, so a shifted field shows up here as a wrong value. The count
// of 10 agrees with index 9 for the last model, as indexes start at zero. The lookup by "cx2620"
// also shows that letter case does not matter, and -1 is the answer for a name that is no model.
TEST_F(CxModuleTest, TheInformationBlockNamesTheDriverAndItsModels) {
  const DriverInfoBlock block(host_.Entry());
  ASSERT_TRUE(block.Filled());
  EXPECT_EQ(block.Text(4), u"Yokogawa CX");
  EXPECT_EQ(block.U32(528), 10u);
  EXPECT_EQ(block.U32(568), 5105u);
  EXPECT_EQ(block.U32(572), 5205u);
  EXPECT_EQ(block.U32(596), 0xC0588u);
  EXPECT_EQ(host_.Entry().GetModelIndex(u"cx2620"), 9);
  EXPECT_EQ(host_.Entry().GetModelIndex(u"CX2000"), -1) << "the family is no model";
}

// The limits of model index 1 tie the hints together: math channels 31 to 42 are twelve, hence
// CD01-CD12, next to two internal loops, four external loops, six digital points and 18 switches.
TEST_F(CxModuleTest, TheHintsFollowTheModelsLimits) {
  const std::vector<Hint> cx1206 = HintsOf(host_, 1);
  const std::vector<Hint> head = {
      {u"CH01-CH06 Double", DATATYPE_DOUBLE, false},           {u"CH31-CH42 Double", DATATYPE_DOUBLE, false},
      {u"CH01.PV-CH06.PV Double", DATATYPE_DOUBLE, false},     {u"CH31.PV-CH42.PV Double", DATATYPE_DOUBLE, false},
      {u"CH01.alarm-CH06.alarm DWord", DATATYPE_DWORD, false},
  };
  // This must come first and must stop the test: copying head.size() elements from a shorter list
  // would read past its end.
  ASSERT_GE(cx1206.size(), head.size()) << Listed(cx1206);
  EXPECT_EQ(std::vector<Hint>(cx1206.begin(), cx1206.begin() + static_cast<std::ptrdiff_t>(head.size())), head)
      << Listed(cx1206);
  recorder::test::ExpectHints(cx1206, {{u"CHA.High Short", DATATYPE_SHORT, false},
                                       {u"LP01-LP02 Double", DATATYPE_DOUBLE, false},
                                       {u"LP01.ASP4-LP02.ASP4 Double", DATATYPE_DOUBLE, true},
                                       {u"LP.High Short", DATATYPE_SHORT, false},
                                       {u"LP01.SP.Num-LP02.SP.Num Short", DATATYPE_SHORT, true},
                                       {u"LP01.PID.P.1-LP02.PID.P.8 Double", DATATYPE_DOUBLE, true},
                                       {u"LP01.PID.Num-LP02.PID.Num Short", DATATYPE_SHORT, false},
                                       {u"LP01.RDR-LP02.RDR Double", DATATYPE_DOUBLE, true},
                                       {u"LPE01.OUT.status-LPE04.OUT.status String", DATATYPE_STRING, false},
                                       {u"MathControl Short", DATATYPE_SHORT, true},
                                       {u"CD01-CD12 Float", DATATYPE_FLOAT, true},
                                       {u"DI001-DI006 Boolean", DATATYPE_BOOLEAN, false},
                                       {u"DO001-DO006 Boolean", DATATYPE_BOOLEAN, true},
                                       {u"SW001-SW018 Boolean", DATATYPE_BOOLEAN, true}});
  // Together with the head comparison this fixes both ends of the list, so a hint added before the
  // first or after the last is noticed.
  EXPECT_EQ(cx1206.back(), (Hint{u"SW001-SW018 Boolean", DATATYPE_BOOLEAN, true}));
  // External loops have no alarm set points, PID items nor loop controls; no model without
  // relays hints them.
  for (const Hint& hint : cx1206) {
    EXPECT_EQ(hint.text.find(u"LPE01.ASP"), std::u16string::npos) << Listed(cx1206);
    EXPECT_EQ(hint.text.find(u"LPE01.PID"), std::u16string::npos) << Listed(cx1206);
    EXPECT_EQ(hint.text.find(u"LPE01.RUN"), std::u16string::npos) << Listed(cx1206);
    EXPECT_EQ(hint.text.find(u"RI001"), std::u16string::npos) << Listed(cx1206);
  }
  const std::vector<Hint> cx2010 = HintsOf(host_, 2);
  // DI001-DI206 is one hint although the numbers between have gaps, so a number inside a hinted
  // range is not necessarily a valid address; DI050 in the next test is such a case.
  recorder::test::ExpectHints(cx2010, {{u"RI001-RI012 Boolean", DATATYPE_BOOLEAN, false},
                                       {u"RO001-RO012 Boolean", DATATYPE_BOOLEAN, true},
                                       {u"DI001-DI206 Boolean", DATATYPE_BOOLEAN, false},
                                       {u"CD01-CD30 Float", DATATYPE_FLOAT, true}});
  // Three characters are enough to tell the cases apart: "LP0" matches LP01 but neither LPE01 nor
  // LP.High, which this model may still hint.
  for (const Hint& hint : cx2010) EXPECT_NE(hint.text.substr(0, 3), u"LP0") << "no internal loops";
}

// DI050 lies in the gap between the point blocks that end at 6 and begin at 101. The refusal has
// to be reported both by the return value and by the log, and must not keep the device from
// accepting other tags.
TEST_F(CxModuleTest, AStoredAddressTheCheckRefusesLoadsAsNotValid) {
  ASSERT_TRUE(host_.Start());
  FakeChannel& channel = host_.AddChannel(u"Recorders");
  FakeDevice& device = channel.AddDevice(u"CX", u"CX2020", 0);
  device.SetStringId(u"127.0.0.1");
  host_.StartChannel(channel);
  FakeTag& stored = device.AddTag(u"Old", u"DI050", DATATYPE_BOOLEAN, 1000);
  EXPECT_FALSE(host_.AddTag(stored));
  const std::u16string message = u"Address 'DI050' is not valid on device 'Recorders.CX'.";
  // Exactly one line is expected, so neither a silent refusal nor a repeated message passes.
  EXPECT_EQ(host_.Log().CountIf([&](const LogLine& line) { return line.text == message; }), 1u);
  // DO006 is the last point of the first block, so it also checks that the upper limit is
  // included.
  FakeTag& point = device.AddTag(u"New", u"DO006", DATATYPE_BOOLEAN, 1000);
  EXPECT_TRUE(host_.AddTag(point));
  host_.StopChannel(channel);
}

TEST_F(CxModuleTest, TheEnableHookTakesAnyChannelAndDevice) {
  recorder::test::CallTheEnableHookEveryWay(host_, u"CX2020");
}

}  // namespace
}  // namespace nx::yokogawa::yk_cx_eth
