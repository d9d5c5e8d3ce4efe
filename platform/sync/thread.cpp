#include "platform/sync/thread.h"

#include <array>
#include <system_error>

#include "platform/sync/failure.h"
#include "platform/sync/os_thread.h"
#include "platform/sync/thread_exit.h"

namespace nx::sync {
namespace {

bool IsPriorityLevel(int priority) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::shared_ptr<ThreadObject> ThreadObject::Start(Routine routine, bool suspended) {
  std::shared_ptr<ThreadObject> thread(new ThreadObject());
  thread->m_suspendCount = suspended ? 1 : 0;
  try {
    thread->m_thread = std::thread(&ThreadObject::Run, thread.get(), thread, std::move(routine));
  } catch (const std::system_error&) {
    return nullptr;
  }
  // The new thread publishes its ids first thing, so that callers can use them at once.
  auto lock = LockDispatcher();
  const std::array<WaitableObject*, 1> watched{thread.get()};
  WaitUntil(
      lock, watched, [&] { return thread->m_id != 0; }, std::nullopt);
  return thread;
}

void ThreadObject::Run(std::shared_ptr<ThreadObject> self, Routine routine) {
  bool cancelled;
  {
    auto lock = LockDispatcher();
    m_osThreadId = CurrentOsThreadId();
    m_id = GetCurrentThreadId();
    WakeWaiters();
    const std::array<WaitableObject*, 1> watched{this};
    WaitUntil(
        lock, watched, [this] { return m_suspendCount == 0; }, std::nullopt);
    cancelled = m_cancelled;
  }
  const DWORD exitCode = cancelled ? 0 : routine();
  // The routine's code (and its captures' destructors) may live in a module that is unloaded
  // as soon as a joiner sees this thread end: destroy it before the end is published.
  routine = nullptr;
  ReleaseCurrentThreadResources();
  {
    auto lock = LockDispatcher();
    m_exitCode = exitCode;
    WakeWaiters();
  }
  self.reset();  // may destroy this object, which then lets the thread finish detached
}

ThreadObject::~ThreadObject() {
  if (!m_thread.joinable()) return;
  // Destroyed by another thread only after this thread dropped its last reference, its final
  // step: the join returns at once.
  if (m_thread.get_id() == std::this_thread::get_id()) {
    m_thread.detach();
  } else {
    m_thread.join();
  }
}

DWORD ThreadObject::Resume() {
  auto lock = LockDispatcher();
  const DWORD previous = m_suspendCount;
  if (m_suspendCount > 0 && --m_suspendCount == 0) WakeWaiters();
  return previous;
}

void ThreadObject::Cancel() {
  auto lock = LockDispatcher();
  if (m_suspendCount == 0) return;
  m_cancelled = true;
  m_suspendCount = 0;
  WakeWaiters();
}

bool ThreadObject::Join(DWORD timeoutMs) {
  {
    auto lock = LockDispatcher();
    const std::array<WaitableObject*, 1> watched{this};
    if (!WaitUntil(
            lock, watched, [this] { return m_exitCode.has_value(); }, DeadlineAfter(timeoutMs))) {
      return false;
    }
  }
  // The exit code is published just before the thread drops its own reference and runs its
  // thread-local destructors; the caller holds a reference, so the thread cannot detach
  // itself, and the system join waits out those last steps.
  std::lock_guard join(m_joinLock);
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
  return true;
}

std::optional<DWORD> ThreadObject::ExitCode() const {
  auto lock = LockDispatcher();
  return m_exitCode;
}

bool ThreadObject::SetPriority(int priority) {
  if (!IsPriorityLevel(priority)) return false;
  // Under the lock the thread cannot pass its end, so its kernel id still names it.
  auto lock = LockDispatcher();
  m_priority = priority;
  if (!m_exitCode) ApplyThreadPriority(m_osThreadId, priority);
  return true;
}

int ThreadObject::Priority() const {
  auto lock = LockDispatcher();
  return m_priority;
}

bool ThreadObject::IsSignalledFor(DWORD) const { return m_exitCode.has_value(); }

void ThreadObject::Acquire(DWORD) {}

}  // namespace nx::sync

namespace {

HANDLE StartThreadHandle(nx::sync::ThreadObject::Routine routine, DWORD creationFlags, DWORD* threadId) {
  // Started suspended so that a thread that cannot get a handle never runs its routine.
  auto thread = nx::sync::ThreadObject::Start(std::move(routine), true);
  if (!thread) return nx::sync::FailWith<HANDLE>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  HANDLE handle = nx::sync::RegisterHandle(thread);
  if (!handle) {
    thread->Cancel();
    return nx::sync::FailWith<HANDLE>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  }
  if (threadId) *threadId = thread->Id();
  if ((creationFlags & CREATE_SUSPENDED) == 0) thread->Resume();
  return handle;
}

// The thread behind a handle; null, with the last error set, for any other handle.
std::shared_ptr<nx::sync::ThreadObject> FindThread(HANDLE thread) {
  auto object = nx::sync::FindHandleAs<nx::sync::ThreadObject>(thread);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace

HANDLE CreateThread(LPVOID, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creationFlags,
                    DWORD* threadId) {
  if (!start) return nx::sync::FailWith<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
  return StartThreadHandle([start, parameter] { return start(parameter); }, creationFlags, threadId);
}

std::uintptr_t _beginthreadex(void*, unsigned, unsigned (*start)(void*), void* argument, unsigned initFlags,
                              unsigned* threadId) {
  if (!start) return nx::sync::FailWith<std::uintptr_t>(ERROR_INVALID_PARAMETER, 0);
  DWORD id = 0;
  HANDLE handle = StartThreadHandle([start, argument] { return static_cast<DWORD>(start(argument)); }, initFlags, &id);
  if (handle && threadId) *threadId = id;
  return reinterpret_cast<std::uintptr_t>(handle);
}

DWORD ResumeThread(HANDLE thread) {
  auto object = FindThread(thread);
  return object ? object->Resume() : static_cast<DWORD>(-1);
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
  auto object = FindThread(thread);
  if (!object) return FALSE;
  if (!exitCode) return nx::sync::FailWith<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  *exitCode = object->ExitCode().value_or(STILL_ACTIVE);
  return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  auto object = FindThread(thread);
  if (!object) return FALSE;
  return object->SetPriority(priority) ? TRUE : nx::sync::FailWith<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
}

int GetThreadPriority(HANDLE thread) {
  auto object = FindThread(thread);
  return object ? object->Priority() : THREAD_PRIORITY_ERROR_RETURN;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  if (milliseconds == INFINITE) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
