// The driver host with a real driver built on the driver framework: the framework's test
// driver, found and started as the server finds and starts every driver.
#include <gtest/gtest.h>

#include <algorithm>

#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/test_registry.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/tests/host_test_support.h"

namespace nx::model::host::test {
namespace {

// The module's own name must match this text: it is the key for FindDriver, for the channels, for
// the registry setting and for the source of the driver's log entries.
constexpr const char16_t* kDriverName = u"Test Driver";

class FrameworkDriver : public ::testing::Test {
 protected:
  // Each test calls this itself instead of a SetUp doing it, because one test must write its
  // registry setting before the driver is enumerated. Until it has run, driver is null.
  void Enumerate() {
    folder.AddDriver(NX_TEST_DRIVER_MODULE);
    ASSERT_TRUE(table.EnumerateDrivers(folder.Drivers().c_str()));
    driver = table.FindDriver(kDriverName);
    ASSERT_NE(driver, nullptr);
  }

  // The server's own events, without the driver's messages.
  std::vector<LoggedEvent> ServerEvents() {
    // Take also empties the log, so each call returns just what was logged since the one before.
    // The tests compare step by step on that basis.
    std::vector<LoggedEvent> events = services.eventLog.Take();
    std::erase_if(events, [](const LoggedEvent& event) { return !event.source.empty(); });
    return events;
  }

  // Members are destroyed in reverse order, so the channels go first, then the table, while the
  // registry and the services outlast both.
  nx::driver_test::TestRegistry registry;
  TestServices services;
  ProgramFolder folder;
  CDriverTable table;
  CDriver* driver = nullptr;
  nx::driver_test::FakeChannel channel1{u"Channel1", kDriverName};
  nx::driver_test::FakeChannel channel2{u"Channel2", kDriverName};
};

TEST_F(FrameworkDriver, EnumeratesWithItsNameAndModel) {
  Enumerate();
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_FALSE(driver->IsLoaded());
  EXPECT_EQ(CString(driver->GetFamilyName()), CString(u"Test Family"));
  EXPECT_EQ(driver->GetDriverInfo().dwDriverID, 9999u);
  ASSERT_EQ(driver->GetModelCount(), 1);
  EXPECT_EQ(CString(driver->GetModel(0)->GetName()), CString(u"Test Model"));
  EXPECT_EQ(CString(driver->GetShortName()), CString(u"test_driver"));
}

TEST_F(FrameworkDriver, TwoChannelsStartItOnceAndTheLastStopUnloadsIt) {
  Enumerate();
  ASSERT_EQ(driver->Start(&channel1), 1);
  ASSERT_EQ(driver->Start(&channel2), 1);
  // Two starts give a use count of 2 but one loaded and one starting event, so the second channel
  // joined the running driver.
  EXPECT_EQ(driver->GetUseCount(), 2);
  EXPECT_EQ(ServerEvents(), (std::vector<LoggedEvent>{ServerEvent(kMsgDriverLoaded, kDriverName),
                                                      ServerEvent(kMsgDriverStarting, kDriverName)}));
  // Each channel has its own context: the driver finds both through the server callback.
  driver->Stop(&channel1);
  // One channel still uses the driver, so the first stop neither unloads it nor logs a server
  // event.
  EXPECT_TRUE(driver->IsLoaded());
  EXPECT_TRUE(ServerEvents().empty());
  driver->Stop(&channel2);
  EXPECT_FALSE(driver->IsLoaded());
  EXPECT_EQ(ServerEvents(), (std::vector<LoggedEvent>{ServerEvent(kMsgDriverStopping, kDriverName),
                                                      ServerEvent(kMsgDriverUnloaded, kDriverName)}));
}

TEST_F(FrameworkDriver, TheDriversMessagesReachTheLogUnderItsName) {
  Enumerate();
  ASSERT_EQ(driver->Start(&channel1), 1);
  driver->Stop(&channel1);
  // The whole log is taken here, since ServerEvents would drop the very message looked for: it has
  // a source.
  const std::vector<LoggedEvent> events = services.eventLog.Take();
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const LoggedEvent& event) {
    return event.source == kDriverName && event.text == u"Test Driver V1.2.3.4 - U";
  }));
}

TEST_F(FrameworkDriver, CustomChannelPropertiesKeepTheModuleLoaded) {
  registry.SetDriverDword(kDriverName, u"TestExtraFlags", kDriverFlagChannelProperties);
  Enumerate();
  ASSERT_NE(driver->GetFlags() & kDriverFlagChannelProperties, 0u);
  ASSERT_EQ(driver->Start(&channel1), 1);
  driver->Stop(&channel1);
  EXPECT_TRUE(driver->IsLoaded());
  // The result is dropped on purpose: this clears the events of the first start and stop, so the
  // next comparison sees the second start alone.
  ServerEvents();
  ASSERT_EQ(driver->Start(&channel1), 1);
  // No loaded event comes before the starting one, as the module was still in memory from the
  // first start.
  EXPECT_EQ(ServerEvents(), std::vector<LoggedEvent>{ServerEvent(kMsgDriverStarting, kDriverName)});
  driver->Stop(&channel1);
}

}  // namespace
}  // namespace nx::model::host::test
