// A single-writer/multiple-reader guard: any number of readers share the guarded data, a
// writer excludes everyone else. A writer holds the guard for its thread (it may enter again,
// and may read while it writes); a reader is counted, whatever its thread. The Modbus Ethernet
// driver's slave guards each area of its unit memory maps and each mailbox image with one, the
// unsolicited PCCC server its data table.
//
// The guard keeps its state under a lock of its own, so that guards of different data and the
// process's other waits never queue behind one another. Guards shared by name between
// processes do not exist here: initialising with a name suffix fails.
#pragma once

#include "platform/win/types.h"

namespace nx::sync {

struct SwmrGuardState;

struct SWMRG {
  SwmrGuardState* state = nullptr;  // made by SWMRGInitialize, freed by SWMRGDelete
};

// TRUE when the guard is ready; FALSE (and nothing made) for a name suffix.
BOOL SWMRGInitialize(SWMRG* guard, const WCHAR* nameSuffix);
// Frees what SWMRGInitialize made; nobody may be inside or waiting.
void SWMRGDelete(SWMRG* guard);

// The time-outs of the waits below count on the tick (tick_wait.h).
// The wait's result: WAIT_OBJECT_0 when the caller now writes, WAIT_TIMEOUT otherwise. A writer
// enters when no other thread writes and nobody reads, and keeps new readers out until done.
DWORD SWMRGWaitToWrite(SWMRG* guard, DWORD timeoutMs);
// Ends one entry of the calling thread's writing; a thread that does not write changes nothing.
void SWMRGDoneWriting(SWMRG* guard);

// The wait's result: WAIT_OBJECT_0 when the caller is now counted as a reader (no other thread
// writes), WAIT_TIMEOUT otherwise.
DWORD SWMRGWaitToRead(SWMRG* guard, DWORD timeoutMs);
// Removes one reader; with no reader inside it changes nothing.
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
