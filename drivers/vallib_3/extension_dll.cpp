/*
 * Owns one library handle: loading frees the previous library first, and destruction frees the
 * last.
 */
#include "drivers/vallib_3/extension_dll.h"

CExtensionDll::~CExtensionDll() { Free(); }

bool CExtensionDll::Load(const WCHAR* name) {
  Free();
  m_module = LoadLibrary(name);
  return m_module != nullptr;
}

void CExtensionDll::Free() {
  if (m_module == nullptr) return;
  FreeLibrary(m_module);
  m_module = nullptr;
}
