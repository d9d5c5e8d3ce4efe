#include "platform/sync/wait_any.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sync/current_thread.h"
#include "platform/sync/failure.h"
#include "platform/sync/kernel_api.h"
#include "platform/sync/tick_wait.h"
#include "platform/sync/wait.h"

namespace nx::sync {
namespace {

enum class Look { kSet, kNotSet, kFailed };

// Whether the process behind the descriptor has ended, without waiting.
Look LookAtProcess(int pidfd) {
  pollfd entry{.fd = pidfd, .events = POLLIN, .revents = 0};
  const int ready = poll(&entry, 1, 0);
  if (ready < 0 || (entry.revents & POLLNVAL) != 0) return Look::kFailed;
  return ready > 0 ? Look::kSet : Look::kNotSet;
}

// Takes the source when it is set.
Look Take(const WaitSource& source, const std::shared_ptr<WaitableObject>& object) {
  switch (source.kind) {
    case WaitSource::Kind::kNamedEvent:
      return source.namedEvent->Wait(0) ? Look::kSet : Look::kNotSet;
    case WaitSource::Kind::kObject:
      return WaitForObjects({&object, 1}, false, 0) == WAIT_OBJECT_0 ? Look::kSet : Look::kNotSet;
    case WaitSource::Kind::kProcess:
      return LookAtProcess(source.pidfd);
  }
  return Look::kFailed;
}

// Blocks for at most `sliceMs` of real time, or until one of this process's objects is
// signalled for the calling thread (they are left as they are, to be taken in order).
void BlockForSlice(std::span<WaitableObject* const> objects, std::vector<pollfd>& processes, DWORD sliceMs) {
  if (!objects.empty()) {
    const DWORD self = GetCurrentThreadId();
    const std::function<bool()> anySignalled = [&] {
      return std::any_of(objects.begin(), objects.end(),
                         [self](WaitableObject* object) { return object->IsSignalledFor(self); });
    };
    auto lock = LockDispatcher();
    WaitUntil(lock, objects, anySignalled, DeadlineAfter(sliceMs));
  } else if (!processes.empty()) {
    poll(processes.data(), processes.size(), static_cast<int>(sliceMs));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(sliceMs));
  }
}

}  // namespace

DWORD WaitForAny(std::span<const WaitSource> sources, DWORD timeoutMs) {
  if (sources.empty() || sources.size() > MAXIMUM_WAIT_OBJECTS) return FailWith(ERROR_INVALID_PARAMETER, WAIT_FAILED);
  const TickDeadline deadline(timeoutMs);
  std::vector<std::shared_ptr<WaitableObject>> held(sources.size());  // by source; null but for objects
  std::vector<WaitableObject*> objects;
  std::vector<pollfd> processes;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const WaitSource& source = sources[i];
    if (source.kind == WaitSource::Kind::kObject) {
      held[i] = FindHandleAs<WaitableObject>(source.object);
      if (!held[i]) return FailWith(ERROR_INVALID_HANDLE, WAIT_FAILED);
      objects.push_back(held[i].get());
    } else if (source.kind == WaitSource::Kind::kProcess) {
      if (source.pidfd < 0) return FailWith(ERROR_INVALID_HANDLE, WAIT_FAILED);
      processes.push_back({.fd = source.pidfd, .events = POLLIN, .revents = 0});
    } else if (source.namedEvent == nullptr) {
      return FailWith(ERROR_INVALID_HANDLE, WAIT_FAILED);
    }
  }
  for (;;) {
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const Look look = Take(sources[i], held[i]);
      if (look == Look::kFailed) return FailWith(ERROR_INVALID_HANDLE, WAIT_FAILED);
      if (look == Look::kSet) return WAIT_OBJECT_0 + static_cast<DWORD>(i);
    }
    const DWORD left = deadline.Left();
    if (left == 0) return WAIT_TIMEOUT;
    BlockForSlice(objects, processes, static_cast<DWORD>(RealWaitSlice(std::min(left, kWaitAnySliceMs)).count()));
  }
}

}  // namespace nx::sync
