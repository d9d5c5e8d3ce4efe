// The shipped module against a BACnet device of another stack: @bacnet-js/client on 127.0.0.2
// at the channel's port (it does not answer 127.0.0.1:47808, so the channel takes another
// loopback address): the capability reads at a fixed address, reads by ReadProperty and
// ReadPropertyMultiple, a write read back, COV, parts of a property on two devices of the
// channel (read, and written under COV), and the tags generated from the device's objects.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "drivers/bacnet/drv_bacnet_ip/channel_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/tests/bacnet_js_device.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/running_tick.h"
#include "tests/sim/sockets.h"

namespace {

using namespace std::chrono_literals;
using nx::bacnet::BacnetDeviceSettings;
using nx::bacnet::BacnetJsDevice;
using nx::bacnet::CBacnetChannelProp;
using nx::bacnet::CBacnetDeviceProp;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;

// Loads the driver module into a fake server host and lets it talk over loopback UDP to a device
// run by Node.js. SetUp starts the device first, then the host, the channel and Device1; a test
// adds its tags, calls Start to begin the ticks, and waits on the reports and write completions
// that the fake tags record. Where Node.js or the library is not installed, the tests skip. Waits
// have a limit, so a device that stops answering fails the test instead of hanging it.
constexpr std::uint32_t kDeviceIp = 0x7F000002;        // 127.0.0.2
// The second device shares the UDP port with the first and differs in its address.
constexpr std::uint32_t kSecondDeviceIp = 0x7F000003;  // 127.0.0.3

// Widens byte by byte, which is right for ASCII text alone.
std::u16string Wide(const std::string& text) { return {text.begin(), text.end()}; }

// Members are destroyed in reverse order, so the ticker goes before the host whose tick it runs,
// and the host before the device it talks to.
class BacnetJsPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or a failed assertion here leaves the channel null, and TearDown still runs.
    if (!BacnetJsDevice::Installed()) GTEST_SKIP() << "no Node.js or @bacnet-js/client (scripts/setup-deps)";
    peer = std::make_unique<BacnetJsDevice>(kDeviceIp, port, 5);
    ASSERT_TRUE(peer->Running());
    ASSERT_TRUE(host.Start());
    channel = &host.AddChannel(u"Channel1");
    channel->SetNetworkAdapter(u"loopback", nodeIp);
    // The settings of a device give an address without a port, so the channel and the devices use
    // the same port number. Both can bind it because their addresses differ.
    static_cast<CBacnetChannelProp*>(channel->CustomProp())->Set({.udpPort = port});
    device = &AddDevice(u"Device1", 5, kDeviceIp, nx::bacnet::CovMode::None);
    host.StartChannel(*channel);
  }
  // Gives the device an ID such as "1.5" for instance 5 and a fixed address in place of discovery.
  // The COV mode is passed in because the default settings have COV on, which would serve present
  // values by notification instead of by reads.
  FakeDevice& AddDevice(const WCHAR* name, std::uint32_t instance, std::uint32_t address, nx::bacnet::CovMode cov) {
    FakeDevice& added = channel->AddDevice(name, u"BACnet", 0);
    added.SetStringId((u"1." + Wide(std::to_string(instance))).c_str());
    added.requestTimeoutMs = 1000;
    BacnetDeviceSettings settings;
    settings.discover = false;
    settings.deviceAddress = address;
    settings.covMode = cov;
    static_cast<CBacnetDeviceProp*>(added.CustomProp())->Set(settings);
    return added;
  }
  void TearDown() override {
    // The ticks end before the channel stops, so no pass runs on a channel being stopped.
    ticker.reset();
    if (channel != nullptr) host.StopChannel(*channel);
  }
  // A scan period of 60 s is longer than the 10 s waits, so such a tag is normally read once in a
  // test.
  FakeTag& Scanned(const std::u16string& address) { return Scanned(*device, address, DATATYPE_FLOAT, 60000); }
  FakeTag& Scanned(FakeDevice& on, const std::u16string& address, DATATYPE type, DWORD rateMs) {
    FakeTag& tag = on.AddTag(address.c_str(), address.c_str(), type, rateMs);
    EXPECT_TRUE(host.AddTag(tag));
    host.StartScan(tag);
    return tag;
  }
  void Start() { ticker = std::make_unique<nx::driver_test::RunningTick>(host.Tick()); }

  const std::uint32_t nodeIp = nx::sim::TestLoopbackAddress();
  const std::uint16_t port = nx::sim::FreePort(nx::net::Protocol::Udp, kDeviceIp);
  std::unique_ptr<BacnetJsDevice> peer;
  DriverHost host{DRIVER_MODULE};
  FakeChannel* channel = nullptr;
  FakeDevice* device = nullptr;
  std::unique_ptr<nx::driver_test::RunningTick> ticker;
};

TEST_F(BacnetJsPeer, ReadsOneTagAndTwentyTagsInBatches) {
  FakeTag& one = Scanned(u"AnalogValue.1.PresentValue");
  Start();
  ASSERT_TRUE(one.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));
  EXPECT_FLOAT_EQ(one.reports.Events().back().number, 1.5);
  std::vector<FakeTag*> tags;
  // These tags join while the engine is already running, after the single tag was read alone.
  for (int i = 10; i < 30; ++i) tags.push_back(&Scanned(u"AnalogValue." + Wide(std::to_string(i)) + u".PresentValue"));
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(tags[i]->reports.WaitFor([](const TagReport& r) { return r.good; }, 10s)) << i;
    // Analog value n holds n + 0.5, and tags[0] is analog value 10, hence i + 10.5.
    EXPECT_FLOAT_EQ(tags[i]->reports.Events().back().number, i + 10.5);
  }
  EXPECT_FALSE(device->GetErrorState());
}

TEST_F(BacnetJsPeer, AWrittenValueReadsBack) {
  // The tag is added but not scanned yet. Scanning starts after the write completes, so the 9.25
  // it reports was read back from the device.
  FakeTag& tag = device->AddTag(u"A", u"AnalogValue.3.PresentValue", DATATYPE_FLOAT, 100);
  ASSERT_TRUE(host.AddTag(tag));
  Start();
  VARIANT value{};
  value.vt = VT_R4;
  value.fltVal = 9.25F;
  ASSERT_TRUE(host.WriteValue(tag, value, 1));
  ASSERT_TRUE(tag.writes.WaitForCount(1, 10s));
  // A nonzero result means that the write succeeded.
  EXPECT_NE(tag.writes.Events().front().result, 0);
  host.StartScan(tag);
  ASSERT_TRUE(tag.reports.WaitFor([](const TagReport& r) { return r.good && r.number == 9.25; }, 10s));
}

TEST_F(BacnetJsPeer, AnUnknownObjectFailsItsTagAloneWithItsError) {
  FakeTag& good = Scanned(u"AnalogValue.1.PresentValue");
  FakeTag& missing = Scanned(u"AnalogInput.77.PresentValue");
  Start();
  ASSERT_TRUE(good.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));
  ASSERT_TRUE(missing.reports.WaitForCount(1, 10s));
  EXPECT_FALSE(missing.reports.Events().front().good);
  // The message is looked for under the tag's address, and one failed read must give one line.
  EXPECT_EQ(host.Log().CountIf([](const nx::driver_test::LogLine& line) {
    return line.text.find(u"Error reading tag 'AnalogInput.77.PresentValue'") != std::u16string::npos;
  }),
            1U);
}

// The device's notifications serve the tag: at once on subscribing, and after each write.
TEST_F(BacnetJsPeer, ACovTagReadsTheDevicesNotificationsConfirmedOrNot) {
  for (const nx::bacnet::CovMode mode : {nx::bacnet::CovMode::Unconfirmed, nx::bacnet::CovMode::Confirmed}) {
    BacnetDeviceSettings settings = static_cast<CBacnetDeviceProp*>(device->CustomProp())->Get();
    settings.covMode = mode;
    static_cast<CBacnetDeviceProp*>(device->CustomProp())->Set(settings);
    // Each mode has an object of its own, with its own first value (2.5 or 4.5), so the second
    // pass cannot be satisfied by what the first one subscribed to or wrote.
    const std::u16string address =
        mode == nx::bacnet::CovMode::Confirmed ? u"AnalogValue.4.PresentValue" : u"AnalogValue.2.PresentValue";
    const double first = mode == nx::bacnet::CovMode::Confirmed ? 4.5 : 2.5;
    FakeTag& tag = device->AddTag(address.c_str(), address.c_str(), DATATYPE_FLOAT, 100);
    ASSERT_TRUE(host.AddTag(tag));
    host.StartScan(tag);
    // The ticker made in the first pass keeps running through the second, so the mode changes
    // under a live engine.
    if (!ticker) Start();
    ASSERT_TRUE(tag.reports.WaitFor([first](const TagReport& r) { return r.good && r.number == first; }, 10s));
    VARIANT value{};
    value.vt = VT_R4;
    value.fltVal = 7.75F;
    ASSERT_TRUE(host.WriteValue(tag, value, 1));
    ASSERT_TRUE(tag.writes.WaitForCount(1, 10s));
    ASSERT_TRUE(tag.reports.WaitFor([](const TagReport& r) { return r.good && r.number == 7.75; }, 10s));
    // A tag whose subscription fails falls back to polling and would still report the right
    // values; the absence of this log line shows that it did not.
    EXPECT_EQ(host.Log().CountIf([](const nx::driver_test::LogLine& line) {
      return line.text.find(u"Polling COV item") != std::u16string::npos;
    }),
              0U);
    // Ends the scan of this mode's tag before the next pass changes the device's settings.
    host.StopScan(tag);
  }
}

// Device 5's analog values are in alarm, device 6's are not: each device's parts of one property
// read that device's value.
TEST_F(BacnetJsPeer, PartsOfOnePropertyOnTwoDevicesReadEachDevicesOwnValue) {
  BacnetJsDevice secondPeer(kSecondDeviceIp, port, 6);
  ASSERT_TRUE(secondPeer.Running());
  FakeDevice& second = AddDevice(u"Device2", 6, kSecondDeviceIp, nx::bacnet::CovMode::None);
  const struct {
    FakeDevice* on;
    const char16_t* address;
    bool set;
  } kCases[] = {{device, u"AnalogValue.1.StatusFlags.InAlarm", true},
                {device, u"AnalogValue.1.StatusFlags.Fault", false},
                {&second, u"AnalogValue.1.StatusFlags.InAlarm", false},
                {&second, u"AnalogValue.1.StatusFlags.Fault", false}};
  std::vector<FakeTag*> tags;
  // The tags keep the order of kCases: 0 and 1 are on the first device, 2 and 3 on the second.
  for (const auto& c : kCases) tags.push_back(&Scanned(*c.on, c.address, DATATYPE_BOOLEAN, 100));
  Start();
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const bool set = kCases[i].set;
    // A boolean is compared with zero only, so the test does not depend on which nonzero number
    // stands for true.
    EXPECT_TRUE(tags[i]->reports.WaitFor([set](const TagReport& r) { return r.good && (r.number != 0) == set; }, 10s))
        << i;
  }
  // Every later read of the second device's parts is good too.
  for (FakeTag* tag : {tags[2], tags[3]}) {
    // Counting from the reports already there makes the next three new ones; earlier reports are
    // not judged.
    const std::size_t from = tag->reports.Count();
    ASSERT_TRUE(tag->reports.WaitForCount(from + 3, 10s));
    const auto reports = tag->reports.Events();
    for (std::size_t i = from; i < from + 3; ++i) EXPECT_TRUE(reports[i].good) << i;
  }
}

// With COV (the default), a part written sends its property's last value, as the device
// notified it, with that part changed: in alarm and at fault on device 5, at fault alone on
// device 6; each device's notification then reads back.
TEST_F(BacnetJsPeer, APartWrittenUnderCovSendsItsPropertysLastValueWithThePartChanged) {
  BacnetJsDevice secondPeer(kSecondDeviceIp, port, 6);
  ASSERT_TRUE(secondPeer.Running());
  // Takes the mode from default settings, and the assertion stops the test if that default ever
  // became None, since it would then no longer exercise COV.
  const nx::bacnet::CovMode cov = BacnetDeviceSettings{}.covMode;
  ASSERT_NE(cov, nx::bacnet::CovMode::None);
  BacnetDeviceSettings settings = static_cast<CBacnetDeviceProp*>(device->CustomProp())->Get();
  settings.covMode = cov;
  static_cast<CBacnetDeviceProp*>(device->CustomProp())->Set(settings);
  FakeDevice& second = AddDevice(u"Device2", 6, kSecondDeviceIp, cov);
  // In the expected bytes 6f is property 111, the status flags, and 8204 opens a bit string with
  // four unused bits. The flags follow: c0 is alarm (80) with fault (40), and 40 is fault alone.
  // Writing the part without the device's last value would lose the alarm on device 5.
  const struct {
    FakeDevice* on;
    BacnetJsDevice* peer;
    const char* value;  // the property's identifier and value in the WriteProperty request
  } kCases[] = {{device, peer.get(), "196f3e8204c03f"}, {&second, &secondPeer, "196f3e8204403f"}};
  Start();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    FakeTag& fault = Scanned(*c.on, u"AnalogValue.7.StatusFlags.Fault", DATATYPE_BOOLEAN, 100);
    // Waiting for a good zero makes sure that a notification has arrived, so there is a last value
    // for the write to build on.
    ASSERT_TRUE(fault.reports.WaitFor([](const TagReport& r) { return r.good && r.number == 0; }, 10s));
    VARIANT value{};
    value.vt = VT_BOOL;
    value.boolVal = VARIANT_TRUE;
    ASSERT_TRUE(host.WriteValue(fault, value, 1));
    ASSERT_TRUE(fault.writes.WaitForCount(1, 10s));
    EXPECT_NE(fault.writes.Events().front().result, 0);
    const std::vector<std::string> writes = c.peer->WritesReceived();
    // One write must have reached this device; with none, front() below would have nothing to
    // return.
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_NE(writes.front().find(c.value), std::string::npos) << writes.front();
    EXPECT_TRUE(fault.reports.WaitFor([](const TagReport& r) { return r.good && r.number != 0; }, 10s));
  }
}

// The device segments nothing, so its object list is read element by element: an analog value
// group for each of its 1,000 analog values, with its default properties.
TEST_F(BacnetJsPeer, GeneratesAGroupForEachAnalogValueOfTheObjectList) {
  // Guards the two counters below, which the callback fills while the test waits.
  std::mutex lock;
  std::set<std::u16string> groups;
  std::size_t presentValues = 0;
  channel->onAddTags = [&](CTagDatabaseContainer* container) {
    std::lock_guard guard(lock);
    for (int i = 0; i < container->GetCount(); ++i) {
      GeneratedTagEntry entry;
      if (!container->GetTag(i, entry)) continue;
      groups.insert(std::u16string(entry.groupPath));
      // Adds one for each matching tag. The set of groups hides duplicates, but this count would
      // exceed 1,000 if an object were generated twice.
      presentValues += std::u16string(entry.name) == u"PresentValue";
    }
  };
  BacnetDeviceSettings settings = static_cast<CBacnetDeviceProp*>(device->CustomProp())->Get();
  settings.importObjectTypes = 1U << 2;  // analog values
  settings.generationOptions = nx::bacnet::kRequiredPropertiesOnly;
  static_cast<CBacnetDeviceProp*>(device->CustomProp())->Set(settings);
  Start();
  host.Entry().AutoGenerateTagDatabase(channel, device);
  // The long limit allows for a list read one element at a time, at least 1,000 exchanges.
  ASSERT_TRUE(channel->generatedTags.WaitForCount(1, 60s));
  EXPECT_FALSE(channel->generatedTags.Events().front().failed);
  std::lock_guard guard(lock);
  EXPECT_EQ(groups.size(), 1000U);
  EXPECT_TRUE(groups.contains(u"AnalogValue_0"));
  EXPECT_TRUE(groups.contains(u"AnalogValue_999"));
  EXPECT_EQ(presentValues, 1000U);
  // One line for each object shows that every group came from the default properties, not from a
  // property list read from the device.
  EXPECT_EQ(host.Log().CountIf([](const nx::driver_test::LogLine& line) {
    return line.text.find(u"Generating default property tags for object type: 2") != std::u16string::npos;
  }),
            1000U);
}

}  // namespace
