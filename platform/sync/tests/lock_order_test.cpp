/*
 * Checks the rules for taking locks by level, which are tested in debug builds alone. A thread may
 * take locks of rising or equal level and take again what it holds; a lower level under a higher
 * one aborts the process.
 */
#include "platform/sync/lock_order.h"

#include <gtest/gtest.h>

#include <mutex>

#include "platform/sync/critical_section.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::sync {
namespace {

#ifndef NDEBUG
TEST(LockOrder, LocksTakenInRisingLevelAndAgainByTheirHolderPass) {
  CCriticalSection record(LockLevel::kRecords);
  CCriticalSection ring(LockLevel::kRequestRing);
  OrderedMutex dispatcher(LockLevel::kDispatcher);
  record.Lock();
  ring.Lock();
  record.Lock();  // a recursive take of a held lock is no inversion
  {
    std::lock_guard lock(dispatcher);
    dispatcher.AssertHeld("the dispatcher");
  }
  // Undoes the second take only; the record lock stays held until its last Unlock below.
  record.Unlock();
  ring.Unlock();
  record.Unlock();
  // Released, the locks may be taken one at a time in any order.
  ring.Lock();
  ring.AssertHeld("the request ring");
  ring.Unlock();
  record.Lock();
  record.Unlock();
}

TEST(LockOrderDeathTest, ALowerLevelUnderAHigherOneAborts) {
  // The statement runs in a child process, so its abort does not end the test run. The expected
  // text is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(
      {
        CCriticalSection record(LockLevel::kRecords);
        CCriticalSection ring(LockLevel::kRequestRing);
        ring.Lock();
        record.Lock();
      },
      "lock order inversion: taking a record lock \\(level 300\\) while holding a request ring lock "
      "\\(level 500\\)");
}

TEST(LockOrder, LocksOfOneLevelMayNest) {
  CCriticalSection parent(LockLevel::kRecords);
  CCriticalSection child(LockLevel::kRecords);
  parent.Lock();
  child.Lock();
  child.Unlock();
  parent.Unlock();
}

TEST(LockOrder, AKnownInversionIsNotCheckedWhileItsScopeLasts) {
  CCriticalSection record(LockLevel::kRecords);
  CCriticalSection contexts(LockLevel::kDriverContexts);
  record.Lock();
  {
    KnownLockInversion known;
    // Taken and released inside the block, so nothing taken under the exemption is still held when
    // checking resumes.
    contexts.Lock();
    contexts.Unlock();
  }
  record.Unlock();
}

TEST(LockOrderDeathTest, AssertHeldAbortsForALockTheThreadDoesNotHold) {
  EXPECT_DEATH(
      {
        CCriticalSection table(LockLevel::kRecords);
        table.AssertHeld("the tag table");
      },
      "lock not held: the tag table");
}
#endif

}  // namespace
}  // namespace nx::sync
