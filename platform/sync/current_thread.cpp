/*
 * Numbers threads from 1 through an atomic counter, once per thread.
 */
#include "platform/sync/current_thread.h"

#include <atomic>

DWORD GetCurrentThreadId() {
  static std::atomic<DWORD> nextId{1};
  thread_local const DWORD id = nextId.fetch_add(1);
  return id;
}
