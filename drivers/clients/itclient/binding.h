// The driver's binding of the point-access wrapper "itptacc_u.edl" in the driver's own folder,
// loaded by name and bound export by export. One binding serves every connection of the
// module: each connection that loads it counts as one user and releases its use when it goes;
// the wrapper is unloaded with its last user, or by the driver's stop whatever the count.
//
// Every call through the binding gives 0 without calling while nothing is loaded, and 0 when
// the library raises an exception. A call in flight holds the binding: an unload (or a reload)
// waits until no call is in flight and lets no new call start meanwhile, so that the library is
// never unloaded under another thread's call. The binding's lock is held only to count calls
// and to load or unload, never during a call; it is a leaf, taken under the connections' locks.
#pragma once

#include <condition_variable>
#include <string>
#include <string_view>

#include "common/contract/itptacc_api.h"
#include "drivers/vallib_3/extension_dll.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::itclient {

inline constexpr const char16_t* kWrapperFileName = u"itptacc_u.edl";
// The path buffer of the wrapper's path, with its terminator.
inline constexpr std::size_t kMaxWrapperPath = 260;

class CPtAccBinding {
 public:
  struct Functions {
    itptacc::HeapRegisterFunction heapRegister = nullptr;
    itptacc::HeapUnregisterFunction heapUnregister = nullptr;
    itptacc::InitFunction init = nullptr;
    itptacc::ShutdownFunction shutdown = nullptr;
    itptacc::OkFunction ok = nullptr;
    itptacc::SetExtraIntFunction setExtraInt = nullptr;
    itptacc::GetExtraIntFunction getExtraInt = nullptr;
    itptacc::HandleCreateFunction handleCreate = nullptr;
    itptacc::HandleFunction handleDelete = nullptr;
    itptacc::HandleFunction handleActivate = nullptr;
    itptacc::HandleFunction handleActivateAndNotify = nullptr;
    itptacc::HandleFunction handleDeactivate = nullptr;
    itptacc::ReadDFunction readD = nullptr;
    itptacc::ReadIFunction readI = nullptr;
    itptacc::ReadRFunction readR = nullptr;
    itptacc::ReadAFunction readA = nullptr;
    itptacc::ReadMFunction readM = nullptr;
    itptacc::WriteDFunction writeD = nullptr;
    itptacc::WriteIFunction writeI = nullptr;
    itptacc::WriteRFunction writeR = nullptr;
    itptacc::WriteAFunction writeA = nullptr;
    itptacc::WriteMFunction writeM = nullptr;
  };

  CPtAccBinding() = default;
  CPtAccBinding(const CPtAccBinding&) = delete;
  CPtAccBinding& operator=(const CPtAccBinding&) = delete;

  // The folder (ending with '/') the wrapper is loaded from.
  void SetFolder(std::u16string folder);
  // Loads and binds the wrapper, or counts one more user when it is loaded.
  bool Load();
  // One user less; the last one unloads the wrapper.
  void Release();
  // Forgets the wrapper whatever the count, once no call is in flight.
  void Unload();
  // Unloads the wrapper and loads it again as one step, keeping its users; false (nothing
  // loaded) when the load fails.
  bool Reload();
  bool IsLoaded();
  int UseCount();

  // Calls the bound function with the arguments; 0 of the result type without a call while
  // nothing is loaded, or when the call raises.
  template <typename Result, typename Function, typename... Args>
  Result Call(Function Functions::*function, Args... args) {
    Function bound = nullptr;
    {
      std::lock_guard lock(m_lock);
      if (m_uses == 0 || m_unloading) return Result{};
      bound = m_functions.*function;
      if (bound == nullptr) return Result{};
      ++m_inFlight;
    }
    Result result{};
    try {
      result = static_cast<Result>(bound(args...));
    } catch (...) {
      result = Result{};
    }
    EndCall();
    return result;
  }

 private:
  bool LoadLocked();
  void UnloadLocked(std::unique_lock<nx::sync::OrderedMutex>& lock);
  void EndCall();

  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_idle;
  std::u16string m_folder;
  CExtensionDll m_module;
  Functions m_functions;
  int m_uses = 0;
  int m_inFlight = 0;
  bool m_unloading = false;
};

// The module's binding.
CPtAccBinding& Binding();

}  // namespace nx::itclient
