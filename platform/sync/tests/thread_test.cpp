/*
 * Runs real threads through both the handle functions and ThreadObject, and checks how they start,
 * end, take priorities and give back their resources. Most tests hold a thread at a Gate, look at
 * it while it is surely running, then open the gate and wait with a bound before reading what it
 * left. That order matters: gates, contexts and results live on the test's stack, and the thread
 * uses them by pointer or reference. The last test combines threads with windows and message
 * queues over many rounds.
 */
#include "platform/sync/thread.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <vector>

#include "platform/sync/kernel_api.h"
#include "platform/sync/message_queue.h"

namespace {

// An event the tests release their threads with.
struct Gate {
  // Manual reset and closed at first: once opened it stays open, so a thread that arrives late
  // passes too.
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Gate() { CloseHandle(event); }
  void Open() const { SetEvent(event); }
  // Bounded, so that a failing test ends rather than hangs; false means the gate did not open in
  // time.
  bool Pass(DWORD timeoutMs = 10000) const { return WaitForSingleObject(event, timeoutMs) == WAIT_OBJECT_0; }
};

// Handed to the thread by address, so it must outlive the thread. A threadId of 0 means the
// routine has not begun.
struct GatedRun {
  const Gate* gate;
  DWORD exitCode;
  std::atomic<DWORD> threadId{0};
};

// Notes the id before waiting, so it is visible while the thread is held. The outcome of the wait
// is ignored: the exit code is returned after a time-out too.
DWORD RunUntilGate(LPVOID parameter) {
  auto* run = static_cast<GatedRun*>(parameter);
  run->threadId = GetCurrentThreadId();
  run->gate->Pass();
  return run->exitCode;
}

TEST(ThreadTest, HandleIsSignalledWhenTheThreadEndsWithItsExitCode) {
  Gate gate;
  GatedRun run{&gate, 42};
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, RunUntilGate, &run, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());

  DWORD exitCode = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
  EXPECT_EQ(exitCode, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);

  gate.Open();
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
  EXPECT_EQ(exitCode, 42u);
  EXPECT_EQ(run.threadId, id);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(ThreadTest, SuspendedThreadRunsOnlyAfterResume) {
  Gate gate;
  // Opened in advance, so that the suspension alone can hold the thread back.
  gate.Open();
  GatedRun run{&gate, 7};
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, RunUntilGate, &run, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL));
  EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
  // The routine's first act is to store its id, so 0 proves that none of it ran.
  EXPECT_EQ(run.threadId, 0u);

  // The result is the suspend count before the call: 1 here, 0 once the thread runs or has ended,
  // and -1 as a DWORD for a closed handle.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(run.threadId, id);
  EXPECT_EQ(ResumeThread(thread), 0u);
  CloseHandle(thread);
  EXPECT_EQ(ResumeThread(thread), static_cast<DWORD>(-1));
}

TEST(ThreadTest, JoinWaitsAtMostItsTimeOut) {
  Gate gate;
  // Exit code 3 says the gate was opened and 4 that the wait for it ran out, so the later check
  // also proves why the thread ended.
  auto thread = nx::sync::ThreadObject::Start([&] { return gate.Pass() ? 3u : 4u; }, false);
  ASSERT_NE(thread, nullptr);
  // A join that times out takes nothing away: there is no exit code yet, and the same object is
  // joined again below.
  EXPECT_FALSE(thread->Join(30));
  EXPECT_FALSE(thread->ExitCode());
  gate.Open();
  EXPECT_TRUE(thread->Join(10000));
  EXPECT_EQ(thread->ExitCode(), 3u);
}

// A thread-local object whose destructor, one of a thread's last steps, takes its time.
std::atomic<bool> slowLocalDestroyed{false};
// The destructor sleeps before setting the flag, so a join that returned as soon as the routine
// had returned would still find it false. Touch only gives the routine a use for the object.
struct SlowThreadLocal {
  void Touch() {}
  ~SlowThreadLocal() {
    Sleep(100);
    slowLocalDestroyed = true;
  }
};

TEST(ThreadTest, AJoinFromAnotherThreadReturnsOnceTheThreadsLastStepsAreOver) {
  // The flag outlives a test, so a repeated run must clear it.
  slowLocalDestroyed = false;
  auto thread = nx::sync::ThreadObject::Start(
      [] {
        thread_local SlowThreadLocal local;
        local.Touch();
        return 0u;
      },
      false);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(thread->Join(10000));
  EXPECT_TRUE(slowLocalDestroyed);
  EXPECT_TRUE(thread->Join(0)) << "a second join finds the thread ended";
}

TEST(ThreadTest, EveryPriorityLevelIsAcceptedEvenWhereTheSystemRefusesIt) {
  Gate gate;
  GatedRun run{&gate, 0};
  HANDLE thread = CreateThread(nullptr, 0, RunUntilGate, &run, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  for (int level :
       {THREAD_PRIORITY_TIME_CRITICAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_IDLE,
        THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL}) {
    EXPECT_TRUE(SetThreadPriority(thread, level)) << level;
    // Reads back the level asked for, whether or not the system granted it.
    EXPECT_EQ(GetThreadPriority(thread), level);
  }
  // 7 is no level, so the call fails and the last one accepted stays. That is NORMAL, as it ends
  // the list above.
  EXPECT_FALSE(SetThreadPriority(thread, 7));
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  gate.Open();
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));  // ended: only remembered
  CloseHandle(thread);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ERROR_RETURN);
}

// Takes the right to raise scheduling priorities from the calling thread alone (capabilities
// are per thread), so that the system refuses what a process without privilege is refused.
void DropSchedulingPrivilegeOfThisThread() {
  // Version 3 spreads the capability bits over two 32-bit words, hence the array of two.
  // CAP_SYS_NICE is bit 23 and so lies in the first. Pid 0 means the calling thread, and reading
  // the sets first keeps its other capabilities as they were.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
  data[0].effective &= ~(1u << CAP_SYS_NICE);
  ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
}

TEST(ThreadTest, RefusedPrioritiesLeaveTheThreadAtNormalScheduling) {
  // A new thread starts with its maker's nice value (the test run's, not always 0).
  const int inherited = getpriority(PRIO_PROCESS, 0);
  for (int level : {THREAD_PRIORITY_TIME_CRITICAL, THREAD_PRIORITY_HIGHEST}) {
    Gate go;
    std::atomic<int> policy{-1};
    // Outside the nice range of -20 to 19, as -1 is no policy, so values the thread never wrote
    // cannot pass for results.
    std::atomic<int> nice{-100};
    auto thread = nx::sync::ThreadObject::Start(
        [&] {
          go.Pass();
          policy = sched_getscheduler(0);
          nice = getpriority(PRIO_PROCESS, 0);  // Linux: the calling thread's own nice value
          return 0u;
        },
        false);
    // A short-lived thread gives up the privilege and asks for the priority, so the test's own
    // thread keeps its rights for the next level and later tests. It is joined before the gate
    // opens, so the thread measures itself after the refusal.
    std::thread([&] {
      DropSchedulingPrivilegeOfThisThread();
      EXPECT_TRUE(thread->SetPriority(level));
    }).join();
    EXPECT_EQ(thread->Priority(), level);
    go.Open();
    ASSERT_TRUE(thread->Join(10000));
    EXPECT_EQ(policy, SCHED_OTHER) << level;
    EXPECT_EQ(nice, inherited) << level;
  }
}

// Reads its input through the pointer, so the caller's variable must last until the thread has
// ended; 21 gives exit code 42.
unsigned BeginThreadRoutine(void* argument) { return *static_cast<unsigned*>(argument) * 2; }

TEST(ThreadTest, RunTimeShapeStartsAThreadToo) {
  unsigned input = 21;
  unsigned id = 0;
  auto handle = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, BeginThreadRoutine, &input, 0, &id));
  ASSERT_NE(handle, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(WaitForSingleObject(handle, 10000), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  GetExitCodeThread(handle, &exitCode);
  EXPECT_EQ(exitCode, 42u);
  CloseHandle(handle);
}

TEST(ThreadTest, ClosingTheHandleLetsTheThreadRunToItsEnd) {
  Gate gate;
  Gate done;
  auto thread = nx::sync::ThreadObject::Start(
      [&] {
        gate.Pass();
        done.Open();
        return 0u;
      },
      false);
  HANDLE handle = nx::sync::RegisterHandle(thread);
  // Drops the test's own reference, so that closing the handle next gives up its last hold on a
  // thread still waiting at the gate.
  thread.reset();
  CloseHandle(handle);
  gate.Open();
  EXPECT_TRUE(done.Pass());
}

TEST(ThreadTest, ThreadIdsAreDistinctAndSleepReturns) {
  std::set<DWORD> ids{GetCurrentThreadId()};
  for (int i = 0; i < 20; ++i) {
    // The thread returns its id as its exit code, so the id seen from inside can be compared with
    // the one the object reports.
    auto thread = nx::sync::ThreadObject::Start([] { return GetCurrentThreadId(); }, false);
    ASSERT_TRUE(thread->Join(10000));
    EXPECT_EQ(thread->ExitCode(), thread->Id());
    ids.insert(thread->Id());
  }
  // Twenty threads and the test's own. They run one after another, so an id given out again after
  // its thread ended would make the set smaller.
  EXPECT_EQ(ids.size(), 21u);
  EXPECT_EQ(ids.count(0), 0u);
  Sleep(0);
  Sleep(1);
}

// Threads that come and go with their queues, windows and handles, many times over.
TEST(ThreadTest, ChurnOfThreadsWithQueuesStaysClean) {
  for (int round = 0; round < 200; ++round) {
    std::atomic<HWND> window{nullptr};
    Gate ready;
    // Every third round starts suspended and every second one posts an extra message, so six
    // rounds cover all four combinations.
    const bool suspended = round % 3 == 0;
    DWORD id = 0;
    struct Context {
      std::atomic<HWND>* window;
      Gate* ready;
    } context{&window, &ready};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
          auto* c = static_cast<Context*>(parameter);
          // The window is stored before the gate opens, so the test never sends to a null window.
          // The reply is w + 1, which sets round 0 apart from the 0 given to other messages.
          c->window->store(nx::sync::CreateMessageWindow([](HWND, UINT message, WPARAM w, LPARAM) {
            return static_cast<LRESULT>(message == WM_USER ? w + 1 : 0);
          }));
          c->ready->Open();
          MSG message;
          while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
          // The loop ends on WM_QUIT, whose wParam is the round number and becomes the exit code.
          return static_cast<DWORD>(message.wParam);
        },
        &context, suspended ? CREATE_SUSPENDED : 0, &id);
    ASSERT_NE(thread, nullptr);
    if (suspended) ResumeThread(thread);
    ASSERT_TRUE(ready.Pass());
    EXPECT_EQ(SendMessageW(window, WM_USER, static_cast<WPARAM>(round), 0), round + 1);
    // Not waited for, so in these rounds the quit is posted while an earlier message may still be
    // in the queue.
    if (round % 2 == 0) PostMessageW(window, WM_USER, 0, 0);
    EXPECT_TRUE(PostThreadMessageW(id, WM_QUIT, static_cast<WPARAM>(round), 0));
    // The context and gate belong to this round of the loop, so the thread must be over before the
    // round ends.
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeThread(thread, &exitCode);
    EXPECT_EQ(exitCode, static_cast<DWORD>(round));
    EXPECT_FALSE(IsWindow(window));  // the thread's windows went with it
    EXPECT_FALSE(PostThreadMessageW(id, WM_USER, 0, 0));
    CloseHandle(thread);
  }
}

}  // namespace
