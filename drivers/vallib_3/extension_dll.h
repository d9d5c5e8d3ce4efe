// A library that a driver loads by name at run time (an adapter's or vendor's library) and
// binds entry points of by name.
#pragma once

#include "platform/resources/library.h"
#include "platform/win/types.h"

class CExtensionDll {
 public:
  CExtensionDll() = default;
  // Frees the library.
  ~CExtensionDll();
  CExtensionDll(const CExtensionDll&) = delete;
  CExtensionDll& operator=(const CExtensionDll&) = delete;

  // Loads the library (a bare name or a path), freeing one loaded before; false when it
  // cannot be loaded.
  bool Load(const WCHAR* name);
  bool IsLoaded() const { return m_module != nullptr; }
  // Binds the export `name` to `function`; false (function unchanged) when it is missing.
  template <typename Function>
  bool GetProc(const char* name, Function& function) const {
    FARPROC found = m_module != nullptr ? GetProcAddress(m_module, name) : nullptr;
    if (found == nullptr) return false;
    function = reinterpret_cast<Function>(found);
    return true;
  }
  void Free();

 private:
  HMODULE m_module = nullptr;
};
