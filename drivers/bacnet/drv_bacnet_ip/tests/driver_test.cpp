// The shipped module in the driver test host: its model, its 32 channel slots, a channel whose
// engine runs stopping at once, and the tags it takes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/test_host/driver_host.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;

constexpr const WCHAR* kModulePath = DRIVER_MODULE;

class BacnetDriver : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a host
  // that did not start.
  void SetUp() override { ASSERT_TRUE(host.Start()); }

  DriverHost host{kModulePath};
};

TEST_F(BacnetDriver, HasOneModelOfItsNameInAnyCase) {
  EXPECT_EQ(host.Entry().GetModelIndex(u"bacnet"), 0);
  EXPECT_EQ(host.Entry().GetModelIndex(u"BACnet"), 0);
  // The whole name must match apart from case; a longer text that begins with the model's name
  // gives -1.
  EXPECT_EQ(host.Entry().GetModelIndex(u"BACnet/IP"), -1);
}

TEST_F(BacnetDriver, TakesThirtyTwoChannelsAndRefusesTheThirtyThird) {
  std::vector<FakeChannel*> channels;
  // The suffix is one character per channel, from A for index 0 up to a for index 32, so the names
  // differ. Adding all 33 to the host is fine, as the limit applies when a context is created.
  for (int i = 0; i < 33; ++i) channels.push_back(&host.AddChannel((u"Channel" + std::u16string(1, u'A' + i)).c_str()));
  for (int i = 0; i < 32; ++i) host.StartChannel(*channels[i]);
  // All 32 slots are in use, so creating one more context must throw instead of sharing a slot.
  EXPECT_ANY_THROW(host.Entry().CreateContext(channels[32]));
  // A slot set free takes the next channel.
  host.StopChannel(*channels[5]);
  EXPECT_NO_THROW(host.StartChannel(*channels[32]));
  for (int i = 0; i < 33; ++i) {
    // Channel 5 was stopped above and channel 32 now runs in its place, so this stops each running
    // channel exactly once.
    if (i != 5) host.StopChannel(*channels[i]);
  }
}

TEST_F(BacnetDriver, ARunningChannelStopsAtOnce) {
  FakeChannel& channel = host.AddChannel(u"Channel1");
  host.StartChannel(channel);
  host.Tick().Advance(10);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the engine's thread runs its passes
  // The limit is measured in real time, because the host's tick moves only when the test advances
  // it.
  const auto start = std::chrono::steady_clock::now();
  host.StopChannel(channel);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(BacnetDriver, TakesTagsOfValidAddressesAndRefusesOthersWithTheirMessage) {
  FakeChannel& channel = host.AddChannel(u"Channel1");
  FakeDevice& device = channel.AddDevice(u"Device1", u"BACnet", 1);
  device.SetStringId(u"1.5");
  host.StartChannel(channel);
  // The first five addresses are taken. The last two are refused, one for an unknown property
  // keyword and one because instance 4194304 is one above the largest, 4194303.
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    bool taken;
  };
  // Two parts of one property share its value; the same part with COV is served alone.
  const Case cases[] = {{u"AnalogInput.1.PresentValue", DATATYPE_FLOAT, true},
                        {u"AnalogInput.1.StatusFlags.InAlarm", DATATYPE_BOOLEAN, true},
                        {u"AnalogInput.1.StatusFlags.Fault", DATATYPE_BOOLEAN, true},
                        {u"AnalogInput.1.StatusFlags.Fault COV", DATATYPE_BOOLEAN, true},
                        {u"AnalogOutput.2.PriorityArray[16]", DATATYPE_STRING, true},
                        {u"AnalogInput.1.NoSuchProperty", DATATYPE_FLOAT, false},
                        {u"AnalogInput.4194304.PresentValue", DATATYPE_FLOAT, false}};
  std::vector<FakeTag*> taken;
  for (const Case& c : cases) {
    FakeTag& tag = device.AddTag(c.address, c.address, c.type, 1000);
    EXPECT_EQ(host.AddTag(tag), c.taken) << std::string(c.address,
                                                        c.address + std::char_traits<WCHAR>::length(c.address));
    // Only accepted tags are kept, so the removal loop below never hands the driver a tag it
    // refused.
    if (c.taken) taken.push_back(&tag);
  }
  // Matching a fragment of the text counts the refusal lines whatever address they name; two
  // refused cases must give exactly two lines, and the accepted ones none.
  const auto refusals = host.Log().CountIf([](const nx::driver_test::LogLine& line) {
    return line.text.find(u"is not valid on device") != std::u16string::npos;
  });
  EXPECT_EQ(refusals, 2u);
  // Tags are removed while their channel still runs, and the channel stops afterwards.
  for (FakeTag* tag : taken) EXPECT_TRUE(host.RemoveTag(*tag));
  host.StopChannel(channel);
}

}  // namespace
