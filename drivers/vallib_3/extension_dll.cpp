#include "drivers/vallib_3/extension_dll.h"

CExtensionDll::~CExtensionDll() { Free(); }

bool CExtensionDll::Load(const WCHAR* name) {
  Free();
  module_ = LoadLibrary(name);
  return module_ != nullptr;
}

void CExtensionDll::Free() {
  if (module_ == nullptr) return;
  FreeLibrary(module_);
  module_ = nullptr;
}
