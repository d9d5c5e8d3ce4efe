// The stream and datagram clients against the device simulators of tests/sim on loopback, on
// the protocol of sequence_device.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "drivers/kit/transport/datagram_client.h"
#include "drivers/kit/transport/stream_client.h"
#include "drivers/kit/transport/tests/sequence_device.h"
#include "drivers/test_host/recorder.h"
#include "platform/net/socket_errors.h"
#include "platform/win/clock.h"
#include "tests/sim/sockets.h"

namespace nx::kit {
namespace {

using namespace std::chrono_literals;
using sim::Bytes;
using sim::Fault;
using sim::FaultKind;
using Clock = std::chrono::steady_clock;
using test::Frame;
using test::kHeader;
using test::Outcome;
using test::Owner;
using test::SequenceCodec;

// One device on one loop: a client of the kind, its framer and matcher, and the numbers of its
// requests.
template <class Client>
struct Device {
  explicit Device(net::Endpoint endpoint, const LinkRules& rules) : peer{.remote = endpoint} {
    EXPECT_TRUE(loop.Start());
    client = std::make_unique<Client>(loop, owner, framer, matcher, rules);
  }
  ~Device() { client.reset(); }

  // Sends the next request and waits for its outcome.
  Outcome Ask(Bytes body, DWORD timeoutMs = 1000) {
    const std::size_t before = owner.outcomes.Count();
    loop.RunAndWait([&] { client->Request(peer, Frame(++number, body), timeoutMs); });
    EXPECT_TRUE(owner.outcomes.WaitForCount(before + 1, 5s));
    return owner.outcomes.Events().at(before);
  }

  // The body of the reply to the next request, which must carry that request's number.
  Bytes AskForReply(Bytes body) {
    const Outcome outcome = Ask(std::move(body));
    if (!std::holds_alternative<Bytes>(outcome)) return {};
    const Bytes& reply = std::get<Bytes>(outcome);
    EXPECT_EQ(reply[0] << 8 | reply[1], number);
    return Bytes(reply.begin() + kHeader, reply.end());
  }

  EventLoop loop;
  Owner owner;
  LengthFieldFramer framer{{.headerLength = kHeader, .offset = 2, .width = 2, .minFrame = 5, .maxFrame = 64}};
  NumberMatcher matcher{{.offset = 0, .width = 2}};
  std::unique_ptr<Client> client;
  LinkPeer peer;
  std::uint16_t number = 0;
};

struct StreamDevice : Device<StreamClient> {
  explicit StreamDevice(net::Endpoint endpoint, const LinkRules& rules = {}) : Device(endpoint, rules) {}
};

TEST(StreamClient, AnswersOnOneConnectionHoweverTheyArriveAndDropsStaleOnes) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  simulator.SetPlan(sim::FaultPlan()
                        .On(2, {.kind = FaultKind::Split, .at = 3, .ms = 20})
                        .On(3, {.kind = FaultKind::ByteByByte, .ms = 2})
                        .On(4, {.kind = FaultKind::StaleReply})
                        .On(5, {.kind = FaultKind::RepeatedReply})
                        .On(7, {.kind = FaultKind::NoiseAfter}));
  StreamDevice device(server.Endpoint());
  for (std::uint8_t i = 1; i <= 8; ++i) {
    const Outcome outcome = device.Ask({i, 0x10, 0x20});
    ASSERT_TRUE(std::holds_alternative<Bytes>(outcome)) << "request " << int{i};
    EXPECT_EQ(std::get<Bytes>(outcome), Frame(device.number, {0x20, 0x10, i})) << "request " << int{i};
  }
  EXPECT_EQ(server.connections.load(), 1);
  EXPECT_EQ(device.client->BadReplies(), 0u);
}

TEST(StreamClient, LateReplyTimesOutAndIsNeverTakenForTheNextOne) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  simulator.SetPlan(sim::FaultPlan().On(1, {.kind = FaultKind::Late, .ms = 150}));
  LinkRules rules;
  rules.closeOnTimeOut = false;  // the connection stays, and the late reply reaches it
  StreamDevice device(server.Endpoint(), rules);
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({1}, 50)), LinkFailure::TimedOut);
  std::this_thread::sleep_for(200ms);  // the late reply has come
  EXPECT_EQ(std::get<Bytes>(device.Ask({2, 3})), Frame(2, {3, 2}));
  EXPECT_EQ(server.connections.load(), 1);
}

TEST(StreamClient, BadRepliesFailTheTryAndTooManyCloseTheLink) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  simulator.SetPlan(sim::FaultPlan().For(1, 3, {.kind = FaultKind::WrongSequence, .at = 5}));
  LinkRules rules;
  rules.maxBadReplies = 2;
  StreamDevice device(server.Endpoint(), rules);
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({1})), LinkFailure::BadReply);
  EXPECT_TRUE(device.client->IsConnected());
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({1})), LinkFailure::BadReply);
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({1})), LinkFailure::BadReply);
  EXPECT_FALSE(device.client->IsConnected()) << "the third bad reply in a row closes";
  EXPECT_EQ(device.AskForReply({4}), Bytes{4});
  EXPECT_EQ(server.connections.load(), 2);
}

// More time-outs than the rules allow close the link, unless enough good replies in a row came
// between them: the connection stays open across fewer.
TEST(StreamClient, TooManyTimeOutsCloseTheLinkUnlessGoodRepliesCameBetween) {
  struct Case {
    const char* name;
    std::vector<bool> silent;  // of the requests in turn
    bool closed;
  };
  const Case kCases[] = {
      {"three time-outs in a row", {true, true, true}, true},
      {"two good replies between", {true, true, false, false, true, true}, false},
      {"one good reply between", {true, false, true, true}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SequenceCodec codec;
    sim::Simulator simulator(codec);
    sim::TcpServer server(simulator);
    sim::FaultPlan plan;
    for (std::size_t i = 0; i < c.silent.size(); ++i) {
      if (c.silent[i]) plan.On(i + 1, {.kind = FaultKind::Silent});
    }
    simulator.SetPlan(plan);
    LinkRules rules;
    rules.closeOnTimeOut = false;
    rules.maxTimeOuts = 2;
    rules.goodRepliesForgive = 2;
    StreamDevice device(server.Endpoint(), rules);
    for (const bool silent : c.silent) {
      const Outcome outcome = device.Ask({7}, 50);
      EXPECT_EQ(std::holds_alternative<LinkFailure>(outcome), silent);
    }
    EXPECT_EQ(device.client->IsConnected(), !c.closed);
    EXPECT_EQ(device.AskForReply({8}), Bytes{8});
    EXPECT_EQ(server.connections.load(), c.closed ? 2 : 1);
  }
}

// A bad reply has the peer heard out where the rules say so: the try fails once it has been
// silent for the time-outs given, on the same connection; a peer that talks on is heard no
// longer than one time-out more.
TEST(StreamClient, ABadReplyIsHeardOutUntilThePeerFallsSilent) {
  constexpr DWORD kTimeoutMs = 100;
  LinkRules rules;
  rules.hearOutTimeOuts = 2;
  {
    SequenceCodec codec;
    sim::Simulator simulator(codec);
    sim::TcpServer server(simulator);
    simulator.SetPlan(sim::FaultPlan().On(1, {.kind = FaultKind::WrongSequence, .at = 5}));
    StreamDevice device(server.Endpoint(), rules);
    const auto start = Clock::now();
    EXPECT_EQ(std::get<LinkFailure>(device.Ask({1}, kTimeoutMs)), LinkFailure::BadReply);
    EXPECT_GE(Clock::now() - start, 2 * std::chrono::milliseconds(kTimeoutMs)) << "silent for two time-outs";
    EXPECT_TRUE(device.client->IsConnected());
    EXPECT_EQ(device.AskForReply({2}), Bytes{2});
    EXPECT_EQ(server.connections.load(), 1);
  }
  {
    // A length far beyond the framer's bounds, the reply's 44 bytes 30 ms apart: 1.3 s in all,
    // against a hearing of at most three time-outs (600 ms) from the bad header.
    SequenceCodec codec;
    sim::Simulator simulator(codec);
    sim::TcpServer server(simulator);
    simulator.SetPlan(sim::FaultPlan()
                          .On(1, {.kind = FaultKind::Garble, .at = 2, .value = 0x40})
                          .On(1, {.kind = FaultKind::ByteByByte, .ms = 30}));
    StreamDevice device(server.Endpoint(), rules);
    const auto start = Clock::now();
    EXPECT_EQ(std::get<LinkFailure>(device.Ask(Bytes(40, 0x11), 2 * kTimeoutMs)), LinkFailure::BadReply);
    EXPECT_LT(Clock::now() - start, 1100ms) << "not until the peer fell silent";
  }
}

TEST(StreamClient, OversizedReplyIsDrainedWholeBeforeTheTryFails) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  StreamDevice device(server.Endpoint());
  // 70 bytes of body: more than the framer's 64 in all. Split, so that its rest comes later.
  simulator.SetPlan(sim::FaultPlan().On(1, {.kind = FaultKind::Split, .at = 10, .ms = 30}));
  EXPECT_EQ(std::get<LinkFailure>(device.Ask(Bytes(70, 0x55))), LinkFailure::BadReply);
  EXPECT_EQ(device.AskForReply({9}), Bytes{9});
  EXPECT_EQ(server.connections.load(), 1) << "nothing of the oversized reply was taken for the next";
}

TEST(StreamClient, AReplyAsLongAsTheReceiveCapacityIsTaken) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  LinkRules rules;
  rules.receiveCapacity = kHeader + 40;
  StreamDevice device(server.Endpoint(), rules);
  EXPECT_EQ(device.AskForReply(Bytes(40, 0x55)), Bytes(40, 0x55)) << "the whole buffer";
  simulator.SetPlan(sim::FaultPlan().On(simulator.Requests() + 1, {.kind = FaultKind::Split, .at = 10, .ms = 30}));
  EXPECT_EQ(device.AskForReply(Bytes(40, 0x66)), Bytes(40, 0x66)) << "the whole buffer in two pieces";
  EXPECT_EQ(std::get<LinkFailure>(device.Ask(Bytes(41, 0x77))), LinkFailure::BadReply) << "a byte more";
}

TEST(StreamClient, PeerThatClosesIsGivenUpAtOnce) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  simulator.SetPlan(sim::FaultPlan().On(1, {.kind = FaultKind::HangUp, .at = 2}));
  StreamDevice device(server.Endpoint());
  const auto start = Clock::now();
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({1}, 3000)), LinkFailure::Closed);
  EXPECT_LT(Clock::now() - start, 2s) << "not at the end of the time-out";
  EXPECT_EQ(device.AskForReply({2}), Bytes{2});
  EXPECT_EQ(server.connections.load(), 2);
}

TEST(StreamClient, ConnectsOnDemandAndReconnectsAsTheRulesSay) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator, net::kLoopbackAddress, 0, sim::Connections::Replace);
  sim::TcpServer other(simulator);
  LinkRules rules;
  rules.idleCloseMs = 100;
  StreamDevice device(server.Endpoint(), rules);
  EXPECT_FALSE(device.client->IsConnected()) << "nothing before the first request";
  ASSERT_TRUE(std::holds_alternative<Bytes>(device.Ask({1})));
  ASSERT_TRUE(driver_test::WaitUntil([&] { return !device.client->IsConnected(); }, 2s)) << "idle close";
  ASSERT_TRUE(std::holds_alternative<Bytes>(device.Ask({2})));
  EXPECT_EQ(server.connections.load(), 2);
  device.peer.remote = other.Endpoint();  // the device's ID changed
  ASSERT_TRUE(std::holds_alternative<Bytes>(device.Ask({3})));
  EXPECT_EQ(other.connections.load(), 1);
  device.peer.remote.address = 0xFFFFFFFFu;
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({4})), LinkFailure::ConnectFailed) << "never the broadcast address";
}

TEST(StreamClient, RefusedUnansweredAndUnboundConnectsFail) {
  sim::StalledTcpAddress stalled;
  LinkRules rules;
  rules.connectTimeoutMs = 100;
  StreamDevice device({net::kLoopbackAddress, sim::FreePort(net::Protocol::Tcp)}, rules);
  EXPECT_EQ(device.client->ConnectError(), 0);
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({1})), LinkFailure::ConnectFailed) << "refused";
  EXPECT_EQ(device.client->ConnectError(), WSAECONNREFUSED) << "the system's code kept";
  device.peer.remote = {net::kLoopbackAddress, stalled.Port()};
  const auto start = Clock::now();
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({1})), LinkFailure::ConnectFailed) << "never accepted";
  EXPECT_GE(Clock::now() - start, 90ms);
  EXPECT_EQ(device.client->ConnectError(), WSAETIMEDOUT);
  // 192.0.2.1 (a documentation address) is no adapter of this computer.
  device.peer.adapter = 0xC0000201u;
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({1})), LinkFailure::BindFailed);
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({1})), LinkFailure::BindFailed);
  EXPECT_EQ(device.owner.bindFailures.Count(), 1u) << "told once until a bind succeeds";
  EXPECT_EQ(device.owner.bindFailures.Events()[0], WSAEADDRNOTAVAIL) << "with the system's code";
}

TEST(StreamClient, ClientGoneWithItsRequestInFlightIsNeverWaitedOn) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  sim::StalledTcpAddress stalled;
  simulator.SetPlan(sim::FaultPlan().On(2, {.kind = FaultKind::Late, .ms = 50}));
  StreamDevice device(server.Endpoint());
  ASSERT_TRUE(std::holds_alternative<Bytes>(device.Ask({1})));
  Owner otherOwner;
  StreamClient other(device.loop, otherOwner, device.framer, device.matcher);
  // Sent on the open connection and gone in the same round of the loop, while another link of
  // the loop has a request in flight (its connect).
  device.loop.RunAndWait([&] {
    device.client->Request(device.peer, Frame(2, {2}), 1000);
    device.client.reset();
    other.Request({.remote = {net::kLoopbackAddress, stalled.Port()}}, Frame(3, {3}), 1000);
  });
  device.loop.RunAndWait([] {});
  EXPECT_EQ(device.owner.outcomes.Count(), 1u);
}

TEST(StreamClient, ArrivingBytesRestartTheTimeOutWhereTheRulesSay) {
  // A reply of 6 bytes, 40 ms apart: 200 ms in all, against a time-out of 120 ms.
  for (const bool restart : {false, true}) {
    SequenceCodec codec;
    sim::Simulator simulator(codec);
    sim::TcpServer server(simulator);
    simulator.SetPlan(sim::FaultPlan().On(1, {.kind = FaultKind::ByteByByte, .ms = 40}));
    LinkRules rules;
    rules.restartTimeOutOnBytes = restart;
    StreamDevice device(server.Endpoint(), rules);
    const Outcome outcome = device.Ask({1, 2}, 120);
    if (restart) {
      EXPECT_EQ(std::get<Bytes>(outcome), Frame(1, {2, 1}));
    } else {
      EXPECT_EQ(std::get<LinkFailure>(outcome), LinkFailure::TimedOut);
    }
  }
}

TEST(StreamClient, ReplyTimeOutRunsOnTheTickSource) {
  win::SimulatedTick tick(1000);
  win::ScopedTickSource scoped(tick);
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  simulator.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  LinkRules rules;
  rules.restartTimeOutOnBytes = true;
  StreamDevice device(server.Endpoint(), rules);
  ASSERT_TRUE(device.client->Request(device.peer, Frame(1, {1}), 500));
  std::this_thread::sleep_for(100ms);
  device.loop.Nudge();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(device.owner.outcomes.Count(), 0u) << "no simulated time has passed";
  tick.Advance(499);
  device.loop.Nudge();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(device.owner.outcomes.Count(), 0u);
  tick.Advance(1);
  device.loop.Nudge();
  ASSERT_TRUE(device.owner.outcomes.WaitForCount(1, 2s));
  EXPECT_EQ(std::get<LinkFailure>(device.owner.Last()), LinkFailure::TimedOut);
}

TEST(StreamClient, TerminatedFramesWithAnInterRequestDelay) {
  // A device that answers each line with the line upper-cased.
  class LineCodec final : public sim::Codec {
   public:
    std::size_t RequestLength(std::span<const std::uint8_t> input) const override {
      const auto end = std::find(input.begin(), input.end(), '\r');
      return end == input.end() ? 0 : static_cast<std::size_t>(end - input.begin()) + 1;
    }
    sim::Frames Answer(std::span<const std::uint8_t> request) override {
      Bytes answer(request.begin(), request.end());
      for (auto& c : answer) c = static_cast<std::uint8_t>(std::toupper(c));
      return {answer};
    }
  } codec;
  class AnyReply final : public Matcher {
    Verdict Judge(std::span<const std::uint8_t>) override { return Verdict::Accept; }
  } matcher;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  simulator.SetPlan(sim::FaultPlan().On(2, {.kind = FaultKind::ByteByByte, .ms = 1}));
  const Bytes cr{'\r'};
  const TerminatorFramer framer(cr, 32);
  EventLoop loop;
  ASSERT_TRUE(loop.Start());
  Owner owner;
  LinkRules rules;
  rules.interRequestDelayMs = 80;
  StreamClient client(loop, owner, framer, matcher, rules);
  const LinkPeer peer{.remote = server.Endpoint()};
  const Bytes first{'r', 'd', '\r'};
  const Bytes second{'w', 'r', ' ', '1', '\r'};
  ASSERT_TRUE(client.Request(peer, first, 1000));
  ASSERT_TRUE(owner.outcomes.WaitForCount(1));
  const auto start = Clock::now();
  ASSERT_TRUE(client.Request(peer, second, 1000));
  ASSERT_TRUE(owner.outcomes.WaitForCount(2));
  EXPECT_GE(Clock::now() - start, 75ms);
  EXPECT_EQ(std::get<Bytes>(owner.outcomes.Events()[0]), (Bytes{'R', 'D', '\r'}));
  EXPECT_EQ(std::get<Bytes>(owner.outcomes.Events()[1]), (Bytes{'W', 'R', ' ', '1', '\r'}));
}

// An owner that posts its next request from inside each outcome, under a lock of its own that
// its hooks take, as the drivers' channel objects do.
class ChainingOwner final : public LinkOwner {
 public:
  void OnReply(std::span<const std::uint8_t>) override { Next(true); }
  void OnNoReply(LinkFailure why) override {
    failures.Add(why);
    Next(false);
  }
  void Next(bool replied) {
    std::lock_guard lock(mutex);  // deadlocks when told from inside the Request below
    if (replied) ++replies;
    if (chained-- <= 0) return;
    const std::uint8_t request[] = {0, static_cast<std::uint8_t>(++number), 0, 1, 7};
    client->Request(nextPeer, request, 1000);
  }
  std::mutex mutex;
  Link* client = nullptr;
  LinkPeer nextPeer;
  int chained = 0;
  int replies = 0;
  std::uint8_t number = 0;
  driver_test::Recorder<LinkFailure> failures;
};

TEST(StreamClient, OutcomesKnownAtOnceAreNeverToldFromInsideRequest) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  EventLoop loop;
  ASSERT_TRUE(loop.Start());
  ChainingOwner owner;
  const LengthFieldFramer framer({.headerLength = kHeader, .offset = 2, .width = 2, .minFrame = 5, .maxFrame = 64});
  NumberMatcher matcher({.offset = 0, .width = 2});
  StreamClient client(loop, owner, framer, matcher);
  owner.client = &client;
  // The first reply chains a request to the broadcast address, whose connect fails at once,
  // and that failure chains one to the device again.
  owner.nextPeer = {.remote = {0xFFFFFFFFu, 502}};
  owner.chained = 1;
  loop.RunAndWait([&] { client.Request({.remote = server.Endpoint()}, Frame(0, {1}), 1000); });
  ASSERT_TRUE(owner.failures.WaitForCount(1));
  EXPECT_EQ(owner.failures.Events()[0], LinkFailure::ConnectFailed);
  {
    std::lock_guard lock(owner.mutex);
    owner.nextPeer = {.remote = server.Endpoint()};
    owner.chained = 1;
  }
  loop.RunAndWait([&] { client.Request({.remote = {0xFFFFFFFFu, 502}}, Frame(0, {1}), 1000); });
  ASSERT_TRUE(driver_test::WaitUntil([&] {
    std::lock_guard lock(owner.mutex);
    return owner.replies == 2;
  }));
}

struct DatagramDevice : Device<DatagramClient> {
  explicit DatagramDevice(net::Endpoint endpoint) : Device(endpoint, DatagramRules()) {}
};

TEST(DatagramClient, OneFramePerDatagramStaleOnesSkippedShortOnesFailed) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::UdpServer server(simulator);
  simulator.SetPlan(sim::FaultPlan()
                        .On(2, {.kind = FaultKind::StaleReply})
                        .On(3, {.kind = FaultKind::HangUp, .at = -1})
                        .On(4, {.kind = FaultKind::WrongSequence, .at = 9})
                        .On(5, {.kind = FaultKind::Silent}));
  DatagramDevice device(server.Endpoint());
  EXPECT_EQ(std::get<Bytes>(device.Ask({1, 2})), Frame(1, {2, 1}));
  EXPECT_EQ(std::get<Bytes>(device.Ask({3, 4})), Frame(2, {4, 3})) << "the stale datagram is skipped";
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({5, 6})), LinkFailure::Truncated);
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({7})), LinkFailure::BadReply);
  EXPECT_EQ(device.client->BadReplies(), 1u);
  EXPECT_EQ(std::get<LinkFailure>(device.Ask({8}, 100)), LinkFailure::TimedOut);
  EXPECT_EQ(std::get<Bytes>(device.Ask({9})), Frame(6, {9}));
}

TEST(EventLoop, StopIsBoundedAndPostsAfterItAreRefused) {
  EventLoop loop;
  ASSERT_TRUE(loop.Start());
  int ran = 0;
  loop.RunAndWait([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  const auto start = Clock::now();
  EXPECT_TRUE(loop.Stop(1000));
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_FALSE(loop.Post([&] { ++ran; }));
  loop.RunAndWait([&] { ++ran; });  // done on the caller's thread once the loop is gone
  EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace nx::kit
