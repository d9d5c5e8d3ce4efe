// Registry services: values under the driver's key below HKEY_LOCAL_MACHINE.
#include <string>

#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/services.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_read.h"

namespace {

// Writes one value under the driver's key, which must exist.
bool WriteDriverValue(const WCHAR* name, DWORD type, const BYTE* data, DWORD size) {
  CDriverModule* module = GetDriverModule();
  if (module == nullptr || name == nullptr) return false;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, module->GetRegistryKeyPath().c_str(), 0, KEY_SET_VALUE, &key) !=
      static_cast<LONG>(ERROR_SUCCESS)) {
    return false;
  }
  const LONG result = RegSetValueEx(key, name, 0, type, data, size);
  RegCloseKey(key);
  return result == static_cast<LONG>(ERROR_SUCCESS);
}

}  // namespace

DWORD FwReadRegistryDword(const WCHAR* name, DWORD defaultValue) {
  CDriverModule* module = GetDriverModule();
  return module != nullptr ? module->ReadRegistryDword(name, defaultValue) : defaultValue;
}

bool FwWriteRegistryDword(const WCHAR* name, DWORD value) {
  const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                         static_cast<BYTE>(value >> 24)};
  return WriteDriverValue(name, REG_DWORD, bytes, sizeof bytes);
}

void FwReadRegistryString(const WCHAR* name, const WCHAR* defaultValue, CString& value) {
  const std::u16string_view fallback = defaultValue != nullptr ? defaultValue : u"";
  CDriverModule* module = GetDriverModule();
  if (module == nullptr || name == nullptr) {
    value = std::u16string(fallback).c_str();
    return;
  }
  value = nx::registry::ReadString(HKEY_LOCAL_MACHINE, module->GetRegistryKeyPath(), name, fallback).c_str();
}

bool FwWriteRegistryString(const WCHAR* name, const WCHAR* value) {
  const std::u16string text = value != nullptr ? value : u"";
  return WriteDriverValue(name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}
