// The blocking request cycle on a thread of its own, on a simulated tick that the test moves:
// attempts until one finishes or they are spent, the reply's time-out on the tick, the pause
// before the next attempt, an abandoned request, and the stop event ending every wait early.
#include "drivers/kit/transport/blocking_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/sync/event.h"
#include "platform/win/clock.h"

namespace nx::kit {
namespace {

using AttemptEnd = BlockingRequest::AttemptEnd;
using Outcome = BlockingRequest::Outcome;
using Wake = BlockingRequest::Wake;
using nx::sync::Event;

std::shared_ptr<Event> NewEvent() { return std::make_shared<Event>(Event::Kind::ManualReset, false); }

class BlockingRequestTest : public ::testing::Test {
 protected:
  // Waits (real time, bounded) until `ready` holds.
  template <typename Ready>
  static bool Eventually(Ready ready) {
    for (int i = 0; i < 2000 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ready();
  }
  // Long enough for a waiting thread to have looked at the tick several times.
  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

  nx::win::SimulatedTick tick{5000};
  nx::win::ScopedTickSource scope{tick};
  std::shared_ptr<Event> stop = NewEvent();
  BlockingRequest cycle{stop};
};

TEST_F(BlockingRequestTest, AttemptsRunUntilOneFinishesOrTheyAreSpent) {
  struct Case {
    int setting;
    int finishingAttempt;  // 0: none finishes
    Outcome outcome;
    int attempts;
  };
  for (const Case c : {Case{3, 0, Outcome::AttemptsSpent, 3}, Case{3, 2, Outcome::Finished, 2},
                       Case{0, 0, Outcome::AttemptsSpent, 1}, Case{1, 1, Outcome::Finished, 1}}) {
    int attempts = 0;
    bool lastSeen = false;
    const Outcome outcome = cycle.Run(RequestAttempts(c.setting), 100, [&] {
      ++attempts;
      lastSeen = cycle.LastAttempt();
      return attempts == c.finishingAttempt ? AttemptEnd::Finished() : AttemptEnd::NoReply();
    });
    EXPECT_EQ(outcome, c.outcome) << c.setting;
    EXPECT_EQ(attempts, c.attempts) << c.setting;
    EXPECT_EQ(lastSeen, c.attempts == RequestAttempts(c.setting).Allowed()) << c.setting;  // seen by the last
  }
}

TEST_F(BlockingRequestTest, AbandonedAttemptEndsTheRequestWithoutARetry) {
  int attempts = 0;
  EXPECT_EQ(cycle.Run(RequestAttempts(5), 100,
                      [&] {
                        ++attempts;
                        return AttemptEnd::Abandoned();
                      }),
            Outcome::Abandoned);
  EXPECT_EQ(attempts, 1);
}

TEST_F(BlockingRequestTest, ReplyWaitEndsOnTheReplyOrOnceTheTimeOutPassesOnTheTick) {
  const std::shared_ptr<Event> reply = NewEvent();
  std::atomic<int> attempts{0};
  std::vector<Wake> wakes;
  auto run = std::async(std::launch::async, [&] {
    return cycle.Run(RequestAttempts(2), 100, [&] {
      ++attempts;
      const Wake wake = cycle.AwaitReply(reply);
      wakes.push_back(wake);
      return wake == Wake::Signalled ? AttemptEnd::Finished() : AttemptEnd::NoReply();
    });
  });
  ASSERT_TRUE(Eventually([&] { return attempts == 1; }));
  tick.Advance(99);
  Settle();
  EXPECT_EQ(attempts, 1);  // one millisecond of the time-out left
  tick.Advance(1);
  ASSERT_TRUE(Eventually([&] { return attempts == 2; }));
  reply->Set();
  EXPECT_EQ(run.get(), Outcome::Finished);
  EXPECT_EQ(wakes, (std::vector<Wake>{Wake::TimedOut, Wake::Signalled}));
}

TEST_F(BlockingRequestTest, RetryPauseRunsOnTheTickBeforeTheNextAttempt) {
  std::atomic<int> attempts{0};
  auto run = std::async(std::launch::async, [&] {
    return cycle.Run(RequestAttempts(3), 100, [&] {
      ++attempts;
      return AttemptEnd::NoReply(50);
    });
  });
  ASSERT_TRUE(Eventually([&] { return attempts == 1; }));
  tick.Advance(49);
  Settle();
  EXPECT_EQ(attempts, 1);
  tick.Advance(1);
  ASSERT_TRUE(Eventually([&] { return attempts == 2; }));
  tick.Advance(50);
  // The last attempt's end needs no pause: the outcome comes at once.
  EXPECT_EQ(run.get(), Outcome::AttemptsSpent);
  EXPECT_EQ(attempts, 3);
}

TEST_F(BlockingRequestTest, StopEndsAReplyWaitAPauseAndTheNextAttempt) {
  const std::shared_ptr<Event> reply = NewEvent();
  struct Case {
    bool inPause;  // stopped during the retry pause, else during the reply wait
  };
  for (const Case c : {Case{false}, Case{true}}) {
    stop->Reset();
    std::atomic<int> attempts{0};
    std::atomic<bool> waiting{false};
    auto run = std::async(std::launch::async, [&] {
      return cycle.Run(RequestAttempts(3), 100, [&] {
        ++attempts;
        if (c.inPause) return AttemptEnd::NoReply(1000);
        waiting = true;
        return cycle.AwaitReply(reply) == Wake::Stopped ? AttemptEnd::Stopped() : AttemptEnd::NoReply();
      });
    });
    ASSERT_TRUE(Eventually([&] { return attempts == 1 && (c.inPause || waiting); }));
    Settle();
    stop->Set();  // the tick stands still: only the stop ends the wait
    EXPECT_EQ(run.get(), Outcome::Stopped) << c.inPause;
    EXPECT_EQ(attempts, 1) << c.inPause;
  }
  // A stop already set runs no attempt, and a pause ends at once.
  int attempts = 0;
  EXPECT_EQ(cycle.Run(RequestAttempts(3), 100,
                      [&] {
                        ++attempts;
                        return AttemptEnd::Finished();
                      }),
            Outcome::Stopped);
  EXPECT_EQ(attempts, 0);
  EXPECT_FALSE(cycle.Pause(1000));
  EXPECT_TRUE(cycle.StopRequested());
}

TEST_F(BlockingRequestTest, WithoutAStopEventTheCycleRunsAndWaitsOnTheTickAlone) {
  BlockingRequest unstoppable(nullptr);
  EXPECT_FALSE(unstoppable.StopRequested());
  EXPECT_TRUE(unstoppable.Pause(0));
  int attempts = 0;
  EXPECT_EQ(unstoppable.Run(RequestAttempts(2), 0,
                            [&] {
                              ++attempts;
                              return unstoppable.AwaitReply(NewEvent()) == Wake::TimedOut ? AttemptEnd::NoReply()
                                                                                          : AttemptEnd::Finished();
                            }),
            Outcome::AttemptsSpent);
  EXPECT_EQ(attempts, 2);
}

}  // namespace
}  // namespace nx::kit
