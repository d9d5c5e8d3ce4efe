// The shipped module reading and writing a simulated BACnet device over real sockets: the
// batches as the device sees them, values and failures as the server's tags see them, the
// messages of BACnet errors, tags served by COV notifications, and the tags generated from the
// device's objects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "drivers/bacnet/drv_bacnet_ip/channel_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/bacnet/tests/sim/bacnet/bacnet_device_codec.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/running_tick.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using nx::bacnet::BacnetDeviceSettings;
using nx::bacnet::CBacnetChannelProp;
using nx::bacnet::CBacnetDeviceProp;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using nx::driver_test::WriteCompletion;

// Runs the driver module in a fake server host against a BACnet device simulated in the same
// process, at the address after the channel's. A test sets properties in the codec, adds tags,
// calls Start, waits for reports or completions, and then compares values, log lines and the
// codec's count of requests by service. Connecting costs three ReadProperty requests for the
// device's capabilities, so expected counts include them. BacnetRequests polls; BacnetCov turns
// notifications on; BacnetGeneration adds objects and collects the generated tags.
constexpr std::uint32_t kInstance = 5;
constexpr std::uint32_t kAnalogInput = 0, kAnalogValue = 2;
constexpr std::uint32_t kPresentValue = 85, kStatusFlags = 111, kCovIncrement = 22;
// Service numbers, as the codec counts requests and acknowledgements by them.
constexpr std::uint8_t kConfirmedCovNotification = 1, kSubscribeCov = 5, kSubscribeCovProperty = 28;
constexpr std::uint8_t kReadProperty = 12, kReadPropertyMultiple = 14, kWriteProperty = 15, kWritePropertyMultiple = 16;

// Encodes a REAL: the tag byte 0x44 and the four bytes of the float, highest first. 21.5 is
// 0x41AC0000, so it gives 44 41 AC 00 00.
nx::sim::Bytes RealBytes(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return {0x44, static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
          static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
}

bool Good(const TagReport& r) { return r.good; }

// Widens byte by byte, which is right for ASCII text alone.
std::u16string Wide(const std::string& text) { return {text.begin(), text.end()}; }

// The order of the members matters: the simulator refers to the codec and the server to the
// simulator, so each is built after what it uses and destroyed before it. The ticker comes last so
// that it ends before the host.
class BacnetRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Start());
    // These three properties of the device object answer the capability reads. Without them the
    // client would get errors while connecting.
    codec.SetProperty(8, kInstance, 107, {0x91, 0x00});
    // An unsigned 0x05C4, an APDU of up to 1476 bytes.
    codec.SetProperty(8, kInstance, 62, {0x22, 0x05, 0xC4});
    // Bits count from the highest of each byte, so 0x0A in the second byte sets bits 12 and 14:
    // ReadProperty and ReadPropertyMultiple, as numbered above.
    codec.SetProperty(8, kInstance, 97, {0x85, 0x06, 0x00, 0x00, 0x0A, 0, 0, 0});
    channel = &host.AddChannel(u"Channel1");
    channel->SetNetworkAdapter(u"loopback", nodeIp);
    static_cast<CBacnetChannelProp*>(channel->CustomProp())->Set({.udpPort = port});
    device = &channel->AddDevice(u"Device1", u"BACnet", 0);
    device->SetStringId(u"1.5");
    // A short time-out keeps the tests of missing replies quick.
    device->requestTimeoutMs = 300;
    SetDevice({});
    host.StartChannel(*channel);
  }
  void TearDown() override {
    // The ticks end before the channel stops. The channel must be running here, so a test that
    // stops it starts it again.
    ticker.reset();
    host.StopChannel(*channel);
  }

  // Present values and status flags are polled: no COV.
  void SetDevice(BacnetDeviceSettings settings) {
    settings.covMode = nx::bacnet::CovMode::None;
    SetCovDevice(settings);
  }
  // Fixes the device's address to the simulated server's and keeps the COV mode it is given.
  // SetDevice goes through here after turning COV off.
  void SetCovDevice(BacnetDeviceSettings settings) {
    settings.discover = false;
    settings.deviceAddress = nodeIp + 1;
    static_cast<CBacnetDeviceProp*>(device->CustomProp())->Set(settings);
  }
  // The engine's thread starts on the first tick.
  void Start() { ticker = std::make_unique<nx::driver_test::RunningTick>(host.Tick()); }
  // At the default period of 60 s a tag is read once within a test's waits, which is what makes
  // exact request counts possible. Tests that need repeated reads pass 100 ms.
  FakeTag& Scanned(const std::u16string& address, DATATYPE type, DWORD rateMs = 60000) {
    FakeTag& tag = device->AddTag(address.c_str(), address.c_str(), type, rateMs);
    EXPECT_TRUE(host.AddTag(tag));
    host.StartScan(tag);
    return tag;
  }
  // Counts the log lines that contain the text, so a prefix of a message can stand for all lines
  // that begin so.
  std::size_t Logged(const std::u16string& part) {
    return host.Log().CountIf([&](const LogLine& line) { return line.text.find(part) != std::u16string::npos; });
  }

  const std::uint32_t nodeIp = nx::sim::TestLoopbackAddress();
  // The channel binds this port on nodeIp and the server on the next address; the same number
  // serves both.
  const std::uint16_t port = nx::sim::FreePort(nx::net::Protocol::Udp, nodeIp);
  nx::sim::BacnetDeviceCodec codec{kInstance};
  nx::sim::Simulator simulator{codec};
  nx::sim::UdpServer server{simulator, nodeIp + 1, port};
  DriverHost host{DRIVER_MODULE};
  FakeChannel* channel = nullptr;
  FakeDevice* device = nullptr;
  std::unique_ptr<nx::driver_test::RunningTick> ticker;
};

TEST_F(BacnetRequests, OneTagIsReadByReadProperty) {
  codec.SetProperty(kAnalogInput, 1, kPresentValue, RealBytes(21.5F));
  FakeTag& tag = Scanned(u"AnalogInput.1.PresentValue", DATATYPE_FLOAT);
  Start();
  ASSERT_TRUE(tag.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));
  EXPECT_FLOAT_EQ(tag.reports.Events().back().number, 21.5);
  EXPECT_EQ(codec.ServiceCount(kReadProperty), 4U);  // the three capabilities, then the tag
  EXPECT_EQ(codec.ServiceCount(kReadPropertyMultiple), 0U);
}

TEST_F(BacnetRequests, TwentyTagsGoAsSixteenAndFourInTwoReadPropertyMultiples) {
  std::vector<FakeTag*> tags;
  for (int i = 0; i < 20; ++i) {
    codec.SetProperty(kAnalogValue, i, kPresentValue, RealBytes(static_cast<float>(i) + 0.5F));
    // All twenty are scanned before the engine starts, so its first pass finds them due together
    // and fills a batch of 16. Tags added while it runs could be split differently.
    tags.push_back(&Scanned(u"AnalogValue." + Wide(std::to_string(i)) + u".PresentValue", DATATYPE_FLOAT));
  }
  Start();
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(tags[i]->reports.WaitFor([](const TagReport& r) { return r.good; }, 10s)) << i;
    EXPECT_FLOAT_EQ(tags[i]->reports.Events().back().number, i + 0.5);
  }
  EXPECT_EQ(codec.ServiceCount(kReadPropertyMultiple), 2U);
  // The three capability reads alone; no tag was read singly.
  EXPECT_EQ(codec.ServiceCount(kReadProperty), 3U);
}

TEST_F(BacnetRequests, PartsOfOnePropertyAreReadOnceAndEachTakesItsPart) {
  codec.SetProperty(kAnalogInput, 1, 111, {0x82, 0x04, 0x40});  // status flags: fault
  FakeTag& alarm = Scanned(u"AnalogInput.1.StatusFlags.InAlarm", DATATYPE_BOOLEAN);
  FakeTag& fault = Scanned(u"AnalogInput.1.StatusFlags.Fault", DATATYPE_BOOLEAN);
  Start();
  ASSERT_TRUE(alarm.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));
  ASSERT_TRUE(fault.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));
  // Of the flags byte 0x40, the first bit is the alarm (0) and the second the fault (1).
  EXPECT_EQ(alarm.reports.Events().back().number, 0);
  EXPECT_NE(fault.reports.Events().back().number, 0);
  // Three capability reads and one for both tags, which share the property.
  EXPECT_EQ(codec.ServiceCount(kReadProperty), 4U);
}

TEST_F(BacnetRequests, OneItemPerRequestReadsEveryTagByReadProperty) {
  BacnetDeviceSettings settings;
  // With one item to a request there is nothing to combine, so three tags cost three ReadProperty
  // requests beside the three capability reads.
  settings.maxItemsPerRequest = 1;
  SetDevice(settings);
  for (int i = 0; i < 3; ++i) codec.SetProperty(kAnalogValue, i, kPresentValue, RealBytes(1.0F));
  std::vector<FakeTag*> tags;
  for (int i = 0; i < 3; ++i) {
    tags.push_back(&Scanned(u"AnalogValue." + Wide(std::to_string(i)) + u".PresentValue", DATATYPE_FLOAT));
  }
  Start();
  for (FakeTag* tag : tags) ASSERT_TRUE(tag->reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));
  EXPECT_EQ(codec.ServiceCount(kReadProperty), 6U);
  EXPECT_EQ(codec.ServiceCount(kReadPropertyMultiple), 0U);
}

TEST_F(BacnetRequests, AnUnknownPropertyFailsItsTagAloneAndLogsOnce) {
  // The description is not set in the codec, so the device answers that tag with an error while
  // the present value in the same request succeeds.
  codec.SetProperty(kAnalogValue, 1, kPresentValue, RealBytes(3.0F));
  FakeTag& good = Scanned(u"AnalogValue.1.PresentValue", DATATYPE_FLOAT, 100);
  FakeTag& missing = Scanned(u"AnalogValue.1.Description", DATATYPE_STRING, 100);
  Start();
  // Three failures must have been reported before the log is counted; otherwise a single line
  // would prove nothing about repeats.
  ASSERT_TRUE(missing.reports.WaitForCount(3, 10s));
  for (const TagReport& r : missing.reports.Events()) EXPECT_FALSE(r.good);
  ASSERT_TRUE(good.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));
  EXPECT_GE(codec.ServiceCount(kReadPropertyMultiple), 3U);
  EXPECT_EQ(Logged(u"Error reading tag 'AnalogValue.1.Description' on device 'Channel1.Device1' (Class: 2 "
                   u"(Property), Code: 32 (Unknown property))."),
            1U);
  // An error reply is still a reply and must not count as silence.
  EXPECT_EQ(Logged(u"is not responding"), 0U);
}

TEST_F(BacnetRequests, ASilentDeviceFailsItsReadsAndGoesIntoError) {
  // Silent from the first request on, so even the capability reads get no answer.
  simulator.SetPlan(nx::sim::FaultPlan().From(1, {.kind = nx::sim::FaultKind::Silent}));
  // One attempt and a one-second connect time-out shorten the way to the error state.
  device->attempts = 1;
  device->connectTimeoutS = 1;
  FakeTag& tag = Scanned(u"AnalogValue.1.PresentValue", DATATYPE_FLOAT, 100);
  Start();
  ASSERT_TRUE(tag.reports.WaitForCount(2, 20s));
  for (const TagReport& r : tag.reports.Events()) EXPECT_FALSE(r.good);
  EXPECT_TRUE(device->GetErrorState());
}

// The engine's thread ends on the exception; the read it holds fails at once instead of waiting
// for the device's time-out, and the exception is logged once.
TEST_F(BacnetRequests, AnExceptionInAPassLogsOnceAndFailsTheReadItHolds) {
  // Requests 1 to 3 are the capability reads and are answered; request 4, the tag's read, is the
  // first left without a reply.
  simulator.SetPlan(nx::sim::FaultPlan().From(4, {.kind = nx::sim::FaultKind::Silent}));
  // Far longer than the 5 s limits below, so a quick failure can come from the exception but not
  // from the time-out.
  device->requestTimeoutMs = 10000;
  FakeTag& tag = Scanned(u"AnalogValue.1.PresentValue", DATATYPE_FLOAT, 100);
  Start();
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (simulator.Requests() < 4 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(simulator.Requests(), 4u) << "the three capability reads and the tag's read";
  const auto thrown = std::chrono::steady_clock::now();
  // From here a pass of the engine throws while the read is still waiting for its reply.
  channel->throwFromGetDevice = true;
  ASSERT_TRUE(tag.reports.WaitForCount(1, 5s));
  EXPECT_LT(std::chrono::steady_clock::now() - thrown, 5s) << "well before the 10 s time-out";
  EXPECT_FALSE(tag.reports.Events().front().good);
  // Three scan periods of 100 ms, in which a running engine would have reported again.
  std::this_thread::sleep_for(300ms);
  channel->throwFromGetDevice = false;
  EXPECT_EQ(Logged(u"Exception"), 1u);
  EXPECT_EQ(tag.reports.Events().size(), 1u) << "no pass runs after the exception";
}

TEST_F(BacnetRequests, TwoWritesGoAsOneWritePropertyMultiple) {
  codec.SetProperty(kAnalogValue, 1, kPresentValue, RealBytes(0.0F));
  codec.SetProperty(kAnalogValue, 2, kPresentValue, RealBytes(0.0F));
  FakeTag& first = device->AddTag(u"A", u"AnalogValue.1.PresentValue", DATATYPE_FLOAT, 60000);
  FakeTag& second = device->AddTag(u"B", u"AnalogValue.2.PresentValue", DATATYPE_FLOAT, 60000);
  ASSERT_TRUE(host.AddTag(first));
  ASSERT_TRUE(host.AddTag(second));
  VARIANT value{};
  value.vt = VT_R4;
  value.fltVal = 12.5F;
  // Both writes are queued before the engine starts, so its first pass finds them together and can
  // send them in one request.
  ASSERT_TRUE(host.WriteValue(first, value, 1));
  value.fltVal = 7.25F;
  ASSERT_TRUE(host.WriteValue(second, value, 2));
  Start();
  ASSERT_TRUE(first.writes.WaitForCount(1, 10s));
  ASSERT_TRUE(second.writes.WaitForCount(1, 10s));
  // A nonzero result means that the write succeeded, zero that it failed.
  EXPECT_NE(first.writes.Events().front().result, 0);
  EXPECT_NE(second.writes.Events().front().result, 0);
  EXPECT_EQ(codec.ServiceCount(kWritePropertyMultiple), 1U);
  EXPECT_EQ(codec.ServiceCount(kWriteProperty), 0U);
  EXPECT_EQ(codec.Property(kAnalogValue, 1, kPresentValue), RealBytes(12.5F));
  EXPECT_EQ(codec.Property(kAnalogValue, 2, kPresentValue), RealBytes(7.25F));
}

TEST_F(BacnetRequests, AMultipleWriteFailingAtTheSecondTagLeavesTheFirstSucceeded) {
  // Analog value 1 alone exists. The device takes the first write of the request and refuses the
  // second, and each tag must get its own result.
  codec.SetProperty(kAnalogValue, 1, kPresentValue, RealBytes(0.0F));
  FakeTag& first = device->AddTag(u"A", u"AnalogValue.1.PresentValue", DATATYPE_FLOAT, 60000);
  FakeTag& second = device->AddTag(u"B", u"AnalogValue.2.PresentValue", DATATYPE_FLOAT, 60000);
  ASSERT_TRUE(host.AddTag(first));
  ASSERT_TRUE(host.AddTag(second));
  VARIANT value{};
  value.vt = VT_R4;
  value.fltVal = 1.5F;
  ASSERT_TRUE(host.WriteValue(first, value, 1));
  ASSERT_TRUE(host.WriteValue(second, value, 2));
  Start();
  ASSERT_TRUE(first.writes.WaitForCount(1, 10s));
  ASSERT_TRUE(second.writes.WaitForCount(1, 10s));
  EXPECT_NE(first.writes.Events().front().result, 0);
  EXPECT_EQ(second.writes.Events().front().result, 0);
  // The second tag's failure shows in its result; no message is expected for it.
  EXPECT_EQ(Logged(u"Error writing tag"), 0U);
}

TEST_F(BacnetRequests, AWriteTheDeviceRefusesLogsItsErrorOnce) {
  FakeTag& tag = device->AddTag(u"A", u"AnalogValue.9.PresentValue", DATATYPE_FLOAT, 60000);
  ASSERT_TRUE(host.AddTag(tag));
  VARIANT value{};
  value.vt = VT_R4;
  value.fltVal = 1.5F;
  Start();
  ASSERT_TRUE(host.WriteValue(tag, value, 1));
  // The first write completes before the second is asked for, so the two go out separately and the
  // device refuses twice, yet the message is logged once.
  ASSERT_TRUE(tag.writes.WaitForCount(1, 10s));
  ASSERT_TRUE(host.WriteValue(tag, value, 2));
  ASSERT_TRUE(tag.writes.WaitForCount(2, 10s));
  for (const WriteCompletion& w : tag.writes.Events()) EXPECT_EQ(w.result, 0);
  EXPECT_EQ(codec.ServiceCount(kWriteProperty), 2U);
  EXPECT_EQ(Logged(u"Error writing tag 'AnalogValue.9.PresentValue' on device 'Channel1.Device1' (Class: 2 "
                   u"(Property), Code: 32 (Unknown property))."),
            1U);
}

TEST_F(BacnetRequests, WritingAPartNeverReadReadsTheWholePropertyFirstThenWritesItWithThePartSet) {
  constexpr std::uint32_t kStatusFlags = 111;
  // The alarm is set beforehand so that the test can see whether it survives. Setting the fault
  // (0x40) in 0x80 must give 0xC0; a write of the part alone would clear the alarm.
  codec.SetProperty(kAnalogInput, 1, kStatusFlags, {0x82, 0x04, 0x80});  // in alarm
  // The tag is not scanned, so the driver holds no value of the property when the write comes.
  FakeTag& tag = device->AddTag(u"Fault", u"AnalogInput.1.StatusFlags.Fault", DATATYPE_BOOLEAN, 60000);
  ASSERT_TRUE(host.AddTag(tag));
  VARIANT value{};
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  ASSERT_TRUE(host.WriteValue(tag, value, 1));
  Start();
  ASSERT_TRUE(tag.writes.WaitForCount(1, 10s));
  EXPECT_NE(tag.writes.Events().front().result, 0);
  EXPECT_EQ(codec.ServiceCount(kReadProperty), 4U);  // the capabilities, then the status flags
  EXPECT_EQ(codec.ServiceCount(kWriteProperty), 1U);
  EXPECT_EQ(codec.Property(kAnalogInput, 1, kStatusFlags), (nx::sim::Bytes{0x82, 0x04, 0xC0}));
}

TEST_F(BacnetRequests, APartWriteWhosePropertyCannotBeReadFails) {
  // The device has no analog input 3, so the read that must come before the write fails.
  FakeTag& tag = device->AddTag(u"Fault", u"AnalogInput.3.StatusFlags.Fault", DATATYPE_BOOLEAN, 60000);
  ASSERT_TRUE(host.AddTag(tag));
  VARIANT value{};
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  ASSERT_TRUE(host.WriteValue(tag, value, 1));
  Start();
  ASSERT_TRUE(tag.writes.WaitForCount(1, 10s));
  EXPECT_EQ(tag.writes.Events().front().result, 0);
  // With the other flags unknown nothing may be written; the write fails, and the log names the
  // read as the cause.
  EXPECT_EQ(codec.ServiceCount(kWriteProperty), 0U);
  EXPECT_EQ(Logged(u"Error reading tag 'AnalogInput.3.StatusFlags.Fault'"), 1U);
}

TEST_F(BacnetRequests, ARelinquishTagIsNeverReadFromTheDevice) {
  FakeTag& tag = Scanned(u"AnalogOutput.1.PresentValue RELINQUISH", DATATYPE_BOOLEAN, 100);
  Start();
  ASSERT_TRUE(tag.reports.WaitForCount(3, 10s));
  for (const TagReport& r : tag.reports.Events()) EXPECT_TRUE(r.good);
  // Zero in all: not even the capabilities were read, since this tag gives no reason to connect.
  EXPECT_EQ(codec.ServiceCount(kReadProperty) + codec.ServiceCount(kReadPropertyMultiple), 0U);
}

// A device that takes COV: the analog input's present value and status flags are served by
// its notifications.
class BacnetCov : public BacnetRequests {
 protected:
  void SetUp() override {
    // The base sets the device up with COV off. SetCov then replaces those settings before the
    // first tick, so the engine never runs with them.
    BacnetRequests::SetUp();
    codec.SetProperty(kAnalogInput, 3, kPresentValue, RealBytes(21.5F));
    codec.SetProperty(kAnalogInput, 3, kStatusFlags, {0x82, 0x04, 0x40});  // the second flag
    SetCov({});
  }
  void SetCov(BacnetDeviceSettings settings) {
    // Makes sure that COV is on whatever settings a test passes; a mode that a test chose, such as
    // Confirmed, stays.
    if (settings.covMode == nx::bacnet::CovMode::None) settings.covMode = nx::bacnet::CovMode::Unconfirmed;
    SetCovDevice(settings);
  }
  // The analog input's present value scanned on a device with `settings`, once it read.
  FakeTag& ServedPresentValue(BacnetDeviceSettings settings) {
    // The settings go in before the tag is scanned and the engine starts, so the first
    // subscription is already made with them.
    SetCov(settings);
    FakeTag& present = Scanned(u"AnalogInput.3.PresentValue", DATATYPE_FLOAT, 100);
    Start();
    EXPECT_TRUE(present.reports.WaitFor(Good, 10s));
    return present;
  }
  static bool Reads(const TagReport& r, double value) { return r.good && r.number == value; }
  // Counts reads of both kinds, the three of the capabilities included: 3 means that no tag was
  // polled.
  std::size_t Reads() { return codec.ServiceCount(kReadProperty) + codec.ServiceCount(kReadPropertyMultiple); }
  // The subscriptions that the device received, in order and renewals included, without the
  // cancellations.
  std::vector<nx::sim::BacnetDeviceCodec::Subscription> Subscribing() {
    std::vector<nx::sim::BacnetDeviceCodec::Subscription> made;
    for (const auto& s : codec.Subscriptions()) {
      if (!s.cancel) made.push_back(s);
    }
    return made;
  }
};

TEST_F(BacnetCov, TagsOfAnObjectShareOneSubscriptionAndReadItsNotifications) {
  FakeTag& present = Scanned(u"AnalogInput.3.PresentValue", DATATYPE_FLOAT, 100);
  FakeTag& flags = Scanned(u"AnalogInput.3.StatusFlags", DATATYPE_WORD, 100);
  Start();
  ASSERT_TRUE(present.reports.WaitFor([](const TagReport& r) { return Reads(r, 21.5); }, 10s));
  // The flags byte 0x40 has its second flag set. The first flag becomes bit 0 of the word and the
  // second bit 1, so the tag reads 2.
  ASSERT_TRUE(flags.reports.WaitFor([](const TagReport& r) { return Reads(r, 2); }, 10s)) << "bit 0 first";
  // Three more scans pass before the requests are counted, so a tag that was polled would show up
  // in the counts.
  ASSERT_TRUE(present.reports.WaitForCount(present.reports.Events().size() + 3, 10s));

  const auto subscriptions = Subscribing();
  ASSERT_EQ(subscriptions.size(), 1U);
  EXPECT_EQ(codec.ServiceCount(kSubscribeCov), 1U);
  EXPECT_NE(subscriptions[0].processId, 0U);
  EXPECT_EQ(subscriptions[0].type, kAnalogInput);
  EXPECT_EQ(subscriptions[0].instance, 3U);
  EXPECT_EQ(subscriptions[0].property, -1) << "the whole object";
  EXPECT_FALSE(subscriptions[0].confirmed);
  // The lifetime asked for when the settings leave the resubscription interval at its default.
  EXPECT_EQ(subscriptions[0].lifetime, 60U);
  EXPECT_EQ(Reads(), 3U) << "the capabilities alone: COV costs no traffic";

  // A later notification is what the tag reads next; one for another subscriber is not.
  codec.SetProperty(kAnalogInput, 3, kPresentValue, RealBytes(30.0F));
  // The same notification under another process ID. It carries 30.0, so if the driver took it, the
  // tag would leave 21.5.
  auto stranger = subscriptions[0];
  stranger.processId += 1000;
  ASSERT_TRUE(server.SendToLastSender(codec.Notification(stranger)));
  // Three scan periods, enough for a wrongly accepted value to reach the tag.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(Reads(present.reports.Events().back(), 21.5));
  ASSERT_TRUE(server.SendToLastSender(codec.Notification(subscriptions[0])));
  ASSERT_TRUE(present.reports.WaitFor([](const TagReport& r) { return Reads(r, 30.0); }, 10s));
}

TEST_F(BacnetCov, ConfirmedNotificationsAreAcknowledgedAndAPropertyGetsItsOwnSubscription) {
  codec.SetProperty(kAnalogInput, 3, kCovIncrement, RealBytes(0.5F));
  BacnetDeviceSettings settings;
  settings.covMode = nx::bacnet::CovMode::Confirmed;
  SetCov(settings);
  // The suffix COV asks for notifications of this property, which gets a subscription by
  // SubscribeCOVProperty. The status flags are served by the subscription to the whole object.
  FakeTag& increment = Scanned(u"AnalogInput.3.COVIncrement COV", DATATYPE_FLOAT, 100);
  FakeTag& fault = Scanned(u"AnalogInput.3.StatusFlags.Fault", DATATYPE_BOOLEAN, 100);
  Start();
  ASSERT_TRUE(increment.reports.WaitFor([](const TagReport& r) { return Reads(r, 0.5); }, 10s));
  ASSERT_TRUE(fault.reports.WaitFor([](const TagReport& r) { return r.good && r.number != 0; }, 10s));
  EXPECT_EQ(codec.ServiceCount(kSubscribeCovProperty), 1U);
  EXPECT_EQ(codec.ServiceCount(kSubscribeCov), 1U);
  for (const auto& s : Subscribing()) EXPECT_TRUE(s.confirmed);
  // The tags may read their notifications before the device has taken the second Simple-ACK.
  nx::test::WaitUntil([&] { return codec.AckCount(kConfirmedCovNotification) >= 2U; });
  // One first notification for each of the two subscriptions, each acknowledged.
  EXPECT_EQ(codec.AckCount(kConfirmedCovNotification), 2U);
  EXPECT_EQ(Reads(), 3U);
}

TEST_F(BacnetCov, ARefusedSubscriptionIsLoggedOnceAndTheTagIsPolled) {
  codec.refuseSubscriptions = true;
  FakeTag& present = Scanned(u"AnalogInput.3.PresentValue", DATATYPE_FLOAT, 100);
  Start();
  ASSERT_TRUE(present.reports.WaitForCount(1, 10s));
  // The read that was waiting on the refused subscription fails; the scans after it are polled and
  // succeed.
  EXPECT_FALSE(present.reports.Events().front().good);
  ASSERT_TRUE(present.reports.WaitFor([](const TagReport& r) { return Reads(r, 21.5); }, 10s));
  ASSERT_TRUE(present.reports.WaitForCount(present.reports.Events().size() + 3, 10s));
  // The refusal is remembered: later scans do not subscribe again.
  EXPECT_EQ(codec.ServiceCount(kSubscribeCov), 1U);
  // The three capability reads and at least two polls.
  EXPECT_GE(Reads(), 5U);
  EXPECT_EQ(Logged(u"COV subscription failed for tag 'AnalogInput.3.PresentValue' on device 'Channel1.Device1' "
                   u"(Class: 5 (Services), Code: 43 (COV subscritpion failed))."),
            1U);
  EXPECT_EQ(Logged(u"Polling COV item 'AnalogInput.3.PresentValue' on device 'Channel1.Device1'."), 1U);
}

// A part that COV serves is written into its property's value, never from its own number alone
// (which would set the first flag): as a read of the whole property gives it before any
// notification came, as the device notified it after.
TEST_F(BacnetCov, APartWriteSendsItsPropertysValueWithThePartSet) {
  VARIANT on{};
  on.vt = VT_BOOL;
  on.boolVal = VARIANT_TRUE;
  codec.SetProperty(kAnalogInput, 1, kStatusFlags, {0x82, 0x04, 0x80});  // in alarm
  // This tag is added without a scan, so nothing is subscribed for input 1 and the write has to
  // read the flags first: 0x80 with 0x40 added gives 0xC0.
  FakeTag& fault = device->AddTag(u"Fault", u"AnalogInput.1.StatusFlags.Fault", DATATYPE_BOOLEAN, 60000);
  ASSERT_TRUE(host.AddTag(fault));
  ASSERT_TRUE(host.WriteValue(fault, on, 1));
  Start();
  ASSERT_TRUE(fault.writes.WaitForCount(1, 10s));
  EXPECT_NE(fault.writes.Events().front().result, 0);
  EXPECT_EQ(codec.Property(kAnalogInput, 1, kStatusFlags), (nx::sim::Bytes{0x82, 0x04, 0xC0}));
  EXPECT_EQ(codec.ServiceCount(kReadProperty), 4U) << "the capabilities, then the status flags";

  FakeTag& alarm = Scanned(u"AnalogInput.3.StatusFlags.InAlarm", DATATYPE_BOOLEAN, 100);
  // A good zero shows that the notification of input 3, with its flags at 0x40, has arrived. The
  // next write can then add 0x80 to it without another read.
  ASSERT_TRUE(alarm.reports.WaitFor([](const TagReport& r) { return Reads(r, 0); }, 10s));
  ASSERT_TRUE(host.WriteValue(alarm, on, 2));
  ASSERT_TRUE(alarm.writes.WaitForCount(1, 10s));
  EXPECT_NE(alarm.writes.Events().front().result, 0);
  EXPECT_EQ(codec.Property(kAnalogInput, 3, kStatusFlags), (nx::sim::Bytes{0x82, 0x04, 0xC0}));
  EXPECT_EQ(codec.ServiceCount(kReadProperty), 4U) << "the notified value needs no read";
}

TEST_F(BacnetCov, ALateFirstNotificationFailsOnlyTheFirstRead) {
  // The device accepts the subscription but sends no first value, so the first read waits out the
  // 300 ms and fails.
  codec.notifyOnSubscribe = false;
  FakeTag& present = Scanned(u"AnalogInput.3.PresentValue", DATATYPE_FLOAT, 100);
  Start();
  ASSERT_TRUE(present.reports.WaitForCount(1, 10s));
  EXPECT_FALSE(present.reports.Events().front().good) << "nothing within the request time-out";
  ASSERT_EQ(Subscribing().size(), 1U);
  // Sends the missing notification by hand, under the process ID of the driver's own subscription.
  ASSERT_TRUE(server.SendToLastSender(codec.Notification(Subscribing()[0])));
  ASSERT_TRUE(present.reports.WaitFor([](const TagReport& r) { return Reads(r, 21.5); }, 10s));
  // The number of reports once a good one has come. The loop below starts at the last of them,
  // index first - 1, and goes on through the next three.
  const std::size_t first = present.reports.Events().size();
  ASSERT_TRUE(present.reports.WaitForCount(first + 3, 10s));
  for (std::size_t i = first - 1; i < first + 3; ++i) EXPECT_TRUE(present.reports.Events()[i].good) << i;
  // The late value neither brought a second subscription nor, as the next line checks, turned the
  // tag over to polling.
  EXPECT_EQ(Subscribing().size(), 1U);
  EXPECT_EQ(Logged(u"Polling COV item"), 0U);
}

TEST_F(BacnetCov, AnIntervalOfZeroSubscribesOnceForGood) {
  BacnetDeviceSettings settings;
  settings.covResubscriptionInterval = 0;
  FakeTag& present = ServedPresentValue(settings);
  // Ten more scans, about a second, with no renewal.
  ASSERT_TRUE(present.reports.WaitForCount(present.reports.Events().size() + 10, 10s));
  const auto subscriptions = Subscribing();
  ASSERT_EQ(subscriptions.size(), 1U);
  EXPECT_EQ(subscriptions[0].lifetime, 0U) << "indefinite";
}

TEST_F(BacnetCov, ASubscriptionIsRenewedASecondBeforeItsIntervalEnds) {
  BacnetDeviceSettings settings;
  // With an interval of 2 s the renewals should come 1 s apart.
  settings.covResubscriptionInterval = 2;
  FakeTag& present = ServedPresentValue(settings);
  // The tick the engine times by, when the second and the third subscription came.
  std::vector<DWORD> seen;
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (seen.size() < 2 && std::chrono::steady_clock::now() < until) {
    // With nothing seen yet this waits for the second subscription, and with one seen for the
    // third. The first is left out, since the gap measured is the one between two renewals.
    if (Subscribing().size() >= seen.size() + 2) seen.push_back(host.Tick().Now());
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(seen.size(), 2U);
  // Around 1000 ms is expected; the margins leave room for the length of a pass and for this
  // loop's own polling.
  EXPECT_GE(seen[1] - seen[0], 900U) << "renewed a second before the two seconds end";
  EXPECT_LT(seen[1] - seen[0], 1300U);
  for (const auto& s : Subscribing()) EXPECT_EQ(s.lifetime, 2U);
  for (const TagReport& r : present.reports.Events()) EXPECT_TRUE(r.good) << "a renewal keeps the stored value";
}

TEST_F(BacnetCov, StoppingTheChannelCancelsItsSubscriptions) {
  BacnetDeviceSettings settings;
  settings.cancelCovOnShutdown = true;
  SetCov(settings);
  FakeTag& present = Scanned(u"AnalogInput.3.PresentValue", DATATYPE_FLOAT, 100);
  // A second subscription of the other kind, to one property, so that the stop has both kinds to
  // cancel.
  FakeTag& increment = Scanned(u"AnalogInput.3.COVIncrement COV", DATATYPE_FLOAT, 100);
  codec.SetProperty(kAnalogInput, 3, kCovIncrement, RealBytes(0.5F));
  Start();
  ASSERT_TRUE(present.reports.WaitFor(Good, 10s));
  ASSERT_TRUE(increment.reports.WaitFor(Good, 10s));
  // With the ticks over, the cancellations have to come from the stop itself.
  ticker.reset();
  host.StopChannel(*channel);
  // The cancellations went before the stop returned; the simulator's thread may still be taking
  // the last one.
  const auto until = std::chrono::steady_clock::now() + 2s;
  while (codec.Subscriptions().size() < 4 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(1ms);
  }
  const auto all = codec.Subscriptions();
  ASSERT_EQ(all.size(), 4U);
  std::set<std::int64_t> cancelled;
  // Entries 0 and 1 are the subscriptions, 2 and 3 their cancellations. The order of the two
  // cancellations is left open, so their properties are collected in a set.
  for (std::size_t i = 2; i < all.size(); ++i) {
    EXPECT_TRUE(all[i].cancel);
    EXPECT_EQ(all[i].processId, all[0].processId);
    EXPECT_EQ(all[i].instance, 3U);
    cancelled.insert(all[i].property);
  }
  // -1 stands for the subscription to the whole object, the other for that to the increment.
  EXPECT_EQ(cancelled, (std::set<std::int64_t>{-1, kCovIncrement}));
  // TearDown stops the channel, so it must be running again.
  host.StartChannel(*channel);
}

TEST_F(BacnetCov, ADeviceThatKeepsItsSubscriptionsGetsNoCancellation) {
  BacnetDeviceSettings settings;
  settings.cancelCovOnShutdown = false;
  ServedPresentValue(settings);
  ticker.reset();
  host.StopChannel(*channel);
  // Still the one subscription from before the stop, with no cancellation after it.
  EXPECT_EQ(codec.Subscriptions().size(), 1U);
  host.StartChannel(*channel);
}

// Tags generated from the device's objects: AnalogInput 1, AnalogOutput 2, BinaryInput 3 and
// a MultiStateInput 4 that the default import types leave out.
class BacnetGeneration : public BacnetRequests {
 protected:
  // Property numbers, as the codec stores the values under them.
  static constexpr std::uint32_t kObjectList = 76, kObjectName = 77, kObjectIdentifier = 75;
  static constexpr std::uint32_t kPriorityArray = 87, kDescription = 28;

  // Packs the type into the upper 10 bits and the instance into the lower 22, after the tag byte
  // 0xC4. Type 8, instance 5 is 0x02000005, so it gives C4 02 00 00 05.
  static nx::sim::Bytes ObjectIdBytes(std::uint32_t type, std::uint32_t instance) {
    const std::uint32_t id = (type << 22) | instance;
    return {0xC4, static_cast<std::uint8_t>(id >> 24), static_cast<std::uint8_t>(id >> 16),
            static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)};
  }
  // Encodes a name with its length in a byte of its own, counting the character set byte: "_Fan"
  // gives 75 05 00 and four letters. This form starts at length 5, so a name needs at least four
  // characters, and at most 252 for the one-byte length.
  static nx::sim::Bytes NameBytes(const std::string& name) {
    nx::sim::Bytes bytes{0x75, static_cast<std::uint8_t>(name.size() + 1), 0x00};
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
  }
  // Gives an object the three properties that each of them has here; a test's expected tag counts
  // build on these.
  void AddObject(std::uint32_t type, std::uint32_t instance, const std::string& name) {
    codec.SetProperty(type, instance, kObjectIdentifier, ObjectIdBytes(type, instance));
    codec.SetProperty(type, instance, kObjectName, NameBytes(name));
    codec.SetProperty(type, instance, kPresentValue, RealBytes(1.0F));
  }
  void SetUp() override {
    BacnetRequests::SetUp();
    nx::sim::Bytes list;
    // The device object lists itself as well, and no group is expected for it. Five identifiers of
    // five bytes make 25, just over the segment size of 24 set below.
    for (const auto& [type, instance] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {8, kInstance}, {kAnalogInput, 1}, {1, 2}, {3, 3}, {13, 4}}) {
      const nx::sim::Bytes id = ObjectIdBytes(type, instance);
      list.insert(list.end(), id.begin(), id.end());
    }
    codec.SetProperty(8, kInstance, kObjectList, list);
    codec.segmentSize = 24;  // the object list and the properties come in segments
    AddObject(kAnalogInput, 1, "Pump.1");
    codec.SetProperty(kAnalogInput, 1, kStatusFlags, {0x82, 0x04, 0x00});
    codec.SetProperty(kAnalogInput, 1, 9999, {0x21, 0x01});  // a property the type's list lacks
    AddObject(1, 2, "Pump_1");
    // Two elements are enough: the tags expected for the array run up to element 16 whatever the
    // value holds.
    codec.SetProperty(1, 2, kPriorityArray, {0x00, 0x00});
    AddObject(3, 3, "_Fan");
    AddObject(13, 4, "Selector");
    // Collects the tags the driver delivers. The lock is needed because Generate copies the
    // entries on the test's thread.
    channel->onAddTags = [this](CTagDatabaseContainer* container) {
      std::lock_guard lock(m_entriesLock);
      for (int i = 0; i < container->GetCount(); ++i) {
        GeneratedTagEntry entry;
        if (container->GetTag(i, entry)) m_entries.push_back(entry);
      }
    };
  }
  // Generates the device's tags and waits for them.
  std::vector<GeneratedTagEntry> Generate(std::uint32_t options, bool readPropertyMultiple = true) {
    // 0x08 in place of 0x0A drops bit 14, ReadPropertyMultiple, and leaves ReadProperty. It must
    // be set before the engine starts and reads the capabilities.
    if (!readPropertyMultiple) codec.SetProperty(8, kInstance, 97, {0x85, 0x06, 0x00, 0x00, 0x08, 0, 0, 0});
    BacnetDeviceSettings settings;
    settings.generationOptions = options;
    return Generate(settings);
  }
  std::vector<GeneratedTagEntry> Generate(const BacnetDeviceSettings& settings) {
    SetDevice(settings);
    Start();
    host.Entry().AutoGenerateTagDatabase(channel, device);
    // Waits for the first generation on this channel, so a test can call Generate once; a second
    // call would find the earlier event and return too soon.
    EXPECT_TRUE(channel->generatedTags.WaitForCount(1, 20s));
    std::lock_guard lock(m_entriesLock);
    return m_entries;
  }
  // Returns a pointer into the caller's vector, valid while that vector lives unchanged, or null
  // when there is no such tag.
  static const GeneratedTagEntry* Find(const std::vector<GeneratedTagEntry>& entries, const std::u16string& group,
                                       const std::u16string& name) {
    for (const GeneratedTagEntry& entry : entries) {
      if (std::u16string(entry.groupPath) == group && std::u16string(entry.name) == name) return &entry;
    }
    return nullptr;
  }
  static std::set<std::u16string> Groups(const std::vector<GeneratedTagEntry>& entries) {
    std::set<std::u16string> groups;
    for (const GeneratedTagEntry& entry : entries) groups.insert(std::u16string(entry.groupPath));
    return groups;
  }

 private:
  std::mutex m_entriesLock;
  std::vector<GeneratedTagEntry> m_entries;
};

TEST_F(BacnetGeneration, ReadPropertyMultipleGivesTheObjectsPropertiesUnderGenericGroups) {
  const std::vector<GeneratedTagEntry> entries = Generate(0);
  // MultiStateInput 4 gives no group because its type is not among the default import types.
  EXPECT_EQ(Groups(entries), (std::set<std::u16string>{u"AnalogInput_1", u"AnalogOutput_2", u"BinaryInput_3"}));
  struct Case {
    std::u16string group, name, address;
    DATATYPE type;
    DWORD access;
  };
  for (const Case& c : {
           // Access 1 lets the tag be written and 0 makes it read only. The priority array becomes
           // one tag for each element, and the output gets an additional tag that relinquishes its
           // present value.
           Case{u"AnalogInput_1", u"PresentValue", u"AnalogInput.1.PresentValue", DATATYPE_FLOAT, 1},
           Case{u"AnalogInput_1", u"ObjectIdentifier", u"AnalogInput.1.ObjectIdentifier", DATATYPE_DWORD, 0},
           Case{u"AnalogInput_1", u"StatusFlags", u"AnalogInput.1.StatusFlags", DATATYPE_WORD, 0},
           Case{u"AnalogOutput_2", u"PriorityArray01", u"AnalogOutput.2.PriorityArray[1]", DATATYPE_STRING, 0},
           Case{u"AnalogOutput_2", u"PriorityArray16", u"AnalogOutput.2.PriorityArray[16]", DATATYPE_STRING, 0},
           Case{u"AnalogOutput_2", u"PresentValueRel", u"AnalogOutput.2.PresentValue RELINQUISH", DATATYPE_BOOLEAN, 1},
       }) {
    const GeneratedTagEntry* entry = Find(entries, c.group, c.name);
    ASSERT_NE(entry, nullptr) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(std::u16string(entry->address), c.address);
    EXPECT_EQ(entry->dataType, c.type) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(entry->access, c.access) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(entry->scanRate, 100U);
  }
  // Only the properties the object has, and of those only the ones its type's list knows.
  EXPECT_EQ(Find(entries, u"AnalogInput_1", u"Description"), nullptr);
  std::size_t analogInput = 0;
  for (const GeneratedTagEntry& entry : entries) analogInput += std::u16string(entry.groupPath) == u"AnalogInput_1";
  // Property 9999 is on the device but gives no tag.
  EXPECT_EQ(analogInput, 4U);  // identifier, name, present value, status flags
  EXPECT_GE(codec.ServiceCount(kReadPropertyMultiple), 3U);
  // The properties came from the device itself, so the default lists were not used.
  EXPECT_EQ(Logged(u"Generating default property tags"), 0U);
}

TEST_F(BacnetGeneration, ObjectNamesAsGroupsAreCleanedAndDuplicatesTakeTheGenericName) {
  const std::vector<GeneratedTagEntry> entries =
      Generate(nx::bacnet::kObjectNamesAsGroups | nx::bacnet::kReadWriteWhereAllowed);
  // The dot of "Pump.1" becomes an underscore, which makes it equal to the output's name "Pump_1".
  // The output, listed later, falls back to its generic group. The leading underscore of "_Fan"
  // becomes a zero.
  EXPECT_EQ(Groups(entries), (std::set<std::u16string>{u"Pump_1", u"AnalogOutput_2", u"0Fan"}));
  EXPECT_EQ(Logged(u"Using group name 'Pump_1' for object 'Pump.1'. Invalid characters replaced."), 1U);
  EXPECT_EQ(Logged(u"Could not create group with duplicate object name 'Pump_1'. Using generic group name."), 1U);
  EXPECT_EQ(Logged(u"Using group name '0Fan' for object '_Fan'."), 1U);
  const GeneratedTagEntry* flags = Find(entries, u"Pump_1", u"StatusFlags");
  ASSERT_NE(flags, nullptr);
  // Without the read/write option this same tag has access 0.
  EXPECT_EQ(flags->access, 1U) << "read/write wherever the property is not never writable";
  const GeneratedTagEntry* id = Find(entries, u"Pump_1", u"ObjectIdentifier");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->access, 0U);
}

TEST_F(BacnetGeneration, ElementByElementGivesEveryObjectItsDefaultProperties) {
  // With ReadPropertyMultiple not offered, the driver cannot ask an object for all its properties
  // and gives it the defaults of its type.
  const std::vector<GeneratedTagEntry> entries = Generate(nx::bacnet::kRequiredPropertiesOnly, false);
  EXPECT_EQ(Groups(entries), (std::set<std::u16string>{u"AnalogInput_1", u"AnalogOutput_2", u"BinaryInput_3"}));
  EXPECT_EQ(codec.ServiceCount(kReadPropertyMultiple), 0U);
  EXPECT_EQ(Logged(u"Generating default property tags for object type: 0, instance: 1, on device "
                   u"'Channel1.Device1'."),
            1U);
  // One line for each of the three imported objects.
  EXPECT_EQ(Logged(u"Generating default property tags for object type:"), 3U);
  EXPECT_NE(Find(entries, u"AnalogInput_1", u"PresentValue"), nullptr);
  EXPECT_EQ(Find(entries, u"AnalogInput_1", u"Description"), nullptr) << "required rows only";
  EXPECT_NE(Find(entries, u"AnalogOutput_2", u"PresentValueRel"), nullptr);
}

TEST_F(BacnetGeneration, ASilentDeviceGivesNoTagsAndSaysTheImportMayBeIncomplete) {
  simulator.SetPlan(nx::sim::FaultPlan().From(1, {.kind = nx::sim::FaultKind::Silent}));
  device->attempts = 1;
  device->connectTimeoutS = 1;
  // The generation still ends with an event, which Generate waits for, though it brings no tags.
  const std::vector<GeneratedTagEntry> entries = Generate(0);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(Logged(u"Imported tag database may be incomplete. Could not discover device."), 1U);
}

// An import file written for the test, removed with it.
class ImportFile {
 public:
  // The process ID and a counter make the name unique, both between test processes that run at
  // once and within one. Binary mode keeps the line ends as the test wrote them, and the temporary
  // stream closes at the end of the statement, so the file is complete before the driver opens it.
  explicit ImportFile(const std::string& contents)
      : m_path(std::filesystem::temp_directory_path() /
               ("bacnet_import_" + std::to_string(::getpid()) + "_" + std::to_string(++s_count) + ".csv")) {
    std::ofstream(m_path, std::ios::binary) << contents;
  }
  ~ImportFile() { std::filesystem::remove(m_path); }
  // Not copyable, since a copy would remove the file while the other still needs it.
  ImportFile(const ImportFile&) = delete;
  ImportFile& operator=(const ImportFile&) = delete;
  std::u16string Path() const { return Wide(m_path.string()); }

 private:
  static inline int s_count = 0;
  std::filesystem::path m_path;
};

TEST_F(BacnetGeneration, AnImportFileGivesTheDevicesSectionWithItsKeywordsAndLetters) {
  // The section of device 5 lies between those of 4 and 6, which must be ignored, and its heading
  // has additional spaces that must be accepted. Binary output 7 has no property lines, so it
  // takes the default properties of its type.
  const ImportFile file(
      "begindevice: device(4)\r\n"
      "beginobject: analog-input(9)\r\n"
      "present-value: W\r\n"
      "begin device : device ( 5 )\r\n"
      "beginobject: analog-input(2)\r\n"
      "present-value: RW\r\n"
      "object-identifier: W\r\n"
      "description: W\r\n"
      "beginobject: binary-output(7)\r\n"
      "\r\n"
      "beginobject: analog-output(3)\r\n"
      "priority-array: R\r\n"
      "begindevice: device(6)\r\n"
      "beginobject: analog-input(1)\r\n");
  BacnetDeviceSettings settings;
  settings.importMethod = nx::bacnet::ImportMethod::CsvFile;
  settings.importFile = file.Path();
  const std::vector<GeneratedTagEntry> entries = Generate(settings);
  // Groups keep the file's own spelling, while the addresses below use the driver's names.
  EXPECT_EQ(Groups(entries), (std::set<std::u16string>{u"analog-input(2)", u"binary-output(7)", u"analog-output(3)"}));
  struct Case {
    std::u16string group, name, address;
    DWORD access;
  };
  for (const Case& c : {
           // Here "RW" gives a read-only tag and "W" a writable one, as the description shows. The
           // object identifier stays read only in spite of its "W".
           Case{u"analog-input(2)", u"present-value", u"AnalogInput.2.PresentValue", 0},
           Case{u"analog-input(2)", u"object-identifier", u"AnalogInput.2.ObjectIdentifier", 0},
           Case{u"analog-input(2)", u"description", u"AnalogInput.2.Description", 1},
           Case{u"analog-output(3)", u"priority-array01", u"AnalogOutput.3.PriorityArray[1]", 0},
           Case{u"analog-output(3)", u"PresentValueRel", u"AnalogOutput.3.PresentValue RELINQUISH", 1},
       }) {
    const GeneratedTagEntry* entry = Find(entries, c.group, c.name);
    ASSERT_NE(entry, nullptr) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(std::u16string(entry->address), c.address);
    EXPECT_EQ(entry->access, c.access) << std::string(c.name.begin(), c.name.end());
  }
  EXPECT_EQ(Logged(u"Importing tag database from file: '" + file.Path() + u"'."), 1U);
  EXPECT_EQ(Logged(u"Generating default property tags for object type: 4, instance: 7"), 1U);
  EXPECT_EQ(Logged(u"No data for device instance"), 0U);
  EXPECT_EQ(codec.ServiceCount(kReadPropertyMultiple), 0U) << "nothing read from the device";
}

TEST_F(BacnetGeneration, AnImportFileThatStopsOrLacksTheDeviceSaysSo) {
  struct Case {
    std::string contents;
    std::u16string message;
    std::size_t tags;
  };
  for (const Case& c : {
           // Records count from 1, blank ones included: the line of spaces is the fourth, and
           // reading stops there. The object name before it is kept, hence one tag, and the
           // present value after it is lost. An empty line, as in the test above, does not stop
           // the import.
           Case{"begindevice: device(5)\nbeginobject: analog-input(2)\nobject-name: R\n   \npresent-value: W\n",
                u"Tag import terminated. Could not parse file record 4.", 1},
           Case{"begindevice: device(5)\n# exported\n", u"Tag import terminated. Could not parse file record 2.", 0},
           Case{"begindevice: device(7)\nbeginobject: analog-input(2)\npresent-value: W\n",
                u"No data for device instance '5' found in import file.", 0},
       }) {
    const ImportFile file(c.contents);
    BacnetDeviceSettings settings;
    settings.importMethod = nx::bacnet::ImportMethod::CsvFile;
    settings.importFile = file.Path();
    // The cases share one channel, so each waits for one event more than there were before it.
    const std::size_t before = channel->generatedTags.Events().size();
    SetDevice(settings);
    // The ticker of the first case serves the others too.
    if (!ticker) Start();
    host.Entry().AutoGenerateTagDatabase(channel, device);
    ASSERT_TRUE(channel->generatedTags.WaitForCount(before + 1, 20s)) << c.contents;
    EXPECT_EQ(channel->generatedTags.Events().back().addresses.size(), c.tags) << c.contents;
    // The log grows over the cases, but each message belongs to one of them, so a count of one is
    // still exact.
    EXPECT_EQ(Logged(c.message), 1U) << c.contents;
  }
}

}  // namespace
