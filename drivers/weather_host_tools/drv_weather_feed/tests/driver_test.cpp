// The weather module in the driver test host against the stub service over loopback: tags
// read the service's values, writes fail, a feed's failures put its device in error once and
// a good fetch clears it; the channel's tick takes a bounded number of requests and generates
// one device's tags per tick; pollers belong to their devices and end with them.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/running_tick.h"
#include "drivers/weather_host_tools/drv_weather_feed/channel_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/tests/feed_test_support.h"
#include "drivers/weather_host_tools/tests/sim/weather_service_codec.h"
#include "platform/text/utf.h"
#include "tests/sim/sockets.h"
#include "tests/support/wait_until.h"

namespace nx::weather {
namespace {

using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::LogLine;
using driver_test::TagReport;
using namespace std::chrono_literals;

constexpr int kLiveOb = 3;
const std::string kTemp = test::Weather("<aws:ob><aws:temp units='F'>72.5</aws:temp></aws:ob>");

class WeatherDriver : public ::testing::Test {
 protected:
  WeatherDriver() {
    codec_.Serve(kLiveOb, kTemp);
    host_.SetHostResolver([](std::u16string_view, DWORD, std::vector<DWORD>& addresses) {
      addresses.push_back(htonl(sim::TestLoopbackAddress()));
      return 0;
    });
  }
  void SetUp() override {
    ASSERT_TRUE(host_.Start());
    channel_ = &host_.AddChannel(u"Weather");
    ChannelProp(*channel_).SetServiceId(u"SECRET");
  }
  void TearDown() override {
    ticker_.reset();
    if (HasFailure()) {
      for (const LogLine& line : host_.Log().Events()) std::cout << "log: " << Utf8(line.text) << "\n";
    }
  }

  static std::string Utf8(const std::u16string& text) { return nx::text::Utf16ToUtf8(text); }
  static CWeatherChannelProp& ChannelProp(FakeChannel& channel) {
    return *static_cast<CWeatherChannelProp*>(channel.CustomProp());
  }
  static CWeatherDeviceSettings& Settings(FakeDevice& device) {
    return *static_cast<CWeatherDeviceSettings*>(device.CustomProp());
  }

  FakeDevice& Device(const WCHAR* name = u"Springfield") {
    FakeDevice& device = channel_->AddDevice(name, u"WeatherBug", 0);
    device.requestTimeoutMs = 300;
    device.connectTimeoutS = 1;
    Settings(device).SetPort(server_.Port());
    Settings(device).SetStationId(u"SPRFD");
    return device;
  }
  FakeTag& Tag(FakeDevice& device, const WCHAR* address, DATATYPE type = DATATYPE_FLOAT) {
    FakeTag& tag = device.AddTag(address, address, type, 100);
    EXPECT_TRUE(host_.AddTag(tag)) << Utf8(address);
    host_.StartScan(tag);
    return tag;
  }
  void Run() {
    host_.StartChannel(*channel_);
    ticker_ = std::make_unique<driver_test::RunningTick>(host_.Tick());
  }
  static bool GoodValue(const TagReport& report, double value) { return report.good && report.number == value; }
  std::size_t Logged(const std::u16string& text) {
    return host_.Log().CountIf([&](const LogLine& line) { return line.text.find(text) != std::u16string::npos; });
  }

  sim::WeatherServiceCodec codec_;
  sim::Simulator simulator_{codec_};
  sim::TcpServer server_{simulator_, sim::TestLoopbackAddress()};
  DriverHost host_{NX_WEATHER_MODULE};
  FakeChannel* channel_ = nullptr;
  std::unique_ptr<driver_test::RunningTick> ticker_;
};

TEST_F(WeatherDriver, ATagReadsTheServicesValueAndAWriteFails) {
  FakeDevice& device = Device();
  Run();
  FakeTag& temp = Tag(device, u"LiveOb.ob.temp");
  ASSERT_TRUE(temp.reports.WaitFor([](const TagReport& r) { return GoodValue(r, 72.5); }));
  EXPECT_FALSE(device.GetErrorState());
  EXPECT_EQ(codec_.QueryValue(0, "PartnerId"), "SECRET");

  const std::size_t reports = temp.reports.Count();
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R4;
  value.fltVal = 10;
  ASSERT_TRUE(host_.WriteValue(temp, value, 7));
  ASSERT_TRUE(temp.writes.WaitForCount(1));
  EXPECT_EQ(temp.writes.Last()->result, 0) << "the write fails";
  EXPECT_TRUE(nx::test::WaitUntil([&] { return Logged(u"Unable to write to address 'LiveOb.ob.temp'") == 1; }));
  EXPECT_EQ(temp.reports.CountIf([](const TagReport& r) { return !r.good; }), 0u) << "the tag keeps its value";
  EXPECT_GE(temp.reports.Count(), reports);
  EXPECT_EQ(codec_.Requests().size(), 1u) << "nothing was written to the service";
}

}  // namespace
}  // namespace nx::weather
