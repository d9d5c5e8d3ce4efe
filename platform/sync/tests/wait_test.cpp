/*
 * Exercises the Win32-style wait functions on events, semaphores and mutexes, within one process
 * and with real threads. Most checks use a time-out of 0, so that a wait acts as a probe of the
 * present state, and longer limits serve where another thread has to act first. Such a probe is
 * itself a wait and takes what it finds, so the order of the checks within a test matters. Tests
 * that involve several threads are written to hold whichever thread runs first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sync/kernel_api.h"
#include "platform/sync/sync_objects.h"
#include "platform/win/last_error.h"

namespace {

using namespace std::chrono_literals;

// Closes the handles of a test when it ends.
struct Handles {
  std::vector<HANDLE> all;
  // Returns the handle it was given, so that a creation call can be wrapped where it is used. A
  // null handle is recorded as a failure, but the test goes on.
  HANDLE Keep(HANDLE handle) {
    EXPECT_NE(handle, nullptr);
    all.push_back(handle);
    return handle;
  }
  ~Handles() {
    for (HANDLE handle : all) CloseHandle(handle);
  }
};

// A true answer has the effect of a successful wait: it clears an auto-reset event, lowers a
// semaphore by one and takes a mutex. A manual-reset event is left as it was.
bool IsSignalled(HANDLE handle) { return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; }

LONG SemaphoreCount(HANDLE semaphore) {
  // Releasing one and taking it back reads the count without changing it.
  LONG previous = -1;
  // With a count of 1 and a maximum of 2, the release reports 1 and raises the count to 2, and the
  // wait brings it back to 1. At the maximum the release fails and the result is -1, so callers
  // need a semaphore with room for one more.
  if (!ReleaseSemaphore(semaphore, 1, &previous)) return -1;
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  return previous;
}

TEST(WaitTest, WaitAnyTakesOnlyTheLowestSignalledObject) {
  Handles h;
  HANDLE events[3] = {h.Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
                      h.Keep(CreateEventW(nullptr, FALSE, TRUE, nullptr)),
                      h.Keep(CreateEventW(nullptr, FALSE, TRUE, nullptr))};
  // The first event is clear and the other two are set, so index 1 is the lowest that can be
  // taken.
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_FALSE(IsSignalled(events[1]));                                       // taken
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);  // left alone the first time
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);

  HANDLE semaphores[2] = {h.Keep(CreateSemaphoreW(nullptr, 2, 5, nullptr)),
                          h.Keep(CreateSemaphoreW(nullptr, 3, 5, nullptr))};
  // Both semaphores are available, yet one unit goes from the first alone: 2 becomes 1 and the
  // second keeps its 3.
  EXPECT_EQ(WaitForMultipleObjects(2, semaphores, FALSE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(SemaphoreCount(semaphores[0]), 1);
  EXPECT_EQ(SemaphoreCount(semaphores[1]), 3);
}

TEST(WaitTest, WaitAllTakesEverythingAtOnceOrNothing) {
  Handles h;
  HANDLE manual = h.Keep(CreateEventW(nullptr, TRUE, TRUE, nullptr));
  HANDLE automatic = h.Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  HANDLE semaphore = h.Keep(CreateSemaphoreW(nullptr, 1, 2, nullptr));
  HANDLE all[3] = {manual, automatic, semaphore};

  // The manual event and the semaphore are ready, but the auto-reset event is clear, so the wait
  // has to run its full 20 ms.
  EXPECT_EQ(WaitForMultipleObjects(3, all, TRUE, 20), WAIT_TIMEOUT);
  EXPECT_EQ(SemaphoreCount(semaphore), 1);  // nothing taken while one object was missing

  SetEvent(automatic);
  // Success takes from each object by its kind: the manual event stays set, the automatic one is
  // cleared, and the semaphore goes from 1 to 0.
  EXPECT_EQ(WaitForMultipleObjects(3, all, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(IsSignalled(manual));
  EXPECT_FALSE(IsSignalled(automatic));
  EXPECT_EQ(SemaphoreCount(semaphore), 0);
}

TEST(WaitTest, WaitAllDoesNotHoldBackAnObjectAnotherThreadCanTake) {
  Handles h;
  HANDLE first = h.Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  HANDLE second = h.Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  HANDLE pair[2] = {first, second};
  std::atomic<DWORD> waitAllResult{0xDEAD};
  std::thread waiter([&] { waitAllResult = WaitForMultipleObjects(2, pair, TRUE, 10000); });

  // The waiter may or may not be blocked yet. In both cases the pair is incomplete, so this thread
  // must be able to take the first event.
  SetEvent(first);
  EXPECT_EQ(WaitForSingleObject(first, 5000), WAIT_OBJECT_0);  // the wait-all did not take it alone
  // The first event was used up just above, so it has to be set again before the pair can be
  // complete.
  SetEvent(first);
  SetEvent(second);
  waiter.join();
  EXPECT_EQ(waitAllResult, WAIT_OBJECT_0);
  EXPECT_FALSE(IsSignalled(first));
  EXPECT_FALSE(IsSignalled(second));
}

TEST(WaitTest, TimeOutsPassAtTheirTime) {
  Handles h;
  HANDLE event = h.Keep(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  HANDLE both[2] = {event, h.Keep(CreateSemaphoreW(nullptr, 0, 1, nullptr))};
  for (BOOL waitAll : {FALSE, TRUE}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForMultipleObjects(2, both, waitAll, 60), WAIT_TIMEOUT);
    // Just the lower bound is checked: a busy machine may return late, but a wait must not end
    // before its 60 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms);
  }
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
}

TEST(WaitTest, ManualResetReleasesEveryoneAutoResetExactlyOne) {
  Handles h;
  HANDLE manual = h.Keep(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  SetEvent(manual);
  EXPECT_TRUE(IsSignalled(manual));
  EXPECT_TRUE(IsSignalled(manual));
  ResetEvent(manual);
  EXPECT_FALSE(IsSignalled(manual));

  HANDLE automatic = h.Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  HANDLE woken = h.Keep(CreateSemaphoreW(nullptr, 0, 2, nullptr));
  // Each waiter that gets the event adds one to the semaphore, so its count tells how many waiters
  // a SetEvent released.
  auto waitOnce = [&] {
    if (WaitForSingleObject(automatic, 10000) == WAIT_OBJECT_0) ReleaseSemaphore(woken, 1, nullptr);
  };
  std::thread a(waitOnce), b(waitOnce);
  // If neither thread is waiting yet, the event stays set until one of them arrives, so the test
  // does not depend on how fast they start.
  SetEvent(automatic);
  EXPECT_EQ(WaitForSingleObject(woken, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(woken, 100), WAIT_TIMEOUT);  // the other waiter stays blocked
  SetEvent(automatic);
  EXPECT_EQ(WaitForSingleObject(woken, 5000), WAIT_OBJECT_0);
  a.join();
  b.join();
  EXPECT_FALSE(IsSignalled(automatic));
}

TEST(WaitTest, SemaphoreCountsStayWithinTheirRange) {
  Handles h;
  // The three refused shapes are an initial count above the maximum, a negative initial count and
  // a maximum of zero.
  EXPECT_EQ(CreateSemaphoreW(nullptr, 4, 3, nullptr), nullptr);
  EXPECT_EQ(CreateSemaphoreW(nullptr, -1, 3, nullptr), nullptr);
  EXPECT_EQ(CreateSemaphoreW(nullptr, 0, 0, nullptr), nullptr);

  HANDLE semaphore = h.Keep(CreateSemaphoreW(nullptr, 2, 3, nullptr));
  EXPECT_TRUE(IsSignalled(semaphore));
  EXPECT_TRUE(IsSignalled(semaphore));
  EXPECT_FALSE(IsSignalled(semaphore));

  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
  EXPECT_EQ(previous, 0);
  previous = -1;
  // The count is 2, so adding 2 would give 4 against a maximum of 3. The call must fail as a
  // whole: it does not add the one unit that would fit, and it leaves the output value untouched.
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 2, &previous));  // would pass the maximum
  EXPECT_EQ(previous, -1);
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, nullptr));
  // The reported 2 proves that the two failed releases before it changed nothing; the count is now
  // 3, its maximum.
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(previous, 2);
}

TEST(WaitTest, MutexIsReentrantForItsOwnerAndExcludesOthers) {
  Handles h;
  // Created already owned by this thread, so the wait below makes it two levels deep and two
  // releases are needed before another thread can get in.
  HANDLE mutex = h.Keep(CreateMutexW(nullptr, TRUE, nullptr));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // owned twice now

  // Tries the mutex from a fresh thread without blocking and gives it back if it got it, so the
  // mutex is never left owned by an ended thread. The join comes before the result is read, so the
  // plain variable needs no atomic.
  auto otherThreadTakes = [&] {
    DWORD result = 0;
    std::thread other([&] {
      result = WaitForSingleObject(mutex, 0);
      if (result == WAIT_OBJECT_0) ReleaseMutex(mutex);
      EXPECT_FALSE(ReleaseMutex(mutex));  // not the owner (any more)
    });
    other.join();
    return result == WAIT_OBJECT_0;
  };
  EXPECT_FALSE(otherThreadTakes());
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(otherThreadTakes());
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(otherThreadTakes());
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
}

TEST(WaitTest, BadHandlesAndArgumentsFail) {
  Handles h;
  HANDLE event = h.Keep(CreateEventW(nullptr, TRUE, TRUE, nullptr));
  HANDLE semaphore = h.Keep(CreateSemaphoreW(nullptr, 1, 1, nullptr));
  // The handle is valid but names another kind of object, which is reported in the same way as a
  // handle that names nothing.
  EXPECT_FALSE(SetEvent(semaphore));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(ReleaseMutex(event));
  EXPECT_FALSE(ReleaseSemaphore(event, 1, nullptr));
  // The semaphore was created full, 1 of 1, so this fails because of the count and not because of
  // the handle.
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);

  // The same object twice is refused when all are waited for, but accepted when any one will do.
  HANDLE twice[2] = {event, event};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
  // Every entry is a set event, so nothing but the number of entries can make this wait fail.
  std::vector<HANDLE> tooMany(MAXIMUM_WAIT_OBJECTS + 1, event);
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, tooMany.data(), FALSE, 0), WAIT_FAILED);

  HANDLE closed = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  EXPECT_TRUE(CloseHandle(closed));
  EXPECT_FALSE(CloseHandle(closed));
  EXPECT_EQ(WaitForSingleObject(closed, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  // A new object in the same slot does not answer to the old handle.
  HANDLE reused = h.Keep(CreateEventW(nullptr, TRUE, TRUE, nullptr));
  // The old value has to stay dead even when its slot is used again; otherwise a stale handle
  // would act on an object that belongs to someone else.
  EXPECT_NE(reused, closed);
  EXPECT_FALSE(SetEvent(closed));

  // Objects with a name are refused by these creation functions, with or without a prefix such as
  // Global.
  EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, u"Global\\Shared"), nullptr);
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Instance"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(WaitTest, ClosingAHandleDuringAWaitLeavesTheWaiterSafe) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<DWORD> result{0xDEAD};
  HANDLE started = CreateSemaphoreW(nullptr, 0, 1, nullptr);
  std::thread waiter([&] {
    // Signalled just before the wait, so the close may come before the waiter has looked up the
    // handle or while it is blocked. That is why both a time-out and a failure are accepted below.
    ReleaseSemaphore(started, 1, nullptr);
    result = WaitForSingleObject(event, 100);
  });
  ASSERT_EQ(WaitForSingleObject(started, 5000), WAIT_OBJECT_0);
  CloseHandle(event);
  waiter.join();
  EXPECT_TRUE(result == WAIT_TIMEOUT || result == WAIT_FAILED);
  CloseHandle(started);
}

TEST(WaitTest, MfcShapedObjectsWaitTogetherWithHandles) {
  CEvent stop(FALSE, TRUE);
  CEvent work;  // auto-reset, clear
  CMutex mutex;
  HANDLE objects[3] = {stop, work, mutex};
  // A count of 2 leaves the mutex out; it is free and would satisfy the wait at once.
  EXPECT_EQ(WaitForMultipleObjects(2, objects, FALSE, 0), WAIT_TIMEOUT);
  work.SetEvent();
  EXPECT_EQ(WaitForMultipleObjects(2, objects, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_FALSE(work.Lock(0));
  stop.SetEvent();
  EXPECT_TRUE(stop.Lock(0));
  EXPECT_TRUE(stop.Lock(0));  // manual reset stays set
  stop.ResetEvent();
  EXPECT_FALSE(stop.Lock(0));

  EXPECT_TRUE(mutex.Lock());
  // Locking through the class and waiting on the raw handle act on the same mutex and add up: two
  // levels are held, so two unlocks succeed and the third fails.
  EXPECT_EQ(WaitForSingleObject(objects[2], 0), WAIT_OBJECT_0);
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_FALSE(mutex.Unlock());
}

// Objects destroyed as a thread ends, after what the thread's waits use is gone, still wait:
// an object made before the thread's first wait is destroyed after it.
TEST(WaitAtThreadEnd, AnObjectDestroyedLastStillWaits) {
  Handles handles;
  HANDLE event = handles.Keep(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  // Starts as a failure, so a destructor that never ran cannot pass for the expected time-out.
  std::atomic<DWORD> result{WAIT_FAILED};
  std::thread([&] {
    struct LateWaiter {
      HANDLE event;
      std::atomic<DWORD>& result;
      ~LateWaiter() { result = WaitForSingleObject(event, 5); }
    };
    // Built before the wait on the next line, and thread-local objects are destroyed in reverse
    // order of construction. The join returns after those destructors, so the references to the
    // test's locals stay valid.
    thread_local LateWaiter late{event, result};
    EXPECT_EQ(WaitForSingleObject(late.event, 1), static_cast<DWORD>(WAIT_TIMEOUT));
  }).join();
  EXPECT_EQ(result.load(), static_cast<DWORD>(WAIT_TIMEOUT));
}

}  // namespace
