// Channels of the driver started and deleted 200 times while their request waits on a device
// that never answers, and while a device's answers complete block reads: each deletion ends at
// once, touches no engine that went (AddressSanitizer), and the process comes back to its
// threads.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "drivers/bacnet/drv_bacnet_ip/channel_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/bacnet/tests/sim/bacnet/bacnet_device_codec.h"
#include "drivers/test_host/channel_churn.h"
#include "drivers/test_host/driver_host.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using namespace std::chrono_literals;
using nx::bacnet::BacnetDeviceSettings;
using nx::bacnet::CBacnetChannelProp;
using nx::bacnet::CBacnetDeviceProp;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;

constexpr int kCycles = 200;
constexpr std::uint32_t kInstance = 7;

// Holds the simulated device's data and the addresses shared by both tests. The port is looked up
// on nodeIp and the simulator works on the codec, so the members must stay declared in that order.
// The server is left to the tests, which start it on nodeIp + 1, the address Churn gives to the
// device.
class BacnetChurn : public ::testing::Test {
 protected:
  BacnetChurn() {
    codec.SetProperty(8, kInstance, 107, {0x91, 0x00});
    codec.SetProperty(8, kInstance, 62, {0x22, 0x05, 0xC4});
    codec.SetProperty(8, kInstance, 97, {0x85, 0x06, 0x00, 0x00, 0x0A, 0, 0, 0});
    codec.SetProperty(0, 1, 111, {0x82, 0x04, 0x40});  // status flags: fault
    codec.SetProperty(0, 1, 85, {0x44, 0x41, 0xAC, 0x00, 0x00});
  }

  // Runs the cycles; each deletes the channel once `ready` holds (or after 2 s); returns the
  // longest deletion.
  template <typename Ready>
  std::chrono::milliseconds Churn(DWORD timeoutMs, Ready ready) {
    // The host lives inside this call, so its threads are gone when a test compares the count with
    // the baseline taken before.
    DriverHost host(DRIVER_MODULE);
    EXPECT_TRUE(host.Start());
    FakeChannel& channel = host.AddChannel(u"Channel1");
    channel.SetNetworkAdapter(u"loopback", nodeIp);
    static_cast<CBacnetChannelProp*>(channel.CustomProp())->Set({.udpPort = port});
    FakeDevice& device = channel.AddDevice(u"Device1", u"BACnet", 0);
    // The 7 has to match kInstance, under which the codec holds the device's properties.
    device.SetStringId(u"1.7");
    device.requestTimeoutMs = static_cast<int>(timeoutMs);
    // The connect timeout is in whole seconds: 60000 ms gives 60 and 1000 ms gives 1.
    device.connectTimeoutS = static_cast<int>(timeoutMs / 1000);
    BacnetDeviceSettings settings;
    settings.discover = false;
    settings.covMode = nx::bacnet::CovMode::None;  // the status flags' parts read as one block
    settings.deviceAddress = nodeIp + 1;
    static_cast<CBacnetDeviceProp*>(device.CustomProp())->Set(settings);
    FakeTag& value = device.AddTag(u"Value", u"AnalogInput.1.PresentValue", DATATYPE_FLOAT, 10);
    FakeTag& fault = device.AddTag(u"Fault", u"AnalogInput.1.StatusFlags.Fault", DATATYPE_BOOLEAN, 10);
    FakeTag& alarm = device.AddTag(u"Alarm", u"AnalogInput.1.StatusFlags.InAlarm", DATATYPE_BOOLEAN, 10);
    const auto awaited = [&]() -> std::function<bool()> {
      // The count is copied when the condition is made, so requests heard before that moment do
      // not satisfy it. `ready` and `fault` are held by reference and outlive the churn.
      const std::uint64_t heard = simulator.Requests();
      return [&ready, heard, &fault] { return ready(heard, fault); };
    };
    // Clearing the reports after a stop matters for the block read test: a good report left from
    // the previous cycle would fulfil the next cycle's condition before anything was read.
    const auto longest = nx::driver_test::ChurnChannel(
        host, channel, {&value, &fault, &alarm},
        {.cycles = kCycles, .awaited = awaited, .tickMs = 10, .afterStop = [&] { fault.reports.Clear(); }});
    EXPECT_TRUE(host.Stop());
    return longest;
  }

  const std::uint32_t nodeIp = nx::sim::TestLoopbackAddress();
  const std::uint16_t port = nx::sim::FreePort(nx::net::Protocol::Udp, nodeIp);
  nx::sim::BacnetDeviceCodec codec{kInstance};
  nx::sim::Simulator simulator{codec};
};

TEST_F(BacnetChurn, DeletionsEndAtOnceWhileTheDeviceNeverAnswers) {
  // Silence starts with the first request, so the channel is still waiting for that answer when it
  // is deleted.
  simulator.SetPlan(nx::sim::FaultPlan().From(1, {.kind = nx::sim::FaultKind::Silent}));
  nx::sim::UdpServer silent(simulator, nodeIp + 1, port);
  // Taken after the server is up, so that whatever threads the server runs belong to the baseline.
  const nx::driver_test::ThreadBaseline threads;
  // The request may wait 60 s. A deletion that sat out this timeout would go far beyond the 2 s
  // allowed below.
  const auto longest = Churn(60000, [&](std::uint64_t heard, const FakeTag&) { return simulator.Requests() > heard; });
  EXPECT_LT(longest, 2s);
  EXPECT_TRUE(threads.Settled());
}

TEST_F(BacnetChurn, DeletionsEndAtOnceWhileBlockReadsComplete) {
  nx::sim::UdpServer server(simulator, nodeIp + 1, port);
  const nx::driver_test::ThreadBaseline threads;
  // A good report of the fault flag shows that an answer has arrived and been decoded. Reports of
  // failed reads are not counted, as they would let the deletion start without a completed read.
  const auto longest = Churn(1000, [](std::uint64_t, const FakeTag& fault) {
    return fault.reports.CountIf([](const TagReport& r) { return r.good; }) > 0;
  });
  EXPECT_LT(longest, 2s);
  EXPECT_TRUE(threads.Settled());
}

}  // namespace
