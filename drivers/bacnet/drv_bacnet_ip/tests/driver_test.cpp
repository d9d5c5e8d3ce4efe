// The shipped module in the driver test host: its model, its 32 channel slots, and a channel
// whose engine runs stopping at once.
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

constexpr const WCHAR* kModulePath = DRIVER_MODULE;

class BacnetDriver : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.Start()); }

  DriverHost host{kModulePath};
};

TEST_F(BacnetDriver, HasOneModelOfItsNameInAnyCase) {
  EXPECT_EQ(host.Entry().GetModelIndex(u"bacnet"), 0);
  EXPECT_EQ(host.Entry().GetModelIndex(u"BACnet"), 0);
  EXPECT_EQ(host.Entry().GetModelIndex(u"BACnet/IP"), -1);
}

TEST_F(BacnetDriver, TakesThirtyTwoChannelsAndRefusesTheThirtyThird) {
  std::vector<FakeChannel*> channels;
  for (int i = 0; i < 33; ++i) channels.push_back(&host.AddChannel((u"Channel" + std::u16string(1, u'A' + i)).c_str()));
  for (int i = 0; i < 32; ++i) host.StartChannel(*channels[i]);
  EXPECT_ANY_THROW(host.Entry().CreateContext(channels[32]));
  // A slot set free takes the next channel.
  host.StopChannel(*channels[5]);
  EXPECT_NO_THROW(host.StartChannel(*channels[32]));
  for (int i = 0; i < 33; ++i) {
    if (i != 5) host.StopChannel(*channels[i]);
  }
}

TEST_F(BacnetDriver, ARunningChannelStopsAtOnce) {
  FakeChannel& channel = host.AddChannel(u"Channel1");
  host.StartChannel(channel);
  host.Tick().Advance(10);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the engine's thread runs its passes
  const auto start = std::chrono::steady_clock::now();
  host.StopChannel(channel);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
