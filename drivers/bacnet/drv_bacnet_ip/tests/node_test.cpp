// The client transaction over a channel's node and a real UDP socket, against the simulated
// device of tests/sim: replies routed by sender, a segmented reply acknowledged by window, and
// the device's faults (silence, late, garbled and refused replies).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "drivers/bacnet/drv_bacnet_ip/tests/node_rig.h"

namespace nx::bacnet {
namespace {

using test::DeviceRig;
using test::NodeClient;

// Runs a client transaction against a simulated device over loopback UDP and checks how it ends:
// the completion flags, the value and the number of frames. The fixture inherits the rig, so each
// test gets a fresh device and node, and its client is made after them because it registers its
// queue with the node. The test's own thread steps the transaction, through Read or a loop of its
// own. The fault cases build a rig for each case instead, and the bind test needs no device.
struct BacnetNodeWithDevice : ::testing::Test, DeviceRig {};

TEST_F(BacnetNodeWithDevice, AReadGoesOutAndItsReplyComesBackBySender) {
  NodeClient client(node, device.Endpoint());
  client.Read();
  ASSERT_TRUE(client.completion);
  EXPECT_EQ(*client.completion, std::make_pair(true, false));
  ASSERT_TRUE(client.ValueRead());
  EXPECT_FLOAT_EQ(client.ValueRead()->real, 21.5F);
  EXPECT_EQ(simulator.Requests(), 1U);
}

TEST_F(BacnetNodeWithDevice, ASegmentedReplyIsAcknowledgedByItsWindow) {
  // The length byte is 201: one byte for the character set and the 200 letters.
  Bytes text{0x75, 201, 0x00};
  text.insert(text.end(), 200, 'z');
  codec.SetProperty(0, 1, 85, text);
  codec.segmentSize = 22;  // ten segments
  // Segments are numbered from 0 and the first is acknowledged by itself, so windows of 4 end at
  // segments 4 and 8, and segment 9 ends the reply.
  codec.window = 4;
  NodeClient client(node, device.Endpoint());
  client.Read();
  ASSERT_TRUE(client.ValueRead());
  EXPECT_EQ(client.ValueRead()->text, std::string(200, 'z'));
  // The request, then Segment-ACKs after segments 0, 4, 8 and the last.
  EXPECT_EQ(simulator.Requests(), 5U);
}

TEST(BacnetNodeFaults, EachFaultOfTheDevice) {
  struct Case {
    const char* name;
    sim::FaultPlan plan;
    bool success;
    bool timedOut;
    std::size_t sends;
  };
  // With three attempts of 300 ms, a reply 1000 ms late misses all of them (900 ms in total):
  // three sends and a time-out. A fault on request 1 alone costs one resend. A reject is an
  // answer, so it ends the transaction after one send, unsuccessful but not timed out.
  const Case cases[] = {
      {"first reply missing", sim::FaultPlan().On(1, {.kind = sim::FaultKind::Silent}), true, false, 2},
      {"every reply late", sim::FaultPlan().From(1, {.kind = sim::FaultKind::Late, .ms = 1000}), false, true, 3},
      {"reply to another invoke ID", sim::FaultPlan().On(1, {.kind = sim::FaultKind::WrongSequence, .at = 1}), true,
       false, 2},
      {"garbled PDU type", sim::FaultPlan().On(1, {.kind = sim::FaultKind::Garble, .at = 6, .value = 0x90}), true,
       false, 2},
      {"rejected",
       sim::FaultPlan().On(1,
                           {.kind = sim::FaultKind::OwnFault, .value = 9, .custom = sim::BacnetDeviceCodec::kReject}),
       false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceRig rig;
    rig.simulator.SetPlan(c.plan);
    NodeClient client(rig.node, rig.device.Endpoint());
    client.Read();
    ASSERT_TRUE(client.completion);
    EXPECT_EQ(*client.completion, std::make_pair(c.success, c.timedOut));
    EXPECT_EQ(client.sent, c.sends);
  }
}

TEST_F(BacnetNodeWithDevice, AnUnknownPropertyCompletesWithTheDevicesError) {
  NodeClient client(node, device.Endpoint());
  ReadPropertyRequest read;
  read.object = {0, 2};
  read.property = 85;
  ASSERT_TRUE(client.transaction.BeginConfirmed(read, 2, ExpectedReply::ComplexAck, {kit::RequestAttempts(1), 300}));
  // A hundred passes of 10 ms outlast the 300 ms time-out, so a lost reply ends the loop too.
  for (int pass = 0; pass < 100 && client.transaction.Busy(); ++pass) {
    client.transaction.Step(client.queue);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(client.result);
  EXPECT_EQ(std::get<ReadPropertyRequest>(*client.result).error, (ErrorRecord{2, 32}));
  EXPECT_EQ(*client.completion, std::make_pair(false, false));
}

TEST(BacnetNodeBind, AFailedBindIsReportedOnceUntilABindSucceeds) {
  const std::uint32_t ip = sim::TestLoopbackAddress();
  net::Socket holder;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Udp, holder), 0);
  // Port 0 lets the system choose a free port, which the node then fails to bind while the holder
  // keeps it.
  ASSERT_EQ(holder.Bind({ip, 0}), 0);
  net::Endpoint held;
  ASSERT_EQ(holder.LocalEndpoint(held), 0);
  int reports = 0;
  BacnetNode node([&](int) { ++reports; });
  const NodeEndpoint endpoint{.network = 1, .ip = ip, .port = held.port};
  EXPECT_FALSE(node.Open(endpoint));
  EXPECT_FALSE(node.Open(endpoint));
  EXPECT_EQ(reports, 1);
  const Bytes frame{0x81, 0x0A, 0x00, 0x04};
  EXPECT_FALSE(node.SendTo(frame, ip, 47808));  // nothing goes from an unbound node
  holder.Close();
  EXPECT_TRUE(node.Open(endpoint));
  EXPECT_TRUE(node.SendTo(frame, ip, held.port));
  EXPECT_FALSE(node.SendTo(Bytes(kMaxDatagram + 1, 0x81), ip, held.port));
  EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace nx::bacnet
