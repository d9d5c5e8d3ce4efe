/*
 * Starts programs with posix_spawn and collects them with waitpid once they have ended.
 * ShellExecuteW goes through LaunchProgram, which prefers a replaced launcher to Spawn;
 * ChildProcess::Start calls SpawnChild directly, so a replaced launcher does not affect it.
 * Launched programs, and watched ones dropped while still running, share one list of process IDs
 * guarded by a mutex. That list is swept each time another ID is added.
 */
#include "platform/ui/shell_execute.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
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
  // Never deleted, so it stays usable while other statics are destroyed at exit.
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

// The caller holds the mutex. With WNOHANG, waitpid gives 0 for a child still running; its ID
// (just reaped) or -1 (nothing to wait for) both drop it from the list.
void ReapFinished(Children& children) {
  std::erase_if(children.running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void KeepForReaping(pid_t pid) {
  Children& children = TheChildren();
  std::lock_guard lock(children.mutex);
  ReapFinished(children);
  children.running.push_back(pid);
}

struct SpawnOptions {
  std::string directory;  // empty: the current one
  int output = -1;        // the child's standard output, or -1 for this process's
  bool searchPath = true;
};

// The child's ID, or none (errno telling why) when it could not be started.
std::optional<pid_t> SpawnChild(const std::vector<std::string>& argv, const SpawnOptions& options) {
  if (argv.empty() || argv[0].empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  std::vector<char*> args;
  // The pointers refer to the strings in `argv`, which must stay unchanged until the spawn
  // returns.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  // The posix_spawn functions return their error rather than setting errno, so it is carried in
  // `error` and each step runs only if those before it succeeded.
  int error = posix_spawn_file_actions_init(&actions);
  if (error != 0) {
    errno = error;
    return std::nullopt;
  }
  if (!options.directory.empty()) error = posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
  if (error == 0 && options.output >= 0)
    error = posix_spawn_file_actions_adddup2(&actions, options.output, STDOUT_FILENO);
  pid_t pid = 0;
  const auto spawn = options.searchPath ? posix_spawnp : posix_spawn;
  if (error == 0) error = spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    // Set after the file actions are destroyed, so that this cleanup cannot overwrite it.
    errno = error;
    return std::nullopt;
  }
  return pid;
}

// On failure errno tells why.
bool Spawn(const std::vector<std::string>& argv, const std::string& directory) {
  const std::optional<pid_t> pid = SpawnChild(argv, {.directory = directory});
  if (!pid) return false;
  KeepForReaping(*pid);
  return true;
}

constexpr std::size_t kLongestOutputLine = 4096;

}  // namespace

bool LaunchProgram(const std::vector<std::string>& argv, const std::string& directory) {
  if (const ProgramLauncher launcher = Launcher().Get()) return launcher(argv, directory);
  return Spawn(argv, directory);
}

ProgramLauncher SetProgramLauncher(ProgramLauncher launcher) { return Launcher().Exchange(std::move(launcher)); }

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv) {
  int pipeFds[2];
  // O_CLOEXEC keeps both pipe ends out of spawned programs. The copy that dup2 makes as the
  // child's standard output does not inherit the flag and stays open there.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return nullptr;
  const std::optional<pid_t> pid = SpawnChild(argv, {.directory = {}, .output = pipeFds[1], .searchPath = false});
  // This process must give up its write end, or reading would never see the end of the child's
  // output.
  close(pipeFds[1]);
  if (!pid) {
    close(pipeFds[0]);
    return nullptr;
  }
  // On failure this is -1, and the object still works through HasEnded. The ID still belongs to
  // the child here, because it has not been waited for.
  const int processFd = static_cast<int>(syscall(SYS_pidfd_open, *pid, 0));
  return std::unique_ptr<ChildProcess>(new ChildProcess(*pid, processFd, pipeFds[0]));
}

ChildProcess::~ChildProcess() {
  if (m_processFd >= 0) close(m_processFd);
  close(m_outputFd);
  // HasEnded reaps a child that has finished; one still running goes to the shared list, so a
  // later launch can collect it.
  if (!HasEnded()) KeepForReaping(m_pid);
}

std::optional<std::string> ChildProcess::ReadLine(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Bytes after the line end stay in `m_pending` for the next call, as does a partial line when
    // the time runs out.
    if (const auto end = m_pending.find('\n'); end != std::string::npos) {
      std::string line = m_pending.substr(0, end);
      m_pending.erase(0, end + 1);
      return line;
    }
    // Reached only when no line end is pending. The text is kept, so later calls also give none.
    if (m_pending.size() > kLongestOutputLine) return std::nullopt;
    // A time that has run out still looks once at what is there.
    const auto left = std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    pollfd ready{m_outputFd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left));
    // The wait is worked out anew from the deadline on each round, so signals do not lengthen it.
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return std::nullopt;
    char bytes[512];
    const ssize_t count = read(m_outputFd, bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return std::nullopt;
    m_pending.append(bytes, static_cast<std::size_t>(count));
  }
}

bool ChildProcess::HasEnded() {
  // Once reaped, the ID may be given to another process, so it must not be waited for again.
  if (!m_reaped) m_reaped = waitpid(m_pid, nullptr, WNOHANG) == m_pid;
  return m_reaped;
}

}  // namespace nx::ui

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT) {
  const std::u16string_view action = verb ? verb : u"";
  if ((!action.empty() && action != u"open") || (parameters && *parameters) || !file || !*file) {
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(SE_ERR_NOASSOC));
  }
  const std::string folder = directory ? nx::text::Utf16ToUtf8(directory) : std::string();
  // The file is passed as a single argument. Success means that the handler started, not that it
  // managed to open the file.
  if (!nx::ui::LaunchProgram({"xdg-open", nx::text::Utf16ToUtf8(file)}, folder)) {
    SetLastError(nx::ui::kFileNotFound);
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(nx::ui::kFileNotFound));
  }
  return reinterpret_cast<HINSTANCE>(nx::ui::kStarted);
}
