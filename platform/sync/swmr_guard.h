// A single-writer/multiple-reader guard made of three kernel objects: any number of readers
// share the guarded data, a writer excludes everyone else. The Modbus Ethernet driver's slave
// guards each area of its unit memory maps and each mailbox image with one.
//
// The objects are unnamed unless a name suffix is given; a name (its prefix and the suffix)
// must stay below 100 characters. Objects shared by name between processes do not exist here,
// so initialising with a suffix fails.
#pragma once

#include "platform/win/types.h"

namespace nx::sync {

struct SWMRG {
  HANDLE hMutexNoWriter = nullptr;   // owned by a writer, and briefly by a reader registering or leaving
  HANDLE hEventNoReaders = nullptr;  // manual reset; signalled while no reader is inside
  HANDLE hSemNumReaders = nullptr;   // its count is the number of readers inside
};

// TRUE when all three objects exist; otherwise the objects made are closed and FALSE returned.
BOOL SWMRGInitialize(SWMRG* guard, const WCHAR* nameSuffix);
// Closes the handles that exist.
void SWMRGDelete(SWMRG* guard);

// The time-outs of the waits below count on the tick (tick_wait.h).
// The wait's result: WAIT_OBJECT_0 when the caller now writes (and owns the mutex).
DWORD SWMRGWaitToWrite(SWMRG* guard, DWORD timeoutMs);
void SWMRGDoneWriting(SWMRG* guard);

// The wait's result: WAIT_OBJECT_0 when the caller is now counted as a reader.
DWORD SWMRGWaitToRead(SWMRG* guard, DWORD timeoutMs);
void SWMRGDoneReading(SWMRG* guard);

// Holds a guard for reading (or writing) for its scope; the waits have no time limit.
class ReadLock {
 public:
  explicit ReadLock(SWMRG& guard) : m_guard(guard) { SWMRGWaitToRead(&m_guard, INFINITE); }
  ~ReadLock() { SWMRGDoneReading(&m_guard); }
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;

 private:
  SWMRG& m_guard;
};

class WriteLock {
 public:
  explicit WriteLock(SWMRG& guard) : m_guard(guard) { SWMRGWaitToWrite(&m_guard, INFINITE); }
  ~WriteLock() { SWMRGDoneWriting(&m_guard); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  SWMRG& m_guard;
};

}  // namespace nx::sync
