// A device's link of either transport against one simulated device on loopback UDP and TCP.
#include "drivers/kit/transport/protocol_link.h"

#include <gtest/gtest.h>

#include <chrono>

#include "drivers/kit/transport/tests/sequence_device.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::kit {
namespace {

using namespace std::chrono_literals;

TEST(ProtocolLink, EachRequestGoesOverTheTransportAskedForAndTheOtherIsClosed) {
  test::SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer tcp(simulator);
  sim::UdpServer udp(simulator);
  EventLoop loop;
  ASSERT_TRUE(loop.Start());
  test::Owner owner;
  test::SequenceFraming framing;
  ProtocolLink link(loop, owner, framing.framer, framing.matcher);
  LinkRules rules;
  rules.connectTimeoutMs = 1000;

  std::uint16_t number = 0;
  Link* stream = nullptr;
  for (const bool useUdp : {false, true, false, true}) {
    SCOPED_TRACE(useUdp ? "UDP" : "TCP");
    const std::size_t before = owner.outcomes.Count();
    const LinkPeer peer{.remote = useUdp ? udp.Endpoint() : tcp.Endpoint()};
    Link* used = nullptr;
    loop.RunAndWait([&] {
      used = &link.For(useUdp, rules);
      used->Request(peer, test::Frame(++number, {1}), 1000);
    });
    ASSERT_TRUE(owner.outcomes.WaitForCount(before + 1, 5s));
    EXPECT_TRUE(std::holds_alternative<sim::Bytes>(owner.outcomes.Events().at(before))) << simulator.Record().Dump();
    if (useUdp) {
      // The stream client was closed as the datagram one was asked for.
      if (stream != nullptr) {
        EXPECT_FALSE(stream->IsConnected());
      }
      continue;
    }
    if (stream != nullptr) {
      EXPECT_EQ(used, stream) << "one client of each kind";
    }
    stream = used;
    EXPECT_TRUE(stream->IsConnected());
  }
  link.Close();
  loop.Stop();
}

}  // namespace
}  // namespace nx::kit
