/*
 * Keeps the COM entry count and model of each thread, a process-wide count of threads in the
 * multithreaded apartment, and the first security request. Entering and leaving change the calling
 * thread's own record without a lock; the shared count is atomic and moves only on a thread's
 * first entry and last exit. CanUseCom combines the two, while the security settings sit behind a
 * mutex of their own.
 */
#include "platform/com/apartment.h"

#include <atomic>
#include <mutex>

#include "platform/sync/ordered_mutex.h"

namespace {

// Threads that are in the multithreaded apartment.
std::atomic<unsigned> multithreadedThreads{0};

// The model has meaning only while entries is above 0; the next first entry sets it anew.
struct ThreadApartment {
  unsigned entries = 0;
  bool multithreaded = false;

  // A thread that ends without leaving COM leaves the apartment all the same.
  ~ThreadApartment() {
    if (entries != 0 && multithreaded) --multithreadedThreads;
  }
};

thread_local ThreadApartment currentThread;

// The mutex and the settings are allocated once and never destroyed, so they stay usable while
// other static objects are torn down at exit.
nx::sync::OrderedMutex& SecurityMutex() {
  static auto& mutex = *new nx::sync::OrderedMutex(nx::sync::LockLevel::kPlatformState);
  return mutex;
}
std::optional<nx::com::SecuritySettings>& Security() {
  static auto& settings = *new std::optional<nx::com::SecuritySettings>;
  return settings;
}

}  // namespace

HRESULT CoInitializeEx(LPVOID, DWORD coInit) {
  // The multithreaded model is the absence of the apartment bit, since its own flag is 0. Other
  // flags do not affect the choice: 0x4 alone is multithreaded, 0x6 is not.
  const bool multithreaded = (coInit & COINIT_APARTMENTTHREADED) == 0;
  if (currentThread.entries != 0) {
    if (currentThread.multithreaded != multithreaded) return RPC_E_CHANGED_MODE;
    // S_FALSE counts as an entry too and needs its own CoUninitialize.
    ++currentThread.entries;
    return S_FALSE;
  }
  currentThread.entries = 1;
  currentThread.multithreaded = multithreaded;
  if (multithreaded) ++multithreadedThreads;
  return S_OK;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  if (currentThread.entries == 0) return;
  // After two entries the first call only lowers the count to 1; the second takes the thread out
  // of the shared count.
  if (--currentThread.entries == 0 && currentThread.multithreaded) --multithreadedThreads;
}

HRESULT CoInitializeSecurity(void* securityDescriptor, LONG authServiceCount, SOLE_AUTHENTICATION_SERVICE*, void*,
                             DWORD authnLevel, DWORD impLevel, void*, DWORD capabilities, void*) {
  std::lock_guard lock(SecurityMutex());
  if (Security()) return RPC_E_TOO_LATE;
  // Only the presence of a descriptor is recorded, so no pointer into the caller's memory is kept.
  Security() =
      nx::com::SecuritySettings{securityDescriptor != nullptr, authServiceCount, authnLevel, impLevel, capabilities};
  return S_OK;
}

namespace nx::com {

std::optional<SecuritySettings> RecordedSecurity() {
  std::lock_guard lock(SecurityMutex());
  // The settings are copied out while the lock is held.
  return Security();
}

bool CanUseCom() { return currentThread.entries != 0 || multithreadedThreads.load() != 0; }

}  // namespace nx::com
