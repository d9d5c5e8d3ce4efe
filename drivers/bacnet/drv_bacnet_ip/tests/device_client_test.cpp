// A device client binding to the simulated device over real sockets: at a fixed address, by
// Who-Is and I-Am, and through a BBMD; the capability reads and their messages.
#include "drivers/bacnet/drv_bacnet_ip/device_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/bacnet/tests/sim/bacnet/bacnet_device_codec.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::bacnet {
namespace {

constexpr std::uint32_t kInstance = 5;

// Keeps the messages in the order they were logged, so that tests can compare the whole list and
// notice a repeated one. The error state is given back as the client last set it; the remaining
// events do nothing.
struct RecordingEvents final : ClientEvents {
  std::vector<UINT> logged;
  bool errorState = false;
  void Log(UINT message) override { logged.push_back(message); }
  void LogRefusal(Refusal, std::uint8_t) override {}
  bool ErrorState() override { return errorState; }
  void SetErrorState(bool failed) override { errorState = failed; }
  bool AcceptNotification(const CovNotification&) override { return false; }
  void OnNotification(const CovNotification&) override {}
  bool OnResult(TransactionPhase, ConfirmedRequest&) override { return true; }
  void OnCompleted(TransactionPhase, bool) override {}
};

// A simulated device on its own loopback address at the channel's port.
struct SimDevice {
  // The simulator works on the codec and the server on the simulator. Declared in this order, the
  // server is destroyed first, while the objects it uses still exist.
  sim::BacnetDeviceCodec codec{kInstance};
  sim::Simulator simulator{codec};
  sim::UdpServer server;

  SimDevice(std::uint32_t ip, std::uint16_t port) : server(simulator, ip, port) {
    codec.SetProperty(8, kInstance, 107, {0x91, 0x00});
    codec.SetProperty(8, kInstance, 62, {0x22, 0x01, 0xE0});                       // 480 bytes
    codec.SetProperty(8, kInstance, 97, {0x85, 0x06, 0x00, 0x00, 0x0A, 0, 0, 0});  // bits 12, 14
  }
};

struct BacnetDeviceClient : ::testing::Test {
  const std::uint32_t nodeIp = sim::TestLoopbackAddress();
  const std::uint16_t port = sim::FreePort(net::Protocol::Udp, nodeIp);
  // Held by pointer so that a test can take the device off the network. It listens on the address
  // after the node's, at the same port.
  std::unique_ptr<SimDevice> device = std::make_unique<SimDevice>(nodeIp + 1, port);
  BacnetNode node;
  RecordingEvents events;

  BacnetDeviceClient() { EXPECT_TRUE(node.Open({.network = 1, .ip = nodeIp, .port = port, .bbmdIp = nodeIp + 1})); }

  // Short timeouts and two attempts keep the tests with silent devices quick.
  ConnectionSettings Fixed(std::uint32_t ip) const {
    ConnectionSettings s;
    s.instance = kInstance;
    s.deviceIp = ip;
    s.port = port;
    s.connectTimeoutMs = 500;
    s.timing = {kit::RequestAttempts(2), 200};
    return s;
  }
  // Address 0 leaves the device's address open; the client has to learn it from the answer.
  ConnectionSettings Discovering() const {
    ConnectionSettings s = Fixed(0);
    s.discover = true;
    s.localBroadcast = nodeIp + 1;  // on loopback the device's own address stands in for the subnet's
    return s;
  }
};

TEST_F(BacnetDeviceClient, AFixedAddressReadsTheThreeCapabilities) {
  DeviceClient client(node, events);
  client.RefreshSettings(Fixed(nodeIp + 1));
  ASSERT_TRUE(client.Connected());
  // One request for each of segmentation, APDU length and services.
  EXPECT_EQ(device->simulator.Requests(), 3U);
  EXPECT_EQ(client.Remote().maxApduLength, 480U);
  EXPECT_EQ(client.Remote().maxApduCode, 3U);
  // The device offers services 12 and 14, so 12 is shared and 15 is not.
  EXPECT_TRUE(BothSupport(client.Local(), client.Remote(), 12));
  EXPECT_FALSE(BothSupport(client.Local(), client.Remote(), 15));
  client.RefreshSettings(Fixed(nodeIp + 1));
  EXPECT_EQ(device->simulator.Requests(), 3U);  // still bound: nothing sent

  // Another address: the old key goes, the new device is read.
  SimDevice moved(nodeIp + 2, port);
  client.RefreshSettings(Fixed(nodeIp + 2));
  EXPECT_TRUE(client.Connected());
  // The new device gets its own three reads; nothing learned from the old one is carried over.
  EXPECT_EQ(moved.simulator.Requests(), 3U);
  // A second client can bind here only if the first has given up its claim, since a node refuses
  // two clients for one address.
  DeviceClient other(node, events);
  other.RefreshSettings(Fixed(nodeIp + 1));
  EXPECT_TRUE(other.Connected());  // the first address is free again
  EXPECT_TRUE(events.logged.empty());
}

TEST_F(BacnetDeviceClient, ARejectedServicesReadIsReportedOnce) {
  // Request 3 is the read of the supported services. The two reads before it succeed, so the
  // message names this step, and the second refresh must not log it again.
  device->simulator.SetPlan(sim::FaultPlan().From(
      3, {.kind = sim::FaultKind::OwnFault, .value = 9, .custom = sim::BacnetDeviceCodec::kReject}));
  DeviceClient client(node, events);
  client.RefreshSettings(Fixed(nodeIp + 1));
  client.RefreshSettings(Fixed(nodeIp + 1));
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(events.logged, std::vector<UINT>{strings::kNoServicesRead});
}

TEST_F(BacnetDeviceClient, TwoClientsOfOneAddressAndSilence) {
  // The first client holds the address for as long as it is bound, so the second is turned away
  // with one message over both refreshes.
  DeviceClient first(node, events), second(node, events);
  first.RefreshSettings(Fixed(nodeIp + 1));
  second.RefreshSettings(Fixed(nodeIp + 1));
  second.RefreshSettings(Fixed(nodeIp + 1));
  EXPECT_FALSE(second.Connected());
  EXPECT_EQ(events.logged, std::vector<UINT>{strings::kClientNotInitialized});

  events.logged.clear();
  device.reset();
  DeviceClient silent(node, events);
  // The address is a fresh one because `first` still claims nodeIp + 1; there the client would be
  // refused before it met any silence.
  silent.RefreshSettings(Fixed(nodeIp + 3));
  EXPECT_FALSE(silent.Connected());
  // The general message comes first, then the one for the segmentation read, which is the first of
  // the three and the one left without an answer.
  EXPECT_EQ(events.logged, (std::vector<UINT>{strings::kNotResponding, strings::kNoSegmentationRead}));
  EXPECT_TRUE(events.errorState);
}

TEST_F(BacnetDeviceClient, DiscoveryBindsToTheDeviceThatAnswers) {
  DeviceClient client(node, events);
  client.RefreshSettings(Discovering());
  ASSERT_TRUE(client.Connected());
  EXPECT_EQ(client.DeviceIp(), nodeIp + 1);
  // The device's own property says 480, so 1476 shows that the length was taken from the
  // announcement and not read.
  EXPECT_EQ(client.Remote().maxApduLength, 1476U);  // from the I-Am
  EXPECT_EQ(device->simulator.Requests(), 2U);      // Who-Is, then the services read

  DeviceClient unanswered(node, events);
  ConnectionSettings nobody = Discovering();
  // The simulated device is instance 5 and does not answer a search for 6. The client keeps
  // address 0 and logs the missing answer once over two refreshes.
  nobody.instance = kInstance + 1;
  unanswered.RefreshSettings(nobody);
  unanswered.RefreshSettings(nobody);
  EXPECT_FALSE(unanswered.Connected());
  EXPECT_EQ(unanswered.DeviceIp(), 0U);
  EXPECT_EQ(events.logged, std::vector<UINT>{strings::kNoIAm});
}

TEST_F(BacnetDeviceClient, AForeignDeviceRegistersWithItsBbmdFirst) {
  device->codec.forwardedFrom = (std::uint64_t{nodeIp + 1} << 16) | port;
  ConnectionSettings settings = Discovering();
  settings.foreignDevice = true;
  settings.bbmdIp = nodeIp + 1;
  DeviceClient client(node, events);
  client.RefreshSettings(settings);
  ASSERT_TRUE(client.Connected());
  EXPECT_EQ(device->simulator.Requests(), 3U);  // registration, distributed Who-Is, services
  // The registration belongs to the node's registry and not to one client, so it can be seen from
  // here.
  EXPECT_GT(node.Registry().RegistrationRemaining(), 50'000U);

  device->codec.registrationResult = 0x0030;
  // Ends the registration the first client obtained. While it ran, the second client would have no
  // need to register and would not meet the refusal set above.
  node.Registry().StartRegistrationTimer(false, 0);
  DeviceClient refused(node, events);
  refused.RefreshSettings(settings);
  EXPECT_FALSE(refused.Connected());
  EXPECT_EQ(events.logged, std::vector<UINT>{strings::kNoForeignRegistration});
}

}  // namespace
}  // namespace nx::bacnet
