// The card driver module in the driver test host: its information block, models, device IDs
// on both networks and address checks through the entry points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "drivers/ab_pccc/cardnet/model_hints.h"
#include "drivers/ab_pccc/cardnet/tests/xml_settings.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/driver_info_block.h"
#include "platform/bytes/byte_order.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;

constexpr const WCHAR* kModulePath = DRIVER_MODULE;
constexpr const WCHAR* kModular = u"SLC 500 Modular I/O";
constexpr const WCHAR* kFixed = u"SLC 500 Fixed I/O";
constexpr const WCHAR* kPlc5 = u"PLC-5 Family";

using nx::cardnet::testing::LoadSettings;

class CardDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(kModulePath);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
  }

  int Check(FakeDevice& device, const char16_t* text, int type = -1, int access = -1) {
    CString address(text);
    return host_->Entry().IsAddressValid(&device, address, type, access, false, false);
  }

  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
};

TEST_F(CardDriverTest, InformationBlockHoldsTheDriversValues) {
  const nx::driver_test::DriverInfoBlock info(host_->Entry());
  ASSERT_TRUE(info.Filled());
  const std::u16string name = info.Text(4);
  EXPECT_EQ(name, u"cardnet");
  const std::pair<std::size_t, std::uint32_t> dwords[] = {
      {520, 4},    {524, 100},   {528, 3}, {556, 3254}, {560, 20346}, {564, 0}, {568, 5105},
      {572, 5205}, {580, 20355}, {584, 0}, {588, 5107}, {592, 5207},  {600, 1}, {1120, 230},
  };
  for (const auto& [at, value] : dwords) EXPECT_EQ(info.U32(at), value) << "offset " << at;
  EXPECT_EQ(info.U16(576), 3u);
  EXPECT_EQ(info.U16(578), 10u);
  // Bits 0 and 7 cleared from the framework's default, then bits 0, 3, 4, 8 and 19 set.
  const std::uint32_t flags = info.U32(596);
  EXPECT_EQ(flags & 0x80119u, 0x80119u);
  EXPECT_EQ(flags & 0x80u, 0u);
}

TEST_F(CardDriverTest, ModelsTakeIdsUpTo63) {
  EXPECT_EQ(host_->Entry().GetModelIndex(u"plc-5 family"), 2);
  EXPECT_EQ(host_->Entry().GetModelIndex(u"SLC 5/04"), -1);
  for (int i = 0; i < 3; ++i) {
    CModelInfo info;
    ASSERT_EQ(host_->Entry().GetModelInfo(i, &info), 1);
    EXPECT_EQ(info.GetIDType(), CModelInfo::IDTYPE_NUMERIC);
    EXPECT_EQ(info.GetMinID(), 0);
    EXPECT_EQ(info.GetMaxID(), 63);
    EXPECT_EQ(info.GetMaxDevices(), 1024);
    EXPECT_EQ(info.GetNumHints(), nx::cardnet::ModelHints(i).size());
    EXPECT_GT(info.GetNumHints(), 50u);
  }
  CModelInfo info;
  EXPECT_EQ(host_->Entry().GetModelInfo(3, &info), 0);
}

TEST_F(CardDriverTest, DeviceIdsFollowTheNetworkAndAvoidTheCardsStation) {
  struct Case {
    const char16_t* card;  // the channel's CardInfo
    const char16_t* id;
    int valid;
    const char16_t* message;
  } cases[] = {
      {u"<KT><StationNumber>5</StationNumber></KT>", u"40", 1, u""},
      {u"<KT><StationNumber>5</StationNumber></KT>", u"63", 1, u""},
      {u"<KT><StationNumber>5</StationNumber></KT>", u"64", 0, u""},
      {u"<KTXD><DH485Network><StationNumber>5</StationNumber></DH485Network></KTXD>", u"40", 0, u""},
      {u"<KTXD><DH485Network><StationNumber>5</StationNumber></DH485Network></KTXD>", u"31", 1, u""},
      {u"<KT><StationNumber>5</StationNumber></KT>", u"-1", 0, u""},
      {u"<KT><StationNumber>5</StationNumber></KT>", u"5", 0,
       u"Device Id '5' conflicts with the Interface Card Station Address assigned to Channel  'Channel1'."},
      {u"<KTXD><DH485Network><StationNumber>7</StationNumber></DH485Network></KTXD>", u"7", 0,
       u"Device Id '7' conflicts with the Interface Card Station Address assigned to Channel  'Channel1'."},
  };
  for (const Case& c : cases) {
    LoadSettings(channel_->CustomProp(), std::u16string(u"<CardInfo>") + c.card + u"</CardInfo>");
    CString id(c.id);
    CString message;
    EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, kPlc5, id, &message), c.valid) << std::u16string(c.id).size();
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(message)), c.message);
  }
}

TEST_F(CardDriverTest, AddressesOnEachModel) {
  FakeDevice& modular = channel_->AddDevice(u"Modular", kModular, 1);
  FakeDevice& fixed = channel_->AddDevice(u"Fixed", kFixed, 2);
  FakeDevice& plc5 = channel_->AddDevice(u"Plc5", kPlc5, 3);
  // Input modules of 1 and 2 words in slots 1 and 2, one of 4 in slot 3.
  LoadSettings(
      modular.CustomProp(),
      u"<SLCModuleList><SLCModule><Slot>1</Slot><Description>1746-IA4 4 Input 100/120 VAC</Description></SLCModule>"
      u"<SLCModule><Slot>2</Slot><Description>1746-IB32 32 Input (Sink) 24 VDC</Description></SLCModule>"
      u"<SLCModule><Slot>3</Slot><Description>1746-NI4 4 Ch Analog Input</Description></SLCModule>"
      u"</SLCModuleList>");
  struct Case {
    FakeDevice* device;
    const char16_t* text;
    int code;
  } cases[] = {
      {&modular, u"I:3.1", 0}, {&modular, u"I:3.3/15", 0}, {&modular, u"I:3.4", 5},  {&modular, u"I:4.0", 5},
      {&fixed, u"I:3.1", 1},   {&plc5, u"I:3.1", 1},       {&plc5, u"O:17/17", 0},   {&plc5, u"o:18", 1},
      {&modular, u"B4:0", 5},  {&fixed, u"B4:0", 5},       {&plc5, u"B4:0", 0},      {&fixed, u"B10:0", 0},
      {&fixed, u"T4:0", 0},    {&plc5, u"T4:0", 1},        {&plc5, u"T4:0.ACC", 0},  {&fixed, u"A9:3", 0},
      {&fixed, u"n7:0/16", 0}, {&fixed, u"R6:0", 1},       {&fixed, u"PD9:0.SP", 1}, {&plc5, u"PD9:0.SP", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Check(*c.device, c.text), c.code) << static_cast<int>(&c - cases);
  }
  EXPECT_EQ(Check(fixed, u"T4:0.DN", -1, 1), 3);
  EXPECT_EQ(Check(fixed, u"F8:0", DATATYPE_WORD), 2);
}

}  // namespace
