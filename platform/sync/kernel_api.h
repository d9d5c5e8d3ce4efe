// Events, semaphores, mutexes and waits in the shape the server and drivers call them.
// The unsuffixed names are the wide ones, as in a Unicode build.
//
// Objects are process-local: a non-null name is refused (the call returns null), since an
// object shared by name between processes does not exist here. Security attributes are
// accepted and ignored.
#pragma once

#include "platform/sync/kernel_object.h"
#include "platform/win/types.h"

inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

HANDLE CreateEventW(LPVOID securityAttributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

HANDLE CreateSemaphoreW(LPVOID securityAttributes, LONG initialCount, LONG maximumCount, LPCWSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

HANDLE CreateMutexW(LPVOID securityAttributes, BOOL initialOwner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for a handle that is not a waitable object.
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);

// Wait-any returns WAIT_OBJECT_0 + the lowest index of a signalled object and takes only that
// object; wait-all takes every object at one instant. WAIT_FAILED for a count of 0 or above
// MAXIMUM_WAIT_OBJECTS, a handle that is not a waitable object, or a handle given twice to a
// wait-all.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);

// The same two waits with the time-out counted on the tick (platform/sync/tick_wait.h), for
// drivers, plug-ins and tools, whose tests run their time-outs on a simulated tick.
DWORD WaitForSingleObjectOnTick(HANDLE handle, DWORD timeoutMs);
DWORD WaitForMultipleObjectsOnTick(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);

inline HANDLE CreateEvent(LPVOID securityAttributes, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  return CreateEventW(securityAttributes, manualReset, initialState, name);
}
inline HANDLE CreateSemaphore(LPVOID securityAttributes, LONG initialCount, LONG maximumCount, LPCWSTR name) {
  return CreateSemaphoreW(securityAttributes, initialCount, maximumCount, name);
}
inline HANDLE CreateMutex(LPVOID securityAttributes, BOOL initialOwner, LPCWSTR name) {
  return CreateMutexW(securityAttributes, initialOwner, name);
}
