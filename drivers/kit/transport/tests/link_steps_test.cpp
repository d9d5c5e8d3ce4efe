// The steps around a link's requests against the device simulators of tests/sim on loopback,
// on the protocol of sequence_device.h: a session set up after each connect, filling in each
// request and released before a planned close, pauses, sends that await no reply, periodic sends, a link that
// follows the request's device, and one link shared by several devices.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "drivers/kit/transport/shared_link.h"
#include "drivers/kit/transport/sync_link.h"
#include "drivers/kit/transport/tests/sequence_device.h"
#include "tests/sim/sockets.h"

namespace nx::kit {
namespace {

using namespace std::chrono_literals;
using namespace nx::kit::test;
using sim::Bytes;
using sim::FaultKind;
using Clock = std::chrono::steady_clock;

// Log-in frames are numbered from 0x8000 up, clear of the small numbers the tests give their
// requests, so a recorded list of numbers shows which frames came from the session.
constexpr std::uint16_t kLoginNumber = 0x8000;
const Bytes kRelease = Frame(kNoticeNumbers, {'R'});

// A log-in of two steps, each answered under its own number; a release notice before a close.
class LoginSession final : public LinkSession {
 public:
  // The link asks for step 0, 1 and so on, and an empty frame ends the set-up. Steps 0 and 1 go
  // out as 0x8000 and 0x8001, step 2 yields nothing, and the waiting request follows.
  std::vector<std::uint8_t> SetUpFrame(std::size_t step) override {
    if (step >= 2) return {};
    return Frame(static_cast<std::uint16_t>(kLoginNumber + step), {'L', static_cast<std::uint8_t>(step)});
  }
  Matcher::Verdict JudgeSetUp(std::size_t step, std::span<const std::uint8_t> frame) override {
    // The number stands in the first two bytes, high byte first: at step 1 only 0x80 0x01 is
    // accepted. Any other number fails the whole set-up at once, so a reply to step 0 can't pass
    // for one to step 1.
    const bool mine = std::size_t(frame[0] << 8 | frame[1]) == kLoginNumber + step;
    return mine ? Matcher::Verdict::Accept : Matcher::Verdict::FailNoRetry;
  }
  std::vector<std::uint8_t> ReleaseFrame() override { return kRelease; }
  void OnClosed() override { ++closed; }
  int closed = 0;
};

// A set-up whose reply gives an offset that the session adds to every request's number, as a
// session handle or node number goes into each request; the offset lasts as long as the connection.
class NumberingSession final : public LinkSession {
 public:
  // One step only. Its two data bytes 00 01 are chosen so that the reversed reply carries 01 00, a
  // value that differs from what was sent and so must have been read from the reply.
  std::vector<std::uint8_t> SetUpFrame(std::size_t step) override {
    if (step > 0) return {};
    return Frame(kLoginNumber, {0x00, 0x01});  // answered reversed: an offset of 0x100
  }
  Matcher::Verdict JudgeSetUp(std::size_t, std::span<const std::uint8_t> frame) override {
    // The data starts at byte 4, after the number and the rest of the header, so 01 00 gives
    // 0x100. This relies on the reply carrying both data bytes that SetUpFrame sent.
    offset = static_cast<std::uint16_t>(frame[4] << 8 | frame[5]);
    return Matcher::Verdict::Accept;
  }
  // Rewrites the number in place, high byte first, so request 1 leaves as 0x101 when the offset is
  // 0x100. The reply comes back under the new number, so the matcher has to judge it against the
  // filled frame and not the one the caller passed. Adding the offset twice to one request would
  // give 0x201, which is why the calls are counted.
  bool FillRequest(std::vector<std::uint8_t>& request) override {
    const auto number = static_cast<std::uint16_t>((request[0] << 8 | request[1]) + offset);
    request[0] = static_cast<std::uint8_t>(number >> 8);
    request[1] = static_cast<std::uint8_t>(number);
    ++filled;
    return true;
  }
  // The offset belongs to the connection that gave it; left in place, it would be added to
  // requests on the next one before that one's set-up had replaced it.
  void OnClosed() override { offset = 0; }
  std::uint16_t offset = 0;
  int filled = 0;
};

// A link of the kind on a loop of its own, to a simulator on a server of the kind.
template <class Kind, class Server>
struct OnLoop {
  OnLoop() {
    // EXPECT and not ASSERT, because a fatal gtest assertion returns from the function and can't
    // be used in a constructor.
    EXPECT_TRUE(loop.Start());
    client = std::make_unique<Kind>(loop, owner, framing.framer, framing.matcher);
  }
  LinkPeer Peer() const { return {.remote = server.Endpoint()}; }
  // The order of the members matters: the simulator is built on the codec and the server on the
  // simulator, and the client, declared last, is destroyed first, while the loop, the owner and
  // the framing it was given still exist.
  SequenceCodec codec;
  sim::Simulator simulator{codec};
  Server server{simulator};
  SequenceFraming framing;
  EventLoop loop;
  Owner owner;
  std::unique_ptr<Kind> client;
};

// The numbers of the frames a simulator received, in order.
std::vector<int> NumbersReceived(const sim::Simulator& simulator) {
  std::vector<int> numbers;
  for (const Bytes& frame : simulator.Record().BytesOf(sim::Direction::ToDevice)) {
    numbers.push_back(frame[0] << 8 | frame[1]);
  }
  return numbers;
}

// Follows two connections of one link: the first ends by Close, the second by the link's
// destructor. The inner block makes that destructor run before the record is checked.
TEST(LinkSteps, SessionIsSetUpOnEachConnectAndReleasedBeforeAPlannedClose) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  test::SequenceFraming framing;
  LoginSession session;
  {
    SyncStreamClient link(framing.framer, framing.matcher);
    link.TheLink().SetSession(&session);
    const LinkPeer peer{.remote = server.Endpoint()};
    EXPECT_TRUE(link.Request(peer, Frame(1, {1, 2}), 500).replied);
    EXPECT_TRUE(link.Request(peer, Frame(2, {3}), 500).replied);
    link.Close();
    // Waits until the server has seen the close, so that the release notice and the end of the
    // first connection come before request 3 in the record.
    ASSERT_TRUE(driver_test::WaitUntil([&] { return server.closes.load() == 1; }));
    EXPECT_TRUE(link.Request(peer, Frame(3, {4}), 500).replied) << "a new connection, set up again";
  }
  EXPECT_EQ(NumbersReceived(simulator),
            (std::vector<int>{kLoginNumber, kLoginNumber + 1, 1, 2, kNoticeNumbers, kLoginNumber, kLoginNumber + 1, 3}))
      << "the link's destruction releases nothing: its owner may be gone";
  // Two connections ended but only the one closed by Close was told to the session, hence 1 and
  // not 2.
  EXPECT_EQ(session.closed, 1) << "nor tells the session";
}

TEST(LinkSteps, SessionFillsInEachRequestWhatItsSetUpGaveAndTheMatcherTakesItsReply) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  test::SequenceFraming framing;
  NumberingSession session;
  SyncStreamClient link(framing.framer, framing.matcher);
  link.TheLink().SetSession(&session);
  const LinkPeer peer{.remote = server.Endpoint()};
  // The first request connects (the set-up goes first), the second finds the connection set up.
  EXPECT_TRUE(link.Request(peer, Frame(1, {1}), 500).replied);
  EXPECT_TRUE(link.Request(peer, Frame(2, {2}), 500).replied);
  EXPECT_EQ(session.filled, 2) << "once per request";
  // One log-in for both requests, then 1 + 0x100 and 2 + 0x100: the offset learned at the connect
  // still holds for the second request.
  EXPECT_EQ(NumbersReceived(simulator), (std::vector<int>{kLoginNumber, 0x101, 0x102}));
}

// Each fault spoils the reply to the second log-in step, so the first step has already been
// accepted when the set-up breaks off. Every case gets its own simulator, server and link, so the
// counts start from zero.
TEST(LinkSteps, FailedSetUpEndsTheRequestWithoutRetriesAndTheNextConnectTriesAgain) {
  const std::vector<std::pair<std::string, sim::Fault>> faults = {
      {"refused (another number)", {.kind = FaultKind::WrongSequence, .at = 3}},
      {"missing", {.kind = FaultKind::Silent}},
      {"late", {.kind = FaultKind::Late, .ms = 400}},
      {"short, then hung up", {.kind = FaultKind::HangUp, .at = 3}},
      {"garbled length", {.kind = FaultKind::Garble, .at = 3, .value = 0x7F}},
  };
  for (const auto& [name, fault] : faults) {
    SequenceCodec codec;
    sim::Simulator simulator(codec);
    // The second step of the first log-in.
    simulator.SetPlan(sim::FaultPlan().On(2, fault));
    sim::TcpServer server(simulator);
    test::SequenceFraming framing;
    LoginSession session;
    SyncStreamClient link(framing.framer, framing.matcher);
    link.TheLink().SetSession(&session);
    const LinkPeer peer{.remote = server.Endpoint()};
    // The 150 ms allowed here are fewer than the 400 ms of the late reply, so that case ends like
    // a missing one.
    const SyncOutcome failed = link.Request(peer, Frame(1, {1}), 150);
    EXPECT_FALSE(failed.replied) << name;
    // Whatever went wrong, the caller is told that the set-up failed, even where the cause was a
    // reply that never came and TimedOut might be expected.
    EXPECT_EQ(failed.why, LinkFailure::SetUpFailed) << name;
    EXPECT_FALSE(link.TheLink().IsConnected()) << name;
    const SyncOutcome next = link.Request(peer, Frame(2, {2}), 500);
    EXPECT_TRUE(next.replied) << name;
    // One connection for the failed request and one for the next. A retry inside the failed
    // request would have made a third.
    EXPECT_EQ(server.connections.load(), 2) << name;
    // The failed connection was told to the session once; the second is still open here.
    EXPECT_EQ(session.closed, 1) << name;
  }
}

// The first log-in reply comes in two pieces 20 ms apart, the second one byte at a time every 3
// ms. JudgeSetUp reads the number without looking at the length, so it depends on the link handing
// it whole frames.
TEST(LinkSteps, SplitSetUpRepliesAreTakenWhole) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  simulator.SetPlan(sim::FaultPlan()
                        .On(1, {.kind = FaultKind::Split, .at = 2, .ms = 20})
                        .On(2, {.kind = FaultKind::ByteByByte, .ms = 3}));
  sim::TcpServer server(simulator);
  test::SequenceFraming framing;
  LoginSession session;
  SyncStreamClient link(framing.framer, framing.matcher);
  link.TheLink().SetSession(&session);
  EXPECT_TRUE(link.Request({.remote = server.Endpoint()}, Frame(1, {1}), 500).replied);
}

// Each pause is measured through the time a request takes. The lower bounds lie 5 ms under the
// pauses (145 for 150, 115 for 120, 95 for 100), and the upper bounds of 50 ms lie well under the
// shortest pause, so a pause served in the wrong place shows.
TEST(LinkSteps, PausesAfterAConnectBeforeAResendAndAfterASendOnly) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  simulator.SetPlan(sim::FaultPlan().On(2, {.kind = FaultKind::Silent}));
  sim::TcpServer server(simulator);
  test::SequenceFraming framing;
  LinkRules rules;
  // Keeps the connection after the time-out of request 2. Otherwise request 3 would connect anew,
  // and the 150 ms after a connect would hide whether the 120 ms before a resend were kept.
  rules.closeOnTimeOut = false;
  rules.pauseAfterConnectMs = 150;
  rules.pauseBeforeResendMs = 120;
  rules.pauseAfterSendOnlyMs = 100;
  SyncStreamClient link(framing.framer, framing.matcher, rules);
  const LinkPeer peer{.remote = server.Endpoint()};
  const auto timed = [&](auto&& step) {
    const auto start = Clock::now();
    step();
    return Clock::now() - start;
  };
  EXPECT_GE(timed([&] { EXPECT_TRUE(link.Request(peer, Frame(1, {1}), 500).replied); }), 145ms) << "after connect";
  // The unanswered request makes the next send count as a resend, although request 3 is a
  // different frame.
  EXPECT_EQ(link.Request(peer, Frame(2, {2}), 50).why, LinkFailure::TimedOut);
  EXPECT_GE(timed([&] { EXPECT_TRUE(link.Request(peer, Frame(3, {3}), 500).replied); }), 115ms) << "before a resend";
  // The send itself returns quickly: its pause is owed by whatever goes out next, here request 4,
  // and is not waited out inside Send.
  EXPECT_LT(timed([&] { EXPECT_TRUE(link.Send(peer, Frame(kNoticeNumbers + 1, {4})).replied); }), 50ms);
  EXPECT_GE(timed([&] { EXPECT_TRUE(link.Request(peer, Frame(4, {5}), 500).replied); }), 95ms) << "after a send-only";
  // Request 4 has already served the pause, so request 5 goes at once; a pause is owed for one
  // send only.
  EXPECT_LT(timed([&] { EXPECT_TRUE(link.Request(peer, Frame(5, {6}), 500).replied); }), 50ms) << "no pause owed";
  EXPECT_EQ(server.connections.load(), 1);
}

TEST(LinkSteps, SendThatAwaitsNoReplyIsToldOnceItWentOut) {
  OnLoop<DatagramClient, sim::UdpServer> device;
  ASSERT_TRUE(device.client->Send(device.Peer(), Frame(kNoticeNumbers + 2, {9})));
  // The owner hears of a send without reply through its own event, apart from the outcomes of
  // requests.
  ASSERT_TRUE(device.owner.sent.WaitForCount(1));
  ASSERT_TRUE(device.client->Request(device.Peer(), Frame(1, {1, 2}), 500));
  ASSERT_TRUE(device.owner.outcomes.WaitForCount(1));
  // The simulator answers with the data reversed, so 1, 2 comes back as 2, 1 and the frame can't
  // be a mere copy of the request.
  EXPECT_EQ(std::get<Bytes>(device.owner.Last()), Frame(1, {2, 1}));
  EXPECT_EQ(NumbersReceived(device.simulator), (std::vector<int>{kNoticeNumbers + 2, 1}));
}

TEST(LinkSteps, HeartbeatsGoOnAnOpenStreamBetweenRequestsAndNeverConnectIt) {
  OnLoop<StreamClient, sim::TcpServer> device;
  device.simulator.SetPlan(sim::FaultPlan().On(2, {.kind = FaultKind::Late, .ms = 150}));
  const Bytes heartbeat = Frame(kNoticeNumbers + 3, {'H'});
  device.client->SetPeriodic(device.Peer(), 30, [&](std::vector<std::uint8_t>& frame) { frame = heartbeat; });
  // Four periods of 30 ms pass with no connection open, long enough for heartbeats to fall due.
  std::this_thread::sleep_for(120ms);
  EXPECT_EQ(device.server.connections.load(), 0) << "a heartbeat never connects";
  ASSERT_TRUE(device.client->Request(device.Peer(), Frame(1, {1}), 500));
  ASSERT_TRUE(device.owner.outcomes.WaitForCount(1));
  // Four frames are request 1 and at least three heartbeats. Waiting for them before request 2 is
  // sent is what makes the count of three further down certain.
  ASSERT_TRUE(device.simulator.Record().WaitForCount(sim::Direction::ToDevice, 4));
  // The second request's reply is late: the heartbeats due meanwhile wait for it.
  ASSERT_TRUE(device.client->Request(device.Peer(), Frame(2, {2}), 500));
  ASSERT_TRUE(device.owner.outcomes.WaitForCount(2));
  EXPECT_EQ(std::get<Bytes>(device.owner.Last()), Frame(2, {2}));
  // A period of 0 ends the heartbeats.
  device.client->SetPeriodic(device.Peer(), 0, {});
  const std::vector<int> numbers = NumbersReceived(device.simulator);
  const auto second = std::find(numbers.begin(), numbers.end(), 2);
  ASSERT_NE(second, numbers.end());
  EXPECT_EQ(numbers.front(), 1);
  EXPECT_GE(std::count(numbers.begin(), second, kNoticeNumbers + 3), 3);
  EXPECT_EQ(device.server.connections.load(), 1);
}

// No request is made here: unlike on a stream, the periodic send opens the link by itself.
TEST(LinkSteps, ProducerSendsOpenADatagramLinkAndCarryTheirPresentData) {
  OnLoop<DatagramClient, sim::UdpServer> device;
  std::uint8_t produced = 0;
  device.client->SetPeriodic(
      device.Peer(), 20, [&](std::vector<std::uint8_t>& frame) { frame = Frame(kNoticeNumbers + 4, {++produced}); });
  ASSERT_TRUE(device.simulator.Record().WaitForCount(sim::Direction::ToDevice, 3));
  device.client->SetPeriodic({}, 0, {});
  const std::vector<Bytes> received = device.simulator.Record().BytesOf(sim::Direction::ToDevice);
  // The callback runs afresh for each send, so the last bytes of the first three frames are 1, 2
  // and 3. More frames may have arrived by now, so only these are compared.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(received[i].back(), i + 1);
  EXPECT_EQ(device.owner.outcomes.Count(), 0u);
}

// One link is sent to the first device, the second and the first again, so each change of address
// has to release and close one connection and log in on another.
TEST(LinkSteps, LinkFollowsTheRequestsDeviceReleasingTheOneBefore) {
  SequenceCodec codec;
  sim::Simulator first(codec);
  sim::Simulator second(codec);
  sim::TcpServer one(first);
  sim::TcpServer two(second);
  test::SequenceFraming framing;
  LoginSession session;
  SyncStreamClient link(framing.framer, framing.matcher);
  link.TheLink().SetSession(&session);
  EXPECT_TRUE(link.Request({.remote = one.Endpoint()}, Frame(1, {1}), 500).replied);
  EXPECT_TRUE(link.Request({.remote = two.Endpoint()}, Frame(2, {2}), 500).replied);
  EXPECT_TRUE(link.Request({.remote = one.Endpoint()}, Frame(3, {3}), 500).replied);
  // The reply to request 3 comes from the first device and says nothing about the second, whose
  // release notice travels on another connection and may still be under way.
  ASSERT_TRUE(second.Record().WaitForCount(sim::Direction::ToDevice, 4));
  // The list ends with 3 and no release, because the link is still connected to the first device.
  EXPECT_EQ(NumbersReceived(first),
            (std::vector<int>{kLoginNumber, kLoginNumber + 1, 1, kNoticeNumbers, kLoginNumber, kLoginNumber + 1, 3}));
  EXPECT_EQ(NumbersReceived(second), (std::vector<int>{kLoginNumber, kLoginNumber + 1, 2, kNoticeNumbers}));
}

// Six requests are queued at once, the odd ones for one owner and the even ones for the other, so
// each outcome must find its way back to the owner that asked.
TEST(LinkSteps, SharedLinkServesSeveralDevicesInTurnOnOneConnection) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  simulator.SetPlan(sim::FaultPlan()
                        .On(2, {.kind = FaultKind::Split, .at = 3, .ms = 10})
                        .On(3, {.kind = FaultKind::Silent})
                        .On(4, {.kind = FaultKind::Late, .ms = 30}));
  sim::TcpServer server(simulator);
  test::SequenceFraming framing;
  EventLoop loop;
  ASSERT_TRUE(loop.Start());
  LinkRules rules;
  // Request 3 gets no reply; without this its time-out would close the connection and the count of
  // one connection below would not hold.
  rules.closeOnTimeOut = false;
  SharedLink<StreamClient> gateway(loop, framing.framer, framing.matcher, rules);
  Owner unitOne;
  Owner unitTwo;
  const LinkPeer peer{.remote = server.Endpoint()};
  for (std::uint16_t number = 1; number <= 6; ++number) {
    // The limit of 150 ms leaves room for the 30 ms delay of reply 4, so only the silent request 3
    // times out.
    ASSERT_TRUE(gateway.Request(number % 2 == 1 ? unitOne : unitTwo, peer, Frame(number, {std::uint8_t(number)}), 150));
  }
  ASSERT_TRUE(unitOne.outcomes.WaitForCount(3));
  ASSERT_TRUE(unitTwo.outcomes.WaitForCount(3));
  const std::vector<Outcome> one = unitOne.outcomes.Events();
  const std::vector<Outcome> two = unitTwo.outcomes.Events();
  EXPECT_EQ(std::get<Bytes>(one[0]), Frame(1, {1}));
  EXPECT_EQ(std::get<LinkFailure>(one[1]), LinkFailure::TimedOut) << "the missing reply is the asker's only";
  EXPECT_EQ(std::get<Bytes>(one[2]), Frame(5, {5}));
  EXPECT_EQ(std::get<Bytes>(two[0]), Frame(2, {2}));
  EXPECT_EQ(std::get<Bytes>(two[1]), Frame(4, {4}));
  EXPECT_EQ(std::get<Bytes>(two[2]), Frame(6, {6}));
  EXPECT_EQ(server.connections.load(), 1);

  // A device that goes takes its queued requests with it.
  simulator.SetPlan(sim::FaultPlan().On(7, {.kind = FaultKind::Late, .ms = 100}));
  ASSERT_TRUE(gateway.Request(unitOne, peer, Frame(7, {7}), 500));
  ASSERT_TRUE(gateway.Request(unitOne, peer, Frame(8, {8}), 500));
  ASSERT_TRUE(gateway.Request(unitTwo, peer, Frame(9, {9}), 500));
  // Once the simulator has request 7, whose reply is held back for 100 ms, that request is in
  // flight while 8 and 9 wait behind it. Forget then meets both a sent and a queued request of
  // unitOne.
  ASSERT_TRUE(simulator.Record().WaitForCount(sim::Direction::ToDevice, 7));
  gateway.Forget(unitOne);
  ASSERT_TRUE(unitTwo.outcomes.WaitForCount(4));
  EXPECT_EQ(std::get<Bytes>(unitTwo.Last()), Frame(9, {9}));
  // Still the three outcomes from before: neither the reply to 7 nor anything about 8 reaches an
  // owner that was forgotten, while unitTwo's request 9 is served as usual.
  EXPECT_EQ(unitOne.outcomes.Count(), 3u);
  EXPECT_EQ(NumbersReceived(simulator).back(), 9);
}

// The devices alternate, so every request needs a new connection from the same local port.
// Requests 3 and 4 return to an address and port pair that was in use two requests earlier.
TEST(LinkSteps, SharedLinkTakesDevicesAtOtherAddressesInTurnFromOneFixedLocalPort) {
  SequenceCodec codec;
  sim::Simulator first(codec);
  sim::Simulator second(codec);
  sim::TcpServer one(first);
  sim::TcpServer two(second, sim::TestLoopbackAddress());
  SequenceFraming framing;
  EventLoop loop;
  ASSERT_TRUE(loop.Start());
  SharedLink<StreamClient> shared(loop, framing.framer, framing.matcher);
  Owner deviceOne;
  Owner deviceTwo;
  const sim::HeldPort held(net::Protocol::Tcp);
  const std::uint16_t localPort = held.Port();
  // Port 0 would let the system pick a different local port for each connect, and the test would
  // no longer exercise the reuse of one.
  ASSERT_NE(localPort, 0);
  for (std::uint16_t number = 1; number <= 4; ++number) {
    const bool odd = number % 2 == 1;
    const LinkPeer peer{.remote = odd ? one.Endpoint() : two.Endpoint(), .localPort = localPort};
    // A connect again from the port the last connection to that peer left can wait out a SYN
    // retransmission on a loaded machine, when the peer has yet to take in the reset.
    ASSERT_TRUE(shared.Request(odd ? deviceOne : deviceTwo, peer, Frame(number, {std::uint8_t(number)}), 3000));
  }
  ASSERT_TRUE(deviceOne.outcomes.WaitForCount(2));
  ASSERT_TRUE(deviceTwo.outcomes.WaitForCount(2));
  EXPECT_EQ(deviceOne.outcomes.Events(), (std::vector<Outcome>{Frame(1, {1}), Frame(3, {3})}));
  EXPECT_EQ(deviceTwo.outcomes.Events(), (std::vector<Outcome>{Frame(2, {2}), Frame(4, {4})}));
  // Two connections to each server for its two requests, since the link holds one peer at a time.
  EXPECT_EQ(one.connections.load(), 2);
  EXPECT_EQ(two.connections.load(), 2);
  // The local port could be bound again for all four connects.
  EXPECT_EQ(deviceOne.bindFailures.Count() + deviceTwo.bindFailures.Count(), 0u);
}

}  // namespace
}  // namespace nx::kit
