// A channel context's port: opened for a channel in use, closed after enough idle checks,
// re-opened with changed parameters, kept open where the driver's flags say so; and the
// registry settings that time those checks.
#include <gtest/gtest.h>

#include "common/contract/driver_info.h"
#include "drivers/vallib_3/tests/driver_fixture.h"

namespace driver_tests {
namespace {

// More than the default ComCheckInterval: every advance by this much brings one check.
constexpr DWORD kOneCheck = 501;

class ChannelContextTest : public DriverTest {
 protected:
  // A channel in use gets its port at the first check; the check after Release counts.
  FakePort& OpenPortOfUsedChannel() {
    LoadAndStart();
    channel_->AddRef();
    EXPECT_TRUE(host_->Advance(10));
    FakePort* port = host_->Ports().PortOfSlot(0);
    EXPECT_NE(port, nullptr);
    EXPECT_TRUE(port != nullptr && port->IsOpen());
    return *port;
  }

  void Checks(int count, DWORD step = kOneCheck) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(host_->Advance(step));
  }
};

TEST_F(ChannelContextTest, PortOfAChannelInUseStaysOpen) {
  FakePort& port = OpenPortOfUsedChannel();
  Checks(5);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.opens.load(), 1);
}

TEST_F(ChannelContextTest, IdlePortClosesAfterThreeChecks) {
  FakePort& port = OpenPortOfUsedChannel();
  channel_->Release();
  Checks(2);
  EXPECT_TRUE(port.IsOpen());
  Checks(1);
  EXPECT_FALSE(port.IsOpen());
  // Used again: the next check opens it again.
  channel_->AddRef();
  Checks(1);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.opens.load(), 2);
}

// A channel that scans keeps its port even where nobody holds a reference to it (the test
// host's channels never have one), and an unscanned channel keeps it while a request is
// with the driver: a port closed then would lose the answer on its way.
TEST_F(ChannelContextTest, PortStaysOpenWhileTheChannelScansOrARequestIsOutstanding) {
  LoadAndStart();
  device_->requestTimeoutMs = 60000;
  FakeTag& scanned = device_->AddTag(u"Scanned", u"S1", DATATYPE_WORD, 100);
  ASSERT_TRUE(host_->AddTag(scanned));
  host_->StartScan(scanned);
  for (int pass = 0; pass < 100 && host_->Ports().PortOfSlot(0) == nullptr; ++pass) ASSERT_TRUE(host_->Advance(10));
  FakePort* port = host_->Ports().PortOfSlot(0);
  ASSERT_NE(port, nullptr);
  Checks(8, 100);
  Checks(8);
  EXPECT_EQ(port->closes.load(), 0);
  EXPECT_EQ(port->opens.load(), 1);

  host_->StopScan(scanned);
  const int closesBefore = port->closes.load();
  devices_.SetSilent(1, true);
  FakeTag& written = device_->AddTag(u"Written", u"S2", DATATYPE_WORD, 100);
  ASSERT_TRUE(host_->AddTag(written));
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_UI2;
  value.uiVal = 7;
  ASSERT_NE(host_->Entry().WriteTag(&written, &value, 1), 0);
  Checks(8);
  EXPECT_EQ(port->closes.load(), closesBefore) << "the write is still waiting for its answer";
  EXPECT_EQ(written.writes.Count(), 0u);
}

TEST_F(ChannelContextTest, SettingsOutsideTheirRangeTakeTheirDefaults) {
  SetDriverSetting(u"ComCheckInterval", 50);
  SetDriverSetting(u"ReqComInactiveChecksBeforeClose", 11);
  FakePort& port = OpenPortOfUsedChannel();
  channel_->Release();
  Checks(4, 100);  // with 50 ms checks these would have closed it
  EXPECT_TRUE(port.IsOpen());
  Checks(3);  // the first completes 500 ms, then 3 checks in all
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(ChannelContextTest, NoInactiveChecksClosesAtTheFirstCheck) {
  SetDriverSetting(u"ReqComInactiveChecksBeforeClose", 0);
  FakePort& port = OpenPortOfUsedChannel();
  channel_->Release();
  Checks(1);
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(ChannelContextTest, ChangedParametersReopenThePortAtTheNextCheck) {
  FakePort& port = OpenPortOfUsedChannel();
  _tagCOMPARAMS params;
  channel_->GetCommParams(params);
  params.dwBaudRate = 19200;
  channel_->SetCommParams(params);
  Checks(1);
  EXPECT_EQ(port.closes.load(), 1);
  EXPECT_EQ(port.opens.load(), 2);
  EXPECT_EQ(port.GetParams().dwBaudRate, 19200u);
}

TEST_F(ChannelContextTest, DriversThatKeepPortsOpenNeverCloseAnIdleOne) {
  for (DWORD flag : {DWORD{kDriverFlagKeepIdlePortOpen}, DWORD{kDriverFlagSlave}}) {
    SetDriverSetting(u"TestExtraFlags", flag);
    FakePort& port = OpenPortOfUsedChannel();
    channel_->Release();
    Checks(5);
    EXPECT_TRUE(port.IsOpen()) << flag;
    host_.reset();
  }
}

TEST_F(ChannelContextTest, ADeletedChannelsSlotGoesToTheNextChannel) {
  LoadAndStart();
  FakeChannel& second = host_->AddChannel(u"Channel2");
  host_->StartChannel(second);
  host_->StopChannel(*channel_);
  FakeChannel& third = host_->AddChannel(u"Channel3");
  host_->StartChannel(third);
  third.AddRef();
  second.AddRef();
  ASSERT_TRUE(host_->Advance(10, &third));
  // Slot 0 was freed by the first channel; the third channel took it, not slot 2.
  ASSERT_NE(host_->Ports().PortOfSlot(0), nullptr);
  ASSERT_NE(host_->Ports().PortOfSlot(1), nullptr);
  EXPECT_EQ(host_->Ports().PortOfSlot(2), nullptr);
}

}  // namespace
}  // namespace driver_tests
