#include "platform/sync/wait.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <functional>

#include "platform/sync/current_thread.h"
#include "platform/sync/kernel_api.h"

namespace nx::sync {

std::optional<std::vector<std::shared_ptr<WaitableObject>>> FindWaitableObjects(std::span<const HANDLE> handles) {
  std::vector<std::shared_ptr<WaitableObject>> objects;
  for (HANDLE handle : handles) {
    auto object = FindHandleAs<WaitableObject>(handle);
    if (!object) return std::nullopt;
    objects.push_back(std::move(object));
  }
  return objects;
}

namespace {

// Waits with `until(lock, watched, ready)`, which blocks until ready() holds or its time-out
// passes, and takes what satisfied the wait.
template <typename Until>
DWORD WaitForObjectsWith(std::span<const std::shared_ptr<WaitableObject>> objects, bool waitAll,
                         const ExtraWakeCondition* extra, Until until) {
  assert(!(waitAll && extra));
  const DWORD self = GetCurrentThreadId();
  // Nothing is allocated on the way: the watched objects sit in an array, and the check's one
  // capture fits the function object.
  if (objects.size() > MAXIMUM_WAIT_OBJECTS) return WAIT_FAILED;
  std::array<WaitableObject*, MAXIMUM_WAIT_OBJECTS + 1> watchedStore{};
  std::size_t count = 0;
  for (const auto& object : objects) watchedStore[count++] = object.get();
  if (extra) watchedStore[count++] = extra->watched;
  const std::span<WaitableObject* const> watched(watchedStore.data(), count);

  std::size_t hit = 0;  // what satisfied a wait-any: an object index, or objects.size() for `extra`
  auto signalled = [self](const std::shared_ptr<WaitableObject>& object) { return object->IsSignalledFor(self); };
  const auto check = [&] {
    if (waitAll) return std::all_of(objects.begin(), objects.end(), signalled);
    hit = static_cast<std::size_t>(std::find_if(objects.begin(), objects.end(), signalled) - objects.begin());
    return hit < objects.size() || (extra && extra->ready());
  };
  const std::function<bool()> ready = [&check] { return check(); };

  auto lock = LockDispatcher();
  if (!until(lock, watched, ready)) return WAIT_TIMEOUT;
  if (waitAll) {
    for (const auto& object : objects) object->Acquire(self);
    return WAIT_OBJECT_0;
  }
  if (hit < objects.size()) objects[hit]->Acquire(self);
  return WAIT_OBJECT_0 + static_cast<DWORD>(hit);
}

}  // namespace

DWORD WaitForObjects(std::span<const std::shared_ptr<WaitableObject>> objects, bool waitAll, DWORD timeoutMs,
                     const ExtraWakeCondition* extra) {
  const Deadline deadline = DeadlineAfter(timeoutMs);
  return WaitForObjectsWith(objects, waitAll, extra, [&](DispatcherLock& lock, auto watched, const auto& ready) {
    return WaitUntil(lock, watched, ready, deadline);
  });
}

DWORD WaitForObjectsOnTick(std::span<const std::shared_ptr<WaitableObject>> objects, bool waitAll, DWORD timeoutMs) {
  const TickDeadline deadline(timeoutMs);
  return WaitForObjectsWith(objects, waitAll, nullptr, [&](DispatcherLock& lock, auto watched, const auto& ready) {
    return WaitUntilOnTick(lock, watched, ready, deadline);
  });
}

}  // namespace nx::sync
