// The simulated NetLink gateway against the S7 protocol library's NetLink frames over a
// loopback connection: reads and writes of a station's areas, a missing area's error code, the
// release of a station, and a stale reference that the reply check passes over.
#include "drivers/siemens/tests/sim/s7/netlink_gateway.h"

#include <gtest/gtest.h>

#include "drivers/protocols/s7/netlink_frames.h"
#include "tests/sim/sockets.h"

namespace nx::sim::test {
namespace {

using namespace std::chrono_literals;
using namespace nx::protocols::s7;

// The codec, the simulator and the server are members of the fixture, so a test can look at the
// gateway's memory directly as well as through its replies. Block 10 of station 2 has four
// distinct bytes to read and two zeros to write over.
class NetLinkGatewayTest : public ::testing::Test {
 protected:
  NetLinkGatewayTest() : simulator_(codec_) { codec_.SetArea(2, '1', 10, {0x11, 0x22, 0x33, 0x44, 0, 0}); }

  void Connect() {
    ASSERT_TRUE(server_.Listening());
    ASSERT_EQ(net::Socket::Create(net::Protocol::Tcp, client_), 0);
    ASSERT_EQ(client_.Connect(server_.Endpoint(), 2s, nullptr), 0);
  }

  // TCP may hand over a frame in pieces, so this loops until all bytes are in. A receive of 0
  // bytes ends it, or the loop would not stop.
  bool ReadAll(std::uint8_t* into, std::size_t bytes) {
    std::size_t have = 0;
    while (have < bytes) {
      std::size_t received = 0;
      if (client_.Receive(into + have, bytes - have, received, 2s, nullptr) != 0 || received == 0) return false;
      have += received;
    }
    return true;
  }

  // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
  Bytes Exchange(const Bytes& frame) {
    std::size_t sent = 0;
    EXPECT_EQ(client_.SendAll(frame.data(), frame.size(), sent, 2s, nullptr), 0);
    return Next();
  }

  Bytes Next() {
    Bytes reply(kNetLinkHeaderBytes);
    if (!ReadAll(reply.data(), reply.size())) return {};
    // Relies on NetLinkFrameLength counting the header: the resize keeps the header bytes already
    // read, and the rest is read in behind them.
    reply.resize(NetLinkFrameLength(std::span<const std::uint8_t, kNetLinkHeaderBytes>(reply.data(), 8)));
    if (!ReadAll(reply.data() + kNetLinkHeaderBytes, reply.size() - kNetLinkHeaderBytes)) return {};
    return reply;
  }

  // The order matters: the simulator is built from the codec and the server from the simulator,
  // and members are destroyed in reverse.
  NetLinkGatewayCodec codec_;
  Simulator simulator_;
  TcpServer server_{simulator_};
  net::Socket client_;
};

TEST_F(NetLinkGatewayTest, ReadsWritesAndReleasesStations) {
  Connect();
  // Two bytes from offset 1, so the reply must be 0x22 0x33; a read that ignored the offset would
  // show 0x11.
  const NetLinkItem word = *NetLinkItemOf(MemoryClass::DataBlock, 10, 1, 2);
  const Bytes read = Exchange(NetLinkJob(word, 1, 2, false));
  const NetLinkReply reply = CheckNetLinkReply(read, 1, NetLinkFunction::DataBlock, false);
  ASSERT_EQ(reply.verdict, NetLinkVerdict::Good);
  EXPECT_EQ(Bytes(reply.data.begin(), reply.data.end()), (Bytes{0x22, 0x33}));

  const Bytes value{0xBE, 0xEF};
  const Bytes written = Exchange(NetLinkJob(*NetLinkItemOf(MemoryClass::DataBlock, 10, 4, 2), 2, 2, true, value));
  EXPECT_EQ(CheckNetLinkReply(written, 2, NetLinkFunction::DataBlock, true).verdict, NetLinkVerdict::Good);
  // The whole block is compared, which also shows that the bytes before offset 4 were left alone.
  EXPECT_EQ(codec_.Area(2, '1', 10), (Bytes{0x11, 0x22, 0x33, 0x44, 0xBE, 0xEF}));

  const Bytes missing = Exchange(NetLinkJob(*NetLinkItemOf(MemoryClass::DataBlock, 11, 0, 2), 3, 2, false));
  const NetLinkReply refused = CheckNetLinkReply(missing, 3, NetLinkFunction::DataBlock, false);
  EXPECT_EQ(refused.verdict, NetLinkVerdict::Error);
  EXPECT_EQ(refused.errorCode, 0x0A);

  const Bytes released = Exchange(NetLinkRelease(4, 2));
  EXPECT_EQ(CheckNetLinkReply(released, 4, NetLinkFunction::Release, true).verdict, NetLinkVerdict::Good);
  EXPECT_EQ(codec_.Released(), std::vector<std::uint8_t>{2});
}

TEST_F(NetLinkGatewayTest, AStaleReferenceIsPassedOver) {
  // The read is the first request on this connection, so the plan's 1 means that read.
  simulator_.SetPlan(FaultPlan().On(1, {.kind = FaultKind::WrongSequence, .at = -1, .thenOwn = true}));
  Connect();
  const NetLinkItem word = *NetLinkItemOf(MemoryClass::DataBlock, 10, 0, 2);
  const Bytes stale = Exchange(NetLinkJob(word, 5, 2, false));
  EXPECT_EQ(CheckNetLinkReply(stale, 5, NetLinkFunction::DataBlock, false).verdict, NetLinkVerdict::Ignore);
  // One request brings two replies here; the second is read without sending anything.
  const Bytes own = Next();
  EXPECT_EQ(CheckNetLinkReply(own, 5, NetLinkFunction::DataBlock, false).verdict, NetLinkVerdict::Good);
}

}  // namespace
}  // namespace nx::sim::test
