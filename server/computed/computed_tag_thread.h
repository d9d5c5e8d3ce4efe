// The computed tag thread: it waits 100 ms on its stop event, runs one pass over the root
// group with the nominal 100 ms, and waits again, so a slow pass delays the next one. The
// 100 ms are measured on the tick (GetTickCount), so tests drive the passes with a
// simulated tick.
//
// Stop signals the thread and joins it within a bound. A thread that does not end within
// the bound (its pass waits on a client that never returns) is left to end on its own: Stop
// reports it, and the owner must keep the root group alive.
#pragma once

#include "platform/sync/paced_thread.h"
#include "platform/win/types.h"

class CAdvancedTagGroup;

class CComputedTagThread {
 public:
  static constexpr DWORD kPassIntervalMs = 100;
  static constexpr DWORD kDefaultJoinBoundMs = 10000;

  explicit CComputedTagThread(DWORD joinBoundMs = kDefaultJoinBoundMs);
  // Stops a running thread.
  ~CComputedTagThread();
  CComputedTagThread(const CComputedTagThread&) = delete;
  CComputedTagThread& operator=(const CComputedTagThread&) = delete;

  // Starts the passes over the root; throws the system error code (a DWORD) when the thread
  // cannot be created. Nothing when it already runs.
  void Start(CAdvancedTagGroup& root);
  // True when the thread had ended (or none ran) by the time Stop returned.
  bool Stop();
  bool IsRunning() const { return m_thread.IsRunning(); }

 private:
  nx::sync::PacedThread m_thread;
};
