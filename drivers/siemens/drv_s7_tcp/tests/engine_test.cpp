// The driver module in the test host against the simulated S7 controller on the ISO-on-TCP
// port: tags of a data block read in their block and a tag of a data block the controller
// lacks failing alone with its message once.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "common/values/datatype.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/driver_host.h"
#include "tests/sim/s7/s7_device.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;

class S7EngineTest : public ::testing::Test {
 protected:
  S7EngineTest() : simulator_(device_) { device_.SetArea(0x84, 5, {0x12, 0x34, 0x00, 0x07}); }

  template <typename Done>
  bool RunUntil(Done done) {
    for (int step = 0; step < 500; ++step) {
      if (done()) return true;
      host_.Tick().Advance(50);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  FakeTag& Tag(FakeDevice& device, const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device.AddTag(address, address, type, 100);
    EXPECT_TRUE(host_.AddTag(tag));
    host_.StartScan(tag);
    return tag;
  }

  nx::sim::S7DeviceCodec device_;
  nx::sim::Simulator simulator_;
  const std::uint32_t address_ = nx::sim::TestLoopbackAddress();
  nx::sim::TcpServer server_{simulator_, address_, 102};
  DriverHost host_{DRIVER_MODULE};
};

TEST_F(S7EngineTest, BlockTagsAreDeliveredAndAMissingDataBlockFailsAloneOnce) {
  ASSERT_TRUE(server_.Listening());
  ASSERT_TRUE(host_.Start());
  auto& channel = host_.AddChannel(u"Channel1");
  FakeDevice& plc = channel.AddDevice(u"Plc", u"S7-300", 1);
  const std::u16string id = nx::kit::FormatIpv4(address_);
  plc.SetStringId(id.c_str());
  plc.requestTimeoutMs = 1000;
  host_.StartChannel(channel);
  FakeTag& word = Tag(plc, u"DB5,DBW0", DATATYPE_WORD);
  FakeTag& byte = Tag(plc, u"DB5,DBB3", DATATYPE_BYTE);
  FakeTag& missing = Tag(plc, u"DB9,DBW0", DATATYPE_WORD);
  const auto good = [](const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& r) { return r.good; }) > 0;
  };
  const auto bad = [](const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& r) { return !r.good; }) > 1;
  };
  ASSERT_TRUE(RunUntil([&] { return good(word) && good(byte) && bad(missing); }));
  EXPECT_EQ(word.reports.Events().front().number, 0x1234);
  EXPECT_EQ(byte.reports.Events().front().number, 7);
  EXPECT_EQ(host_.Log().CountIf([](const LogLine& line) {
    return line.text.find(u"Device returned data access error [Code=0x0A]") != std::u16string::npos;
  }),
            1u);
}

}  // namespace
