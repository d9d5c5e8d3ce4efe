/*
 * Checks how DeviceRegistry decides which client's ReceiveQueue gets a datagram. Clients register
 * a queue under a device address or under a network and instance key, and Route then looks at the
 * sender, the frame type and the decoded contents. Ordinary replies are matched by address, I-Am
 * messages can also be matched by instance, and BBMD results go to the registration owner. The
 * fixture gives each test a fresh registry on network 1 with a BBMD, and two queues that stand for
 * two clients.
 */
#include "drivers/bacnet/drv_bacnet_ip/device_registry.h"

#include <gtest/gtest.h>

#include "drivers/bacnet/drv_bacnet_ip/tests/test_frames.h"
#include "platform/win/clock.h"

namespace nx::bacnet {
namespace {

using test::Frame;
using test::IAmApdu;
using test::Unicast;

constexpr std::uint32_t kLocalIp = 0x7F000001;
constexpr std::uint32_t kDeviceIp = 0xC0A8010A;
constexpr std::uint32_t kBbmdIp = 0xC0A80101;
constexpr std::uint16_t kPort = 0xBAC0;

// The MAC is the IP address followed by the port, high octet first, so 0xC0A8010A with port 0xBAC0
// on network 1 becomes 0001:C0A8010ABAC0.
std::string AddressOf(std::uint32_t ip, std::uint16_t port, std::uint16_t network = 1) {
  const BipAddress mac = MakeBipAddress(ip, port);
  return FormatAddress({network, Bytes(mac.begin(), mac.end())});
}

const Bytes kSimpleAck = test::ApduOf({.type = PduType::SimpleAck, .invokeId = 1, .serviceChoice = 15});

struct BacnetDeviceRegistry : ::testing::Test {
  DeviceRegistry registry{{.network = 1, .ip = kLocalIp, .port = kPort, .bbmdIp = kBbmdIp}};
  ReceiveQueue device;
  ReceiveQueue other;
};

TEST(BacnetDeviceKey, KeepsEveryNetworkBit) {
  // The instance fills the low 22 bits and the network sits above them: network 1, instance 5
  // gives 4194304 + 5 = 4194309.
  EXPECT_EQ(MakeDeviceKey(1, 5), (1ULL << 22) | 5);
  // Network 65535 shifted by 22 needs 38 bits, so the upper halves are 0 and 63. A key cut to 32
  // bits would lose the network's top bits.
  EXPECT_NE(MakeDeviceKey(0, 4194303) >> 32, MakeDeviceKey(65535, 4194303) >> 32);
  EXPECT_NE(MakeDeviceKey(0, 4194303), MakeDeviceKey(65535, 4194303));
  EXPECT_EQ(AddressOf(kDeviceIp, kPort), "0001:C0A8010ABAC0");
}

TEST_F(BacnetDeviceRegistry, DuplicatesAreRefusedAndKeysStayApart) {
  EXPECT_TRUE(registry.AddDeviceInstance(&device, MakeDeviceKey(0, 4194303)));
  EXPECT_TRUE(registry.AddDeviceInstance(&other, MakeDeviceKey(65535, 4194303)));
  // The key is already held by device, so a second queue cannot take it over; the same instance on
  // network 65535 was a different key.
  EXPECT_FALSE(registry.AddDeviceInstance(&other, MakeDeviceKey(0, 4194303)));
  EXPECT_TRUE(registry.AddDeviceAddress(&device, "0001:C0A8010ABAC0"));
  EXPECT_FALSE(registry.AddDeviceAddress(&other, "0001:C0A8010ABAC0"));
  registry.RemoveDeviceAddress("0001:C0A8010ABAC0");
  EXPECT_TRUE(registry.AddDeviceAddress(&other, "0001:C0A8010ABAC0"));
}

TEST_F(BacnetDeviceRegistry, RoutesBySenderAndDropsWhatNobodyWaitsFor) {
  ASSERT_TRUE(registry.AddDeviceAddress(&device, AddressOf(kDeviceIp, kPort)));
  EXPECT_EQ(registry.Route(Unicast(kSimpleAck), kDeviceIp, kPort), RouteResult::Queued);
  EXPECT_EQ(registry.Route(Unicast(kSimpleAck), kDeviceIp + 1, kPort), RouteResult::NoOwner);
  // The node's own broadcast comes back to its socket.
  EXPECT_EQ(registry.Route(Unicast(kSimpleAck), kLocalIp, kPort), RouteResult::Ignored);
  // The first octet must be 0x81 for BACnet/IP. Another value is ignored, while a frame that
  // starts correctly but holds nothing the registry can pass on is Undecodable.
  EXPECT_EQ(registry.Route(Bytes{0x82, 0x0A, 0x00, 0x04}, kDeviceIp, kPort), RouteResult::Ignored);
  // Read-Broadcast-Distribution-Table, and an I-Am-Router-To-Network.
  EXPECT_EQ(registry.Route(Bytes{0x81, 0x02, 0x00, 0x04}, kDeviceIp, kPort), RouteResult::Undecodable);
  EXPECT_EQ(registry.Route(Bytes{0x81, 0x0A, 0x00, 0x09, 0x01, 0x80, 0x01, 0x00, 0x05}, kDeviceIp, kPort),
            RouteResult::Undecodable);
  // Of the six datagrams above only the first was queued; every other result leaves the queue
  // untouched.
  ASSERT_EQ(device.Size(), 1U);
  const ReceivedMessage message = *device.Pop();
  EXPECT_EQ(FormatAddress(message.sourceAddress), "0001:C0A8010ABAC0");
  EXPECT_EQ(message.raw, Unicast(kSimpleAck));
}

TEST_F(BacnetDeviceRegistry, AnIAmReachesTheClientWaitingForItsInstance) {
  const Bytes iAm = Frame(BvllFunction::OriginalBroadcastNpdu, IAmApdu(5));
  // Neither the sender's address nor instance 5 is registered yet.
  EXPECT_EQ(registry.Route(iAm, kDeviceIp, kPort), RouteResult::NoOwner);
  ASSERT_TRUE(registry.AddDeviceInstance(&device, MakeDeviceKey(1, 5)));
  EXPECT_EQ(registry.Route(Frame(BvllFunction::OriginalBroadcastNpdu, IAmApdu(6)), kDeviceIp, kPort),
            RouteResult::NoOwner);
  EXPECT_EQ(registry.Route(iAm, kDeviceIp, kPort), RouteResult::Queued);
  // Behind a router the I-Am names its own network.
  ASSERT_TRUE(registry.AddDeviceInstance(&other, MakeDeviceKey(7, 5)));
  // The source network in the frame replaces the node's own network 1, so the lookup key is (7,
  // 5). The message goes to other although device waits for instance 5 on network 1 and the
  // sender's IP is the same.
  const NetworkAddress routed{7, {0x0A}};
  EXPECT_EQ(registry.Route(Frame(BvllFunction::OriginalUnicastNpdu, IAmApdu(5), routed), kDeviceIp, kPort),
            RouteResult::Queued);
  ASSERT_EQ(other.Size(), 1U);
  EXPECT_EQ(other.Pop()->sourceAddress, routed);
  // A non-I-Am from an unknown sender goes nowhere.
  EXPECT_EQ(registry.Route(Unicast(kSimpleAck), kDeviceIp, kPort), RouteResult::NoOwner);
}

TEST_F(BacnetDeviceRegistry, ForwardsAndResultsCountOnlyFromTheBbmd) {
  ASSERT_TRUE(registry.AddDeviceInstance(&device, MakeDeviceKey(1, 5)));
  const BipAddress original = MakeBipAddress(kDeviceIp, kPort);
  // A forwarded frame carries the original sender's address inside it, because the datagram itself
  // comes from the BBMD.
  const Bytes forwarded = Frame(BvllFunction::ForwardedNpdu, IAmApdu(5), std::nullopt, original);
  EXPECT_EQ(registry.Route(forwarded, kDeviceIp + 7, kPort), RouteResult::NotFromBbmd);
  EXPECT_EQ(registry.Route(forwarded, kBbmdIp, kPort), RouteResult::Queued);
  const ReceivedMessage message = *device.Pop();
  // The message names the forwarded device as its source, not the BBMD that delivered it, so
  // replies are matched to the right device.
  EXPECT_EQ(message.source, original);
  EXPECT_EQ(FormatAddress(message.sourceAddress), "0001:C0A8010ABAC0");

  const Bytes result{0x81, 0x00, 0x00, 0x06, 0x00, 0x30};
  // The BBMD is the right sender, but a result names no device, so without a registration owner
  // there is nobody to give it to.
  EXPECT_EQ(registry.Route(result, kBbmdIp, kPort), RouteResult::NoOwner);
  registry.SetRegistrationOwner(&other);
  EXPECT_TRUE(registry.OwnedByOther(&device));
  EXPECT_EQ(registry.Route(result, kDeviceIp, kPort), RouteResult::NotFromBbmd);
  EXPECT_EQ(registry.Route(result, kBbmdIp, kPort), RouteResult::Queued);
  EXPECT_EQ(other.Size(), 1U);

  // This registry has no BBMD address configured, so the same result is refused whoever sends it.
  DeviceRegistry local{{.network = 1, .ip = kLocalIp, .port = kPort}};
  EXPECT_EQ(local.Route(result, kBbmdIp, kPort), RouteResult::NotFromBbmd);
}

TEST_F(BacnetDeviceRegistry, RegistrationLastsItsTimeToLive) {
  // The start is 4096 ms before the 32-bit tick wraps. The first advance of 30,000 ms ends at tick
  // 25,904, below the start, yet 30,000 of the 60,000 ms must remain.
  win::SimulatedTick tick(0xFFFFF000);  // across the tick's wrap
  win::ScopedTickSource source(tick);
  EXPECT_EQ(registry.RegistrationRemaining(), 0U);
  registry.StartRegistrationTimer(true, 60);
  tick.Advance(30'000);
  EXPECT_EQ(registry.RegistrationRemaining(), 30'000U);
  tick.Advance(28'000);
  EXPECT_EQ(registry.RegistrationRemaining(), 2'000U);  // below a 3 s connect time-out: register again
  tick.Advance(2'000);
  EXPECT_EQ(registry.RegistrationRemaining(), 0U);
  registry.StartRegistrationTimer(true, 60);
  // Passing false ends the running registration at once, whatever time to live comes with it.
  registry.StartRegistrationTimer(false, 60);
  EXPECT_EQ(registry.RegistrationRemaining(), 0U);
}

}  // namespace
}  // namespace nx::bacnet
