// Threads that can be started suspended, waited on like any waitable object (signalled when
// the thread has ended), asked for their exit code and given a priority. There is no way to
// end a thread from outside: a thread ends by returning from its routine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/sync/current_thread.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/waitable.h"

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

inline constexpr DWORD CREATE_SUSPENDED = 0x4;
inline constexpr DWORD STILL_ACTIVE = 259;

namespace nx::sync {

class ThreadObject final : public WaitableObject {
 public:
  using Routine = std::function<DWORD()>;

  // Starts a thread that runs `routine` (held before its first step until Resume when
  // `suspended`). Null when the system refuses a new thread. The thread keeps its object
  // alive until it ends, whoever else lets go of it.
  static std::shared_ptr<ThreadObject> Start(Routine routine, bool suspended);

  ~ThreadObject() override;

  DWORD Id() const { return m_id; }

  // Lowers the suspend count by one (nothing when 0); the thread runs when it reaches 0.
  // Returns the count before the call.
  DWORD Resume();

  // Ends a thread that is still suspended without running its routine (exit code 0);
  // for a creator that cannot hand the thread out after all.
  void Cancel();

  // Waits up to `timeoutMs` for the thread to end; true when it has ended. Called by another
  // thread, a true return also means that the thread's last steps (its thread-local
  // destructors among them) are over: nothing of it runs any more.
  bool Join(DWORD timeoutMs);

  // The routine's result once the thread has ended; nothing while it runs.
  std::optional<DWORD> ExitCode() const;

  // Accepts the THREAD_PRIORITY_* levels (false for any other value). The system may refuse
  // the level (real time without privilege); the thread then runs at normal priority and
  // this still succeeds. Priority() reports the level asked for.
  bool SetPriority(int priority);
  int Priority() const;

  bool IsSignalledFor(DWORD threadId) const override;
  void Acquire(DWORD threadId) override;

 private:
  ThreadObject() = default;
  void Run(std::shared_ptr<ThreadObject> self, Routine routine);

  std::thread m_thread;
  // Serialises the joins of the system thread by several waiters.
  nx::sync::OrderedMutex m_joinLock{nx::sync::LockLevel::kThreadJoin};
  // Guarded by the dispatcher lock.
  DWORD m_id = 0;
  int m_osThreadId = 0;
  DWORD m_suspendCount = 0;
  bool m_cancelled = false;
  int m_priority = THREAD_PRIORITY_NORMAL;
  std::optional<DWORD> m_exitCode;
};

}  // namespace nx::sync

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// The stack size is left to the system. `threadId`, when given, receives the new thread's id.
HANDLE CreateThread(LPVOID securityAttributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, DWORD* threadId);
// The C run-time's shape of the same; 0 on failure.
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*), void* argument,
                              unsigned initFlags, unsigned* threadId);

// The suspend count before the call, or (DWORD)-1 for a handle that is not a thread.
DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE while the thread runs.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
BOOL SetThreadPriority(HANDLE thread, int priority);
// THREAD_PRIORITY_ERROR_RETURN for a handle that is not a thread.
int GetThreadPriority(HANDLE thread);

// Sleep(0) gives the rest of the time slice to other threads.
void Sleep(DWORD milliseconds);
