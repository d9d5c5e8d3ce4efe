// The application's profile: settings the user interface remembers between runs (folders
// of the last file dialogs, ...), kept by section and entry below the host program's
// registry key for the current user ("Software\<company>\<product>\<section>"). A program
// without registry names remembers nothing: reads give the default and writes fail.
#pragma once

#include <string>
#include <string_view>

namespace nx::ui {

std::u16string GetAppProfileString(std::u16string_view section, std::u16string_view entry,
                                   std::u16string_view defaultValue);
bool WriteAppProfileString(std::u16string_view section, std::u16string_view entry, std::u16string_view value);

// Numbers are kept as REG_DWORD values; a value of another type reads as the default.
int GetAppProfileInt(std::u16string_view section, std::u16string_view entry, int defaultValue);
bool WriteAppProfileInt(std::u16string_view section, std::u16string_view entry, int value);

}  // namespace nx::ui
