// The synchronous mode of the links: requests made and awaited on a thread of the driver's own
// (sync_link.h), against the device simulators of tests/sim on loopback, with the fault plan's
// late, short, garbled, split and missing replies.
#include "drivers/kit/transport/sync_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "drivers/kit/transport/tests/sequence_device.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/clock.h"
#include "tests/sim/sockets.h"

namespace nx::kit {
namespace {

using namespace std::chrono_literals;
using namespace nx::kit::test;
using sim::Bytes;
using sim::FaultKind;
using Clock = std::chrono::steady_clock;

// One request of a RunCases table. `fault` only labels failure messages, an empty `plan` leaves
// the reply undisturbed, and `why` is compared only when `replied` is false, so cases that expect
// a reply leave it at its default.
struct Expected {
  std::string fault;
  std::optional<sim::Fault> plan;
  bool replied;
  LinkFailure why = LinkFailure::TimedOut;
};

// Runs `work` on a driver's own thread, as a driver whose protocol fixes one would.
template <class Work>
void OnOwnedThread(Work work) {
  // A failed ASSERT returns from this helper only, and the calling test goes on. Joining before
  // the return lets `work` capture the caller's locals by reference.
  sync::OwnedThread thread;
  ASSERT_TRUE(thread.Start(work));
  ASSERT_TRUE(thread.Join(20000));
}

// One request per case, in order, each with its fault; the reply must carry its own number and
// body.
template <class Kind, class Server>
void RunCases(const std::vector<Expected>& cases) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::FaultPlan plan;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The plan counts requests from 1, so case 0 is request 1. The frame numbers below are offset
    // in the same way.
    if (cases[i].plan) plan.On(i + 1, *cases[i].plan);
  }
  simulator.SetPlan(plan);
  Server server(simulator);
  SequenceFraming framing;
  const Framer& framer = framing.framer;
  NumberMatcher& matcher = framing.matcher;
  OnOwnedThread([&] {
    // One link serves all cases, so what a fault leaves behind, such as a late reply, meets the
    // next request. That makes the order of the table part of the test.
    SyncLink<Kind> link(framer, matcher);
    const LinkPeer peer{.remote = server.Endpoint()};
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const auto number = static_cast<std::uint16_t>(i + 1);
      // Case 0 sends number 1 with body 40 01 (hex) and expects number 1 with body 01 40. The
      // swapped bytes keep a request that is merely echoed from passing as its reply, and the
      // changing body byte tells the cases apart.
      const std::uint8_t body = static_cast<std::uint8_t>(0x40 + i);
      const SyncOutcome outcome = link.Request(peer, Frame(number, {body, 0x01}), 300);
      EXPECT_EQ(outcome.replied, cases[i].replied) << cases[i].fault;
      if (outcome.replied) {
        EXPECT_EQ(Bytes(outcome.reply.begin(), outcome.reply.end()), Frame(number, {0x01, body})) << cases[i].fault;
      } else {
        EXPECT_EQ(outcome.why, cases[i].why) << cases[i].fault;
      }
    }
  });
}

TEST(SyncLink, StreamRequestsOnTheDriversThreadThroughEveryFault) {
  // The late reply comes at 400 ms against a time-out of 300, so it falls into the following
  // request, which must still get its own answer. After the hang-up the link has to reach the
  // device again for the later cases to be answered.
  RunCases<StreamClient, sim::TcpServer>({
      {"none", std::nullopt, true},
      {"split", sim::Fault{.kind = FaultKind::Split, .at = 3, .ms = 30}, true},
      {"byte by byte", sim::Fault{.kind = FaultKind::ByteByByte, .ms = 5}, true},
      {"late", sim::Fault{.kind = FaultKind::Late, .ms = 400}, false, LinkFailure::TimedOut},
      {"after a late one", std::nullopt, true},
      {"garbled number", sim::Fault{.kind = FaultKind::WrongSequence, .at = 7}, false, LinkFailure::BadReply},
      {"short, then hung up", sim::Fault{.kind = FaultKind::HangUp, .at = 3}, false, LinkFailure::Closed},
      {"missing", sim::Fault{.kind = FaultKind::Silent}, false, LinkFailure::TimedOut},
      {"stale first", sim::Fault{.kind = FaultKind::StaleReply}, true},
      {"last", std::nullopt, true},
  });
}

TEST(SyncLink, DatagramRequestsOnTheDriversThreadThroughEveryFault) {
  // A datagram is judged whole, so a short reply is Truncated here, where the stream waits for
  // more bytes and then sees the close. For the same reason the split reply fails here but
  // succeeds on the stream.
  RunCases<DatagramClient, sim::UdpServer>({
      {"none", std::nullopt, true},
      {"late", sim::Fault{.kind = FaultKind::Late, .ms = 400}, false, LinkFailure::TimedOut},
      {"after a late one", std::nullopt, true},
      {"garbled number", sim::Fault{.kind = FaultKind::WrongSequence, .at = 9}, false, LinkFailure::BadReply},
      {"short", sim::Fault{.kind = FaultKind::HangUp, .at = -1}, false, LinkFailure::Truncated},
      {"missing", sim::Fault{.kind = FaultKind::Silent}, false, LinkFailure::TimedOut},
      {"after a missing one", std::nullopt, true},
      // Last: its second datagram comes after the outcome, and would be judged with the next.
      {"split in two datagrams", sim::Fault{.kind = FaultKind::Split, .at = 3}, false, LinkFailure::Truncated},
  });
}

TEST(SyncLink, InterruptEndsTheWaitAtOnceAndEveryRequestAfterIt) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  // Silent from the first request on, so nothing but the interrupt or the long time-out can end a
  // wait.
  simulator.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  sim::TcpServer server(simulator);
  SequenceFraming framing;
  const Framer& framer = framing.framer;
  NumberMatcher& matcher = framing.matcher;
  // Built outside the thread because the test calls Interrupt on it from its own thread while the
  // other one waits.
  SyncStreamClient link(framer, matcher);
  std::atomic<bool> asking{false};
  // Plain variables: the thread writes them and the test reads them only after Join. `asking` is
  // atomic because it is read while the thread runs.
  SyncOutcome first;
  SyncOutcome second;
  Clock::duration waited{};
  sync::OwnedThread thread;
  ASSERT_TRUE(thread.Start([&] {
    asking = true;
    const auto start = Clock::now();
    first = link.Request({.remote = server.Endpoint()}, Frame(1, {1}), 10000);
    waited = Clock::now() - start;
    second = link.Request({.remote = server.Endpoint()}, Frame(2, {2}), 10000);
  }));
  ASSERT_TRUE(driver_test::WaitUntil([&] { return asking.load(); }));
  // `asking` is set before Request is called, so it does not show that the request went out. The
  // pause gives it time to reach the device, which the count of 1 at the end relies on.
  std::this_thread::sleep_for(100ms);
  link.Interrupt();
  ASSERT_TRUE(thread.Join(2000)) << "the interrupted thread ends within the bound";
  EXPECT_EQ(first.why, LinkFailure::Stopped);
  EXPECT_EQ(second.why, LinkFailure::Stopped);
  EXPECT_LT(waited, 1s);
  // The second request ended as Stopped without reaching the device.
  EXPECT_EQ(simulator.Requests(), 1u);
}

TEST(SyncLink, IdleKeepsTheLinksTimersRunningBetweenRequests) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  SequenceFraming framing;
  OnOwnedThread([&] {
    SyncStreamClient link(framing.framer, framing.matcher);
    const LinkPeer peer{.remote = server.Endpoint()};
    const Bytes heartbeat = Frame(kNoticeNumbers, {'H'});
    // The callback fills the frame for each beat, here with a copy of the one built above.
    link.TheLink().SetPeriodic(peer, 20, [&](std::vector<std::uint8_t>& frame) { frame = heartbeat; });
    EXPECT_TRUE(link.Request(peer, Frame(1, {1}), 500).replied);
    EXPECT_TRUE(link.Idle(150));
    // 150 ms leaves room for about seven beats of 20 ms; asking for four allows for a slow
    // machine.
    EXPECT_GE(simulator.Record().Count(sim::Direction::ToDevice), 4u) << "heartbeats while idle";
    EXPECT_TRUE(link.Request(peer, Frame(2, {2}), 500).replied);
    link.Interrupt();
    // Once interrupted, Idle reports false, so a driver's loop can use its result to know when to
    // leave.
    EXPECT_FALSE(link.Idle(1000));
  });
  // The heartbeats and both requests shared one connection.
  EXPECT_EQ(server.connections.load(), 1);
}

// A watcher that takes what the peer sends of its own accord.
class UnsolicitedWatcher final : public LinkOwner {
 public:
  void OnReply(std::span<const std::uint8_t>) override {}
  void OnNoReply(LinkFailure) override {}
  bool TakesUnsolicited() const override { return true; }
  void OnUnsolicited(std::span<const std::uint8_t> frame) override {
    std::lock_guard lock(m_mutex);
    // The span is only a view of the bytes, so they are copied to be kept after the call.
    m_frames.emplace_back(frame.begin(), frame.end());
  }
  std::vector<Bytes> Frames() {
    // Returns a copy made under the lock, so the caller can compare it while further frames
    // arrive.
    std::lock_guard lock(m_mutex);
    return m_frames;
  }

 private:
  std::mutex m_mutex;
  std::vector<Bytes> m_frames;
};

TEST(SyncLink, AWatcherTakesTheFramesThatComeBetweenRequests) {
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  SequenceFraming framing;
  UnsolicitedWatcher watcher;
  const Bytes first = Frame(7, {'a'});
  const Bytes second = Frame(8, {'b', 'c'});
  Bytes both = first;
  both.insert(both.end(), second.begin(), second.end());
  OnOwnedThread([&] {
    SyncStreamClient link(framing.framer, framing.matcher, SyncStreamClient::DefaultRules(), &watcher);
    const LinkPeer peer{.remote = server.Endpoint()};
    // Sent first so that there is a connection for the unasked frames to come on. A failed ASSERT
    // here leaves only the lambda.
    ASSERT_TRUE(link.Request(peer, Frame(1, {1}), 500).replied);
    // Two frames in one segment, then one in two pieces.
    server.SendUnasked({{.bytes = both}});
    // The first three bytes come alone and the rest 20 ms later, so the link has to keep the
    // partial frame between requests.
    server.SendUnasked({{.bytes = Bytes(first.begin(), first.begin() + 3)},
                        {.afterMs = 20, .bytes = Bytes(first.begin() + 3, first.end())}});
    // Three frames are due: two cut from the joined bytes and one put together from its pieces.
    // The wait ends as soon as the watcher holds them.
    EXPECT_TRUE(link.IdleUntil(3000, [&] { return watcher.Frames().size() == 3; }));
    EXPECT_TRUE(link.Request(peer, Frame(2, {2}), 500).replied) << "the link is in step after them";
  });
  EXPECT_EQ(watcher.Frames(), (std::vector<Bytes>{first, second, first}));
}

TEST(SyncLink, TimeOutRunsOnTheTickSource) {
  win::SimulatedTick tick(1000);
  // Installed before the link exists, so its time-out is measured on the simulated tick from the
  // start.
  win::ScopedTickSource scoped(tick);
  SequenceCodec codec;
  sim::Simulator simulator(codec);
  simulator.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  sim::UdpServer server(simulator);
  SequenceFraming framing;
  const Framer& framer = framing.framer;
  NumberMatcher& matcher = framing.matcher;
  std::atomic<bool> done{false};
  SyncOutcome outcome;
  sync::OwnedThread thread;
  ASSERT_TRUE(thread.Start([&] {
    SyncDatagramClient link(framer, matcher);
    outcome = link.Request({.remote = server.Endpoint()}, Frame(1, {1}), 500);
    done = true;
  }));
  // The tick may move only after the request has reached the device. Advanced earlier, it could
  // pass before the wait had begun, and the 500 would then end later than the test counts.
  ASSERT_TRUE(simulator.Record().WaitForCount(sim::Direction::ToDevice, 1));
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(done.load()) << "no simulated time has passed";
  // The request starts at tick 1000 and is due at 1500. This step reaches 1499, where it must
  // still wait, and the single tick below brings it to its end.
  tick.Advance(499);
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(done.load());
  tick.Advance(1);
  ASSERT_TRUE(thread.Join(2000));
  EXPECT_FALSE(outcome.replied);
  EXPECT_EQ(outcome.why, LinkFailure::TimedOut);
}

}  // namespace
}  // namespace nx::kit
