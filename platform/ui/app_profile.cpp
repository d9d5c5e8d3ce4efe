#include "platform/ui/app_profile.h"

#include <optional>

#include "platform/registry/registry.h"
#include "platform/registry/registry_read.h"
#include "platform/resources/host_registry_key.h"

namespace nx::ui {
namespace {

std::optional<std::u16string> SectionKeyPath(std::u16string_view section) {
  std::optional<std::u16string> path = nx::resources::HostApplicationKeyPath();
  if (path) *path += u"\\" + std::u16string(section);
  return path;
}

}  // namespace

std::u16string GetAppProfileString(std::u16string_view section, std::u16string_view entry,
                                   std::u16string_view defaultValue) {
  const std::optional<std::u16string> path = SectionKeyPath(section);
  if (!path) return std::u16string(defaultValue);
  return nx::registry::ReadString(HKEY_CURRENT_USER, *path, entry, defaultValue);
}

bool WriteAppProfileString(std::u16string_view section, std::u16string_view entry, std::u16string_view value) {
  const std::optional<std::u16string> path = SectionKeyPath(section);
  if (!path) return false;
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, path->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                     nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::u16string name(entry);
  const std::u16string text(value);
  const LONG result = RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

}  // namespace nx::ui
