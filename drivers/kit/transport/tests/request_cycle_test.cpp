// The request cycle with a client whose replies are numbers and a transport that records its
// sends, on a simulated tick: attempts, the time-out on the tick, a bad reply that times out
// now, a pause before the retry, the transport's own time-out, the next request at once after
// a reply, abandoned requests and spent attempts; and the same cycle counting its time from the
// ticks' elapsed milliseconds, with a stalled tick clamped.
#include "drivers/kit/transport/request_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/clock.h"

namespace nx::kit {
namespace {

// What a reply asks of the client.
enum Judgement : int { kGood, kBad, kBusy, kNextStep, kUsesAttempt, kGoesOn };

class Channel final : public RequestCycleClient<int>, public RequestResend {
 public:
  explicit Channel(std::uint32_t timeoutMs = 100, std::optional<TickCounting> counting = {})
      : cycle(*this, *this, counting), m_timeoutMs(timeoutMs) {}

  bool OnTick() override { return !held; }

  void OnIdle() override {
    log.push_back("idle");
    if (requests.empty()) return;
    const int attempts = requests.front();
    requests.pop_front();
    cycle.Begin(RequestAttempts(attempts), m_timeoutMs);
    Send();
  }
  void OnReply(int reply) override {
    log.push_back("reply " + std::to_string(reply));
    switch (reply) {
      case kGood:
        cycle.Finish();
        break;
      case kBad:
        cycle.TimeOutNow();
        break;
      case kBusy:
        cycle.RetryIn(50);
        break;
      case kNextStep:
        Send();
        break;
      case kUsesAttempt:
        cycle.AttemptTimedOut();
        break;
      case kGoesOn:
        cycle.Continue();
        break;
    }
  }
  void OnFinishedByReply() override {
    log.push_back("next at once");
    if (!requests.empty()) OnIdle();
  }
  void OnAttemptsSpent() override {
    log.push_back("spent");
    cycle.Finish();
  }
  void Resend() override { Send(); }

  void Send() {
    ++sends;
    cycle.Sent(sendsGoOut);
  }

  RequestCycle<int> cycle;
  std::deque<int> requests;  // by their attempts
  bool held = false;         // the driver holds the cycle back (ticks not counted)
  std::vector<std::string> log;
  int sends = 0;
  bool sendsGoOut = true;

 private:
  std::uint32_t m_timeoutMs;
};

class RequestCycleTest : public ::testing::Test {
 protected:
  // Ticks of 10 ms for `ms`.
  void Run(Channel& channel, std::uint32_t ms) {
    for (std::uint32_t t = 0; t < ms; t += 10) {
      tick.Advance(10);
      channel.cycle.Tick();
    }
  }

  nx::win::SimulatedTick tick{5000};
  nx::win::ScopedTickSource scope{tick};
};

TEST_F(RequestCycleTest, UnansweredRequestGoesAsOftenAsItsAttemptsOnTheTimeOutThenFails) {
  struct Case {
    int attempts;
    int sends;
  };
  for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-2, 1}}) {
    Channel channel;
    channel.requests = {c.attempts};
    channel.cycle.Tick();
    Run(channel, 90);
    EXPECT_EQ(channel.sends, 1) << c.attempts;  // the time-out of 100 ms has not passed
    Run(channel, 100 * static_cast<std::uint32_t>(c.sends));
    EXPECT_EQ(channel.sends, c.sends) << c.attempts;
    EXPECT_EQ(std::count(channel.log.begin(), channel.log.end(), "spent"), 1) << c.attempts;
    EXPECT_TRUE(channel.cycle.Idle());
  }
}

TEST_F(RequestCycleTest, TimeOutIsMeasuredOnTheTickSourceNotCountedInTicks) {
  Channel channel;
  channel.requests = {2};
  channel.cycle.Tick();
  // A stalled timer: one tick after 250 ms ends the attempt, the second attempt starts there.
  tick.Advance(250);
  channel.cycle.Tick();
  EXPECT_EQ(channel.sends, 2);
  tick.Advance(99);
  channel.cycle.Tick();
  EXPECT_TRUE(channel.cycle.Active());
  tick.Advance(1);
  channel.cycle.Tick();
  EXPECT_FALSE(channel.cycle.Active());
  EXPECT_EQ(channel.log.back(), "spent");
}

TEST_F(RequestCycleTest, GoodReplyTakesTheNextRequestAtOnce) {
  Channel channel;
  channel.requests = {3, 3};
  channel.cycle.Tick();
  EXPECT_TRUE(channel.cycle.Reply(kGood));
  EXPECT_EQ(channel.sends, 2);  // the second request went from the reply, without a tick
  EXPECT_EQ(channel.log, (std::vector<std::string>{"idle", "reply 0", "next at once", "idle"}));
  EXPECT_TRUE(channel.cycle.Reply(kGood));
  EXPECT_TRUE(channel.cycle.Idle());
}

TEST_F(RequestCycleTest, ReplyAnsweringNothingInFlightIsDropped) {
  Channel channel;
  EXPECT_FALSE(channel.cycle.Reply(kGood));  // nothing began
  channel.requests = {2};
  channel.cycle.Tick();
  EXPECT_TRUE(channel.cycle.Reply(kBad));
  EXPECT_FALSE(channel.cycle.Reply(kGood));  // the attempt is over: a late reply counts for nothing
  EXPECT_EQ(channel.sends, 1);
}

TEST_F(RequestCycleTest, BadReplyEndsTheAttemptAtTheNextTick) {
  Channel channel;
  channel.requests = {2};
  channel.cycle.Tick();
  channel.cycle.Reply(kBad);
  EXPECT_EQ(channel.sends, 1);
  channel.cycle.Tick();  // no time has passed: the tick counts as the time-out
  EXPECT_EQ(channel.sends, 2);
  channel.cycle.Reply(kBad);
  channel.cycle.Tick();
  EXPECT_EQ(channel.sends, 2);
  EXPECT_EQ(channel.log.back(), "spent");
}

TEST_F(RequestCycleTest, RetryInWaitsItsPauseOnTheTickBeforeTheNextAttempt) {
  Channel channel;
  channel.requests = {3};
  channel.cycle.Tick();
  channel.cycle.Reply(kBusy);
  Run(channel, 40);
  EXPECT_EQ(channel.sends, 1);
  Run(channel, 10);
  EXPECT_EQ(channel.sends, 2);
  // The pause used an attempt: busy twice more spends the three.
  channel.cycle.Reply(kBusy);
  Run(channel, 50);
  channel.cycle.Reply(kBusy);
  Run(channel, 50);
  EXPECT_EQ(channel.sends, 3);
  EXPECT_EQ(channel.log.back(), "spent");
}

TEST_F(RequestCycleTest, NextStepOfARequestAwaitsItsOwnReply) {
  Channel channel;
  channel.requests = {1};
  channel.cycle.Tick();
  channel.cycle.Reply(kNextStep);
  EXPECT_EQ(channel.sends, 2);
  EXPECT_TRUE(channel.cycle.Active());
  EXPECT_NE(channel.log.back(), "next at once");
  EXPECT_TRUE(channel.cycle.Reply(kGood));
  EXPECT_EQ(channel.log.back(), "next at once");
}

TEST_F(RequestCycleTest, ReplyThatGoesOnRestartsTheTimeOutWithoutSpendingAnAttempt) {
  Channel channel;
  channel.requests = {2};
  channel.cycle.Tick();
  // Each part of a reply that comes in pieces arrives within the time-out of the one before:
  // the request never times out, however long the whole takes, and nothing goes again.
  for (int part = 0; part < 5; ++part) {
    Run(channel, 90);
    EXPECT_TRUE(channel.cycle.Reply(kGoesOn)) << part;
  }
  EXPECT_EQ(channel.sends, 1);
  EXPECT_TRUE(channel.cycle.Reply(kGood));
  EXPECT_TRUE(channel.cycle.Idle());
  EXPECT_EQ(std::count(channel.log.begin(), channel.log.end(), "spent"), 0);

  // A part that comes no more: the attempt times out 100 ms after the last one, and the request
  // has both its attempts still.
  channel.requests = {2};
  channel.cycle.Tick();
  Run(channel, 50);
  channel.cycle.Reply(kGoesOn);
  Run(channel, 90);
  EXPECT_EQ(channel.sends, 2);  // not yet timed out: 90 ms since the part
  Run(channel, 10);
  EXPECT_EQ(channel.sends, 3);
  Run(channel, 100);
  EXPECT_EQ(channel.log.back(), "spent");
  // Nothing in flight: going on does nothing.
  channel.cycle.Continue();
  EXPECT_TRUE(channel.cycle.Idle());
}

TEST_F(RequestCycleTest, TransportTimeOutRetriesAtOnceWithoutTicks) {
  Channel channel(RequestCycleCore::kTransportTimesOut);
  channel.requests = {2};
  channel.cycle.Tick();
  Run(channel, 10'000);  // the cycle counts no time of its own
  EXPECT_EQ(channel.sends, 1);
  channel.cycle.AttemptTimedOut();
  EXPECT_EQ(channel.sends, 2);
  channel.cycle.AttemptTimedOut();
  EXPECT_EQ(channel.sends, 2);
  EXPECT_EQ(channel.log.back(), "spent");
  channel.cycle.AttemptTimedOut();  // nothing in flight
  EXPECT_EQ(std::count(channel.log.begin(), channel.log.end(), "spent"), 1);
}

TEST_F(RequestCycleTest, FailingNowDropsTheAttemptsLeft) {
  Channel channel;
  channel.requests = {3};
  channel.cycle.Tick();
  EXPECT_EQ(channel.sends, 1);
  channel.cycle.FailNow();
  EXPECT_EQ(channel.log.back(), "spent");
  Run(channel, 10'000);
  EXPECT_EQ(channel.sends, 1) << "none of the two attempts left went";
  channel.cycle.FailNow();  // nothing in flight
  EXPECT_EQ(std::count(channel.log.begin(), channel.log.end(), "spent"), 1);
}

TEST_F(RequestCycleTest, SendThatDoesNotGoOutUsesAnAttemptAtTheNextTick) {
  Channel channel;
  channel.sendsGoOut = false;
  channel.requests = {2};
  channel.cycle.Tick();
  channel.cycle.Tick();
  EXPECT_EQ(channel.sends, 2);
  channel.cycle.Tick();
  EXPECT_EQ(channel.log.back(), "spent");
}

TEST_F(RequestCycleTest, AbandonedRequestLeavesTheCycleIdleFromTheNextTick) {
  Channel channel;
  channel.requests = {3};
  channel.cycle.Tick();
  channel.cycle.Abandon();
  EXPECT_FALSE(channel.cycle.Reply(kGood));
  EXPECT_FALSE(channel.cycle.Idle());
  channel.cycle.Tick();
  EXPECT_TRUE(channel.cycle.Idle());
  EXPECT_EQ(channel.sends, 1);
  EXPECT_EQ(std::count(channel.log.begin(), channel.log.end(), "idle"), 1);  // that tick took nothing
}

// Counting in ticks: the simulated tick source does not move at all, only the ticks' elapsed
// milliseconds count.
class CountedCycleTest : public ::testing::Test {
 protected:
  static void Ticks(Channel& channel, int count, std::uint32_t elapsedMs) {
    for (int i = 0; i < count; ++i) channel.cycle.Tick(elapsedMs);
  }

  nx::win::SimulatedTick tick{5000};
  nx::win::ScopedTickSource scope{tick};
};

TEST_F(CountedCycleTest, StalledTickCountsAsTheClampAndTheTimeOutPassesBeyondItsCount) {
  struct Case {
    TickCounting counting;
    std::uint32_t elapsedMs;
    int ticksToTimeOut;  // ticks after the send until the attempt ends (100 ms time-out)
  };
  for (const Case c : {
           Case{{100, 10}, 10, 11},   // 110 ms > 100: the eleventh tick
           Case{{100, 10}, 100, 2},   // a tick of exactly the limit counts whole
           Case{{100, 10}, 250, 11},  // stalled ticks count 10 ms each
           Case{{50, 40}, 60, 3},     // clamped to 40: 120 ms after three
       }) {
    Channel channel(100, c.counting);
    channel.requests = {2};
    channel.cycle.Tick(c.elapsedMs);
    ASSERT_EQ(channel.sends, 1);
    Ticks(channel, c.ticksToTimeOut - 1, c.elapsedMs);
    EXPECT_EQ(channel.sends, 1) << c.elapsedMs;
    Ticks(channel, 1, c.elapsedMs);
    EXPECT_EQ(channel.sends, 2) << c.elapsedMs;
    EXPECT_EQ(tick.Now(), 5000u);  // nothing read the tick source's time
  }
}

TEST_F(CountedCycleTest, PauseEndsWhenItsCountIsReachedAndHeldTicksDoNotCount) {
  Channel channel(100, TickCounting{});
  channel.requests = {3};
  channel.cycle.Tick(10);
  channel.cycle.Reply(kBusy);  // a pause of 50 ms
  Ticks(channel, 4, 10);
  channel.held = true;
  Ticks(channel, 20, 10);  // held back by the driver: no time counted
  channel.held = false;
  EXPECT_EQ(channel.sends, 1);
  Ticks(channel, 1, 10);
  EXPECT_EQ(channel.sends, 2);
  // Spent: two more attempts time out unanswered, 110 ms each.
  Ticks(channel, 22, 10);
  EXPECT_EQ(channel.sends, 3);
  EXPECT_EQ(channel.log.back(), "spent");
}

TEST_F(CountedCycleTest, ReplyThatUsesAnAttemptEndsItAtOnce) {
  Channel channel(100, TickCounting{});
  channel.requests = {2};
  channel.cycle.Tick(10);
  EXPECT_TRUE(channel.cycle.Reply(kUsesAttempt));
  EXPECT_EQ(channel.sends, 2);  // the next attempt went without a tick
  EXPECT_TRUE(channel.cycle.Reply(kUsesAttempt));
  EXPECT_EQ(std::count(channel.log.begin(), channel.log.end(), "spent"), 1);
  EXPECT_TRUE(channel.cycle.Idle());
}

}  // namespace
}  // namespace nx::kit
