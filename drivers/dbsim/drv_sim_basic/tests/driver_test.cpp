// The simulator driver module in the driver test host: its information block, models and
// address checks through the entry points, and its registers and value functions served on
// the host's simulated tick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/custom_prop.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/dbsim/sim_common/channel_prop.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/driver_info_block.h"
#include "drivers/test_host/test_registry.h"
#include "platform/bytes/byte_order.h"
#include "platform/com/bstr.h"
#include "platform/files/memory_file.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;

// Joining with an empty u"" literal turns the path macro into a char16_t string.
constexpr const WCHAR* kModulePath = u"" SIM_DRIVER_PATH;
constexpr const WCHAR* k16 = u"16 Bit Device";
constexpr const WCHAR* k8 = u"8 Bit Device";
constexpr DWORD kSlowRate = 1000;
constexpr DWORD kFastRate = 100;
// How long a new scan rate waits before its first period.
constexpr DWORD kFirstPeriodMs = 50;

// Tags are scanned every 100 ms, so that the framework reads them only when their period
// comes (it reads slower tags at once after a write as well). A new rate's first period ends
// 50 ms after its first tag; a tag added to a rate in use comes with the rate's next period.
class SimDriverTest : public ::testing::Test {
 protected:
  static constexpr DWORD kRateMs = 100;
  static constexpr DWORD kFirstPeriodMs = 50;

  // Each test gets a freshly loaded driver with one running channel and a 16-bit device of ID 1.
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(kModulePath);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", k16, 1);
    host_->StartChannel(*channel_);
  }

  // The address text doubles as the tag's name. Access is lowered before AddTag because the driver
  // checks it while parsing and refuses a function that asks for writing.
  FakeTag& Add(FakeDevice& device, const WCHAR* address, DATATYPE type, DWORD rateMs = kRateMs) {
    FakeTag& tag = device.AddTag(address, address, type, rateMs);
    if (std::u16string(address).find(u'(') != std::u16string::npos) tag.readWrite = 0;  // functions are read only
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }
  FakeTag& Add(const WCHAR* address, DATATYPE type) { return Add(*device_, address, type); }

  // Moves the tick on and waits for one more read of each tag.
  void Reads(std::initializer_list<FakeTag*> tags, DWORD advanceMs) {
    // Counts are taken before the clock moves; taken afterwards, a quick report could already be
    // included and the wait would ask for one too many.
    std::vector<std::size_t> seen;
    for (FakeTag* tag : tags) seen.push_back(tag->reports.Count());
    host_->Tick().Advance(advanceMs);
    std::size_t i = 0;
    for (FakeTag* tag : tags) EXPECT_TRUE(tag->reports.WaitForCount(seen[i++] + 1));
  }
  void FirstReads(std::initializer_list<FakeTag*> tags) { Reads(tags, kFirstPeriodMs); }
  void NextReads(std::initializer_list<FakeTag*> tags, DWORD rateMs = kRateMs) { Reads(tags, rateMs); }
  double Next(FakeTag& tag, DWORD rateMs = kRateMs) {
    NextReads({&tag}, rateMs);
    return Last(tag);
  }

  // Minus one stands for no report at all. A report of bad quality fails the test but still gives
  // its number.
  static double Last(const FakeTag& tag) {
    const auto reports = tag.reports.Events();
    if (reports.empty()) return -1;
    EXPECT_TRUE(reports.back().good);
    return reports.back().number;
  }

  // Writes the value and waits for its completion.
  void Write(FakeTag& tag, const VARIANT& value) {
    // Clearing first makes the wait below answer to this write and not to an earlier one.
    tag.writes.Clear();
    VARIANT copy = value;
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_NE(host_->Entry().WriteTag(&tag, &copy, 7), 0);
    ASSERT_TRUE(tag.writes.WaitForCount(1));
    EXPECT_NE(tag.writes.Events().back().result, 0);
  }
  // The string stays owned here and is freed only after Write has waited for the completion.
  void WriteText(FakeTag& tag, const WCHAR* text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    Write(tag, value);
    SysFreeString(value.bstrVal);
  }
  static VARIANT Long(LONG value) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = value;
    return variant;
  }

  // Looks through all recorded states, so an error that has since cleared still counts.
  bool DeviceWentIntoError() const {
    return device_->errorStates.CountIf([](bool error) { return error; }) != 0;
  }

  // Declared before the host so that it is set up first and still there while the host is
  // destroyed.
  nx::driver_test::TestRegistry registry_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

// The numbers are byte offsets into the raw block, so a moved or resized field fails here even if
// the code still compiles.
TEST_F(SimDriverTest, InformationBlock) {
  const nx::driver_test::DriverInfoBlock info(host_->Entry());
  ASSERT_TRUE(info.Filled());
  const std::u16string name = info.Text(4);
  EXPECT_EQ(name, u"Simulator");
  EXPECT_EQ(info.U32(520), 1u);
  EXPECT_EQ(info.U32(524), 100u);
  EXPECT_EQ(info.U32(528), 2u);
  EXPECT_EQ(info.U32(556), 0u);
  // The template numbers of the persistence page, which appear at two places in the block.
  EXPECT_EQ(info.U32(560), 20006u);
  EXPECT_EQ(info.U32(564), 30006u);
  EXPECT_EQ(info.U16(578), 1u);
  EXPECT_EQ(info.U32(580), 20006u);
  EXPECT_EQ(info.U32(584), 30006u);
  EXPECT_EQ(info.U32(596), (1u << 4) | (1u << 19));
}

TEST_F(SimDriverTest, ModelsAndDeviceIds) {
  EXPECT_EQ(host_->Entry().GetModelIndex(u"8 bit device"), 1);
  EXPECT_EQ(host_->Entry().GetModelIndex(u"N/A"), -1);
  CModelInfo info;
  ASSERT_EQ(host_->Entry().GetModelInfo(0, &info), 1);
  EXPECT_EQ(std::u16string(info.GetName()), k16);
  EXPECT_EQ(info.GetMaxDevices(), 999);
  // Two register areas with 17 hints each and one string hint: 2 x 17 + 1 = 35.
  EXPECT_EQ(info.GetNumHints(), 35u);
  EXPECT_EQ(host_->Entry().GetModelInfo(2, &info), 0);
  // IDs run from 1 to 999. Text after leading digits does not matter, so 12abc passes, while text
  // without a number fails.
  const std::pair<const char16_t*, int> ids[] = {{u"1", 1},    {u"999", 1},   {u"0", 0},
                                                 {u"1000", 0}, {u"12abc", 1}, {u"x", 0}};
  for (const auto& [id, valid] : ids) {
    CString text(id);
    EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, k16, text, nullptr), valid) << std::u16string(id).size();
  }
}

// Goes through the driver's entry point, so it covers the framework's handling as well. A refused
// address keeps its text and type, as K9999 with Long shows, and a RAMP rate of 5 comes back as
// 10.
TEST_F(SimDriverTest, AddressesGetTheirCanonicalText) {
  struct Case {
    const char16_t* address;
    int type;
    int code;
    const char16_t* stored;
    int checkedType;
  };
  const Case cases[] = {
      {u" k1 ", DATATYPE_DEFAULT, 0, u"K0001", DATATYPE_WORD},
      {u"r 00 12 . 3", DATATYPE_DEFAULT, 0, u"R0012.03", DATATYPE_BOOLEAN},
      {u"K9998", DATATYPE_LONG, 0, u"K9998", DATATYPE_LONG},
      {u"K9999", DATATYPE_LONG, 5, u"K9999", DATATYPE_LONG},
      {u"K0001[2][3]", DATATYPE_WORD_ARRAY, 0, u"K0001 [2] [3]", DATATYPE_WORD_ARRAY},
      {u"ramp(5,0,10,1)", DATATYPE_DEFAULT, 0, u"RAMP (10, 0, 10, 1)", DATATYPE_LONG},
  };
  for (const Case& c : cases) {
    CString address(c.address);
    int type = c.type;
    int access = -1;
    EXPECT_EQ(host_->Entry().IsAddressValid(device_, address, type, access, false, false), c.code);
    EXPECT_EQ(address, CString(c.stored));
    EXPECT_EQ(type, c.checkedType);
  }
  // The message belongs to the latest check only: K9999 failed inside the loop, but the valid RAMP
  // after it left the text empty.
  EXPECT_EQ(std::u16string(host_->Entry().GetLastAddressError()), u"");
  CString outOfRange(u"K9999");
  int type = DATATYPE_LONG;
  int access = -1;
  host_->Entry().IsAddressValid(device_, outOfRange, type, access, false, false);
  EXPECT_EQ(std::u16string(host_->Entry().GetLastAddressError()),
            u"Address 'K9999' is out of range for the specified device or register.");
}

// A ramping Word counts before it delivers, so the first read of a register at 0 gives 1. The
// constant beside it shows that reads alone do not change K registers.
TEST_F(SimDriverTest, RampingRegistersCountAndConstantsHold) {
  FakeTag& ramping = Add(u"R0001", DATATYPE_WORD);
  FakeTag& constant = Add(u"K0001", DATATYPE_WORD);
  FirstReads({&ramping, &constant});
  EXPECT_EQ(Last(ramping), 1);
  EXPECT_EQ(Last(constant), 0);
  NextReads({&ramping, &constant});
  EXPECT_EQ(Last(ramping), 2);
  EXPECT_EQ(Last(constant), 0);
  NextReads({&ramping, &constant});
  EXPECT_EQ(Last(ramping), 3);
  EXPECT_EQ(Last(constant), 0);
  EXPECT_FALSE(DeviceWentIntoError());
}

// Writes first and reads in the next period, so each value has passed through the simulated
// memory.
TEST_F(SimDriverTest, WritesReadBack) {
  FakeTag& constant = Add(u"K0005", DATATYPE_WORD);
  FakeTag& ramping = Add(u"R0001", DATATYPE_WORD);
  // A Long over two 16-bit registers, low word first.
  FakeTag& pair = Add(u"K0010", DATATYPE_LONG);
  // The trailing space gives this tag another name, while the address still means K0010. Two tags
  // can thus view the same register, one as a Long and one as a Word.
  FakeTag& low = Add(u"K0010 ", DATATYPE_WORD);
  FakeTag& high = Add(u"K0011", DATATYPE_WORD);
  FakeTag& text = Add(u"S0003", DATATYPE_STRING);
  FirstReads({&constant, &ramping, &pair, &low, &high, &text});

  ASSERT_TRUE(host_->WriteWord(constant, 42, 1));
  ASSERT_TRUE(constant.writes.WaitForCount(1));
  Write(ramping, Long(65535));
  // The low word 0x5678 lands in K0010 and the high word 0x1234 in K0011, as the two Word tags
  // confirm.
  Write(pair, Long(0x12345678));
  WriteText(text, u"123");
  NextReads({&constant, &ramping, &pair, &low, &high, &text});
  EXPECT_EQ(Last(constant), 42);
  EXPECT_EQ(Last(ramping), 0);  // counts on from the written value and wraps
  EXPECT_EQ(Last(pair), 0x12345678);
  EXPECT_EQ(Last(low), 0x5678);
  EXPECT_EQ(Last(high), 0x1234);
  // Reports are compared as numbers here, so the strings written in these tests consist of digits.
  EXPECT_EQ(Last(text), 123);
  // A second read without a write shows that the constant keeps its value.
  EXPECT_EQ(Next(constant), 42);
}

// The step is 1.25 for both types. The Double delivers and then counts, giving 0, 1.25, 2.5; the
// Float counts first, giving 1.25, 2.5, 3.75.
TEST_F(SimDriverTest, FloatsCountByAQuarterAndDoublesDeliverFirst) {
  FakeTag& doubled = Add(u"R0010", DATATYPE_DOUBLE);
  // A second device keeps the registers apart; on one device both tags would advance the same
  // bytes of R0010.
  FakeDevice& other = channel_->AddDevice(u"Device2", k16, 2);
  FakeTag& single = Add(other, u"R0010", DATATYPE_FLOAT);
  FirstReads({&doubled, &single});
  EXPECT_EQ(Last(doubled), 0);
  EXPECT_EQ(Last(single), 1.25);
  for (const double step : {1.25, 2.5}) {
    NextReads({&doubled, &single});
    EXPECT_EQ(Last(doubled), step);
    EXPECT_EQ(Last(single), step + 1.25);
  }
}

// Both devices have the same name, model and ID, so only the channel tells them apart. A write on
// one must leave the other at 0.
TEST_F(SimDriverTest, ChannelsHaveTheirOwnDevices) {
  FakeChannel& second = host_->AddChannel(u"Channel2");
  FakeDevice& twin = second.AddDevice(u"Device1", k16, 1);
  host_->StartChannel(second);
  FakeTag& mine = Add(u"K0002", DATATYPE_WORD);
  FakeTag& theirs = Add(twin, u"K0002", DATATYPE_WORD);
  FirstReads({&mine, &theirs});
  Write(mine, Long(5));
  NextReads({&mine, &theirs});
  EXPECT_EQ(Last(mine), 5);
  EXPECT_EQ(Last(theirs), 0);
}

// The first part fixes the starting state, 7 in the register and 5 in the string, which the switch
// of models is then measured against.
TEST_F(SimDriverTest, AnotherModelClearsTheRegistersButNotTheStrings) {
  FakeTag& wide = Add(u"K0001", DATATYPE_WORD);
  FakeTag& text = Add(u"S0001", DATATYPE_STRING);
  FirstReads({&wide, &text});
  Write(wide, Long(7));
  WriteText(text, u"5");
  NextReads({&wide, &text});
  EXPECT_EQ(Last(wide), 7);

  // A write through a device of the same ID on the other model switches the simulated
  // device: its registers are cleared, its strings stay; the 16-bit tag's next read switches
  // it back and clears them again.
  FakeDevice& narrow = channel_->AddDevice(u"Narrow", k8, 1);
  FakeTag& narrowByte = Add(narrow, u"K0001", DATATYPE_BYTE);
  FakeTag& narrowText = Add(narrow, u"S0001", DATATYPE_STRING);
  Write(narrowByte, Long(9));
  NextReads({&narrowByte, &narrowText, &wide});
  EXPECT_EQ(Last(narrowText), 5);
  // Zero, and neither 7 nor 9, shows that the values of both models are gone.
  EXPECT_EQ(Last(wide), 0);
}

// Covers the two ways an address is refused when a tag is added: text that names no area, and a
// function that asks for write access.
TEST_F(SimDriverTest, BadAddressesAreRefusedWithAMessage) {
  FakeTag& tag = device_->AddTag(u"Bad", u"X0001", DATATYPE_WORD, 100);
  EXPECT_FALSE(host_->AddTag(tag));
  EXPECT_TRUE(host_->Log().WaitFor([](const LogLine& line) {
    return line.text == u"Address 'X0001' is not valid on device 'Channel1.Device1'." && line.eventType == 1;
  }));
  // Made directly on the device, since Add would set a function tag to read only and hide the
  // refusal.
  FakeTag& writable = device_->AddTag(u"Ramp", u"RAMP (100, 0, 10, 1)", DATATYPE_LONG, 100);
  writable.readWrite = 1;  // functions are read only
  EXPECT_FALSE(host_->AddTag(writable));
}

// The range 0 to 10 has eleven values, so the twelfth read starts again at 0; 14 reads show one
// full round and the wrap.
TEST_F(SimDriverTest, RampFollowsTheSimulatedClock) {
  FakeTag& ramp = Add(u"RAMP (100, 0, 10, 1)", DATATYPE_LONG);
  FirstReads({&ramp});
  std::vector<double> values{Last(ramp)};
  for (int update = 0; update < 13; ++update) values.push_back(Next(ramp));
  EXPECT_EQ(values, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1, 2}));

  // The same text on the same device shares the item; on another device it is a new one,
  // which starts from the beginning.
  FakeTag& same = Add(u"RAMP (100, 0, 10, 1)", DATATYPE_LONG);
  FakeDevice& other = channel_->AddDevice(u"Device2", k16, 2);
  FakeTag& fresh = Add(other, u"RAMP (100, 0, 10, 1)", DATATYPE_LONG);
  // One more period takes the ramp from 2 to 3. The second tag shares the item and also shows 3,
  // so an extra reader does not make it count faster.
  NextReads({&ramp, &same, &fresh});
  EXPECT_EQ(Last(ramp), 3);
  EXPECT_EQ(Last(same), 3);
  // Its first read comes a full 100 ms after it was added, one step of the ramp, and shows 1; the
  // very first ramp was read after 50 ms and showed 0.
  EXPECT_EQ(Last(fresh), 1);
}

// Two scan rates run side by side here, so the advances of the clock for one tag also count
// towards the other's period.
TEST_F(SimDriverTest, SineAndUserFollowTheSimulatedClock) {
  FakeTag& sine = Add(u"SINE (100, -40, 40, 0.05, 0)", DATATYPE_FLOAT);
  FakeTag& user = Add(*device_, u"USER (500, 1, 2.5, 3)", DATATYPE_FLOAT, 500);
  FirstReads({&sine, &user});
  EXPECT_EQ(Last(sine), 0);
  EXPECT_EQ(Last(user), 1);
  for (int update = 1; update <= 3; ++update) {
    // The phase grows by 10 x 0.001 x 0.05 turns per update, so update 1 gives 40 x sin(0.00314),
    // about 0.1257. The result is worked out in double and narrowed last, because the comparison
    // is exact.
    const float expected = static_cast<float>(std::sin(10.0 * update * 0.001 * 0.05 * 6.28318) * 40);
    EXPECT_EQ(Next(sine), expected);
  }
  std::vector<double> shown{Last(user)};
  // The USER period began with the sine's; each update comes 500 ms after the last.
  for (int update = 0; update < 3; ++update) shown.push_back(Next(user, update == 0 ? 200 : 500));
  // After its last value the list starts over at 1.
  EXPECT_EQ(shown, (std::vector<double>{1, 2.5, 3, 1}));
}

// Creates the property as the framework does, with the caller owning the result.
TEST_F(SimDriverTest, ChannelPropertyThroughTheEntryPoint) {
  std::unique_ptr<CCustomProp> prop(host_->Entry().CreateCustomProp(channel_, nullptr));
  ASSERT_NE(prop, nullptr);
  // Only a channel record gets a property; asking for one on a device gives null.
  EXPECT_EQ(host_->Entry().CreateCustomProp(device_, nullptr), nullptr);
  CString text;
  prop->GetSettingsText(text);
  EXPECT_EQ(text, CString(u"\r\nItem persistence: Disabled\r\n"));

  CMemFile file;
  prop->Save(&file);
  std::vector<BYTE> bytes = file.Detach();
  // The default file lies in "projects" beside the driver's folder.
  const std::u16string module(kModulePath);
  // Takes off the module's file name and then its folder, the same two levels that the driver
  // drops for its default file.
  const std::u16string drivers = module.substr(0, module.rfind(u'/'));
  const std::u16string expected = drivers.substr(0, drivers.rfind(u'/') + 1) + u"projects/SimDriverState.dat";
  // Name 44, base record 4, enabled 4, then a four-byte length and two bytes per character of the
  // path.
  EXPECT_EQ(bytes.size(), 44u + 4 + 4 + 4 + 2 * expected.size());

  std::unique_ptr<CCustomProp> copy(host_->Entry().CreateCustomProp(channel_, prop.get()));
  CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
  EXPECT_EQ(copy->Load(&in), 1);
  // The whole record was consumed, so a record after it would be read from the right place.
  EXPECT_EQ(in.GetPosition(), bytes.size());
}

// A channel with item persistence enabled saves its values when it stops and loads them when
// it starts in a driver loaded afresh.
TEST_F(SimDriverTest, PersistedValuesSurviveAStopAndARestartOfTheDriver) {
  const std::string folder = ::testing::TempDir() + "sim_persistence_test";
  // A file left by an earlier run would be loaded by the first start and spoil the test.
  std::filesystem::remove_all(folder);
  const std::u16string dataFile = std::u16string(folder.begin(), folder.end()) + u"/state.dat";
  // Replaces the host and with it the channel and device pointers, which belonged to the old one.
  // A failed ASSERT inside leaves only the lambda.
  const auto startPersistentChannel = [&] {
    host_.reset();  // one host at a time
    host_ = std::make_unique<DriverHost>(kModulePath);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", k16, 1);
    auto* prop = dynamic_cast<nx::dbsim::CItemPersistenceProp*>(channel_->CustomProp());
    ASSERT_NE(prop, nullptr) << "the driver made no channel property";
    // The property must be set before the channel starts, because the restore happens while the
    // channel object is constructed.
    prop->SetEnabled(true);
    prop->SetDataFile(dataFile.c_str());
    host_->StartChannel(*channel_);
  };

  startPersistentChannel();
  FakeTag& word = Add(u"K0005", DATATYPE_WORD);
  FakeTag& pair = Add(u"K0010", DATATYPE_LONG);
  FakeTag& text = Add(u"S0003", DATATYPE_STRING);
  FirstReads({&word, &pair, &text});
  Write(word, Long(42));
  Write(pair, Long(0x12345678));
  WriteText(text, u"321");
  // The save runs when the channel object is destroyed, so the channel is stopped before the
  // driver.
  host_->StopChannel(*channel_);
  ASSERT_TRUE(host_->Stop());

  startPersistentChannel();
  // Tags belonged to the old host, so new ones are added at the same addresses.
  FakeTag& wordAgain = Add(u"K0005", DATATYPE_WORD);
  FakeTag& pairAgain = Add(u"K0010", DATATYPE_LONG);
  FakeTag& textAgain = Add(u"S0003", DATATYPE_STRING);
  FirstReads({&wordAgain, &pairAgain, &textAgain});
  // Nothing was written since the restart and new registers start at 0, so these values can only
  // come from the file.
  EXPECT_EQ(Last(wordAgain), 42);
  EXPECT_EQ(Last(pairAgain), 0x12345678);
  EXPECT_EQ(Last(textAgain), 321);
  std::filesystem::remove_all(folder);
}

}  // namespace
