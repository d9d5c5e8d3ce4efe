// Auto-demotion and the error state of a device, on a simulated tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/device.h"
#include "platform/win/clock.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/tags/internal_tag.h"

namespace nx::model::records_test {
namespace {

DriverSpec DemotingDriver() {
  DriverSpec spec;
  spec.flags = kDriverFlagAutoDemotion;
  return spec;
}

class DeviceDemotion : public ::testing::Test {
 protected:
  DeviceDemotion() : m_tickScope(tick), m_device(new CDevice(&m_driver.Driver())) {
    m_device->SetName(u"Device1");
    m_devices.Add(m_device);
    m_channel.SetName(u"Channel1");
    device().SetAutoDemotionEnabled(true);
    server.ClearEvents();
  }

  CDevice& device() { return *m_device; }
  bool DemotedTag() { return FindInternalTag(device().GetInternalTagGroup(), kTagDemoted)->GetValue().GetBool(); }
  void Fail(int times) {
    for (int i = 0; i < times; ++i) device().SetErrorState(true);
  }

  std::u16string DemotedEvent() { return MessageText(kEvtDeviceDemoted, u"Channel1.Device1"); }
  std::u16string RestoredEvent() { return MessageText(kEvtDeviceNoLongerDemoted, u"Channel1.Device1"); }

  TestServer server;
  nx::win::SimulatedTick tick{1000};

 private:
  nx::win::ScopedTickSource m_tickScope;
  FixtureDriver m_driver{DemotingDriver()};
  CChannel m_channel;
  TestDeviceTable m_devices{m_channel};
  CDevice* m_device;
};

TEST_F(DeviceDemotion, ThirdFailureDemotesAndASuccessEndsThePeriod) {
  Fail(2);
  EXPECT_FALSE(device().IsDemoted());
  EXPECT_EQ(device().GetFailureCount(), 2);
  Fail(1);
  EXPECT_TRUE(device().IsDemoted());
  EXPECT_TRUE(DemotedTag());
  ASSERT_EQ(server.eventLog.events.size(), 1u);
  EXPECT_EQ(server.eventLog.events[0].text, DemotedEvent());
  EXPECT_EQ(server.eventLog.events[0].type, host::kEventWarning);

  // Failures during the period are not counted.
  Fail(5);
  EXPECT_EQ(device().GetFailureCount(), 3);
  EXPECT_EQ(server.eventLog.events.size(), 1u);

  device().SetErrorState(false);
  EXPECT_FALSE(device().IsDemoted());
  EXPECT_FALSE(DemotedTag());
  EXPECT_EQ(device().GetFailureCount(), 0);
  ASSERT_EQ(server.eventLog.events.size(), 2u);
  EXPECT_EQ(server.eventLog.events[1].text, RestoredEvent());
  EXPECT_EQ(server.eventLog.events[1].type, host::kEventInformation);
}

TEST_F(DeviceDemotion, SuccessBetweenFailuresDoesNotResetTheCount) {
  device().SetErrorState(true);
  device().SetErrorState(false);
  device().SetErrorState(true);
  EXPECT_FALSE(device().IsDemoted());
  device().SetErrorState(true);
  EXPECT_TRUE(device().IsDemoted());
}

TEST_F(DeviceDemotion, PeriodEndsWhenAskedAfterItElapsed) {
  Fail(3);
  tick.Advance(9999);
  EXPECT_TRUE(device().IsDemoted());
  tick.Advance(1);
  EXPECT_FALSE(device().IsDemoted());
  EXPECT_FALSE(DemotedTag());
  EXPECT_EQ(device().GetFailureCount(), 0);
  EXPECT_EQ(server.EventTexts(), (std::vector<std::u16string>{DemotedEvent(), RestoredEvent()}));
}

TEST_F(DeviceDemotion, PeriodAcrossTheTickWrap) {
  // From 4294967040 to 16 the elapsed time counts as 271 ms.
  device().SetAutoDemotionIntervalMS(272);
  tick.Set(4294967040u);
  Fail(3);
  tick.Set(16);
  EXPECT_TRUE(device().IsDemoted());
  tick.Set(17);
  EXPECT_FALSE(device().IsDemoted());

  device().SetAutoDemotionIntervalMS(271);
  tick.Set(4294967040u);
  Fail(3);
  tick.Set(16);
  EXPECT_FALSE(device().IsDemoted());
}

TEST_F(DeviceDemotion, DisabledDeviceIsNeverDemoted) {
  device().SetEnabled(false);
  Fail(10);
  EXPECT_FALSE(device().IsDemoted());
  EXPECT_EQ(device().GetFailureCount(), 0);
}

TEST_F(DeviceDemotion, SwitchingOffEndsThePeriod) {
  Fail(3);
  device().SetEnabled(false);
  EXPECT_FALSE(device().IsDemoted());
  EXPECT_FALSE(DemotedTag());

  device().SetEnabled(true);
  Fail(3);
  device().SetAutoDemotionEnabled(false);
  EXPECT_FALSE(DemotedTag());
  EXPECT_EQ(device().GetFailureCount(), 0);
}

TEST_F(DeviceDemotion, DemotionOffCountsNothing) {
  device().SetAutoDemotionEnabled(false);
  Fail(5);
  EXPECT_FALSE(device().IsDemoted());
  EXPECT_EQ(device().GetFailureCount(), 0);
}

TEST_F(DeviceDemotion, ErrorStateDrivesTheErrorAndNoErrorTags) {
  CInternalTag* error = device().GetErrorTag();
  CInternalTag* noError = FindInternalTag(device().GetInternalTagGroup(), kTagNoError);
  ASSERT_NE(error, nullptr);
  WatchingItem watcher;
  error->AddClientItem(&watcher);

  device().SetErrorState(true);
  EXPECT_TRUE(device().GetErrorState());
  EXPECT_EQ(TextOf(error->GetValue()), u"1");
  EXPECT_EQ(TextOf(noError->GetValue()), u"0");
  device().SetErrorState(true);
  EXPECT_EQ(watcher.updates, 1);

  // A disabled device still shows its error state.
  device().SetEnabled(false);
  device().SetErrorState(false);
  EXPECT_EQ(TextOf(error->GetValue()), u"0");
  EXPECT_EQ(TextOf(noError->GetValue()), u"1");
  error->RemoveClientItem(&watcher);
}

TEST(DeviceDemotionWithoutTheFeature, NothingIsDemotedOrLogged) {
  TestServer server;
  FixtureDriver driver(DriverSpec{});
  CDevice device(&driver.Driver());
  device.SetAutoDemotionEnabled(true);
  device.SetAutoDemotionCount(1);
  server.ClearEvents();

  device.StartDemotionPeriod();
  device.SetErrorState(true);
  device.SetErrorState(true);
  EXPECT_FALSE(device.IsDemoted());
  EXPECT_EQ(FindInternalTag(device.GetInternalTagGroup(), kTagDemoted), nullptr);
  EXPECT_TRUE(server.eventLog.events.empty());
  // The settings are still kept.
  EXPECT_TRUE(device.GetAutoDemotionEnabled());
  EXPECT_EQ(device.GetAutoDemotionCount(), 1);
}

}  // namespace
}  // namespace nx::model::records_test
