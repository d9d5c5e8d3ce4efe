/*
 * Turns the Windows-shaped calls into operations on the process's own event, semaphore, mutex and
 * wait code. The create calls register a new object in the handle table, the set, reset and
 * release calls find it again by handle and type, and the wait calls check their handles before
 * passing the objects on. Failures detected here go through FailWith, so the thread's last error
 * tells which check refused the call.
 */
#include "platform/sync/kernel_api.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/sync/event.h"
#include "platform/sync/failure.h"
#include "platform/sync/mutex.h"
#include "platform/sync/semaphore.h"
#include "platform/sync/wait.h"

namespace {

using nx::sync::FailWith;
using nx::sync::FindHandleAs;

// Refuses every non-null name, even an empty one, before anything is built. When the table is
// full, the new object is destroyed with its last reference and the caller gets null.
template <typename T, typename... Args>
HANDLE CreateUnnamed(LPCWSTR name, Args&&... args) {
  if (name) return FailWith<HANDLE>(ERROR_NOT_SUPPORTED, nullptr);
  HANDLE handle = nx::sync::RegisterHandle(std::make_shared<T>(std::forward<Args>(args)...));
  return handle ? handle : FailWith<HANDLE>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
}

// Runs `operation` on the object behind the handle; FALSE when the handle is not one of type T.
template <typename T, typename Operation>
BOOL WithObject(HANDLE handle, Operation operation) {
  // The local reference keeps the object alive through the operation, even if another thread
  // closes the handle meanwhile. A handle to an object of another type fails the cast and is
  // reported like a closed one.
  auto object = FindHandleAs<T>(handle);
  if (!object) return FailWith<BOOL>(ERROR_INVALID_HANDLE, FALSE);
  return operation(*object);
}

}  // namespace

HANDLE CreateEventW(LPVOID, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  using nx::sync::Event;
  return CreateUnnamed<Event>(name, manualReset ? Event::Kind::ManualReset : Event::Kind::AutoReset,
                              initialState != FALSE);
}

BOOL SetEvent(HANDLE event) {
  return WithObject<nx::sync::Event>(event, [](nx::sync::Event& e) {
    e.Set();
    return TRUE;
  });
}

BOOL ResetEvent(HANDLE event) {
  return WithObject<nx::sync::Event>(event, [](nx::sync::Event& e) {
    e.Reset();
    return TRUE;
  });
}

HANDLE CreateSemaphoreW(LPVOID, LONG initialCount, LONG maximumCount, LPCWSTR name) {
  // Checked ahead of the name, so a bad range reports ERROR_INVALID_PARAMETER even when a name is
  // given too.
  if (!nx::sync::Semaphore::IsValidRange(initialCount, maximumCount)) {
    return FailWith<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
  }
  return CreateUnnamed<nx::sync::Semaphore>(name, initialCount, maximumCount);
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount) {
  return WithObject<nx::sync::Semaphore>(semaphore, [&](nx::sync::Semaphore& s) {
    // Runs after the handle lookup, so a bad handle is reported before a bad count.
    if (releaseCount <= 0) return FailWith<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    return s.Release(releaseCount, previousCount) ? TRUE : FailWith<BOOL>(ERROR_TOO_MANY_POSTS, FALSE);
  });
}

HANDLE CreateMutexW(LPVOID, BOOL initialOwner, LPCWSTR name) {
  return CreateUnnamed<nx::sync::Mutex>(name, initialOwner != FALSE);
}

BOOL ReleaseMutex(HANDLE mutex) {
  return WithObject<nx::sync::Mutex>(
      mutex, [](nx::sync::Mutex& m) { return m.Release() ? TRUE : FailWith<BOOL>(ERROR_NOT_OWNER, FALSE); });
}

namespace {

// Checks a wait's handles and runs `wait(objects)` on the objects behind them.
template <typename Wait>
DWORD WaitOnHandles(DWORD count, const HANDLE* handles, BOOL waitAll, Wait wait) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) return FailWith(ERROR_INVALID_PARAMETER, WAIT_FAILED);
  // Only a wait-all refuses repeats. Sorting a copy brings equal handles together, so {A, B, A}
  // becomes {A, A, B} and fails, while the caller's array keeps its order.
  if (waitAll) {
    std::vector<HANDLE> sorted(handles, handles + count);
    std::sort(sorted.begin(), sorted.end(), std::less<HANDLE>());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
      return FailWith(ERROR_INVALID_PARAMETER, WAIT_FAILED);
    }
  }
  auto objects = nx::sync::FindWaitableObjects({handles, count});
  if (!objects) return FailWith(ERROR_INVALID_HANDLE, WAIT_FAILED);
  return wait(*objects);
}

}  // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  return WaitForMultipleObjects(1, &handle, FALSE, timeoutMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
  return WaitOnHandles(count, handles, waitAll, [&](const auto& objects) {
    return nx::sync::WaitForObjects(objects, waitAll != FALSE, timeoutMs);
  });
}

DWORD WaitForSingleObjectOnTick(HANDLE handle, DWORD timeoutMs) {
  return WaitForMultipleObjectsOnTick(1, &handle, FALSE, timeoutMs);
}

DWORD WaitForMultipleObjectsOnTick(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
  return WaitOnHandles(count, handles, waitAll, [&](const auto& objects) {
    return nx::sync::WaitForObjectsOnTick(objects, waitAll != FALSE, timeoutMs);
  });
}
