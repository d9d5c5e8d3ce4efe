// Automatic tag generation on the channel's ticks: the module in the test host generates a
// device's tags from its template and hands them to the server on a later tick, and a request
// made while a generation runs waits for the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/snmp/drv_snmp/generation.h"
#include "drivers/snmp/drv_snmp/tests/snmp_test_folder.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/text/utf.h"

namespace nx::snmp {
namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::LogLine;

// The module on a started host, with the started channel "Channel1" and its devices.
class SnmpGenerationInTheHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_.Start());
    channel_ = &host_.AddChannel(u"Channel1");
  }

  // Devices "Device1", "Device2", ... on the channel, which is then started.
  std::vector<FakeDevice*> StartChannel(int devices) {
    std::vector<FakeDevice*> made;
    for (int i = 1; i <= devices; ++i) {
      const std::u16string name = u"Device" + nx::text::Utf8ToUtf16(std::to_string(i));
      made.push_back(&channel_->AddDevice(name.c_str(), u"Managed Device", i));
    }
    host_.StartChannel(*channel_);
    return made;
  }

  // Ticks until `count` generations have been handed to the server.
  bool HandedOver(std::size_t count) {
    for (int i = 0; i < 3000; ++i) {
      if (channel_->generatedTags.WaitForCount(count, std::chrono::milliseconds(10))) return true;
      host_.Tick().Advance(10);
    }
    return false;
  }

  nx::driver_test::TestRegistry registry_;
  DriverHost host_{NX_SNMP_MODULE};
  FakeChannel* channel_ = nullptr;
};

TEST_F(SnmpGenerationInTheHost, ATemplateDevicesTagsReachTheServer) {
  FakeDevice& device = *StartChannel(1).front();
  auto& host = host_;
  auto& channel = *channel_;
  CXmlFile xml;
  ASSERT_TRUE(xml.OpenFragment(
      u"<Device><CommunicationsParameters><SNMPVersion>2C</SNMPVersion><SNMPTemplate>0</SNMPTemplate>"
      u"<SNMPPortCount>2</SNMPPortCount><ProjectModuleList>1000000;BRIDGE-MIB;RFC1213-MIB;</ProjectModuleList>"
      u"</CommunicationsParameters><Traps><SNMPTrapEnabled>1</SNMPTrapEnabled>"
      u"<TrapEventQueueLength>1</TrapEventQueueLength><TrapFieldCount>1</TrapFieldCount></Traps></Device>"));
  ASSERT_TRUE(device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));

  host.Entry().AutoGenerateTagDatabase(&channel, &device);
  ASSERT_TRUE(HandedOver(1));
  const nx::driver_test::GeneratedTags tags = channel.generatedTags.Events().front();
  EXPECT_EQ(tags.device, &device);
  EXPECT_FALSE(tags.failed);
  // Events (4), the RFC1213-MIB rows with two ports (149 + 2 x 22), the six BRIDGE-MIB rows,
  // the four trap sets and the per-port sets of linkDown and linkUp (8 x 21).
  const std::size_t expected = 4 + 149 + 44 + 6 + 8 * 21;
  ASSERT_EQ(tags.addresses.size(), expected);
  EXPECT_EQ(tags.addresses.front(), u"EVENT_COUNT");
  EXPECT_NE(std::find(tags.addresses.begin(), tags.addresses.end(), u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.4:P2"),
            tags.addresses.end());
  EXPECT_EQ(host.Log().CountIf([&](const LogLine& line) {
    return line.text == u"Created " + nx::text::Utf8ToUtf16(std::to_string(expected)) + u" tags for device 'Device1'";
  }),
            1u);
}

// A device whose settings ask for new tags gets them only once no configuration page that the
// tags depend on is open: the ticks leave its flag alone while one is. A second device, looked
// at after it, shows that the ticks went past it.
TEST_F(SnmpGenerationInTheHost, RegenerationWaitsForTheOpenPagesToClose) {
  const std::vector<FakeDevice*> devices = StartChannel(2);
  FakeDevice& open = *devices[0];
  FakeDevice& other = *devices[1];
  auto& channel = *channel_;
  auto& prop = *dynamic_cast<CSnmpDeviceProp*>(open.CustomProp());
  prop.OpenPage();
  prop.OpenPage();
  prop.SetTagsNeedRegeneration(true);
  dynamic_cast<CSnmpDeviceProp*>(other.CustomProp())->SetTagsNeedRegeneration(true);
  ASSERT_TRUE(HandedOver(1));
  EXPECT_EQ(channel.generatedTags.Events().front().device, &other);
  EXPECT_TRUE(prop.TagsNeedRegeneration());
  prop.ClosePage();
  EXPECT_TRUE(prop.TagsNeedRegeneration());
  prop.ClosePage();
  ASSERT_TRUE(HandedOver(2));
  EXPECT_EQ(channel.generatedTags.Events().back().device, &open);
  EXPECT_FALSE(prop.TagsNeedRegeneration());
}

// The requests of a channel, on the kit's job: a request made while a generation runs waits
// for the next one.
TEST(SnmpTagGenerationRequests, ARequestDuringAGenerationWaitsForTheNext) {
  CDevice* const first = reinterpret_cast<CDevice*>(0x1000);
  CDevice* const second = reinterpret_cast<CDevice*>(0x2000);
  std::vector<CDevice*> handed;
  std::vector<CDevice*> built;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  CSnmpTagGeneration generation([&](CTagDatabaseContainer& tags) { handed.push_back(tags.GetDevice()); },
                                CString(u"Low resources."),
                                [&](CDevice* device, CTagDatabaseContainer&) {
                                  built.push_back(device);
                                  if (device == first) released.wait();
                                  return true;
                                });
  generation.Request(first);
  generation.Tick(nullptr);  // starts the first
  EXPECT_TRUE(generation.Running());
  generation.Request(second);
  generation.Tick(nullptr);  // the first still runs: the second waits
  EXPECT_EQ(generation.Pending(), second);
  release.set_value();
  // Ticks until both have been handed over.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (handed.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    generation.Tick(nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(handed, (std::vector<CDevice*>{first, second}));
  EXPECT_EQ(built, (std::vector<CDevice*>{first, second}));
  EXPECT_EQ(generation.Pending(), nullptr);
  EXPECT_FALSE(generation.Running());
}

}  // namespace
}  // namespace nx::snmp
