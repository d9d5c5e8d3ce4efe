// Desktop entry files (".desktop", the freedesktop.org Desktop Entry format): what a shell
// shortcut to a program is on this system. Writing escapes every value, so that no text
// (a project path with a quote, a '%' or a line break in it) can add a key or change what
// the launcher runs; reading takes the program that an entry's Exec key starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nx::shell {

struct DesktopEntry {
  std::u16string name;
  std::u16string program;                 // the file the entry starts
  std::vector<std::u16string> arguments;  // each passed as one argument
  std::u16string workingFolder;           // empty: none
  std::u16string comment;                 // empty: none
};

// The file's content, UTF-8.
std::string FormatDesktopEntry(const DesktopEntry& entry);

// The program of the Exec key in the "[Desktop Entry]" group of a file's content; nothing
// when there is none or it is malformed.
std::optional<std::u16string> ReadExecProgram(std::string_view content);

}  // namespace nx::shell
