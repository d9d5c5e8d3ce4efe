// The MW100 module as the server loads it: its information block (with the inter-request
// delay's flag), its model with the delay's range and its 61 hints, device IDs, a stored address
// the check refuses, and requests answered while the module has no MW100 link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "drivers/test_host/driver_info_block.h"
#include "drivers/yokogawa/common/recorder/tests/module_support.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

using namespace nx::driver_test;
using recorder::test::Hint;
using recorder::test::HintsOf;
using recorder::test::Listed;

// Each test gets its own fixture and so loads the module afresh through its own host; nothing
// carries over from one test to the next.
class MwModuleTest : public ::testing::Test {
 protected:
  DriverHost host_{DRIVER_MODULE};
};

TEST_F(MwModuleTest, TheInformationBlockNamesTheDriverAndItsModel) {
  const DriverInfoBlock block(host_.Entry());
  ASSERT_TRUE(block.Filled());
  EXPECT_EQ(block.Text(4), u"Yokogawa MW");
  EXPECT_EQ(block.U32(528), 1u);
  EXPECT_EQ(block.U32(568), 5105u);
  EXPECT_EQ(block.U32(572), 5205u);
  // Bit 17 is 0x20000; without it the value would read 0xC0588.
  EXPECT_EQ(block.U32(596), 0xE0588u) << "the inter-request delay's bit 17 too";
  // The lookup ignores case but wants the whole name: "mw100" finds model 0, while the shortened
  // "MW" gives -1.
  EXPECT_EQ(host_.Entry().GetModelIndex(u"mw100"), 0);
  EXPECT_EQ(host_.Entry().GetModelIndex(u"MW"), -1);
  CModelInfo info;
  ASSERT_EQ(host_.Entry().GetModelInfo(0, &info), 1);
  EXPECT_EQ(info.GetMinInterRequestDelayMS(), 0);
  EXPECT_EQ(info.GetMaxInterRequestDelayMS(), 30000);
  EXPECT_EQ(info.GetDefInterRequestDelayMS(), 0);
}

TEST_F(MwModuleTest, TheHintsNameEveryForm) {
  const std::vector<Hint> hints = HintsOf(host_, 0);
  // Asserted rather than expected, because the fixed positions below would read past the end of a
  // shorter list.
  ASSERT_EQ(hints.size(), 61u) << Listed(hints);
  EXPECT_EQ(hints.front(), (Hint{u"CH001-CH060 Double", DATATYPE_DOUBLE, false}));
  // The positions pin the order: measuring channel forms from 0, math channel forms from 26, the
  // date at 47 and SetTime last at 60.
  EXPECT_EQ(hints[26], (Hint{u"CHA001-CHA300 Double", DATATYPE_DOUBLE, false})) << Listed(hints);
  EXPECT_EQ(hints[47], (Hint{u"Date String", DATATYPE_STRING, false})) << Listed(hints);
  EXPECT_EQ(hints.back(), (Hint{u"SetTime Boolean", DATATYPE_BOOLEAN, true}));
  recorder::test::ExpectHints(hints, {{u"CH001.PV-CH060.PV Double", DATATYPE_DOUBLE, false},
                                      {u"CH001.alarm-CH060.alarm Short", DATATYPE_SHORT, false},
                                      {u"CH01.alarm1-CH60.alarm1 Short", DATATYPE_SHORT, false},
                                      {u"CH01.ASP4-CH60.ASP4 Double", DATATYPE_DOUBLE, true},
                                      {u"CH001.DO-CH060.DO Boolean", DATATYPE_BOOLEAN, true},
                                      {u"CH001.AOmA-CH060.AOmA Float", DATATYPE_FLOAT, true},
                                      {u"CH.High Short", DATATYPE_SHORT, false},
                                      {u"CH001-CH060.AlarmType1-4.Num <Short>", DATATYPE_SHORT, false},
                                      {u"CH001-CH060.AlarmType1-4.String <String>", DATATYPE_STRING, false},
                                      {u"CHA01.alarm1-CHA300.alarm1 Short", DATATYPE_SHORT, false},
                                      {u"CHA001.Precision-CHA300.Precision Short", DATATYPE_SHORT, false},
                                      {u"CD001-CD300 Float", DATATYPE_FLOAT, true},
                                      {u"MathControl Short", DATATYPE_SHORT, true},
                                      {u"Command String", DATATYPE_STRING, true},
                                      {u"IP String", DATATYPE_STRING, false}});
  // One search text covers CHA001.DI and CHA001.DO alike: the digital forms belong to measuring
  // channels only.
  for (const Hint& hint : hints) EXPECT_EQ(hint.text.find(u"CHA001.D"), std::u16string::npos) << Listed(hints);
}

TEST_F(MwModuleTest, DeviceIdsAreDottedAddresses) {
  // The entry is a function pointer, so a module that does not export it fails here instead of
  // crashing in the call below.
  ASSERT_NE(host_.Entry().IsDeviceIDValid, nullptr);
  // The ID is passed by reference, and the check rewrites it: the blanks around the address are
  // gone afterwards.
  CString id(u" 192.168.1.10 ");
  EXPECT_EQ(host_.Entry().IsDeviceIDValid(nullptr, u"MW100", id, nullptr), 1);
  EXPECT_EQ(id, CString(u"192.168.1.10"));
  // In turn: a part above 255, the all-zero address, the broadcast address, a part of four digits,
  // and a part that is no number.
  for (const WCHAR* refused : {u"300.1.1.1", u"0.0.0.0", u"255.255.255.255", u"1.2.3.1000", u"1.2.3.x"}) {
    CString bad(refused);
    EXPECT_EQ(host_.Entry().IsDeviceIDValid(nullptr, u"MW100", bad, nullptr), 0) << text::Utf16ToUtf8(refused);
  }
}

TEST_F(MwModuleTest, AStoredAddressTheCheckRefusesLoadsAsNotValid) {
  ASSERT_TRUE(host_.Start());
  FakeChannel& channel = host_.AddChannel(u"Units");
  FakeDevice& device = channel.AddDevice(u"MW", u"MW100", 0);
  device.SetStringId(u"127.0.0.1");
  host_.StartChannel(channel);
  // One past the last measuring channel, CH060. Only math channels go on to 300.
  FakeTag& stored = device.AddTag(u"Old", u"CH061", DATATYPE_DOUBLE, 1000);
  EXPECT_FALSE(host_.AddTag(stored));
  const std::u16string message = u"Address 'CH061' is not valid on device 'Units.MW'.";
  // Exactly one line: the refusal must be logged, and not repeated for the same tag.
  EXPECT_EQ(host_.Log().CountIf([&](const LogLine& line) { return line.text == message; }), 1u);
  // A good address on the same device still loads after the refusal, and in lower case, so the
  // check does not depend on the case of stored text.
  FakeTag& math = device.AddTag(u"Math", u"cha300.asp1", DATATYPE_DOUBLE, 1000);
  EXPECT_TRUE(host_.AddTag(math));
  host_.StopChannel(channel);
}

}  // namespace
}  // namespace nx::yokogawa::yk_mw_eth
