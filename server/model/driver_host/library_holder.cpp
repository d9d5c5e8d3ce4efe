#include "server/model/driver_host/library_holder.h"

CDynamicLibrary::~CDynamicLibrary() { Free(); }

bool CDynamicLibrary::Load(const WCHAR* fileName) {
  // A library held before is released only after the new load, so that loading the same
  // library again never unloads it in between.
  const HMODULE previous = m_module;
  m_module = LoadLibrary(fileName);
  if (previous != nullptr) FreeLibrary(previous);
  return m_module != nullptr;
}

FARPROC CDynamicLibrary::Lookup(const char* entryName) const {
  return m_module != nullptr ? GetProcAddress(m_module, entryName) : nullptr;
}

BOOL CDynamicLibrary::Free() {
  if (m_module == nullptr) return 0;
  BOOL released = FreeLibrary(m_module);
  m_module = nullptr;
  return released;
}
