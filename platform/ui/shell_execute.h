// Starting other programs as the shell does, without a shell: a program runs from an argument
// vector through posix_spawn, so no text of an argument is ever read as a command line.
// ShellExecuteW opens a document or address with the desktop's handler ("xdg-open").
// Children are reaped at the next launch (or by the system at the program's end).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/window_messages.h"
#include "platform/win/types.h"

// Opens `file` (a path or an address) with its handler. Only the verb "open" (or none) and
// no parameters are known. More than 32 on success; SE_ERR_NOASSOC for another verb or for
// parameters, ERROR_FILE_NOT_FOUND when the handler cannot be started.
HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show);

inline constexpr int SE_ERR_NOASSOC = 31;

namespace nx::ui {

// Runs argv[0] (looked up in PATH when it has no '/') with the arguments, in `directory`
// (empty: the current one). False when it cannot be started, errno then telling why (a
// replaced launcher sets it as it likes).
bool LaunchProgram(const std::vector<std::string>& argv, const std::string& directory = {});

// Replaces the launcher for the process (tests); empty restores the real one. Returns the
// one replaced.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& argv, const std::string& directory)>;
ProgramLauncher SetProgramLauncher(ProgramLauncher launcher);

}  // namespace nx::ui
