#include "platform/resources/library.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/paths/paths.h"
#include "platform/resources/module_key.h"
#include "platform/win/last_error.h"

namespace {

// Serialises loads and releases, including the DllMain calls they make; DllMain may
// itself load or release modules.
// Kept outside the lock order: its holder runs a module's start-up and close-down code, which
// takes whatever locks the module's own code takes (a driver's stop takes its contexts and
// channel table), and modules are loaded and released under any lock of their callers.
std::recursive_mutex& LoaderLock() {
  static auto* const lock = new std::recursive_mutex;
  return *lock;
}

// How many LoadLibrary calls each module holds; guarded by LoaderLock().
std::map<HMODULE, int>& LoadCounts() {
  static auto* const counts = new std::map<HMODULE, int>;
  return *counts;
}

// The OS path to open for a module name: a bare name found in the program folder becomes
// that file's path; anything else is left to the loader's own search.
std::string ModulePath(const WCHAR* fileName) {
  const std::u16string_view name(fileName);
  if (nx::paths::FileName(name).size() == name.size()) {
    const std::string beside = nx::paths::ToOs(nx::paths::Join(nx::paths::ProgramFolder(), name));
    std::error_code error;
    if (std::filesystem::is_regular_file(beside, error)) return beside;
  }
  return nx::paths::ToOs(name);
}

void* OpenModule(const WCHAR* fileName, int mode) {
  if (fileName == nullptr || *fileName == 0) return nullptr;
  return dlopen(ModulePath(fileName).c_str(), mode);
}

// The module's own definition of `name`: the loader also searches a module's
// dependencies, which GetProcAddress must not.
void* FindOwnSymbol(HMODULE module, const char* name) {
  void* symbol = dlsym(module, name);
  if (symbol == nullptr) return nullptr;
  return nx::resources::KeyOfAddress(symbol) == nx::resources::KeyOfModule(module) ? symbol : nullptr;
}

DllMainFunction FindDllMain(HMODULE module) {
  return reinterpret_cast<DllMainFunction>(FindOwnSymbol(module, "DllMain"));
}

}  // namespace

HMODULE LoadLibrary(const WCHAR* fileName) {
  std::lock_guard lock(LoaderLock());
  HMODULE module = OpenModule(fileName, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (++LoadCounts()[module] == 1) {
    const DllMainFunction dllMain = FindDllMain(module);
    if (dllMain != nullptr && !dllMain(module, DLL_PROCESS_ATTACH, nullptr)) {
      LoadCounts().erase(module);
      dlclose(module);
      SetLastError(ERROR_DLL_INIT_FAILED);
      return nullptr;
    }
  }
  return module;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
  constexpr std::uintptr_t kHighestOrdinal = 0xFFFF;
  void* symbol = nullptr;
  if (module != nullptr && reinterpret_cast<std::uintptr_t>(procName) > kHighestOrdinal) {
    symbol = FindOwnSymbol(module, procName);
  }
  if (symbol == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<FARPROC>(symbol);
}

FARPROC FindLinkedEntry(HMODULE module, const char* procName) {
  constexpr std::uintptr_t kHighestOrdinal = 0xFFFF;
  void* symbol = nullptr;
  if (module != nullptr && reinterpret_cast<std::uintptr_t>(procName) > kHighestOrdinal)
    symbol = dlsym(module, procName);
  if (symbol == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  std::lock_guard lock(LoaderLock());
  const auto held = LoadCounts().find(module);
  if (held == LoadCounts().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--held->second == 0) {
    LoadCounts().erase(held);
    if (const DllMainFunction dllMain = FindDllMain(module)) dllMain(module, DLL_PROCESS_DETACH, nullptr);
  }
  dlclose(module);
  return TRUE;
}

HMODULE GetModuleHandle(const WCHAR* moduleName) {
  if (moduleName == nullptr) return nx::resources::ProgramModule();
  HMODULE module = OpenModule(moduleName, RTLD_LAZY | RTLD_NOLOAD);
  if (module == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  dlclose(module);  // balances the reference the look-up took; the module stays loaded
  return module;
}

DWORD GetModuleFileName(HMODULE module, WCHAR* buffer, DWORD size) {
  const std::u16string path = nx::resources::ModuleFileName(module);
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const DWORD copied = static_cast<DWORD>(std::min<std::size_t>(path.size(), size - 1));
  path.copy(buffer, copied);
  buffer[copied] = 0;
  if (copied < path.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return copied;
}

namespace nx::resources {

std::u16string ModuleFileName(HMODULE module) {
  const auto* map = static_cast<const link_map*>(KeyOfModule(module));
  if (map == nullptr) return {};
  if (map->l_name == nullptr || map->l_name[0] == 0) return paths::ProgramPath();
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(map->l_name, error);
  return error ? std::u16string{} : paths::FromOs(absolute.string());
}

}  // namespace nx::resources
