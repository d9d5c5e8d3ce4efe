// Per-thread COM bookkeeping and process-wide security.
//
// A thread enters COM with CoInitialize(Ex) and leaves with one CoUninitialize per successful
// call. Objects are never bound to a thread here: the concurrency model only has to match
// between a thread's calls. A thread that never entered COM may still activate objects while
// any thread is in the multithreaded apartment, as a process's threads can on the system's own
// platform. CoInitializeSecurity is recorded, once per process, so that callers (and tests)
// can see what the process asked for; nothing is enforced.
#pragma once

#include <optional>

#include "platform/win/types.h"

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
inline constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;
inline constexpr DWORD COINIT_SPEED_OVER_MEMORY = 0x8;

// S_OK for the first call of a thread, S_FALSE for a further one with the same model,
// RPC_E_CHANGED_MODE (nothing counted) when the model differs.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
// The single-threaded model.
HRESULT CoInitialize(LPVOID reserved);
// Undoes one successful CoInitialize(Ex) of the calling thread; extra calls do nothing.
void CoUninitialize();

inline constexpr DWORD RPC_C_AUTHN_LEVEL_DEFAULT = 0;
inline constexpr DWORD RPC_C_AUTHN_LEVEL_NONE = 1;
inline constexpr DWORD RPC_C_AUTHN_LEVEL_CONNECT = 2;
inline constexpr DWORD RPC_C_AUTHN_LEVEL_CALL = 3;
inline constexpr DWORD RPC_C_AUTHN_LEVEL_PKT = 4;
inline constexpr DWORD RPC_C_AUTHN_LEVEL_PKT_INTEGRITY = 5;
inline constexpr DWORD RPC_C_AUTHN_LEVEL_PKT_PRIVACY = 6;
inline constexpr DWORD RPC_C_IMP_LEVEL_DEFAULT = 0;
inline constexpr DWORD RPC_C_IMP_LEVEL_ANONYMOUS = 1;
inline constexpr DWORD RPC_C_IMP_LEVEL_IDENTIFY = 2;
inline constexpr DWORD RPC_C_IMP_LEVEL_IMPERSONATE = 3;
inline constexpr DWORD RPC_C_IMP_LEVEL_DELEGATE = 4;
inline constexpr DWORD EOAC_NONE = 0;

// Named in CoInitializeSecurity; not provided here.
struct SOLE_AUTHENTICATION_SERVICE;

// The first call of the process is recorded (S_OK); later ones give RPC_E_TOO_LATE.
HRESULT CoInitializeSecurity(void* securityDescriptor, LONG authServiceCount, SOLE_AUTHENTICATION_SERVICE* authServices,
                             void* reserved1, DWORD authnLevel, DWORD impLevel, void* authList, DWORD capabilities,
                             void* reserved3);

namespace nx::com {

// What the process's CoInitializeSecurity asked for.
struct SecuritySettings {
  bool hasSecurityDescriptor = false;
  LONG authServiceCount = 0;
  DWORD authnLevel = 0;
  DWORD impLevel = 0;
  DWORD capabilities = 0;
};
std::optional<SecuritySettings> RecordedSecurity();

// True when the calling thread may use COM: it entered COM itself, or some thread is in the
// multithreaded apartment.
bool CanUseCom();

}  // namespace nx::com
