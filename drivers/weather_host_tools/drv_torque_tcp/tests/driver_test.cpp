// The torque-tool module in the driver test host against the controller simulator on loopback
// TCP: the communication start before the first read, a last tightening subscription of
// revision 999 with its pushes stored and acknowledged, the tool disabled after each result,
// keep-alives on the host's simulated tick and the device's error after unanswered ones, and a
// fresh start after a reconnect and after a target change.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "drivers/kit/text/device_id.h"
#include "drivers/protocols/open_protocol/mids.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/running_tick.h"
#include "drivers/weather_host_tools/drv_torque_tcp/device_settings.h"
#include "drivers/weather_host_tools/tests/sim/torque_controller_codec.h"
#include "platform/text/utf.h"
#include "tests/sim/sockets.h"
#include "tests/support/wait_until.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using namespace std::chrono_literals;
namespace mid = nx::open_protocol::mid;
namespace sim = nx::sim;

std::string Narrow(const std::u16string& text) { return nx::text::Utf16ToUtf8(text); }

// Runs each test against a new host and a new simulator. SetUp leaves the channel stopped, so a
// test can change settings and prepare replies first, then call Run and add tags. From then on the
// driver works alongside the test, which therefore waits for reports, message counts or log lines
// with a time limit.
class TorqueDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(NX_TORQUE_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"All Models", 1);
    device_->SetStringId(nx::kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
    device_->requestTimeoutMs = 1000;
    device_->driverNum = 1;
    device_->AddRef();  // a client refers to its tags
    // The setter works although the device is already referenced; loading a record at this point
    // would leave the port alone.
    Settings().SetPort(server_.Port());
  }
  void TearDown() override {
    // The ticker drives the tick that belongs to the host, so it has to stop before the host is
    // destroyed.
    ticker_.reset();
    if (HasFailure()) {
      for (const LogLine& line : host_->Log().Events()) std::cout << "log: " << Narrow(line.text) << "\n";
      for (const std::uint32_t m : codec_.Mids()) std::cout << "mid: " << m << "\n";
    }
    // Balances the AddRef in SetUp, and must come before the reset because the device lives in the
    // host.
    device_->Release();
    host_.reset();
  }

  nx::torque::CTorqueDeviceSettings& Settings() {
    return *static_cast<nx::torque::CTorqueDeviceSettings*>(device_->CustomProp());
  }
  // Passing false leaves the simulated clock to the test, which can then run a ticker of its own.
  void Run(bool ticking = true) {
    host_->StartChannel(*channel_);
    if (ticking) ticker_ = std::make_unique<nx::driver_test::RunningTick>(host_->Tick());
  }
  // The tag is registered with the host before its scan starts. The scan begins at once, so with a
  // running channel the first request may go out before this returns.
  FakeTag& Tag(const WCHAR* address, DATATYPE type, DWORD scanRateMs = 100) {
    FakeTag& tag = device_->AddTag(address, address, type, scanRateMs);
    tag.readWrite = 0;
    EXPECT_TRUE(host_->AddTag(tag)) << Narrow(address);
    host_->StartScan(tag);
    return tag;
  }
  std::size_t Logged(const std::u16string& text) const {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }

  // The order of these three matters: the simulator refers to the codec and the server to the
  // simulator, and members are destroyed in reverse order. The host is already gone by then, since
  // TearDown resets it.
  sim::TorqueControllerCodec codec_;
  sim::Simulator simulator_{codec_};
  sim::TcpServer server_{simulator_, sim::TestLoopbackAddress()};
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
  std::unique_ptr<nx::driver_test::RunningTick> ticker_;
};

TEST_F(TorqueDriver, TheFirstReadStartsTheCommunicationAndThenReads) {
  codec_.Serve(mid::kTimeRequest, "2026-12-30:23:10:00");
  Run();
  FakeTag& time = Tag(u"TIME", DATATYPE_STRING);
  ASSERT_TRUE(time.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));
  EXPECT_EQ(time.reports.Events().front().text, u"2026-12-30:23:10:00");
  const auto mids = codec_.Mids();
  // Stops the test before the indexing below if fewer than two messages arrived.
  ASSERT_GE(mids.size(), 2u);
  EXPECT_EQ(mids[0], mid::kCommunicationStart);
  EXPECT_EQ(mids[1], mid::kTimeRequest);
}

TEST_F(TorqueDriver, ALastResultSubscriptionOfRevision999StoresAndAcknowledgesItsPushes) {
  // Both settings are made before Run, so the subscription already goes out with revision 999.
  Settings().SetLastResultRevision(nx::torque::kLastResultRevisionAny);
  Settings().SetDisableOnLastResult(true);
  Run();
  FakeTag& vin = Tag(u"LTR_VIN", DATATYPE_STRING);
  FakeTag& newData = Tag(u"LTR_NEWDATA", DATATYPE_BOOLEAN);
  ASSERT_TRUE(nx::test::WaitUntil([&] { return codec_.Count(mid::kLastResultSubscribe) == 1; }, 10s));
  const auto messages = codec_.Messages();
  // Index 0 is the communication start, so the subscription is at index 1.
  EXPECT_EQ(messages[1].revision, "999");
  // A blank result with the VIN at its front. The tag is expected to report "VIN123" without the
  // padding that follows.
  std::string result(101, ' ');
  result.replace(0, 6, "VIN123");
  server_.SendUnasked({{.bytes = sim::ControllerMessage(mid::kLastResult, result)}});
  ASSERT_TRUE(vin.reports.WaitFor([](const TagReport& r) { return r.good && r.text == u"VIN123"; }, 10s))
      << vin.reports.Count() << " reports, the last "
      << (vin.reports.Count() ? Narrow(vin.reports.Events().back().text) : "")
      << (vin.reports.Count() && vin.reports.Events().back().good ? " good" : " bad");
  ASSERT_TRUE(newData.reports.WaitFor([](const TagReport& r) { return r.good && r.number != 0; }, 10s));
  // The acknowledgement has the number after the result itself, 0062 for 0061. One push must bring
  // exactly one.
  EXPECT_EQ(codec_.Count(mid::kLastResult + 1), 1u);
  ASSERT_TRUE(nx::test::WaitUntil([&] { return codec_.Count(mid::kDisableTool) == 1; }, 10s)) << "DisableOnLTR";
  // Two tags of the same group are being scanned, yet they share a single subscription.
  EXPECT_EQ(codec_.Count(mid::kLastResultSubscribe), 1u) << "subscribed once";
}

TEST_F(TorqueDriver, KeepAlivesFollowTheQuietTimeAndUnansweredOnesFailTheDeviceOnce) {
  Settings().SetKeepAlivePollTime(10);
  Settings().SetKeepAliveAttempts(3);
  Settings().SetKeepAliveTimeout(1000);
  Run(false);
  // This local ticker replaces the one from Run and ends with the test body, so it is gone before
  // TearDown destroys the host.
  nx::driver_test::RunningTick ticker(host_->Tick(), 10, 1ms);
  FakeTag& torque = Tag(u"LTR_TORQUE_VALUE", DATATYPE_FLOAT);
  ASSERT_TRUE(nx::test::WaitUntil([&] { return codec_.Count(mid::kLastResultSubscribe) == 1; }, 10s));
  // The quiet time is measured on the simulated clock, not in real time. The bounds below leave
  // room for the delay between a message and the moment the polling wait notices it.
  const DWORD subscribed = host_->Tick().Now();
  ASSERT_TRUE(nx::test::WaitUntil([&] { return codec_.Count(mid::kKeepAlive) == 1; }, 30s));
  const DWORD first = host_->Tick().Now() - subscribed;
  EXPECT_GE(first, 9900u);
  EXPECT_LE(first, 11500u) << "about 10 s after the last send";
  EXPECT_EQ(Logged(u"Device 'Channel1.Device1' is not responding."), 0u);

  // The first keep-alive was answered. With three attempts allowed, numbers 2 to 4 go unanswered
  // and the device fails; 5 to 7 form the next cycle, which must not log the error again.
  codec_.SilentKeepAlives(true);
  ASSERT_TRUE(nx::test::WaitUntil([&] { return codec_.Count(mid::kKeepAlive) == 4; }, 30s));
  ASSERT_TRUE(nx::test::WaitUntil([&] { return Logged(u"Device 'Channel1.Device1' is not responding.") == 1; }, 10s));
  ASSERT_TRUE(nx::test::WaitUntil([&] { return codec_.Count(mid::kKeepAlive) == 7; }, 30s)) << "the next cycle";
  // An absent log line can't be waited for, so a second one gets a short time to turn up before
  // the count is checked.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(Logged(u"Device 'Channel1.Device1' is not responding."), 1u) << "once";
  (void)torque;
}

TEST_F(TorqueDriver, AReconnectAndATargetChangeStartTheCommunicationAgain) {
  codec_.Serve(mid::kTimeRequest, "2026-12-30:23:10:00");
  // The planned hang-up breaks the first connection. The second communication start is the sign
  // that the driver has connected again.
  simulator_.SetPlan(sim::FaultPlan().On(3, {.kind = sim::FaultKind::HangUp, .at = 0}));
  device_->attempts = 2;
  Run();
  FakeTag& time = Tag(u"TIME", DATATYPE_STRING, 200);
  ASSERT_TRUE(nx::test::WaitUntil([&] { return codec_.Count(mid::kCommunicationStart) == 2; }, 10s))
      << "the controller hung up: the next connection starts again";
  ASSERT_TRUE(time.reports.WaitForCount(3, 10s));
  // Taken as a baseline, so the check further down counts only the stop caused by the target
  // change.
  const std::size_t stops = codec_.Count(mid::kCommunicationStop);
  // Changing the connect timeout of a running device is enough to count as a target change: the
  // link closes and opens again.
  device_->connectTimeoutS = 5;
  ASSERT_TRUE(nx::test::WaitUntil([&] { return codec_.Count(mid::kCommunicationStart) == 3; }, 10s));
  EXPECT_EQ(codec_.Count(mid::kCommunicationStop), stops + 1) << "the target change closes with a stop first";
  const auto mids = codec_.Mids();
  // Searching from the back finds the latest start. In a reverse iterator the next element is the
  // message sent just before it, so the stop must directly precede the new start.
  const auto start = std::find(mids.rbegin(), mids.rend(), mid::kCommunicationStart);
  ASSERT_NE(start, mids.rend());
  EXPECT_EQ(*(start + 1), mid::kCommunicationStop);
}

}  // namespace
