// Waiting on one or several waitable objects.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/sync/waitable.h"

namespace nx::sync {

// A condition that ends a wait besides its objects (input arriving in a message queue);
// `ready` runs under the dispatcher lock and `watched` changes when it may have become true.
struct ExtraWakeCondition {
  WaitableObject* watched;
  std::function<bool()> ready;
};

// The objects behind the handles; nothing when one of them is not a waitable object.
std::optional<std::vector<std::shared_ptr<WaitableObject>>> FindWaitableObjects(std::span<const HANDLE> handles);

// Waits until one object (wait-any) or all objects at one instant (wait-all) are signalled for
// the calling thread, or the time-out passes. Wait-any takes only the lowest-indexed
// signalled object and returns WAIT_OBJECT_0 + its index; wait-all takes them all and returns
// WAIT_OBJECT_0. When `extra` is given (wait-any only) and it ends the wait, the result is
// WAIT_OBJECT_0 + objects.size(). WAIT_TIMEOUT when the time passes first.
DWORD WaitForObjects(std::span<const std::shared_ptr<WaitableObject>> objects, bool waitAll, DWORD timeoutMs,
                     const ExtraWakeCondition* extra = nullptr);
// The same, with the time-out counted on the tick (tick_wait.h): the waits of drivers,
// plug-ins and tools, whose tests run them on a simulated tick.
DWORD WaitForObjectsOnTick(std::span<const std::shared_ptr<WaitableObject>> objects, bool waitAll, DWORD timeoutMs);

}  // namespace nx::sync
