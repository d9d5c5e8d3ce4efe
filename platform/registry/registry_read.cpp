#include "platform/registry/registry_read.h"

#include <algorithm>
#include <optional>

#include "platform/registry/registry_store_internal.h"
#include "platform/registry/value_bytes.h"

namespace nx::registry {
namespace {

std::optional<RegValue> ReadValue(HKEY root, std::u16string_view path, std::u16string_view name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, std::u16string(path).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::optional<RegValue> found;
  ReadKey(key, [&](const RegKey& at) {
    if (const RegValue* value = at.FindValue(name)) found = *value;
    return static_cast<LONG>(ERROR_SUCCESS);
  });
  RegCloseKey(key);
  return found;
}

}  // namespace

DWORD ReadDword(HKEY root, std::u16string_view path, std::u16string_view name, DWORD fallback) {
  const std::optional<RegValue> value = ReadValue(root, path, name);
  if (!value || value->type != REG_DWORD || value->data.size() != 4) return fallback;
  return DwordFromBytes(value->data);
}

std::u16string ReadString(HKEY root, std::u16string_view path, std::u16string_view name, std::u16string_view fallback) {
  const std::optional<RegValue> value = ReadValue(root, path, name);
  if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return std::u16string(fallback);
  std::u16string text = UnitsFromBytes(value->data);
  text.resize(std::min(text.find(u'\0'), text.size()));
  return text;
}

}  // namespace nx::registry
