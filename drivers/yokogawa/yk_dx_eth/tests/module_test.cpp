// The DX Ethernet module as the server loads it: its information block, its models and their
// hints, its device IDs and addresses through the entry points, and the device enable hook for
// channels and devices it has, does not have, or none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "drivers/test_host/driver_info_block.h"
#include "drivers/yokogawa/common/recorder/tests/module_support.h"
#include "platform/text/utf.h"

namespace nx::yokogawa::yk_dx_eth {
namespace {

using namespace nx::driver_test;

using recorder::test::ExpectHints;
using recorder::test::Has;
using recorder::test::Hint;
using recorder::test::HintsOf;
using recorder::test::Listed;

// Loads the driver module through a test host. GoogleTest builds the fixture anew for each test,
// so channels and devices added in one test do not reach another.
class DxModuleTest : public ::testing::Test {
 protected:
  DriverHost host_{DRIVER_MODULE};
};

TEST_F(DxModuleTest, TheInformationBlockNamesTheDriverItsPagesAndFlags) {
  // Fields are read by their position in the block, so a field that moves fails here even if its
  // value is unchanged.
  const DriverInfoBlock block(host_.Entry());
  // The values below mean nothing in a block the driver did not fill, so the test stops here if it
  // is not.
  ASSERT_TRUE(block.Filled());
  EXPECT_EQ(block.Text(4), u"Yokogawa DX");
  EXPECT_EQ(block.U32(520), 3u) << "an Ethernet driver with its own sockets";
  EXPECT_EQ(block.U32(524), 100u);
  EXPECT_EQ(block.U32(528), 25u);
  EXPECT_EQ(block.U32(556), 3230u);
  EXPECT_EQ(block.U32(568), 5105u);
  EXPECT_EQ(block.U32(572), 5205u);
  EXPECT_EQ(block.U16(576), 1u);
  EXPECT_EQ(block.U32(588), 5105u);
  EXPECT_EQ(block.U32(592), 5205u);
  EXPECT_EQ(block.U32(596), 0xC0588u);
  EXPECT_EQ(block.U32(600), 4u);
  EXPECT_EQ(block.Text(604), u"Yokogawa");
}

TEST_F(DxModuleTest, ModelsAreFoundByNameInAnyCase) {
  // The index is the model's place in a fixed list from 0 to 24. An unknown name gives -1, and
  // asking for index 25, one past the end, returns 0 instead of 1.
  EXPECT_EQ(host_.Entry().GetModelIndex(u"DX102"), 0);
  EXPECT_EQ(host_.Entry().GetModelIndex(u"dx200-s123"), 13);
  EXPECT_EQ(host_.Entry().GetModelIndex(u"DX2048"), 24);
  EXPECT_EQ(host_.Entry().GetModelIndex(u"DX3000"), -1);
  CModelInfo info;
  ASSERT_EQ(host_.Entry().GetModelInfo(20, &info), 1);
  EXPECT_EQ(std::u16string(info.GetName()), u"DX2010");
  EXPECT_EQ(info.GetIDType(), CModelInfo::IDTYPE_STRING);
  EXPECT_EQ(info.GetMaxDevices(), 1024);
  // This default is one of the IDs that the device ID test below sees refused, so a device needs
  // an address of its own before its ID passes.
  EXPECT_EQ(std::u16string(info.GetDefStringID()), u"255.255.255.255");
  EXPECT_EQ(host_.Entry().GetModelInfo(25, &info), 0);
}

TEST_F(DxModuleTest, TheHintsFollowEachModelsChannelsAndItems) {
  const std::vector<Hint> dx112 = HintsOf(host_, 3);
  EXPECT_EQ(dx112.size(), 59u) << Listed(dx112);
  // The last member is true for setpoints, communication data and commands such as AlarmReset, and
  // false for measured values and alarm states. The first element must stay first, because it is
  // also compared with the front of the model's list.
  const Hint expectedDx112[] = {
      {u"CH01-CH12 Double", DATATYPE_DOUBLE, false},
      {u"CH31-CH42 Double", DATATYPE_DOUBLE, false},
      {u"CH01.PV-CH12.PV Double", DATATYPE_DOUBLE, false},
      {u"CH01.alarm-CH12.alarm Short", DATATYPE_SHORT, false},
      {u"CH31.alarm3-CH42.alarm3 Short", DATATYPE_SHORT, false},
      {u"CH01.ASP4-CH12.ASP4 Double", DATATYPE_DOUBLE, true},
      {u"CH.High Short", DATATYPE_SHORT, false},
      {u"CH01-CH12.AlarmType1-4.Num <Short>", DATATYPE_SHORT, false},
      {u"CH01-CH12.AlarmType1-4.String <String>", DATATYPE_STRING, false},
      {u"CHA.Low Short", DATATYPE_SHORT, false},
      {u"CD01-CD12 Float", DATATYPE_FLOAT, true},
      {u"AlarmReset Boolean", DATATYPE_BOOLEAN, true},
      {u"CHE.High Short", DATATYPE_SHORT, false},
      {u"Opmode_clear Boolean", DATATYPE_BOOLEAN, true},
  };
  // CHE.High is expected here although the generated tags of a DX112 without expandable inputs
  // lack it: hints follow the model, generated tags the device's configuration.
  for (const Hint& hint : expectedDx112) EXPECT_TRUE(Has(dx112, hint)) << text::Utf16ToUtf8(hint.text) << Listed(dx112);
  EXPECT_EQ(dx112.front(), expectedDx112[0]);
  // The list goes by alarm level first and by channel range second: level 1 of the measuring
  // channels at 6, level 1 of the math channels at 7.
  EXPECT_EQ(dx112[6], (Hint{u"CH01.alarm1-CH12.alarm1 Short", DATATYPE_SHORT, false}))
      << "each level's ranges together";
  EXPECT_EQ(dx112[7], (Hint{u"CH31.alarm1-CH42.alarm1 Short", DATATYPE_SHORT, false}));
  for (const Hint& hint : dx112) {
    EXPECT_EQ(hint.text.find(u"DisplayRate"), std::u16string::npos);
    EXPECT_EQ(hint.text.find(u"SG"), std::u16string::npos) << "no messages on the DX100";
  }

  // Index 13 is the DX200-S123 found by name above. Its values have one hint for each channel
  // range, but the alarm types span both ranges in a single hint, CH01-CH270.
  ExpectHints(HintsOf(host_, 13), {{u"CH01-CH60 Double", DATATYPE_DOUBLE, false},
                                   {u"CH101-CH270 Double", DATATYPE_DOUBLE, false},
                                   {u"CH101.alarm1-CH270.alarm1 Short", DATATYPE_SHORT, false},
                                   {u"CH101.unit-CH270.unit String", DATATYPE_STRING, false},
                                   {u"CH01-CH270.AlarmType1-4.Num <Short>", DATATYPE_SHORT, false},
                                   {u"CD01-CD30 Float", DATATYPE_FLOAT, true}});
  // Index 20 is the DX2010. Unlike the DX100 models it has message hints, and its math channels
  // start at 101.
  ExpectHints(HintsOf(host_, 20), {{u"CH01-CH10 Double", DATATYPE_DOUBLE, false},
                                   {u"CH101-CH160 Double", DATATYPE_DOUBLE, false},
                                   {u"CH101.ASP2-CH160.ASP2 Double", DATATYPE_DOUBLE, true},
                                   {u"CD01-CD060 Float", DATATYPE_FLOAT, true},
                                   {u"SG1-SG100 String", DATATYPE_STRING, true},
                                   {u"MS1-MS100 Short", DATATYPE_SHORT, true},
                                   {u"BJ1.1-BJ10.36 String", DATATYPE_STRING, true}});
  EXPECT_TRUE(Has(HintsOf(host_, 17), Hint{u"BJ1.1-BJ10.10 String", DATATYPE_STRING, true}));
}

TEST_F(DxModuleTest, DeviceIdsAreDottedAddressesRewrittenPlain) {
  struct Case {
    const char16_t* id;
    int valid;
    std::u16string_view normal;
  };
  // Spaces are dropped and leading zeros removed with the parts read as decimal, so 010 becomes 10
  // and not the octal 8. The broadcast address, an address of three parts and an empty text are
  // refused.
  for (const Case& c : {Case{u" 192. 168.0.10", 1, u"192.168.0.10"}, Case{u"010.001.000.001", 1, u"10.1.0.1"},
                        Case{u"255.255.255.255", 0, u""}, Case{u"1.2.3", 0, u""}, Case{u"", 0, u""}}) {
    // The entry point rewrites the ID in place, so it gets a string of its own and the table keeps
    // the original text for the failure message.
    CString id(c.id);
    EXPECT_EQ(host_.Entry().IsDeviceIDValid(nullptr, u"DX112", id, nullptr), c.valid) << text::Utf16ToUtf8(c.id);
    // The rewritten form is compared only for accepted IDs; the empty normal of the refused cases
    // is a filler.
    if (c.valid == 1) {
      EXPECT_EQ(std::u16string_view(id, static_cast<std::size_t>(id.GetLength())), c.normal);
    }
  }
}

TEST_F(DxModuleTest, AddressesAreCheckedByTheDevicesModel) {
  FakeChannel& channel = host_.AddChannel(u"Recorders");
  FakeDevice& dx2010 = channel.AddDevice(u"Big", u"DX2010", 0);
  FakeDevice& dx102 = channel.AddDevice(u"Small", u"DX102", 0);
  struct Case {
    FakeDevice* device;
    const char16_t* text;
    int code;
    std::u16string_view normal;
  };
  // Code 0 accepts an address and 5 refuses it. CH35 and SG1 fail on the DX102, which has neither
  // that channel nor messages. Without a device there is no model to check against: Date, which
  // names no channel, still passes, while CH01 is refused.
  for (const Case& c :
       {Case{&dx2010, u"ch101", 0, u"CH101"}, Case{&dx2010, u"bj3.7", 0, u"BJ3.7"}, Case{&dx102, u"CH35", 5, u""},
        Case{&dx102, u"SG1", 5, u""}, Case{nullptr, u"Date", 0, u"Date"}, Case{nullptr, u"CH01", 5, u""}}) {
    CString address(c.text);
    int type = DATATYPE_DEFAULT;
    int access = -1;
    EXPECT_EQ(host_.Entry().IsAddressValid(c.device, address, type, access, false, false), c.code)
        << text::Utf16ToUtf8(c.text);
    if (c.code == 0) {
      // The accepted address comes back in its normal spelling in the same string, so ch101 reads
      // CH101 afterwards.
      EXPECT_EQ(std::u16string_view(address, static_cast<std::size_t>(address.GetLength())), c.normal);
    }
  }
}

TEST_F(DxModuleTest, TheEnableHookTakesAnyChannelAndDevice) {
  recorder::test::CallTheEnableHookEveryWay(host_, u"DX112");
}

}  // namespace
}  // namespace nx::yokogawa::yk_dx_eth
