#include "platform/sync/swmr_guard.h"

#include <limits>
#include <string>

#include "platform/sync/kernel_api.h"

namespace nx::sync {
namespace {

constexpr std::size_t kMaxNameUnits = 100;

// The object's name for a suffix: empty for no suffix (unnamed); nothing when too long.
bool NameFor(std::u16string_view prefix, const WCHAR* suffix, std::u16string& name) {
  name.clear();
  if (suffix == nullptr) return true;
  name.assign(prefix);
  name.append(suffix);
  return name.size() < kMaxNameUnits;
}

const WCHAR* NameOrNull(const std::u16string& name) { return name.empty() ? nullptr : name.c_str(); }

void CloseIfOpen(HANDLE& handle) {
  if (handle != nullptr) CloseHandle(handle);
  handle = nullptr;
}

}  // namespace

BOOL SWMRGInitialize(SWMRG* guard, const WCHAR* nameSuffix) {
  *guard = {};
  std::u16string name;
  if (NameFor(u"SWMRGMutexNoWriter", nameSuffix, name)) {
    guard->hMutexNoWriter = CreateMutexW(nullptr, FALSE, NameOrNull(name));
  }
  if (NameFor(u"SWMRGEventNoReaders", nameSuffix, name)) {
    guard->hEventNoReaders = CreateEventW(nullptr, TRUE, TRUE, NameOrNull(name));
  }
  if (NameFor(u"SWMRGSemNumReaders", nameSuffix, name)) {
    guard->hSemNumReaders = CreateSemaphoreW(nullptr, 0, std::numeric_limits<LONG>::max(), NameOrNull(name));
  }
  if (guard->hMutexNoWriter != nullptr && guard->hEventNoReaders != nullptr && guard->hSemNumReaders != nullptr) {
    return TRUE;
  }
  SWMRGDelete(guard);
  return FALSE;
}

void SWMRGDelete(SWMRG* guard) {
  CloseIfOpen(guard->hMutexNoWriter);
  CloseIfOpen(guard->hEventNoReaders);
  CloseIfOpen(guard->hSemNumReaders);
}

DWORD SWMRGWaitToWrite(SWMRG* guard, DWORD timeoutMs) {
  const HANDLE both[] = {guard->hMutexNoWriter, guard->hEventNoReaders};
  return WaitForMultipleObjectsOnTick(2, both, TRUE, timeoutMs);
}

void SWMRGDoneWriting(SWMRG* guard) { ReleaseMutex(guard->hMutexNoWriter); }

DWORD SWMRGWaitToRead(SWMRG* guard, DWORD timeoutMs) {
  const DWORD result = WaitForSingleObjectOnTick(guard->hMutexNoWriter, timeoutMs);
  if (result != WAIT_OBJECT_0) return result;
  LONG readersBefore = 0;
  ReleaseSemaphore(guard->hSemNumReaders, 1, &readersBefore);
  if (readersBefore == 0) ResetEvent(guard->hEventNoReaders);
  ReleaseMutex(guard->hMutexNoWriter);
  return result;
}

void SWMRGDoneReading(SWMRG* guard) {
  // Taking the semaphore with the mutex removes one count; releasing and taking it once more
  // tells how many readers are still inside without changing the count.
  const HANDLE both[] = {guard->hMutexNoWriter, guard->hSemNumReaders};
  WaitForMultipleObjects(2, both, TRUE, INFINITE);
  LONG readersLeft = 0;
  ReleaseSemaphore(guard->hSemNumReaders, 1, &readersLeft);
  WaitForSingleObject(guard->hSemNumReaders, INFINITE);
  if (readersLeft == 0) SetEvent(guard->hEventNoReaders);
  ReleaseMutex(guard->hMutexNoWriter);
}

}  // namespace nx::sync
