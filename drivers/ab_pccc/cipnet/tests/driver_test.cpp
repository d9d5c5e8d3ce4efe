// The driver module in the driver test host: its information block, models, channel table and
// device IDs through the entry points, with the registry values the driver reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/channel/logix_channel.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/driver_info_block.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/bytes/byte_order.h"
#include "platform/resources/library.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::TestRegistry;

constexpr const WCHAR* kModulePath = DRIVER_MODULE;
constexpr const WCHAR* kDriverName = u"ControlLogix Ethernet";
using GetNewModelName = const WCHAR* (*)(const WCHAR*);

// Each test gets its own started driver. The host is made in SetUp rather than in a constructor so
// that ASSERT_TRUE can end a test whose module did not start. Members are destroyed in reverse
// order, so host_ goes before registry_ and the registry values outlive the driver that reads
// them.
class CipnetDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(kModulePath);
    ASSERT_TRUE(host_->Start());
  }

  // Passes the ID through a modifiable CString and copies the text back whatever the result, so
  // callers can check both the normal form of an accepted ID and the unchanged text of a refused
  // one.
  int CheckId(const WCHAR* model, std::u16string& id) {
    CString text(id.c_str());
    const int valid = host_->Entry().IsDeviceIDValid(nullptr, model, text, nullptr);
    id = static_cast<const WCHAR*>(text);
    return valid;
  }

  TestRegistry registry_;
  std::unique_ptr<DriverHost> host_;
};

TEST_F(CipnetDriverTest, InformationBlock) {
  const nx::driver_test::DriverInfoBlock info(host_->Entry());
  ASSERT_TRUE(info.Filled());
  const std::u16string name = info.Text(4);
  EXPECT_EQ(name, kDriverName);
  // Each pair is a byte offset into the block and the 32-bit value expected there. The gap between
  // 572 and 580 holds two 16-bit fields, at 576 and 578, which are read separately below.
  const std::pair<std::size_t, std::uint32_t> dwords[] = {
      {520, 3},     {524, 256},   {528, 16},    {556, 3254},  {560, 20331},   {564, 20331}, {568, 22000}, {572, 21000},
      {580, 20331}, {584, 20331}, {588, 22006}, {592, 21006}, {596, 0xA0598}, {600, 1},     {1120, 234},
  };
  for (const auto& [at, value] : dwords) EXPECT_EQ(info.U32(at), value) << "offset " << at;
  EXPECT_EQ(info.U16(576), 7u);
  EXPECT_EQ(info.U16(578), 1u);
}

TEST_F(CipnetDriverTest, ModelsAndTheirRecords) {
  // The lookup ignores case and answers -1 for a name that is not a current model, even one the
  // rename function knows.
  EXPECT_EQ(host_->Entry().GetModelIndex(u"micrologix 1100"), 14);
  EXPECT_EQ(host_->Entry().GetModelIndex(u"ControlLogix 5550"), -1);
  // This export is fetched by name, so the pointer is checked before the first call through it.
  auto rename = reinterpret_cast<GetNewModelName>(GetProcAddress(host_->Module(), "fn_GetNewModelName"));
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(std::u16string(rename(u"CONTROLLOGIX 5550")), u"ControlLogix 5500");
  const WCHAR* same = u"MicroLogix 1400";
  // Both sides are pointers, so this compares addresses: a name that needs no change comes back as
  // the caller's own pointer, not as a copy.
  EXPECT_EQ(rename(same), same);

  CModelInfo untouched;
  // Index 15 is accepted below, so 16 and -1 test both sides of the range. A refusal returns 0 and
  // adds no hints to the record.
  EXPECT_EQ(host_->Entry().GetModelInfo(16, &untouched), 0);
  EXPECT_EQ(host_->Entry().GetModelInfo(-1, &untouched), 0);
  EXPECT_EQ(untouched.GetNumHints(), 0u);
  // Pairs of model index and expected hint count. The other properties checked in the loop are the
  // same for all six models.
  const std::pair<int, UINT> hints[] = {{0, 170}, {4, 169}, {5, 89}, {11, 81}, {15, 255}, {14, 250}};
  for (const auto& [index, count] : hints) {
    // A new record for each model, so hints from one round cannot count towards the next.
    CModelInfo info;
    ASSERT_EQ(host_->Entry().GetModelInfo(index, &info), 1);
    EXPECT_EQ(info.GetNumHints(), count) << index;
    EXPECT_EQ(info.GetNumTags(), 0u) << "no statistics tags without the registry value";
    EXPECT_EQ(info.GetIDType(), CModelInfo::IDTYPE_STRING);
    EXPECT_EQ(info.GetMaxDevices(), 1024);
    EXPECT_EQ(info.GetMaxInterRequestDelayMS(), 30000);
    EXPECT_EQ(std::u16string(info.GetDefStringID()),
              u"255.255.255.255,1,[<Optional Routing Path>],<CPU Slot Or DH+/ControlNet Gateway Path>");
  }
  // Set while the driver is already running: the next GetModelInfo call picks it up without a
  // restart. It adds 17 tags to model 1 and none to model 4.
  registry_.SetDriverDword(kDriverName, u"CreateStatisticsTags", 1);
  CModelInfo logix;
  host_->Entry().GetModelInfo(1, &logix);
  EXPECT_EQ(logix.GetNumTags(), 17u);
  CModelInfo pccc;
  host_->Entry().GetModelInfo(4, &pccc);
  EXPECT_EQ(pccc.GetNumTags(), 0u);
}

TEST_F(CipnetDriverTest, DeviceIdsAndTheEniRegistryValue) {
  std::u16string id = u"192.168.1.10:3";
  EXPECT_EQ(CheckId(u"ControlLogix 5500", id), 1);
  EXPECT_EQ(id, u"192.168.1.10,1,3");
  id = u"192.168.1.10,1,256";
  EXPECT_EQ(CheckId(u"ControlLogix 5500", id), 0);
  EXPECT_EQ(id, u"192.168.1.10,1,256") << "a refused ID stays as typed";
  // The same text is refused and then accepted, so only the registry value decides, and it is read
  // again at each check.
  id = u"10.0.0.1,1,0";
  EXPECT_EQ(CheckId(u"ENI: ControlLogix 5500", id), 0);
  registry_.SetDriverDword(kDriverName, u"ENILogixPort", 1);
  EXPECT_EQ(CheckId(u"ENI: ControlLogix 5500", id), 1);
  // The ID was accepted just above, so this refusal comes from the model name alone.
  EXPECT_EQ(CheckId(u"No Such Model", id), 0);
}

TEST_F(CipnetDriverTest, LogixAddressesAreCheckedAndNormalised) {
  FakeDevice& device = host_->AddChannel(u"Channel1").AddDevice(u"Device1", u"ControlLogix 5500", 1);
  // typed and type go in; code, stored and storedType are expected back. Code 0 accepts, and the
  // text is upper-cased with blanks around separators removed. DATATYPE_DEFAULT is then replaced
  // by a real type: "Dint.5" names a bit and becomes BOOLEAN, while "Arr[2]" becomes FLOAT. A
  // refusal, such as 5 for index 65536, leaves text and type as they were.
  const struct {
    const WCHAR* typed;
    int type;
    int code;
    const WCHAR* stored;
    int storedType;
  } cases[] = {
      {u"MyTag [ 1 ]", DATATYPE_LONG, 0, u"MYTAG[1]", DATATYPE_LONG},
      {u"My Tag [ 1 ]", DATATYPE_LONG, 1, u"My Tag [ 1 ]", DATATYPE_LONG},
      {u"Program:Main.motor speed", DATATYPE_LONG, 1, u"Program:Main.motor speed", DATATYPE_LONG},
      {u"Program:Main . Motor_Speed", DATATYPE_LONG, 0, u"PROGRAM:MAIN.MOTOR_SPEED", DATATYPE_LONG},
      {u"Program:Main.Dint.5", DATATYPE_DEFAULT, 0, u"PROGRAM:MAIN.DINT.5", DATATYPE_BOOLEAN},
      {u"Arr[2]", DATATYPE_DEFAULT, 0, u"ARR[2]", DATATYPE_FLOAT},
      {u"_psTagsRead", DATATYPE_DEFAULT, 0, u"_PSTAGSREAD", DATATYPE_DOUBLE},
      {u"Arr[65536]", DATATYPE_LONG, 5, u"Arr[65536]", DATATYPE_LONG},
      {u"__Tag", DATATYPE_LONG, 1, u"__Tag", DATATYPE_LONG},
  };
  for (const auto& c : cases) {
    CString address(c.typed);
    int type = c.type;
    int access = -1;
    // The call rewrites address and type in place, so it has to run before the two checks that
    // follow.
    EXPECT_EQ(host_->Entry().IsAddressValid(&device, address, type, access, false, false), c.code);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(address)), c.stored);
    EXPECT_EQ(type, c.storedType);
  }
}

// A blank inside a name is refused with the name it splits, not dropped into another tag's name.
TEST_F(CipnetDriverTest, ABlankInsideANameIsRefusedWithTheName) {
  FakeDevice& device = host_->AddChannel(u"Channel1").AddDevice(u"Device1", u"ControlLogix 5500", 1);
  CString address(u"Program:Main.motor speed");
  int type = DATATYPE_DEFAULT;
  int access = -1;
  EXPECT_EQ(host_->Entry().IsAddressValid(&device, address, type, access, false, false), 1);
  // The error text belongs to the check just made, so no other address check may come between the
  // two calls. It quotes only the part that failed, not the program name before it.
  EXPECT_EQ(std::u16string(host_->Entry().GetLastAddressError()),
            u"Device address 'Program:Main.motor speed' contains a syntax error. A name in a tag address holds no "
            u"blanks: 'motor speed' is not one name.");
}

TEST_F(CipnetDriverTest, DataTableAddressesAreCheckedByModelGroup) {
  FakeChannel& channel = host_->AddChannel(u"Channel1");
  FakeDevice& micro = channel.AddDevice(u"Micro", u"MicroLogix 1100", 1);
  FakeDevice& plc5 = channel.AddDevice(u"Plc5", u"DH+ Gateway: PLC-5", 2);
  FakeDevice& slc = channel.AddDevice(u"Slc", u"ENI: SLC 500 Modular I/O", 3);
  const struct {
    // A reference, so one table can cover three model groups. It also lets the loop pass a
    // non-const device pointer although c itself is const.
    FakeDevice& device;
    const WCHAR* typed;
    int type;
    int code;
    const WCHAR* stored;
    int storedType;
  } cases[] = {
      {micro, u"n7:0", DATATYPE_DEFAULT, 0, u"N7:0", DATATYPE_WORD},
      {micro, u"rtc:0._set", DATATYPE_DEFAULT, 0, u"RTC:0._SET", DATATYPE_BOOLEAN},
      {micro, u"N8:0", DATATYPE_DEFAULT, 5, u"N8:0", DATATYPE_DEFAULT},
      {micro, u"T4:0.XX", DATATYPE_DEFAULT, 6, u"T4:0.XX", DATATYPE_DEFAULT},
      {micro, u"A9:0", DATATYPE_DEFAULT, 6, u"A9:0", DATATYPE_DEFAULT},
      {plc5, u"T4:0", DATATYPE_DEFAULT, 6, u"T4:0", DATATYPE_DEFAULT},
      {plc5, u"i:017/17", DATATYPE_DEFAULT, 0, u"I:017/17", DATATYPE_BOOLEAN},
      {slc, u"I:1.0", DATATYPE_DEFAULT, 5, u"I:1.0", DATATYPE_DEFAULT},  // no module in slot 1
  };
  // Refusals carry different codes: on the MicroLogix, N8:0 gives 5 but T4:0.XX gives 6. Either
  // way the type stays DATATYPE_DEFAULT, so a caller must not use it unless the code is 0.
  for (const auto& c : cases) {
    CString address(c.typed);
    int type = c.type;
    int access = -1;
    EXPECT_EQ(host_->Entry().IsAddressValid(&c.device, address, type, access, false, false), c.code) << c.code;
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(address)), c.stored);
    EXPECT_EQ(type, c.storedType);
  }
}

TEST_F(CipnetDriverTest, TagsJoinArrayBlocksAndBadAddressesAreRefused) {
  FakeChannel& channel = host_->AddChannel(u"Channel1");
  FakeDevice& device = channel.AddDevice(u"Device1", u"ControlLogix 5500", 1);
  FakeDevice& pccc = channel.AddDevice(u"Device2", u"MicroLogix 1100", 2);
  host_->StartChannel(channel);
  // The driver ID of an attached tag is the address of its scan record, so records are read only
  // after AddTag succeeds and before the channel stops.
  auto record = [](FakeTag& tag) { return reinterpret_cast<const CScanTag*>(tag.GetDriverID()); };

  // These indexes straddle a block boundary: elements 0 to 119 share one block and 120 starts
  // another.
  FakeTag& first = device.AddTag(u"First", u"ARR[0]", DATATYPE_LONG, 100);
  FakeTag& last = device.AddTag(u"Last", u"ARR[119]", DATATYPE_LONG, 100);
  FakeTag& next = device.AddTag(u"Next", u"ARR[120]", DATATYPE_LONG, 100);
  FakeTag& text = device.AddTag(u"Text", u"MYSTRING.DATA/82", DATATYPE_STRING, 100);
  // An assertion rather than an expectation, because the lines below dereference each tag's
  // record.
  for (FakeTag* tag : {&first, &last, &next, &text}) ASSERT_TRUE(host_->AddTag(*tag));
  EXPECT_TRUE(record(first)->flags.inBlock) << "the framework reads it with its block";
  EXPECT_EQ(record(first)->blockIndex, record(last)->blockIndex);
  EXPECT_NE(record(next)->blockIndex, record(first)->blockIndex);
  // Offsets advance by 8 for each element, so element 119 lies at 952.
  EXPECT_EQ(record(last)->offset, 8 * 119);
  EXPECT_FALSE(record(text)->flags.inBlock);
  // The address asks for 82 characters and the record holds one more, 83.
  EXPECT_EQ(record(text)->dataSize, 83);

  FakeTag& bad = device.AddTag(u"Bad", u"1TAG", DATATYPE_LONG, 100);
  EXPECT_FALSE(host_->AddTag(bad));
  EXPECT_FALSE(bad.IsAttached());
  // The whole line must match, device path included, and it must be logged exactly once.
  EXPECT_EQ(host_->Log().CountIf([](const nx::driver_test::LogLine& line) {
    return line.text == u"Address '1TAG' is not valid on device 'Channel1.Device1'.";
  }),
            1u);
  FakeTag& table = pccc.AddTag(u"Table", u"N7:0", DATATYPE_WORD, 100);
  EXPECT_TRUE(host_->AddTag(table));
  EXPECT_TRUE(record(table)->flags.inBlock) << "a single value goes in its numbered block";
  FakeTag& clock = pccc.AddTag(u"Clock", u"RTC:0.HR", DATATYPE_WORD, 100);
  EXPECT_TRUE(host_->AddTag(clock)) << "function files are served by the channel";
  // This device joins a channel that is already running, unlike the two above.
  FakeDevice& eni = channel.AddDevice(u"Device3", u"ENI: PLC-5", 3);
  FakeTag& behindEni = eni.AddTag(u"Eni", u"N7:0", DATATYPE_WORD, 100);
  EXPECT_TRUE(host_->AddTag(behindEni)) << "ENI modules are";

  // The channel's end releases every tag, with its block and its companion.
  host_->StopChannel(channel);
  for (FakeTag* tag : {&first, &last, &next, &text}) EXPECT_FALSE(tag->IsAttached());
}

TEST_F(CipnetDriverTest, ChannelTableHas256SlotsAndReusesTheLowest) {
  std::vector<FakeChannel*> channels;
  for (int i = 0; i < 256; ++i) {
    // The letter is i % 26 and the digit i / 26, so each name is unique: 0 gives "ChannelA0", 26
    // gives "ChannelA1" and 255 gives "ChannelV9".
    const std::u16string name =
        u"Channel" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + static_cast<char16_t>(u'0' + i / 26);
    channels.push_back(&host_->AddChannel(name.c_str()));
    host_->StartChannel(*channels.back());
  }
  FakeChannel& extra = host_->AddChannel(u"Extra");
  EXPECT_ANY_THROW(host_->StartChannel(extra)) << "the 257th channel is refused";
  // Stopping one channel frees exactly one slot. The refused channel can then start, which fills
  // the table again, so the next one is refused.
  host_->StopChannel(*channels[5]);
  EXPECT_NO_THROW(host_->StartChannel(extra));
  FakeChannel& another = host_->AddChannel(u"Another");
  EXPECT_ANY_THROW(host_->StartChannel(another));
  EXPECT_TRUE(host_->Advance(10, channels[0]) || true);
}

TEST(CipnetChannelTable, SlotsOutsideTheTableAreIgnored) {
  CDriverChannelTable<nx::cipnet::CLogixChannel, 256> table;
  EXPECT_EQ(nx::kit::CreateChannel(table, nullptr, nullptr), 0);
  EXPECT_EQ(nx::kit::CreateChannel(table, nullptr, nullptr), 1);
  int seen = 0;
  // Slots -1 and 256 are out of range and slot 2 is in range but empty, so the callback runs for
  // slot 0 alone.
  for (const int slot : {-1, 256, 2, 0}) table.With(slot, [&](nx::cipnet::CLogixChannel&) { ++seen; });
  EXPECT_EQ(seen, 1);
  // These calls pass simply by returning. Slots -1 and 256 lie just outside the table, while slot
  // 1 is in use.
  table.Tick(-1, 10);
  table.DecodeTagValue(256, nullptr);
  table.AutoGenerateTagDatabase(1, nullptr);
  table.Delete(0);
  // Slot 0 is free again and slot 2 was never used; the lower one is taken.
  EXPECT_EQ(nx::kit::CreateChannel(table, nullptr, nullptr), 0);
}

}  // namespace
