// Datagram nodes: one socket shared by several devices and routed by sender, on loopback; and
// broadcasts and multicasts between two network namespaces of the test's own joined by a veth
// pair (skipped where the machine refuses them), against the device simulators of tests/sim
// with the fault plan's late, short, garbled, split and missing replies. Nothing is sent
// outside 127.0.0.0/8 and the two namespaces.
#include "drivers/kit/transport/datagram_node.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/kit/transport/tests/sequence_device.h"
#include "tests/peers/namespace_pair.h"
#include "tests/sim/sockets.h"

namespace nx::kit {
namespace {

using namespace std::chrono_literals;
using namespace nx::kit::test;
using sim::Bytes;
using sim::FaultKind;
using Clock = std::chrono::steady_clock;
using Side = nx::test::NamespacePair::Side;

constexpr std::uint32_t kGroup = 0xEF4E0001u;  // 239.78.0.1, administratively scoped

// A device behind a node: its client, owner and framing.
struct NodeDevice {
  NodeDevice(EventLoop& loop, DatagramNode& node, std::uint32_t address)
      : client(std::make_unique<NodeClient>(loop, node, address, owner, framing.framer, framing.matcher)) {}
  Outcome Ask(const net::Endpoint& to, std::uint16_t number, Bytes body, DWORD timeoutMs = 200) {
    const std::size_t before = owner.outcomes.Count();
    EXPECT_TRUE(client->Request({.remote = to}, Frame(number, std::move(body)), timeoutMs));
    EXPECT_TRUE(owner.outcomes.WaitForCount(before + 1, 5s));
    return owner.outcomes.Events().at(before);
  }
  Owner owner;
  test::SequenceFraming framing;
  std::unique_ptr<NodeClient> client;
};

// The node's owner receives what no device's route takes.
class Collector final : public DatagramReceiver {
 public:
  void OnDatagram(const net::Endpoint& from, std::span<const std::uint8_t> datagram) override {
    senders.Add(from.address);
    datagrams.Add(Bytes(datagram.begin(), datagram.end()));
  }
  driver_test::Recorder<std::uint32_t> senders;
  driver_test::Recorder<Bytes> datagrams;
};

TEST(DatagramNode, FixedPortSocketSharedBySeveralDevicesRoutedBySender) {
  SequenceCodec codec;
  sim::Simulator near(codec);
  sim::Simulator far(codec);
  near.SetPlan(sim::FaultPlan().On(1, {.kind = FaultKind::Late, .ms = 80}));
  sim::UdpServer nearServer(near, net::kLoopbackAddress);
  const std::uint32_t farAddress = sim::TestLoopbackAddress();
  sim::UdpServer farServer(far, farAddress);
  EventLoop loop;
  ASSERT_TRUE(loop.Start());
  const std::uint16_t port = sim::FreePort(net::Protocol::Udp);
  DatagramNode node(loop, {.local = {net::kAnyAddress, port}});
  ASSERT_EQ(node.Open(), 0);
  EXPECT_EQ(node.Local().port, port);
  Collector stray;
  loop.RunAndWait([&] { node.SetDefaultReceiver(&stray); });
  NodeDevice slow(loop, node, net::kLoopbackAddress);
  NodeDevice quick(loop, node, farAddress);
  // Both in flight at once: the late one is answered after the other.
  ASSERT_TRUE(slow.client->Request({.remote = nearServer.Endpoint()}, Frame(1, {1, 2}), 500));
  ASSERT_TRUE(quick.client->Request({.remote = farServer.Endpoint()}, Frame(7, {3, 4}), 500));
  ASSERT_TRUE(slow.owner.outcomes.WaitForCount(1));
  ASSERT_TRUE(quick.owner.outcomes.WaitForCount(1));
  EXPECT_EQ(std::get<Bytes>(slow.owner.Last()), Frame(1, {2, 1}));
  EXPECT_EQ(std::get<Bytes>(quick.owner.Last()), Frame(7, {4, 3}));
  // Both simulators saw the node's fixed port.
  EXPECT_EQ(near.Record().Count(sim::Direction::ToDevice), 1u);
  EXPECT_EQ(far.Record().Count(sim::Direction::ToDevice), 1u);
  EXPECT_EQ(stray.datagrams.Count(), 0u);
  quick.client.reset();  // its route goes with it: what its device sends now is stray
  loop.RunAndWait([&] {
    const std::uint8_t late[] = {0, 9, 0, 1, 9};
    node.SendTo(farServer.Endpoint(), late);
  });
  ASSERT_TRUE(stray.senders.WaitForCount(1));
  EXPECT_EQ(stray.senders.Events()[0], farAddress);
}

// Two namespaces, an event loop in the left one; each test skips where the machine refuses.
class NamespacedNode : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    if (!pair.Create(reason)) GTEST_SKIP() << "no network namespaces here: " << reason;
    ASSERT_TRUE(pair.RunIn(Side::kLeft, [&] { ASSERT_TRUE(loop.Start()); }));
  }
  // The simulator in the right namespace on every address and `port`.
  void ServeRight(std::uint16_t port) {
    ASSERT_TRUE(pair.RunIn(Side::kRight, [&] {
      server = std::make_unique<sim::UdpServer>(simulator, net::kAnyAddress, port);
      ASSERT_TRUE(server->Listening());
    }));
  }

  nx::test::NamespacePair pair;
  EventLoop loop;  // its thread lives in the left namespace
  SequenceCodec codec;
  sim::Simulator simulator{codec};
  std::unique_ptr<sim::UdpServer> server;
};

struct FaultCase {
  std::string name;
  std::optional<sim::Fault> fault;
  std::optional<LinkFailure> failure;  // none: the reply
};

const std::vector<FaultCase> kFaultCases = {
    {"none", std::nullopt, std::nullopt},
    {"late", sim::Fault{.kind = FaultKind::Late, .ms = 400}, LinkFailure::TimedOut},
    {"short", sim::Fault{.kind = FaultKind::HangUp, .at = -1}, LinkFailure::Truncated},
    {"garbled", sim::Fault{.kind = FaultKind::WrongSequence, .at = 5}, LinkFailure::BadReply},
    {"missing", sim::Fault{.kind = FaultKind::Silent}, LinkFailure::TimedOut},
    {"after a missing one", std::nullopt, std::nullopt},
    // Last: its second datagram comes after the outcome, and would be judged with the next.
    {"split", sim::Fault{.kind = FaultKind::Split, .at = 3}, LinkFailure::Truncated},
};

// Requests sent to `to` (a broadcast address or a group), answered by the right side's device.
void AskThroughFaults(sim::Simulator& simulator, NodeDevice& device, const net::Endpoint& to) {
  sim::FaultPlan plan;
  for (std::size_t i = 0; i < kFaultCases.size(); ++i) {
    if (kFaultCases[i].fault) plan.On(i + 1, *kFaultCases[i].fault);
  }
  simulator.SetPlan(plan);
  for (std::size_t i = 0; i < kFaultCases.size(); ++i) {
    const auto number = static_cast<std::uint16_t>(i + 1);
    const auto body = static_cast<std::uint8_t>(0x30 + i);
    const Outcome outcome = device.Ask(to, number, {body, 0x01}, 300);
    const FaultCase& expected = kFaultCases[i];
    if (expected.failure) {
      ASSERT_TRUE(std::holds_alternative<LinkFailure>(outcome)) << expected.name;
      EXPECT_EQ(std::get<LinkFailure>(outcome), *expected.failure) << expected.name;
    } else {
      ASSERT_TRUE(std::holds_alternative<Bytes>(outcome)) << expected.name;
      EXPECT_EQ(std::get<Bytes>(outcome), Frame(number, {0x01, body})) << expected.name;
    }
  }
}

TEST_F(NamespacedNode, BroadcastRequestIsAnsweredByTheDeviceAndRoutedByItsAddress) {
  ServeRight(47801);
  DatagramNode node(loop, {.broadcast = true});
  ASSERT_EQ(node.Open(), 0);
  NodeDevice device(loop, node, nx::test::NamespacePair::kRightAddress);
  AskThroughFaults(simulator, device, {nx::test::NamespacePair::kBroadcastAddress, 47801});
}

TEST_F(NamespacedNode, BroadcastWithoutTheOptionIsRefused) {
  DatagramNode node(loop, {});
  ASSERT_EQ(node.Open(), 0);
  NodeDevice device(loop, node, nx::test::NamespacePair::kRightAddress);
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({nx::test::NamespacePair::kBroadcastAddress, 47801}, 1, {1})),
            LinkFailure::SendFailed);
}

TEST_F(NamespacedNode, MulticastRequestReachesTheGroupsMemberOnTheChosenInterface) {
  ServeRight(47802);
  ASSERT_EQ(server->JoinGroup(kGroup, nx::test::NamespacePair::kRightAddress), 0);
  DatagramNode node(loop, {.multicastGroup = kGroup, .interfaceAddress = nx::test::NamespacePair::kLeftAddress});
  ASSERT_EQ(node.Open(), 0);
  NodeDevice device(loop, node, nx::test::NamespacePair::kRightAddress);
  AskThroughFaults(simulator, device, {kGroup, 47802});
}

TEST_F(NamespacedNode, OwnBroadcastsAndMulticastsAreDroppedAndAGroupLeftHearsNoMore) {
  constexpr std::uint16_t kPort = 47803;
  const auto left = nx::test::NamespacePair::kLeftAddress;
  const auto right = nx::test::NamespacePair::kRightAddress;
  // Both nodes on one fixed port and members of one group, the right one on a loop of its own
  // in the right namespace.
  EventLoop rightLoop;
  std::unique_ptr<DatagramNode> listener;
  ASSERT_TRUE(pair.RunIn(Side::kRight, [&] {
    ASSERT_TRUE(rightLoop.Start());
    listener = std::make_unique<DatagramNode>(
        rightLoop,
        DatagramNodeSettings{.local = {net::kAnyAddress, kPort}, .multicastGroup = kGroup, .interfaceAddress = right});
    ASSERT_EQ(listener->Open(), 0);
  }));
  Collector heard;
  Collector echoed;
  rightLoop.RunAndWait([&] { listener->SetReceiver(left, &heard); });
  DatagramNode speaker(
      loop,
      {.local = {net::kAnyAddress, kPort}, .broadcast = true, .multicastGroup = kGroup, .interfaceAddress = left});
  ASSERT_EQ(speaker.Open(), 0);
  loop.RunAndWait([&] { speaker.SetDefaultReceiver(&echoed); });
  const Bytes announce = Frame(kNoticeNumbers, {'A'});
  loop.RunAndWait([&] {
    EXPECT_EQ(speaker.SendTo({nx::test::NamespacePair::kBroadcastAddress, kPort}, announce), 0);
    EXPECT_EQ(speaker.SendTo({kGroup, kPort}, announce), 0);
  });
  ASSERT_TRUE(heard.datagrams.WaitForCount(2));
  EXPECT_EQ(heard.datagrams.Events()[0], announce);
  ASSERT_TRUE(driver_test::WaitUntil([&] { return speaker.OwnDropped() >= 2; }, 2s))
      << "its own broadcast and multicast came back to the speaker";
  EXPECT_EQ(echoed.datagrams.Count(), 0u);

  rightLoop.RunAndWait([&] { EXPECT_EQ(listener->Leave(kGroup, right), 0); });
  loop.RunAndWait([&] { EXPECT_EQ(speaker.SendTo({kGroup, kPort}, announce), 0); });
  loop.RunAndWait([&] { EXPECT_EQ(speaker.SendTo({nx::test::NamespacePair::kBroadcastAddress, kPort}, announce), 0); });
  ASSERT_TRUE(heard.datagrams.WaitForCount(3));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(heard.datagrams.Count(), 3u) << "only the broadcast reached a node that left the group";
  listener.reset();
}

TEST_F(NamespacedNode, SendOnlyNodeMulticastsOnTheChosenInterfaceWithoutJoining) {
  constexpr std::uint16_t kPort = 47804;
  const auto right = nx::test::NamespacePair::kRightAddress;
  EventLoop rightLoop;
  std::unique_ptr<DatagramNode> listener;
  ASSERT_TRUE(pair.RunIn(Side::kRight, [&] {
    ASSERT_TRUE(rightLoop.Start());
    listener = std::make_unique<DatagramNode>(
        rightLoop,
        DatagramNodeSettings{.local = {net::kAnyAddress, kPort}, .multicastGroup = kGroup, .interfaceAddress = right});
    ASSERT_EQ(listener->Open(), 0);
  }));
  Collector heard;
  rightLoop.RunAndWait([&] { listener->SetDefaultReceiver(&heard); });
  // No group joined: the option alone sends out of the left interface.
  DatagramNode sender(loop, {.interfaceAddress = nx::test::NamespacePair::kLeftAddress, .multicastSend = true});
  ASSERT_EQ(sender.Open(), 0);
  const Bytes datagram{0x0D, 0x01, 0x02};
  loop.RunAndWait([&] { EXPECT_EQ(sender.SendTo({kGroup, kPort}, datagram), 0); });
  ASSERT_TRUE(heard.datagrams.WaitForCount(1));
  EXPECT_EQ(heard.datagrams.Events()[0], datagram);
  EXPECT_EQ(heard.senders.Events()[0], nx::test::NamespacePair::kLeftAddress);
  listener.reset();
}

}  // namespace
}  // namespace nx::kit
