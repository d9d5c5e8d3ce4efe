/*
 * Reads and writes settings as registry values of the current user. Every access first builds the
 * key path of its section; if there is none, reads return the default and writes return false.
 * Both write methods turn their value into bytes and pass them to one shared routine that opens
 * the key, sets the value and closes the key. The free functions use a temporary object without a
 * path of its own, and so the host program's key.
 */
#include "platform/ui/app_profile.h"

#include "platform/registry/registry.h"
#include "platform/registry/registry_read.h"
#include "platform/resources/host_registry_key.h"

namespace nx::ui {

CAppProfile::CAppProfile(std::u16string_view registryKey, std::u16string_view profileName)
    : m_keyPath(u"Software\\" + std::u16string(registryKey) + u"\\" + std::u16string(profileName)) {}

std::optional<std::u16string> CAppProfile::SectionKeyPath(std::u16string_view section) const {
  // The host's path is asked for on each call, and only if the object has none. `path` is a copy,
  // so adding the section leaves the member unchanged.
  std::optional<std::u16string> path = m_keyPath ? m_keyPath : nx::resources::HostApplicationKeyPath();
  if (path) *path += u"\\" + std::u16string(section);
  return path;
}

bool CAppProfile::WriteValue(std::u16string_view section, std::u16string_view entry, DWORD type, const BYTE* data,
                             DWORD size) const {
  const std::optional<std::u16string> path = SectionKeyPath(section);
  if (!path) return false;
  HKEY key = nullptr;
  // Opens the key or creates it, so the first write to a section needs no setup.
  if (RegCreateKeyEx(HKEY_CURRENT_USER, path->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                     nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The view need not end in a zero, but the call below takes a zero-terminated name.
  const std::u16string name(entry);
  // The result is held so that the key is closed after a failed write too.
  const LONG result = RegSetValueEx(key, name.c_str(), 0, type, data, size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

std::u16string CAppProfile::GetString(std::u16string_view section, std::u16string_view entry,
                                      std::u16string_view defaultValue) const {
  const std::optional<std::u16string> path = SectionKeyPath(section);
  if (!path) return std::u16string(defaultValue);
  return nx::registry::ReadString(HKEY_CURRENT_USER, *path, entry, defaultValue);
}

bool CAppProfile::WriteString(std::u16string_view section, std::u16string_view entry, std::u16string_view value) const {
  const std::u16string text(value);
  // The size is in bytes and includes the final zero: "abc" takes (3 + 1) * 2 = 8.
  return WriteValue(section, entry, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                    static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

int CAppProfile::GetInt(std::u16string_view section, std::u16string_view entry, int defaultValue) const {
  const std::optional<std::u16string> path = SectionKeyPath(section);
  if (!path) return defaultValue;
  // A negative default survives the casts: -1 goes in as 0xFFFFFFFF and comes back as -1.
  return static_cast<int>(nx::registry::ReadDword(HKEY_CURRENT_USER, *path, entry, static_cast<DWORD>(defaultValue)));
}

bool CAppProfile::WriteInt(std::u16string_view section, std::u16string_view entry, int value) const {
  const auto number = static_cast<DWORD>(value);
  // Shifting gives the same bytes on any machine: 258 is stored as 02 01 00 00.
  const BYTE bytes[4] = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number >> 16),
                         static_cast<BYTE>(number >> 24)};  // REG_DWORD is little-endian
  return WriteValue(section, entry, REG_DWORD, bytes, sizeof(bytes));
}

std::u16string GetAppProfileString(std::u16string_view section, std::u16string_view entry,
                                   std::u16string_view defaultValue) {
  return CAppProfile().GetString(section, entry, defaultValue);
}

bool WriteAppProfileString(std::u16string_view section, std::u16string_view entry, std::u16string_view value) {
  return CAppProfile().WriteString(section, entry, value);
}

int GetAppProfileInt(std::u16string_view section, std::u16string_view entry, int defaultValue) {
  return CAppProfile().GetInt(section, entry, defaultValue);
}

bool WriteAppProfileInt(std::u16string_view section, std::u16string_view entry, int value) {
  return CAppProfile().WriteInt(section, entry, value);
}

}  // namespace nx::ui
