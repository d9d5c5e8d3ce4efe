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

// Runs the module in a driver host and lets it fetch over loopback from a simulated service, so a
// test covers the path from a scanned tag through its feed's fetch to the tag's report. codec_
// sets the replies and keeps the requests, simulator_ adds faults, and tag reports, the log and
// the device's error state show the outcome. Fetches run beside the test, so results are awaited,
// and a fixed sleep gives time for something that must not happen. WeatherTicks uses the same
// fixture but starts the channel without a RunningTick.
constexpr int kLiveOb = 3;
// The reply to a Live Observations request. 72.5 is exact in binary floating point, so GoodValue
// may compare with ==.
const std::string kTemp = test::Weather("<aws:ob><aws:temp units='F'>72.5</aws:temp></aws:ob>");

class WeatherDriver : public ::testing::Test {
 protected:
  WeatherDriver() {
    // In place before the host starts, so that the first fetch already finds a reply.
    codec_.Serve(kLiveOb, kTemp);
    // Sends every host name to the loopback address on which server_ listens, in network byte
    // order, and reports success with 0.
    host_.SetHostResolver([](std::u16string_view, DWORD, std::vector<DWORD>& addresses) {
      addresses.push_back(htonl(sim::TestLoopbackAddress()));
      return 0;
    });
  }
  // The channel is added but not started: a test first sets up its devices and then calls Run().
  void SetUp() override {
    ASSERT_TRUE(host_.Start());
    channel_ = &host_.AddChannel(u"Weather");
    ChannelProp(*channel_).SetServiceId(u"SECRET");
  }
  void TearDown() override {
    // The ticker goes first, so the tick is no longer driven while the log is read and printed.
    ticker_.reset();
    if (HasFailure()) {
      for (const LogLine& line : host_.Log().Events()) std::cout << "log: " << Utf8(line.text) << "\n";
    }
  }

  static std::string Utf8(const std::u16string& text) { return nx::text::Utf16ToUtf8(text); }
  // The cast is unchecked and relies on the channel's property having been made by this driver;
  // the same holds for a device in Settings.
  static CWeatherChannelProp& ChannelProp(FakeChannel& channel) {
    return *static_cast<CWeatherChannelProp*>(channel.CustomProp());
  }
  static CWeatherDeviceSettings& Settings(FakeDevice& device) {
    return *static_cast<CWeatherDeviceSettings*>(device.CustomProp());
  }

  // Short time-outs keep the failing cases quick: 300 ms for a reply and 1 s to connect. The port
  // is the one server_ listens on, and the device otherwise keeps its defaults, with Live
  // Observations alone enabled.
  FakeDevice& Device(const WCHAR* name = u"Springfield") {
    FakeDevice& device = channel_->AddDevice(name, u"WeatherBug", 0);
    device.requestTimeoutMs = 300;
    device.connectTimeoutS = 1;
    Settings(device).SetPort(server_.Port());
    Settings(device).SetStationId(u"SPRFD");
    return device;
  }
  // The type must suit the item, or the host refuses the tag: a forecast text needs
  // DATATYPE_STRING in place of the default float. Scanning starts at once, so reports may come
  // before this returns.
  FakeTag& Tag(FakeDevice& device, const WCHAR* address, DATATYPE type = DATATYPE_FLOAT) {
    FakeTag& tag = device.AddTag(address, address, type, 100);
    EXPECT_TRUE(host_.AddTag(tag)) << Utf8(address);
    host_.StartScan(tag);
    return tag;
  }
  // Starts the channel before the ticks begin. Options that must hold from the first exchange on,
  // such as recordFrames, have to be set earlier.
  void Run() {
    host_.StartChannel(*channel_);
    ticker_ = std::make_unique<driver_test::RunningTick>(host_.Tick());
  }
  static bool GoodValue(const TagReport& report, double value) { return report.good && report.number == value; }
  // Counts the log lines that contain the text, so a test can ask for exactly one message, or for
  // none.
  std::size_t Logged(const std::u16string& text) {
    return host_.Log().CountIf([&](const LogLine& line) { return line.text.find(text) != std::u16string::npos; });
  }

  // The order of these members matters. Each refers to one above it: simulator_ to codec_, server_
  // to simulator_, ticker_ to the host's tick. They are destroyed from the bottom up, so the
  // ticker and the host end before the server they talk to.
  sim::WeatherServiceCodec codec_;
  sim::Simulator simulator_{codec_};
  sim::TcpServer server_{simulator_, sim::TestLoopbackAddress()};
  DriverHost host_{NX_WEATHER_MODULE};
  FakeChannel* channel_ = nullptr;
  std::unique_ptr<driver_test::RunningTick> ticker_;
};

TEST_F(WeatherDriver, ATagReadsTheServicesValueAndAWriteFails) {
  FakeDevice& device = Device();
  channel_->recordFrames = true;
  Run();
  FakeTag& temp = Tag(device, u"LiveOb.ob.temp");
  ASSERT_TRUE(temp.reports.WaitFor([](const TagReport& r) { return GoodValue(r, 72.5); }));
  EXPECT_FALSE(device.GetErrorState());
  EXPECT_EQ(codec_.QueryValue(0, "PartnerId"), "SECRET");
  // The channel's diagnostics show the exchange, the Service ID hidden.
  ASSERT_EQ(channel_->txFrames.Count(), 1u);
  // Last() may be dereferenced because the count was asserted just before.
  EXPECT_EQ(channel_->txFrames.Last()->find("SECRET"), std::string::npos);
  EXPECT_NE(channel_->txFrames.Last()->find("PartnerId=****"), std::string::npos);
  EXPECT_EQ(channel_->rxFrames.Count(), 1u);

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
  // Still the first fetch alone: the interval is 5 minutes, so no second poll falls within the
  // test.
  EXPECT_EQ(codec_.Requests().size(), 1u) << "nothing was written to the service";
}

TEST_F(WeatherDriver, AConnectTimeOutSetsTheDeviceErrorOnceAndTheNextGoodFetchClearsIt) {
  FakeDevice& device = Device();
  // No minutes and 1 test second make a poll interval of 1000 ms, so that a second fetch comes
  // while the test runs.
  Settings(device).SetMinutes(Feed::LiveOb, 0);
  Settings(device).SetTestSeconds(Feed::LiveOb, 1);
  sim::FaultPlan plan;
  plan.Connect(sim::ConnectFault::NeverAccept);
  simulator_.SetPlan(plan);
  // Waits until the server has taken up the plan; otherwise the first connection might still be
  // accepted.
  ASSERT_TRUE(nx::test::WaitUntil([&] { return server_.Arranged() == sim::ConnectFault::NeverAccept; }, 2s));
  Run();
  FakeTag& temp = Tag(device, u"LiveOb.ob.temp");
  ASSERT_TRUE(temp.reports.WaitFor([](const TagReport& r) { return !r.good; }, 10s));
  EXPECT_TRUE(device.GetErrorState());
  // A second fetch fails the same way: its message is not logged again.
  const auto failures = [&] { return temp.reports.CountIf([](const TagReport& r) { return !r.good; }); };
  const std::size_t first = failures();
  std::this_thread::sleep_for(1500ms);
  // Still one message although the failures have risen above `first`: the repeated failure reaches
  // the tag but not the log.
  EXPECT_EQ(Logged(u"Timed out connecting to data provider."), 1u);
  EXPECT_GT(failures(), first);

  // An empty plan accepts connections again, so the next poll succeeds without any action on the
  // device.
  simulator_.SetPlan(sim::FaultPlan{});
  ASSERT_TRUE(temp.reports.WaitFor([](const TagReport& r) { return GoodValue(r, 72.5); }, 10s));
  EXPECT_TRUE(nx::test::WaitUntil([&] { return !device.GetErrorState(); }));
  EXPECT_EQ(Logged(u"Timed out connecting to data provider."), 1u);
}

TEST_F(WeatherDriver, AFailedBindToTheChannelsAdapterIsLoggedOnce) {
  channel_->SetNetworkAdapter(u"Adapter 9", 0x0AFFFF01);  // 10.255.255.1: no address of this machine
  FakeDevice& device = Device();
  Settings(device).SetMinutes(Feed::LiveOb, 0);
  Settings(device).SetTestSeconds(Feed::LiveOb, 1);
  Run();
  FakeTag& temp = Tag(device, u"LiveOb.ob.temp");
  ASSERT_TRUE(temp.reports.WaitFor([](const TagReport& r) { return !r.good; }));
  std::this_thread::sleep_for(1500ms);  // the next fetch fails to bind as well
  EXPECT_EQ(Logged(u"Unable to bind to adapter: 'Adapter 9'."), 1u);
  // No request arrives, so a failed bind ends the fetch and does not fall back to another adapter.
  EXPECT_EQ(codec_.Requests().size(), 0u);
}

TEST_F(WeatherDriver, AResponseThatIsNoXmlInvalidatesTheReadsAndClearsTheDeviceError) {
  FakeDevice& device = Device();
  // Set by hand, so that the cleared state below is a real change: a reply that cannot be parsed
  // still shows that the service answers.
  device.SetErrorState(true);
  // The HTTP part is in order and the body has an element that is not closed, so it is the XML
  // parser that fails.
  codec_.ServeRaw(kLiveOb,
                  "HTTP/1.1 200 OK\r\nConnection: Keep-Alive\r\n\r\n<?xml version='1.0'?><aws:weather>"
                  "<unclosed></aws:weather>");
  Run();
  FakeTag& temp = Tag(device, u"LiveOb.ob.temp");
  ASSERT_TRUE(temp.reports.WaitFor([](const TagReport& r) { return !r.good; }));
  EXPECT_TRUE(nx::test::WaitUntil([&] { return !device.GetErrorState(); }));
  EXPECT_TRUE(nx::test::WaitUntil([&] { return Logged(u"XML parse error occurred.") == 1; }));
  EXPECT_EQ(Logged(u"PartnerId=****"), 1u) << "the failure names the path with the Service ID hidden";
  EXPECT_EQ(Logged(u"SECRET"), 0u);
}

TEST_F(WeatherDriver, AReadOfADisabledSubscriptionEndsWithoutData) {
  FakeDevice& device = Device();
  Run();
  FakeTag& high = Tag(device, u"Forecast.forecasts.forecast[00].high", DATATYPE_STRING);
  FakeTag& temp = Tag(device, u"LiveOb.ob.temp");
  ASSERT_TRUE(temp.reports.WaitFor([](const TagReport& r) { return GoodValue(r, 72.5); }));
  // The good temperature shows that the channel is working; the extra 300 ms give a wrong forecast
  // report time to appear.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(high.reports.Count(), 0u) << "the tag keeps its value and quality";
  EXPECT_EQ(codec_.Requests().size(), 1u) << "only Live Observations fetched";
}

TEST_F(WeatherDriver, ANewServiceIdMakesEveryEnabledFeedFetchAtItsNextStep) {
  codec_.Serve(4, test::Fixture("forecast.xml"));
  FakeDevice& device = Device();
  Settings(device).SetEnabled(Feed::Forecast, true);
  Run();
  FakeTag& temp = Tag(device, u"LiveOb.ob.temp");
  Tag(device, u"Forecast.forecasts.forecast[00].title", DATATYPE_STRING);
  // Both first fetches must be in before the ID changes, so that indices 2 and 3 of the requests
  // belong to the new ID.
  ASSERT_TRUE(nx::test::WaitUntil([&] { return codec_.Requests().size() == 2; }));
  ASSERT_TRUE(temp.reports.WaitFor([](const TagReport& r) { return GoodValue(r, 72.5); }));
  // Changed while the channel runs. It marks the feeds as changed, so they fetch without waiting
  // out their 5 and 15 minute intervals.
  ChannelProp(*channel_).SetServiceId(u"RENEWED");
  ASSERT_TRUE(nx::test::WaitUntil([&] { return codec_.Requests().size() == 4; }));
  // The two feeds may fetch in either order, so both requests are checked for the ID and neither
  // for its feed.
  EXPECT_EQ(codec_.QueryValue(2, "PartnerId"), "RENEWED");
  EXPECT_EQ(codec_.QueryValue(3, "PartnerId"), "RENEWED");
  // A Changed flag that stayed set after being taken would bring further fetches in this time.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(codec_.Requests().size(), 4u) << "one fetch each";
}

TEST_F(WeatherDriver, TwoDevicesWithEqualSettingsHaveAPollerEach) {
  FakeDevice& first = Device(u"First");
  FakeDevice& second = Device(u"Second");
  Run();
  FakeTag& one = Tag(first, u"LiveOb.ob.temp");
  FakeTag& other = Tag(second, u"LiveOb.ob.temp");
  ASSERT_TRUE(one.reports.WaitFor([](const TagReport& r) { return GoodValue(r, 72.5); }));
  ASSERT_TRUE(other.reports.WaitFor([](const TagReport& r) { return GoodValue(r, 72.5); }));
  EXPECT_EQ(codec_.Requests().size(), 2u) << "each device's feed fetches for it";
}

TEST_F(WeatherDriver, DeletingADeviceDuringAFetchWaitsForItThenItsPollerEnds) {
  FakeDevice& device = Device();
  // Longer than the 500 ms by which the reply is held back, so the fetch ends with its reply and
  // not with a time-out.
  device.requestTimeoutMs = 2000;
  sim::FaultPlan plan;
  plan.On(1, {.kind = sim::FaultKind::Late, .ms = 500});
  simulator_.SetPlan(plan);
  Run();
  // A new item fetches at once; with the tag not scanned no read waits on the fetch, so the
  // tag goes at once, the feed with it, and the fetch goes on.
  FakeTag& temp = device.AddTag(u"Temp", u"LiveOb.ob.temp", DATATYPE_FLOAT, 100);
  ASSERT_TRUE(host_.AddTag(temp));
  // Once the request has arrived the fetch is under way, with about 500 ms still to go.
  ASSERT_TRUE(nx::test::WaitUntil([&] { return codec_.Requests().size() == 1; }));
  ASSERT_TRUE(host_.RemoveTag(temp));
  ASSERT_TRUE(nx::test::WaitUntil([&] { return !temp.IsAttached(); }, 200ms));
  // Waiting for the tag to detach may have used up to 200 of the 500 ms, which leaves about 300;
  // the 200 ms expected below keep a margin.
  const auto start = std::chrono::steady_clock::now();
  channel_->DeleteDevice(device);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms) << "the fetch under way ended first";
}

TEST_F(WeatherDriver, DestroyingACopyOfTheSettingsLeavesTheTagsReading) {
  FakeDevice& device = Device();
  Settings(device).SetMinutes(Feed::LiveOb, 0);
  Settings(device).SetTestSeconds(Feed::LiveOb, 1);
  Run();
  FakeTag& temp = Tag(device, u"LiveOb.ob.temp");
  ASSERT_TRUE(temp.reports.WaitFor([](const TagReport& r) { return GoodValue(r, 72.5); }));
  // The server's editing copy, made by the driver for the same device and thrown away.
  delete host_.Entry().CreateCustomProp(&device, device.CustomProp());
  // Counted after the copy is gone, so that a further request proves the device's poller is still
  // running.
  const std::size_t requests = codec_.Requests().size();
  ASSERT_TRUE(nx::test::WaitUntil([&] { return codec_.Requests().size() > requests; }, 5s));
  const auto good = [&] { return temp.reports.CountIf([](const TagReport& r) { return GoodValue(r, 72.5); }); };
  // Good reports are counted anew after that request, so that the wait below needs one more and
  // cannot pass on the old ones.
  const std::size_t before = good();
  EXPECT_TRUE(nx::test::WaitUntil([&] { return good() > before; }));
}

TEST_F(WeatherDriver, BadRepliesFailTheirReadsWithAClearMessageAndNeverSetAWrongValue) {
  struct Case {
    const char* name;
    sim::Fault fault;
    bool deviceError;  // the service silent; a reply that came but is bad leaves the device alone
  };
  const Case cases[] = {
      {"late", {.kind = sim::FaultKind::Late, .ms = 700}, true},
      {"missing", {.kind = sim::FaultKind::Silent}, true},
      {"short", {.kind = sim::FaultKind::HangUp, .at = -40}, false},
      {"garbled", {.kind = sim::FaultKind::Garble, .at = -30, .value = 0x3C}, false},
  };
  FakeDevice& device = Device();
  Settings(device).SetMinutes(Feed::LiveOb, 0);
  Settings(device).SetTestSeconds(Feed::LiveOb, 1);
  Run();
  FakeTag& temp = Tag(device, u"LiveOb.ob.temp");
  ASSERT_TRUE(temp.reports.WaitFor([](const TagReport& r) { return GoodValue(r, 72.5); }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The start of a failure line for this feed. Each case must add exactly one to the count taken
    // here.
    const std::size_t messages = Logged(u"Service 'LiveOb' [Path=");
    // Drops the earlier reports, so the wait below cannot be met by a failure of the case before.
    temp.reports.Clear();
    // Requests are numbered from 1, so the count so far plus 1 is the next one: after 4 requests
    // the fault falls on the fifth.
    simulator_.SetPlan(sim::FaultPlan().On(simulator_.Requests() + 1, c.fault));
    ASSERT_TRUE(temp.reports.WaitFor([](const TagReport& r) { return !r.good; }, 5s));
    // A reply cut short or garbled could leave part of a number; a good report must still hold
    // 72.5 and nothing else.
    EXPECT_EQ(temp.reports.CountIf([](const TagReport& r) { return r.good && r.number != 72.5; }), 0u);
    EXPECT_TRUE(nx::test::WaitUntil([&] { return Logged(u"Service 'LiveOb' [Path=") == messages + 1; }));
    // The late reply, 700 ms against a 300 ms time-out, and the missing one set the error. The
    // short and the garbled reply must leave it clear.
    EXPECT_TRUE(nx::test::WaitUntil([&] { return device.GetErrorState() == c.deviceError; }));
    // The next good fetch reads the value again and re-arms the messages.
    simulator_.SetPlan(sim::FaultPlan());
    temp.reports.Clear();
    ASSERT_TRUE(temp.reports.WaitFor([](const TagReport& r) { return GoodValue(r, 72.5); }, 5s));
    EXPECT_TRUE(nx::test::WaitUntil([&] { return !device.GetErrorState(); }));
  }
}

// The channel's tick, one pass at a time on the host's tick.
class WeatherTicks : public WeatherDriver {
 protected:
  // Calls the base first because that creates channel_, and leaves ticker_ empty.
  void SetUp() override {
    WeatherDriver::SetUp();
    // Well above the 300 writes below, so that this limit does not cut in before the 257 requests
    // of a tick.
    channel_->maxConsecutiveWrites = 1000;
    host_.StartChannel(*channel_);
  }
  // Completed writes of all `tags`.
  static std::size_t Written(const std::vector<FakeTag*>& tags) {
    std::size_t count = 0;
    for (const FakeTag* tag : tags) count += tag->writes.Count();
    return count;
  }
};

TEST_F(WeatherTicks, OneTickTakes257RequestsAndLeavesTheRestForTheNext) {
  FakeDevice& device = Device();
  std::vector<FakeTag*> tags;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R4;
  // 300 is more than one tick takes, so some must be left over. The tags share one address, since
  // it is requests that are counted here, not items.
  for (int i = 0; i < 300; ++i) {
    FakeTag& tag = device.AddTag(u"Temp", u"LiveOb.ob.temp", DATATYPE_FLOAT, 100);
    ASSERT_TRUE(host_.AddTag(tag));
    tags.push_back(&tag);
  }
  // The tick looks through the channel's devices before it takes requests: while that fails,
  // every write is queued and none taken.
  channel_->throwFromGetDevice = true;
  for (FakeTag* tag : tags) EXPECT_TRUE(host_.WriteValue(*tag, value, 1));
  // Shows that the queue is complete before any request is taken. If a tick ran while writes were
  // still being queued, the exact count below would depend on timing.
  EXPECT_EQ(Written(tags), 0u);
  channel_->throwFromGetDevice = false;
  // Waits for at least 257 and then checks for exactly 257, so that a tick which takes too many
  // fails the check and is not mistaken for a slow one.
  ASSERT_TRUE(nx::test::WaitUntil([&] { return Written(tags) >= 257; }));
  EXPECT_EQ(Written(tags), 257u) << "the rest wait for the next tick";
  // One more tick takes what is left, 300 - 257 = 43.
  host_.Tick().Advance(10);
  ASSERT_TRUE(nx::test::WaitUntil([&] { return Written(tags) == 300; }));
  EXPECT_EQ(tags.front()->writes.Last()->result, 0) << "every write fails";
}

TEST_F(WeatherTicks, ThreeDevicesAskingForRegenerationAreGeneratedOnATickEachInDeviceOrder) {
  std::vector<FakeDevice*> devices;
  for (const WCHAR* name : {u"First", u"Second", u"Third"}) devices.push_back(&Device(name));
  for (FakeDevice* device : devices) {
    // Done is lowered before the request is raised, so whoever sees the request does not find Done
    // still set from before.
    Settings(*device).SetGenerationDone(false);
    Settings(*device).SetRegenerateRequested(true);
  }
  ASSERT_TRUE(channel_->generatedTags.WaitForCount(3));
  const auto generated = channel_->generatedTags.Events();
  // The position in the list is the order of generation, so comparing by index checks the device
  // order as well. Generation then turns both flags round: done, and no longer requested.
  for (std::size_t i = 0; i < devices.size(); ++i) {
    EXPECT_EQ(generated[i].device, devices[i]);
    EXPECT_EQ(generated[i].addresses.size(), 125u) << "Live Observations only";
    EXPECT_TRUE(Settings(*devices[i]).IsGenerationDone());
    EXPECT_FALSE(Settings(*devices[i]).IsRegenerateRequested());
  }
  for (const std::u16string& name : generated[0].names) EXPECT_EQ(name.rfind(u"LiveOb\\", 0), 0u);
  EXPECT_EQ(Logged(u"Attempting to automatically generate tags for Device 'Weather.Second'."), 1u);
}

TEST_F(WeatherTicks, TheHundredAndFirstChannelIsRefused) {
  std::vector<std::u16string> names;
  for (int i = 1; i <= 100; ++i) names.push_back(u"Channel" + nx::text::Utf8ToUtf16(std::to_string(i)));
  // SetUp has already started one channel, so the 99 started here make 100 and `last` is the
  // hundred and first.
  for (std::size_t i = 0; i + 1 < names.size(); ++i) host_.StartChannel(host_.AddChannel(names[i].c_str()));
  FakeChannel& last = host_.AddChannel(names.back().c_str());
  // The server catches what a driver call throws.
  EXPECT_ANY_THROW(host_.StartChannel(last));
  FakeDevice& device = last.AddDevice(u"Device", u"WeatherBug", 0);
  FakeTag& tag = device.AddTag(u"Temp", u"LiveOb.ob.temp", DATATYPE_FLOAT, 100);
  // After the failed start a tag on this channel is refused with a plain false, not with another
  // exception.
  EXPECT_FALSE(host_.AddTag(tag)) << "the channel has no context";
  // Goes back to the channel that SetUp started, to show that the refusal did not disturb a
  // channel already running.
  FakeDevice& served = channel_->AddDevice(u"Served", u"WeatherBug", 0);
  FakeTag& other = served.AddTag(u"Temp", u"LiveOb.ob.temp", DATATYPE_FLOAT, 100);
  EXPECT_TRUE(host_.AddTag(other)) << "the hundred others are served";
}

}  // namespace
}  // namespace nx::weather
