// Starting other programs as the shell does, without a shell: a program runs from an argument
// vector through posix_spawn, so no text of an argument is ever read as a command line.
// ShellExecuteW opens a document or address with the desktop's handler ("xdg-open").
// Children are reaped at the next launch (or by the system at the program's end).
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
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

// A program started from an argument vector that its starter watches: its end through a
// process descriptor (for nx::sync::WaitForAny), and the lines it writes to its standard
// output through a pipe. Going away closes both; a process still running runs on, and is
// reaped with the launched programs.
class ChildProcess {
 public:
  // Starts argv[0], a path (never looked up in PATH), with the arguments; null when it cannot
  // be started.
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return m_pid; }
  // Readable once the process has ended; -1 where the system gives no process descriptors.
  int ProcessFd() const { return m_processFd; }
  // The next line of its output (without the line end) within `timeoutMs` of the steady
  // clock; none when it ends its output first, the time passes, or a line runs past 4096
  // bytes.
  std::optional<std::string> ReadLine(int timeoutMs);
  bool HasEnded();

 private:
  ChildProcess(pid_t pid, int processFd, int outputFd) : m_pid(pid), m_processFd(processFd), m_outputFd(outputFd) {}

  pid_t m_pid;
  int m_processFd;
  int m_outputFd;
  std::string m_pending;
  bool m_reaped = false;
};

}  // namespace nx::ui
