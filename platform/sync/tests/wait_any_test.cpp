// One wait over named events set by another process, this process's stop events and other
// processes' ends (pidfd), with real processes (fork): the first source set wins, each kind
// ends a blocked wait within its bound, and the time-out counts on the tick.
#include "platform/sync/wait_any.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/sync/kernel_api.h"
#include "platform/win/clock.h"
#include "platform/win/last_error.h"

namespace nx::sync {
namespace {

using namespace std::chrono_literals;

// Every call yields another name: the process id keeps parallel test runs apart, and the counter
// keeps fixtures within one process apart. In process 4711 the first call gives
// "wait-any-test-4711-0" and the second ends in "-1". The text is plain ASCII, so widening it
// character by character to UTF-16 is exact.
NamedObjectScope OwnScope() {
  static std::atomic<int> next{0};
  const std::string text = "wait-any-test-" + std::to_string(getpid()) + "-" + std::to_string(next++);
  return NamedObjectScope{.instance = std::u16string(text.begin(), text.end()), .group = std::nullopt};
}

// A forked process that runs `child` and then either ends or waits to be killed.
class ChildProcess {
 public:
  template <typename Child>
  ChildProcess(Child child, bool endAfter) {
    // A failed fork leaves -1 here. The parent then gets no descriptor from pidfd_open, which the
    // tests catch by asserting that Fd() is not negative.
    m_pid = fork();
    if (m_pid == 0) {
      child();
      // _exit skips the exit handlers and static destructors copied from the parent, so the child
      // does not run the test program's own shutdown.
      if (endAfter) _exit(0);
      // pause returns after a handled signal, hence the loop: the child must stay alive until the
      // destructor kills it.
      for (;;) pause();
    }
    // Called through syscall: the C library's header does not declare it for C++.
    m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
  }
  ~ChildProcess() {
    // The guard matters: kill with -1 would signal every process the user may signal. A child that
    // has already ended stays a zombie until waitpid, so its id cannot have passed to another
    // process by the time it is killed.
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_pidfd >= 0) close(m_pidfd);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  int Fd() const { return m_pidfd; }

 private:
  pid_t m_pid = -1;
  int m_pidfd = -1;
};

class WaitAnyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    named_ = NamedEvent::Open(scope_, u"Update", false, false);
    manual_ = NamedEvent::Open(scope_, u"Closed", true, false);
    stop_ = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    ASSERT_TRUE(named_ && manual_ && stop_);
  }
  void TearDown() override {
    CloseHandle(stop_);
    named_->Unlink();
    manual_->Unlink();
  }

  // The stop event first, then the auto-reset and manual-reset named events, then the process.
  std::vector<WaitSource> Sources(int pidfd) const {
    // The position in this list is what the tests expect back: WAIT_OBJECT_0 for the stop event, +
    // 1 for the auto-reset event, + 2 for the manual-reset one and + 3 for the process.
    return {WaitSource::Object(stop_), WaitSource::Named(*named_), WaitSource::Named(*manual_),
            WaitSource::Process(pidfd)};
  }

  NamedObjectScope scope_ = OwnScope();
  std::unique_ptr<NamedEvent> named_;
  std::unique_ptr<NamedEvent> manual_;
  HANDLE stop_ = nullptr;
};

TEST_F(WaitAnyTest, TheFirstSourceSetWinsAndIsTakenAsItsKindIs) {
  // The child may still be ending when the first waits run. That does no harm, because the sources
  // before it are set, and the wait that expects it has 5000 ms.
  const ChildProcess ended([] {}, true);
  ASSERT_GE(ended.Fd(), 0);
  const std::vector<WaitSource> sources = Sources(ended.Fd());
  SetEvent(stop_);
  named_->Set();
  manual_->Set();
  EXPECT_EQ(WaitForAny(sources, 5000), WAIT_OBJECT_0) << "the stop event comes first";
  EXPECT_EQ(WaitForAny(sources, 5000), WAIT_OBJECT_0 + 1) << "the stop event was taken";
  EXPECT_FALSE(named_->IsSet()) << "an auto-reset named event is cleared for its waiter";
  EXPECT_EQ(WaitForAny(sources, 5000), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForAny(sources, 5000), WAIT_OBJECT_0 + 2) << "a manual-reset named event stays set";
  manual_->Reset();
  EXPECT_EQ(WaitForAny(sources, 5000), WAIT_OBJECT_0 + 3) << "an ended process ends every wait";
  // A time-out of 0 still reports the process: its end is a lasting state that the wait before did
  // not use up.
  EXPECT_EQ(WaitForAny(sources, 0), WAIT_OBJECT_0 + 3);
}

TEST_F(WaitAnyTest, EachKindEndsABlockedWaitWithinItsBound) {
  NamedEvent& named = *named_;
  const HANDLE stop = stop_;
  struct Case {
    const char* what;
    DWORD expected;
  };
  // Both events used here are auto-reset, so the wait that reports one also clears it and the next
  // case starts with nothing set.
  for (const Case& c : {Case{"the stop event, set by another thread", WAIT_OBJECT_0},
                        Case{"a named event, set by another process", WAIT_OBJECT_0 + 1},
                        Case{"a process that ends", WAIT_OBJECT_0 + 3}}) {
    SCOPED_TRACE(c.what);
    const bool processEnds = c.expected == WAIT_OBJECT_0 + 3;
    const bool namedSet = c.expected == WAIT_OBJECT_0 + 1;
    // The callable runs in the forked process, so its Set has to reach the parent's wait through
    // the named event. When another source is under test, the child just sleeps and then pauses,
    // which keeps its descriptor quiet.
    const ChildProcess child(
        [&] {
          std::this_thread::sleep_for(50ms);
          if (namedSet) named.Set();
        },
        processEnds);
    ASSERT_GE(child.Fd(), 0);
    std::thread setter;
    if (c.expected == WAIT_OBJECT_0) {
      setter = std::thread([stop] {
        std::this_thread::sleep_for(50ms);
        SetEvent(stop);
      });
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForAny(Sources(child.Fd()), 10000), c.expected);
    const auto waited = std::chrono::steady_clock::now() - start;
    if (setter.joinable()) setter.join();
    // The clock starts after the fork and after the setter thread is launched, so part of their 50
    // ms may already have passed; 40 ms leaves room for that.
    EXPECT_GE(waited, 40ms) << "nothing was set before";
    EXPECT_LT(waited, 1s) << "seen within a slice of its change";
  }
}

TEST_F(WaitAnyTest, TheTimeOutCountsOnTheTickAcrossItsWrap) {
  // The time-out crosses the 32-bit wrap: 0xFFFFFFF0 + 100 is 0x54 after the wrap. Sixteen ticks
  // reach 0, and 84 more reach the deadline.
  nx::win::SimulatedTick tick(0xFFFFFFF0);
  const nx::win::ScopedTickSource scope(tick);
  const ChildProcess running([] {}, false);
  ASSERT_GE(running.Fd(), 0);
  const std::vector<WaitSource> sources = Sources(running.Fd());
  // Declared last, so destroyed first: the destructor of a future from std::async waits for its
  // task, which uses the sources and the simulated tick by reference.
  auto waited = std::async(std::launch::async, [&] { return WaitForAny(sources, 100); });
  // This pause also gives the task time to start its wait at the initial tick, before the tick is
  // advanced.
  EXPECT_EQ(waited.wait_for(60ms), std::future_status::timeout) << "real time does not end it";
  tick.Advance(99);
  EXPECT_EQ(waited.wait_for(40ms), std::future_status::timeout) << "one millisecond is still to go";
  tick.Advance(1);
  ASSERT_EQ(waited.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(waited.get(), WAIT_TIMEOUT);
}

TEST_F(WaitAnyTest, SourcesThatCannotBeWaitedOnFail) {
  const std::vector<WaitSource> none;
  EXPECT_EQ(WaitForAny(none, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Duplicating and then closing gives a descriptor number that was valid a moment ago and now
  // refers to nothing.
  const int closed = dup(STDERR_FILENO);
  ASSERT_GE(closed, 0);
  close(closed);
  for (const WaitSource& bad :
       {WaitSource::Object(reinterpret_cast<HANDLE>(0x7FFF)), WaitSource::Process(-1), WaitSource::Process(closed)}) {
    // The bad source comes second, after a usable one that is not set: one bad entry must fail the
    // whole wait, not be passed over until the time-out.
    const WaitSource sources[] = {WaitSource::Named(*named_), bad};
    EXPECT_EQ(WaitForAny(sources, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
}

}  // namespace
}  // namespace nx::sync
