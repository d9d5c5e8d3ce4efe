#include "platform/ui/shell_execute.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/sync/ordered_mutex.h"
#include "platform/text/utf.h"
#include "platform/ui/process_hook.h"
#include "platform/win/last_error.h"

extern char** environ;

namespace nx::ui {
namespace {

constexpr DWORD kFileNotFound = 2;
constexpr std::intptr_t kStarted = 42;

ProcessHook<ProgramLauncher>& Launcher() {
  static auto* hook = new ProcessHook<ProgramLauncher>();
  return *hook;
}

// Children started here and not yet reaped.
struct Children {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::vector<pid_t> running;
};

Children& TheChildren() {
  static auto* children = new Children();
  return *children;
}

void ReapFinished(Children& children) {
  std::erase_if(children.running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// On failure errno tells why.
bool Spawn(const std::vector<std::string>& argv, const std::string& directory) {
  if (argv.empty() || argv[0].empty()) {
    errno = ENOENT;
    return false;
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  int error = posix_spawn_file_actions_init(&actions);
  if (error != 0) {
    errno = error;
    return false;
  }
  if (!directory.empty()) error = posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  if (error == 0) error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    errno = error;
    return false;
  }
  Children& children = TheChildren();
  std::lock_guard lock(children.mutex);
  ReapFinished(children);
  children.running.push_back(pid);
  return true;
}

}  // namespace

bool LaunchProgram(const std::vector<std::string>& argv, const std::string& directory) {
  if (const ProgramLauncher launcher = Launcher().Get()) return launcher(argv, directory);
  return Spawn(argv, directory);
}

ProgramLauncher SetProgramLauncher(ProgramLauncher launcher) { return Launcher().Exchange(std::move(launcher)); }

}  // namespace nx::ui

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT) {
  const std::u16string_view action = verb ? verb : u"";
  if ((!action.empty() && action != u"open") || (parameters && *parameters) || !file || !*file) {
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(SE_ERR_NOASSOC));
  }
  const std::string folder = directory ? nx::text::Utf16ToUtf8(directory) : std::string();
  if (!nx::ui::LaunchProgram({"xdg-open", nx::text::Utf16ToUtf8(file)}, folder)) {
    SetLastError(nx::ui::kFileNotFound);
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(nx::ui::kFileNotFound));
  }
  return reinterpret_cast<HINSTANCE>(nx::ui::kStarted);
}
