// The shipped module in the driver test host, its adapters in one of two network namespaces of
// the test's own and a simulated communication module in the other, port 1500 on both sides:
// the channel's "Default" adapter is the left side's one address.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "drivers/plc_protocols/drv_triconex_tcp/device_prop.h"
#include "drivers/plc_protocols/tests/sim/triconex_cm.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/running_tick.h"
#include "tests/peers/namespace_pair.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;

using nx::test::NamespacePair;

constexpr std::uint32_t kCm = NamespacePair::kRightAddress;
constexpr std::uint8_t kNode = 5;

// Members are destroyed in reverse order of declaration, and the order matters: the ticker goes
// before the host it ticks, the server before the simulator it serves, and the namespaces last,
// after everything that opened a socket in them.
class TriconexDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    // A machine where the namespaces cannot be created skips the test with the reason. GTEST_SKIP
    // leaves SetUp here, but TearDown still runs, with host and channel still null.
    if (!pair.Create(reason)) GTEST_SKIP() << reason;
    // A socket stays in the network namespace it was created in, so it is enough to construct the
    // server inside RunIn; its later traffic needs no switch.
    pair.RunIn(NamespacePair::kRight, [&] { server = std::make_unique<nx::sim::UdpServer>(simulator, kCm, 1500); });
    ASSERT_NE(server, nullptr);
    host = std::make_unique<DriverHost>(DRIVER_MODULE);
    // The driver's adapters are listed and their sockets opened on the driver's start.
    bool started = false;
    pair.RunIn(NamespacePair::kLeft, [&] { started = host->Start(); });
    ASSERT_TRUE(started);
    channel = &host->AddChannel(u"Channel1");
    device = &channel->AddDevice(u"PLC", u"Tricon", kNode);
    auto* prop = static_cast<nx::triconex::CTriconexDeviceProp*>(device->CustomProp());
    nx::triconex::TriconexDeviceSettings settings;
    settings.primaryCm = kCm;
    prop->Set(settings);
  }
  void TearDown() override {
    ticker.reset();
    // The ticker is already gone at this point, so no tick can reach the channel while it stops.
    // The null check covers a SetUp that ended before a channel was added.
    if (channel != nullptr) host->StopChannel(*channel);
  }

  // Gives the tag its address as its name too, and starts its scan at once. The failure of AddTag
  // is only an EXPECT, because a function returning a reference cannot use ASSERT.
  FakeTag& Scanned(const std::u16string& address, DATATYPE type) {
    FakeTag& tag = device->AddTag(address.c_str(), address.c_str(), type, 500);
    EXPECT_TRUE(host->AddTag(tag));
    host->StartScan(tag);
    return tag;
  }

  NamespacePair pair;
  nx::sim::TriconexCm cm{kNode, nx::protocols::tsaa::Family::Tricon};
  nx::sim::Simulator simulator{cm};
  std::unique_ptr<nx::sim::UdpServer> server;
  std::unique_ptr<DriverHost> host;
  FakeChannel* channel = nullptr;
  FakeDevice* device = nullptr;
  std::unique_ptr<nx::driver_test::RunningTick> ticker;
};

TEST_F(TriconexDriver, ATagIsReadFromTheModulesUpdateWithGoodQuality) {
  cm.SetWord(10, 0, 0x3F800000);  // 1.0
  host->StartChannel(*channel);
  FakeTag& tag = Scanned(u"10:0000", DATATYPE_FLOAT);
  ticker = std::make_unique<nx::driver_test::RunningTick>(host->Tick());
  // The value arrives through subscription and update rather than a direct call, so the test waits
  // for a good report, up to 10 s of real time.
  ASSERT_TRUE(tag.reports.WaitFor([](const TagReport& r) { return r.good && r.quality == 0xC0; }, 10s));
  EXPECT_FLOAT_EQ(tag.reports.Events().back().number, 1.0);
  EXPECT_EQ(cm.SubscribedPeriod(), 1000);
}

TEST_F(TriconexDriver, TagGenerationRunsOnTheChannelAndLogsANodeTheExportLacks) {
  TempFolder folder;
  folder.WriteAll(
      "export.xml",
      "<Matrikon.OPC.Tcnx><PSTAliasGroup><PSTAliasGroup name=\"NODE1\">"
      "<PSTAlias name=\"Level\" itemPath=\"X:7:0002\"/></PSTAliasGroup></PSTAliasGroup></Matrikon.OPC.Tcnx>");
  auto* prop = static_cast<nx::triconex::CTriconexDeviceProp*>(device->CustomProp());
  nx::triconex::TriconexDeviceSettings settings = prop->Get();
  settings.importFile = folder.Wide("export.xml");
  // The export's group is NODE1 and the setting asks for node1. The names differ in case alone,
  // and the test expects that to count as a node not found.
  settings.importNode = u"node1";
  settings.driverSystemTags = true;
  prop->Set(settings);
  host->StartChannel(*channel);
  ticker = std::make_unique<nx::driver_test::RunningTick>(host->Tick());
  host->Entry().AutoGenerateTagDatabase(channel, device);
  ASSERT_TRUE(channel->generatedTags.WaitForCount(1, 10s));
  const auto handed = channel->generatedTags.Events().front();
  // A missing import node does not fail the whole generation: the four driver system tags are
  // still handed over, and Level from the export is not among them.
  EXPECT_FALSE(handed.failed);
  EXPECT_EQ(handed.names,
            (std::vector<std::u16string>{u"DriverSystem\\PrimaryNetworkError", u"DriverSystem\\SecondaryNetworkError",
                                         u"DriverSystem\\UpdatesFromPrimary", u"DriverSystem\\UpdatesFromSecondary"}));
  // Exactly one line is expected, so a message repeated for each pass or each alias would fail
  // here.
  EXPECT_EQ(host->Log().CountIf([](const nx::driver_test::LogLine& line) {
    return line.text == u"Tag import failed. Could not find data for node 'node1'.";
  }),
            1u);
}

}  // namespace
