// One shared library loaded by name at run time. Classes that bind entry points derive from
// it and keep their function pointers in fields of their own.
#pragma once

#include "platform/resources/library.h"
#include "platform/win/types.h"

class CDynamicLibrary {
 public:
  CDynamicLibrary() = default;
  CDynamicLibrary(const CDynamicLibrary&) = delete;
  CDynamicLibrary& operator=(const CDynamicLibrary&) = delete;
  // Releases a library still held.
  ~CDynamicLibrary();

  // Loads the library (a bare name from the program folder, else a path), releasing one
  // held before; the handle is null when that failed. True when loaded.
  bool Load(const WCHAR* fileName);
  // Looks the entry up in the held library and writes its address (null when missing or
  // nothing is held). True when found.
  template <typename Function>
  bool GetProc(const char* entryName, Function* entry) {
    FARPROC address = Lookup(entryName);
    *entry = reinterpret_cast<Function>(address);
    return address != nullptr;
  }
  // Releases the held library and clears the handle: what the release returned, or 0 when
  // nothing was held.
  BOOL Free();

  HMODULE GetHandle() const { return m_module; }
  bool IsLoaded() const { return m_module != nullptr; }

 private:
  FARPROC Lookup(const char* entryName) const;

  HMODULE m_module = nullptr;
};
