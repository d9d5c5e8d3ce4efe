#include "platform/registry/registry.h"

#include <algorithm>
#include <string_view>

#include "platform/registry/registry_store_internal.h"

using nx::registry::RegKey;
using nx::registry::RegValue;

namespace {

std::u16string_view View(const WCHAR* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// Copies a name into a caller's buffer of `*length` characters, zero included.
LONG CopyName(std::u16string_view name, WCHAR* buffer, DWORD* length) {
  if (*length <= name.size()) {
    *length = static_cast<DWORD>(name.size());
    return ERROR_MORE_DATA;
  }
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  *length = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

LONG CopyData(const RegValue& value, DWORD* type, BYTE* data, DWORD* dataSize) {
  if (type != nullptr) *type = value.type;
  if (dataSize == nullptr) return ERROR_SUCCESS;
  const auto size = static_cast<DWORD>(value.data.size());
  if (data != nullptr && *dataSize < size) {
    *dataSize = size;
    return ERROR_MORE_DATA;
  }
  if (data != nullptr) std::copy(value.data.begin(), value.data.end(), data);
  *dataSize = size;
  return ERROR_SUCCESS;
}

LONG Open(HKEY key, const WCHAR* subKey, bool create, PHKEY result, DWORD* disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  bool created = false;
  const LONG status = nx::registry::OpenKey(key, View(subKey), create, result, &created);
  if (status == ERROR_SUCCESS && disposition != nullptr) {
    *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  }
  return status;
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, const WCHAR* subKey, DWORD, REGSAM, PHKEY result) {
  return Open(key, subKey, false, result, nullptr);
}

LONG RegCreateKeyEx(HKEY key, const WCHAR* subKey, DWORD, WCHAR*, DWORD, REGSAM, void*, PHKEY result,
                    DWORD* disposition) {
  return Open(key, subKey, true, result, disposition);
}

LONG RegCloseKey(HKEY key) { return nx::registry::CloseKey(key); }

LONG RegQueryValueEx(HKEY key, const WCHAR* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
  if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
  return nx::registry::ReadKey(key, [&](const RegKey& at) {
    const RegValue* value = at.FindValue(View(valueName));
    return value ? CopyData(*value, type, data, dataSize) : static_cast<LONG>(ERROR_FILE_NOT_FOUND);
  });
}

LONG RegSetValueEx(HKEY key, const WCHAR* valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  if (data == nullptr && dataSize != 0) return ERROR_INVALID_PARAMETER;
  return nx::registry::ChangeKey(key, [&](RegKey& at) {
    at.SetValue(View(valueName), type, std::vector<BYTE>(data, data + dataSize));
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LONG RegDeleteValue(HKEY key, const WCHAR* valueName) {
  return nx::registry::ChangeKey(key, [&](RegKey& at) {
    return static_cast<LONG>(at.EraseValue(View(valueName)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
  });
}

LONG RegDeleteKey(HKEY key, const WCHAR* subKey) {
  if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
  return nx::registry::DeleteKey(key, subKey);
}

LONG RegEnumKeyEx(HKEY key, DWORD index, WCHAR* name, DWORD* nameLength, DWORD*, WCHAR* keyClass, DWORD* classLength,
                  FILETIME* lastWriteTime) {
  if (name == nullptr || nameLength == nullptr) return ERROR_INVALID_PARAMETER;
  return nx::registry::ReadKey(key, [&](const RegKey& at) {
    if (index >= at.subkeys.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
    if (keyClass != nullptr && classLength != nullptr && *classLength > 0) keyClass[0] = 0;
    if (classLength != nullptr) *classLength = 0;
    if (lastWriteTime != nullptr) *lastWriteTime = FILETIME{0, 0};
    return CopyName(at.subkeys[index].name, name, nameLength);
  });
}

LONG RegEnumValue(HKEY key, DWORD index, WCHAR* valueName, DWORD* valueNameLength, DWORD*, DWORD* type, BYTE* data,
                  DWORD* dataSize) {
  if (valueName == nullptr || valueNameLength == nullptr) return ERROR_INVALID_PARAMETER;
  if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
  return nx::registry::ReadKey(key, [&](const RegKey& at) {
    if (index >= at.values.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
    const RegValue& value = at.values[index];
    const LONG nameStatus = CopyName(value.name, valueName, valueNameLength);
    const LONG dataStatus = CopyData(value, type, data, dataSize);
    return nameStatus != ERROR_SUCCESS ? nameStatus : dataStatus;
  });
}
