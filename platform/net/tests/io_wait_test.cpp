/*
 * Checks waiting for descriptors, the wake event that ends a wait, and the deadline arithmetic.
 * Pipes serve as descriptors whose readiness a test controls: an empty one is quiet, a written or
 * closed one is readable. Waits report their outcome as a PollResult and give an errno value
 * through the error argument when they fail.
 */
#include "platform/net/io_wait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <thread>
#include <vector>

namespace nx::net {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Owns both ends of a pipe and closes them at the end of its scope.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(m_fds), 0); }
  ~Pipe() {
    close(m_fds[0]);
    CloseWriteEnd();
  }
  int ReadEnd() const { return m_fds[0]; }
  int WriteEnd() const { return m_fds[1]; }
  void CloseWriteEnd() {
    if (m_fds[1] >= 0) close(m_fds[1]);
    // Marks the end as closed, so the destructor does not close the number again after it may have
    // gone to another descriptor.
    m_fds[1] = -1;
  }

 private:
  int m_fds[2] = {-1, -1};
};

TEST(WakeEvent, StaysSetUntilReset) {
  WakeEvent wake;
  ASSERT_TRUE(wake.IsValid());
  EXPECT_FALSE(wake.IsSet());
  wake.Set();
  wake.Set();
  EXPECT_TRUE(wake.IsSet());
  int error = 0;
  // The temporary Pipe lives until the whole statement ends, so its descriptor is open during the
  // wait.
  EXPECT_EQ(WaitReady(Pipe().ReadEnd(), Direction::Read, 0ms, &wake, error), PollResult::Woken);
  EXPECT_TRUE(wake.IsSet()) << "a wait must not consume the signal";
  // One Reset clears the event although Set ran twice: it is a flag, not a count.
  wake.Reset();
  EXPECT_FALSE(wake.IsSet());
}

TEST(Poll, ReportsWhatEachDescriptorIsReadyFor) {
  Pipe quiet;
  Pipe busy;
  ASSERT_EQ(write(busy.WriteEnd(), "x", 1), 1);
  PollEntry entries[] = {
      {quiet.ReadEnd(), true, false},
      {busy.ReadEnd(), true, false},
      {quiet.WriteEnd(), false, true},
  };
  int error = 0;
  ASSERT_EQ(Poll(entries, 1s, nullptr, error), PollResult::Ready);
  EXPECT_FALSE(entries[0].readable);
  EXPECT_TRUE(entries[1].readable);
  EXPECT_TRUE(entries[2].writable);
  EXPECT_FALSE(entries[2].readable);
}

// Few and many descriptors, with and without a wake event: each entry tells its own readiness
// and a set wake event still wins.
TEST(Poll, ReportsEveryEntryOfShortAndLongLists) {
  for (const std::size_t count : {1u, 7u, 8u, 9u, 40u}) {
    for (const bool withWake : {false, true}) {
      SCOPED_TRACE(testing::Message() << count << " entries, wake event " << withWake);
      // Created at full size and never grown, because a copied Pipe would close the same
      // descriptors twice.
      std::vector<Pipe> pipes(count);
      std::vector<PollEntry> entries;
      for (std::size_t i = 0; i < count; ++i) {
        // Even entries get a byte and odd ones stay quiet, so a result stored at the wrong
        // position shows up.
        if (i % 2 == 0) {
          ASSERT_EQ(write(pipes[i].WriteEnd(), "x", 1), 1);
        }
        entries.push_back({pipes[i].ReadEnd(), true, false});
      }
      WakeEvent wake;
      int error = 0;
      ASSERT_EQ(Poll(entries, 1s, withWake ? &wake : nullptr, error), PollResult::Ready);
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(entries[i].readable, i % 2 == 0) << "entry " << i;
      if (withWake) {
        wake.Set();
        EXPECT_EQ(Poll(entries, 1s, &wake, error), PollResult::Woken);
      }
    }
  }
}

TEST(Poll, WakeWinsOverReadyDescriptors) {
  Pipe busy;
  ASSERT_EQ(write(busy.WriteEnd(), "x", 1), 1);
  WakeEvent wake;
  wake.Set();
  int error = 0;
  EXPECT_EQ(WaitReady(busy.ReadEnd(), Direction::Read, 1s, &wake, error), PollResult::Woken);
}

TEST(Poll, HangUpCountsAsReadable) {
  Pipe pipe;
  pipe.CloseWriteEnd();  // the reader sees end of file
  int error = 0;
  EXPECT_EQ(WaitReady(pipe.ReadEnd(), Direction::Read, 1s, nullptr, error), PollResult::Ready);
}

TEST(Poll, TimesOutNoEarlierThanTheLimit) {
  Pipe quiet;
  int error = 0;
  const auto start = Clock::now();
  EXPECT_EQ(WaitReady(quiet.ReadEnd(), Direction::Read, 40ms, nullptr, error), PollResult::TimedOut);
  EXPECT_GE(Clock::now() - start, 40ms);
}

TEST(Poll, ClosedDescriptorFails) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  close(fds[1]);
  int error = 0;
  // The closed number must not be reused before this wait, so nothing is opened in between.
  EXPECT_EQ(WaitReady(fds[0], Direction::Read, 1s, nullptr, error), PollResult::Failed);
  EXPECT_EQ(error, EBADF);
}

TEST(Poll, UnlimitedWaitEndsAtOnceWhenWoken) {
  Pipe quiet;
  WakeEvent wake;
  // The pipe and the event are declared before the future, whose destructor waits for the thread,
  // so both outlive the thread that uses them.
  auto waiter = std::async(std::launch::async, [&] {
    int error = 0;
    return WaitReady(quiet.ReadEnd(), Direction::Read, kNoTimeLimit, &wake, error);
  });
  EXPECT_EQ(waiter.wait_for(20ms), std::future_status::timeout) << "returned before it was woken";
  const auto woken = Clock::now();
  wake.Set();
  ASSERT_EQ(waiter.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(waiter.get(), PollResult::Woken);
  EXPECT_LT(Clock::now() - woken, 1s);
}

TEST(Deadline, CountsDownAndTreatsHugeLimitsAsNone) {
  EXPECT_EQ(Deadline(kNoTimeLimit).Remaining(), kNoTimeLimit);
  // Added to the current time, such a limit would overflow the clock.
  EXPECT_EQ(Deadline(Timeout::max()).Remaining(), kNoTimeLimit);
  EXPECT_EQ(Deadline(0ms).Remaining(), 0ms);
  const Deadline deadline(10s);
  EXPECT_GT(deadline.Remaining(), 9s);
  EXPECT_LE(deadline.Remaining(), 10s);
}

}  // namespace
}  // namespace nx::net
