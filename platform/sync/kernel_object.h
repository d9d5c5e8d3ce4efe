// Objects that live behind a HANDLE: events, semaphores, mutexes, threads, and whatever other
// module registers here. A HANDLE is a number from one process-wide table, never an address;
// CloseHandle drops the table's reference, and the object lives on while someone still uses it
// (a thread that runs, a wait in progress).
#pragma once

#include <memory>

#include "platform/win/types.h"

namespace nx::sync {

class KernelObject {
 public:
  KernelObject() = default;
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;
  virtual ~KernelObject() = default;
};

// A new handle for the object; null when the table is full.
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle; null for a closed, stale or unknown handle.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);

template <typename T>
std::shared_ptr<T> FindHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

}  // namespace nx::sync

// Closes any handle of the table; FALSE when it was not open.
BOOL CloseHandle(HANDLE handle);
