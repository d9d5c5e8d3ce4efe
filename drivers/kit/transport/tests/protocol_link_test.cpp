// A device's link of either transport against one simulated device on loopback UDP and TCP.
#include "drivers/kit/transport/protocol_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "drivers/kit/transport/tests/sequence_device.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::kit {
namespace {

using namespace std::chrono_literals;

// Counts the set-ups it is asked for; it has nothing to set up.
class CountingSession final : public LinkSession {
 public:
  std::vector<std::uint8_t> SetUpFrame(std::size_t step) override {
    if (step == 0) ++setUps;
    return {};
  }
  Matcher::Verdict JudgeSetUp(std::size_t, std::span<const std::uint8_t>) override { return Matcher::Verdict::Accept; }

  std::atomic<int> setUps{0};
};

class ProtocolLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loop_.Start());
    rules_.connectTimeoutMs = 1000;
  }
  void TearDown() override {
    link_.Close();
    loop_.Stop();
  }

  // One request over the transport asked for, answered: the client it went on.
  Link* Request(bool udp) {
    const std::size_t before = owner_.outcomes.Count();
    const LinkPeer peer{.remote = udp ? udp_.Endpoint() : tcp_.Endpoint()};
    Link* used = nullptr;
    loop_.RunAndWait([&] {
      used = &link_.For(udp, rules_);
      used->Request(peer, test::Frame(++number_, {1}), 1000);
    });
    EXPECT_TRUE(owner_.outcomes.WaitForCount(before + 1, 5s));
    EXPECT_TRUE(owner_.outcomes.Count() > before &&
                std::holds_alternative<sim::Bytes>(owner_.outcomes.Events().at(before)))
        << simulator_.Record().Dump();
    return used;
  }

  test::SequenceCodec codec_;
  sim::Simulator simulator_{codec_};
  sim::TcpServer tcp_{simulator_};
  sim::UdpServer udp_{simulator_};
  EventLoop loop_;
  test::Owner owner_;
  test::SequenceFraming framing_;
  CountingSession session_;
  ProtocolLink link_{loop_, owner_, framing_.framer, framing_.matcher, &session_};
  LinkRules rules_;
  std::uint16_t number_ = 0;
};

TEST_F(ProtocolLinkTest, EachRequestGoesOverTheTransportAskedForAndTheOtherIsClosed) {
  Link* stream = nullptr;
  for (const bool useUdp : {false, true, false, true}) {
    SCOPED_TRACE(useUdp ? "UDP" : "TCP");
    Link* used = Request(useUdp);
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
}

TEST_F(ProtocolLinkTest, ASessionGivenIsTheStreamClientsAlone) {
  // TCP, UDP, then TCP again on a new connection: a set-up after each of the stream's connects.
  const struct {
    bool udp;
    int setUps;
  } kSteps[] = {{false, 1}, {true, 1}, {false, 2}};
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.udp ? "UDP" : "TCP");
    Request(step.udp);
    EXPECT_EQ(session_.setUps.load(), step.setUps);
  }
}

}  // namespace
}  // namespace nx::kit
