// The application's profile: settings the user interface remembers between runs (folders
// of the last file dialogs, ...), kept by section and entry below the host program's
// registry key for the current user ("Software\<company>\<product>\<section>"). A program
// without registry names remembers nothing: reads give the default and writes fail.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace nx::ui {

std::u16string GetAppProfileString(std::u16string_view section, std::u16string_view entry,
                                   std::u16string_view defaultValue);
bool WriteAppProfileString(std::u16string_view section, std::u16string_view entry, std::u16string_view value);

// Numbers are kept as REG_DWORD values; a value of another type reads as the default.
int GetAppProfileInt(std::u16string_view section, std::u16string_view entry, int defaultValue);
bool WriteAppProfileInt(std::u16string_view section, std::u16string_view entry, int value);

// The same settings below the host program's key, or below a key that the application
// names itself ("Software\<registry key>\<profile name>"): how a module that runs inside
// another program keeps its settings apart from the host's.
class CAppProfile {
 public:
  // The host program's key.
  CAppProfile() = default;
  CAppProfile(std::u16string_view registryKey, std::u16string_view profileName);

  std::u16string GetString(std::u16string_view section, std::u16string_view entry,
                           std::u16string_view defaultValue) const;
  bool WriteString(std::u16string_view section, std::u16string_view entry, std::u16string_view value) const;
  int GetInt(std::u16string_view section, std::u16string_view entry, int defaultValue) const;
  bool WriteInt(std::u16string_view section, std::u16string_view entry, int value) const;

 private:
  std::optional<std::u16string> SectionKeyPath(std::u16string_view section) const;
  bool WriteValue(std::u16string_view section, std::u16string_view entry, DWORD type, const BYTE* data,
                  DWORD size) const;

  std::optional<std::u16string> m_keyPath;  // none: the host program's
};

}  // namespace nx::ui
