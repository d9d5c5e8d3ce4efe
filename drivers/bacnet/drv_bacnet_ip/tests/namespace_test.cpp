// The machine's own address list and broadcasts, in a private network namespace with an
// adapter of 192.168.1.20/24: the subnet's broadcast address, and a device found by a Who-Is
// broadcast that answers with a broadcast I-Am.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "drivers/bacnet/drv_bacnet_ip/device_client.h"
#include "drivers/bacnet/drv_bacnet_ip/local_addresses.h"
#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/bacnet/tests/sim/bacnet/bacnet_device_codec.h"
#include "platform/net/socket.h"
#include "tests/peers/net_namespace.h"

namespace nx::bacnet {
namespace {

constexpr std::uint32_t kAdapter = 0xC0A80114;    // 192.168.1.20
constexpr std::uint32_t kDevice = 0xC0A8011E;     // 192.168.1.30
constexpr std::uint32_t kBroadcast = 0xC0A801FF;  // 192.168.1.255
// 47808 is 0xBAC0, the standard BACnet/IP port.
constexpr std::uint16_t kPort = 47808;
constexpr std::uint32_t kInstance = 77;

class PrivateNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static makes the setup run once per process, so later tests reuse the same namespace and
    // adapter. A failure text is kept too, and each test is then skipped with that reason instead
    // of failing.
    static const std::string failure = [] {
      std::string reason;
      // The order matters: the namespace comes first, so that the adapter and its addresses are
      // created inside it and leave the machine's own network alone.
      if (!modbus_tcp::test::EnterPrivateNetwork(reason)) return reason;
      if (!modbus_tcp::test::AddVethPair("bn0", "192.168.1.20/24", reason)) return reason;
      // The device's own address on the same subnet.
      if (std::system("ip addr add 192.168.1.30/24 dev bn0") != 0) return std::string("no device address");
      return std::string();
    }();
    if (!failure.empty()) GTEST_SKIP() << failure;
  }
};

// A device at 192.168.1.30 that hears broadcasts on the subnet's broadcast address and
// answers a Who-Is with a broadcast I-Am, everything else to its sender.
class BroadcastDevice {
 public:
  sim::BacnetDeviceCodec codec{kInstance};

  BroadcastDevice() {
    EXPECT_EQ(net::Socket::Create(net::Protocol::Udp, m_unicast), 0);
    EXPECT_EQ(m_unicast.SetOption(net::SocketOption::Broadcast, 1), 0);
    EXPECT_EQ(m_unicast.Bind({kDevice, kPort}), 0);
    // On Linux a UDP socket bound to a unicast address does not receive datagrams sent to the
    // subnet's broadcast address, so a second socket is bound to that address.
    EXPECT_EQ(net::Socket::Create(net::Protocol::Udp, m_broadcasts), 0);
    // Lets another socket on this machine that also sets the option share the broadcast address
    // and port.
    EXPECT_EQ(m_broadcasts.SetOption(net::SocketOption::ReuseAddress, 1), 0);
    EXPECT_EQ(m_broadcasts.Bind({kBroadcast, kPort}), 0);
    codec.SetProperty(8, kInstance, 97, {0x85, 0x06, 0x00, 0x00, 0x0A, 0, 0, 0});
    // The threads start last, once both sockets are bound and the codec has its property.
    m_threads[0] = std::thread([this] { Serve(m_unicast, false); });
    m_threads[1] = std::thread([this] { Serve(m_broadcasts, true); });
  }
  ~BroadcastDevice() {
    // The event is set before the joins, and both joins finish before the sockets and the codec
    // are destroyed, since the threads use them until they return.
    m_stop.Set();
    for (std::thread& thread : m_threads) thread.join();
  }

 private:
  void Serve(net::Socket& socket, bool broadcasts) {
    std::array<std::uint8_t, 2048> buffer;
    while (!m_stop.IsSet()) {
      std::size_t received = 0, sent = 0;
      net::Endpoint from;
      // A timeout or an error just goes round the loop, which checks the stop event again after at
      // most about 100 ms.
      if (socket.ReceiveFrom(buffer.data(), buffer.size(), received, from, net::Timeout(100), &m_stop) != 0) continue;
      // A reply sent to the broadcast address also reaches this device's own broadcast socket, and
      // without this check it would go to the codec as if it were a request.
      if (from == net::Endpoint{kDevice, kPort}) continue;  // its own broadcast I-Am
      const net::Endpoint to = broadcasts ? net::Endpoint{kBroadcast, kPort} : from;
      for (const sim::Bytes& frame : codec.Answer({buffer.data(), received})) {
        m_unicast.SendTo(to, frame.data(), frame.size(), sent);
      }
    }
  }

  net::Socket m_unicast, m_broadcasts;
  net::WakeEvent m_stop;
  std::thread m_threads[2];
};

struct QuietEvents final : ClientEvents {
  // Message IDs are recorded in order, so a test can require that nothing was logged, or exactly
  // one message.
  std::vector<UINT> logged;
  void Log(UINT message) override { logged.push_back(message); }
  void LogRefusal(Refusal, std::uint8_t) override {}
  bool ErrorState() override { return false; }
  void SetErrorState(bool) override {}
  bool AcceptNotification(const CovNotification&) override { return false; }
  void OnNotification(const CovNotification&) override {}
  bool OnResult(TransactionPhase, ConfirmedRequest&) override { return true; }
  void OnCompleted(TransactionPhase, bool) override {}
};

TEST_F(PrivateNetwork, TheAdaptersSubnetGivesTheBroadcast) {
  EXPECT_EQ(AdapterAddress(kDefaultAdapter), kAdapter);
  EXPECT_EQ(BroadcastAddress(kDefaultAdapter), kBroadcast);
  EXPECT_EQ(BroadcastAddress(kAdapter), kBroadcast);
  EXPECT_EQ(BroadcastAddress(kAdapter + 2), std::nullopt);
}

TEST_F(PrivateNetwork, AWhoIsBroadcastFindsTheDeviceByItsBroadcastIAm) {
  BroadcastDevice device;
  ConnectionSettings settings;
  // The settings give the instance but no device IP, so the address checked below can only come
  // from the I-Am.
  settings.discover = true;
  settings.instance = kInstance;
  settings.port = kPort;
  settings.localBroadcast = BroadcastAddress(kAdapter);
  settings.connectTimeoutMs = 2000;
  settings.timing = {kit::RequestAttempts(2), 500};
  {
    BacnetNode node;
    ASSERT_TRUE(node.Open({.network = 1, .ip = kAdapter, .port = kPort}, BroadcastAddress(kAdapter)));
    QuietEvents events;
    DeviceClient client(node, events);
    client.RefreshSettings(settings);
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.DeviceIp(), kDevice);
    EXPECT_EQ(client.DevicePort(), kPort);
    EXPECT_TRUE(events.logged.empty());
  }
  // The unicast socket alone hears no broadcast I-Am.
  BacnetNode deaf;
  // Opened without the broadcast address, this node can still send the Who-Is, but the I-Am goes
  // to an address it does not listen on.
  ASSERT_TRUE(deaf.Open({.network = 1, .ip = kAdapter, .port = kPort}));
  QuietEvents events;
  DeviceClient client(deaf, events);
  // This attempt is meant to run out of time, so a shorter limit keeps the test quick.
  settings.connectTimeoutMs = 500;
  client.RefreshSettings(settings);
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(events.logged, std::vector<UINT>{strings::kNoIAm});
}

}  // namespace
}  // namespace nx::bacnet
