#include "tests/end_to_end/nexhost_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "common/contract/channel.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry_store.h"
#include "platform/resources/version.h"
#include "platform/sync/message_queue.h"
#include "platform/sync/owned_thread.h"
#include "server/model/channels/channel_table.h"
#include "server/model/persistence/channel_persistence_drivers.h"
#include "server/project/project.h"

extern char** environ;

namespace nx::app::test {
namespace {

// The names of the profile's registry key, as the program's own version record gives them.
constexpr resources::ModuleVersionRecord kVersion{.companyName = u"Valdora", .productName = u"Plexaro Test"};
const resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

// What ends a wait for a process while the waiting thread is inside the caller's work: that
// work may have entered a modal loop (a dialog the page opened) that only the user would end,
// and the user is the process. A watcher sees the process end (or the time pass) and then
// posts a quit to the waiting thread, which ends every open modal loop and message loop on
// it; the quit is taken back once the work has returned, so the thread's own loop goes on.
class EndOfWait {
 public:
  EndOfWait(pid_t pid, std::chrono::steady_clock::time_point deadline, DWORD waitingThread)
      : m_process(pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1),
        m_stop(::eventfd(0, EFD_CLOEXEC)),
        m_waitingThread(waitingThread) {
    if (m_process >= 0 && m_stop >= 0) m_watcher.Start([this, deadline] { Watch(deadline); });
  }
  ~EndOfWait() {
    // Should the write fail, the watcher ends at the deadline.
    const std::uint64_t one = 1;
    if (m_stop >= 0) {
      [[maybe_unused]] const ssize_t written = ::write(m_stop, &one, sizeof one);
    }
    m_watcher.Join(INFINITE);
    TakeBackQuit();
    if (m_stop >= 0) ::close(m_stop);
    if (m_process >= 0) ::close(m_process);
  }
  EndOfWait(const EndOfWait&) = delete;
  EndOfWait& operator=(const EndOfWait&) = delete;

  // Runs `work` unless the process has ended or the time passed already.
  void Serve(const std::function<void()>& work) {
    m_serving.store(true);
    if (!m_fired.load()) work();
    m_serving.store(false);
    if (m_fired.load()) {
      m_watcher.Join(INFINITE);
      TakeBackQuit();
    }
  }

 private:
  void Watch(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd entries[2] = {{m_process, POLLIN, 0}, {m_stop, POLLIN, 0}};
    const int ready = ::poll(entries, 2, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (ready > 0 && (entries[1].revents & POLLIN) != 0) return;
    m_fired.store(true);
    if (m_serving.load() && PostThreadMessageW(m_waitingThread, WM_QUIT, 0, 0)) m_quitPosted = true;
  }
  // Called with the watcher joined.
  void TakeBackQuit() {
    if (!std::exchange(m_quitPosted, false)) return;
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }

  int m_process;
  int m_stop;
  DWORD m_waitingThread;
  std::atomic<bool> m_serving{false};
  std::atomic<bool> m_fired{false};
  bool m_quitPosted = false;  // by the watcher, read once it is joined
  sync::OwnedThread m_watcher;
};

}  // namespace

ProgramFolder::ProgramFolder(bool withProjects, const std::string& iniText) {
  namespace fs = std::filesystem;
  fs::create_directories(Path());
  fs::create_directories(m_folder.Os("run"));
  for (const fs::directory_entry& entry : fs::directory_iterator(NX_PROGRAM_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == "nexhost") {
      fs::copy_file(entry.path(), Path() / name);
    } else if (name.ends_with(".so") || name.ends_with(".dll") || name == "drivers" || name == "plugins" ||
               (name == "projects" && withProjects) || name == "schemas" || name == "web" || name == "help" ||
               name == "utilities") {
      fs::create_symlink(entry.path(), Path() / name);
    }  // what a run writes (ini file, log, registry, user table) stays with that run
  }
  // The page on any free port, for the program and for a test program that runs the
  // application object itself (its ini file is named after it).
  for (const std::string& ini :
       {std::string("nexhost.ini"), fs::read_symlink("/proc/self/exe").stem().string() + ".ini"}) {
    std::ofstream(Path() / ini) << "[Web]\nPort=0\n" << iniText;
  }
  if (!withProjects) fs::create_directories(Path() / "projects");
  // The registry of an application object in the test's process is the folder's own.
  registry::UseStoreFile(paths::FromOs((Path() / "registry.reg").string()));
  ::setenv("XDG_RUNTIME_DIR", m_folder.Os("run").c_str(), 1);
}

ProgramFolder::~ProgramFolder() { ::unsetenv("XDG_RUNTIME_DIR"); }

std::filesystem::path CopyDefaultProject(const ProgramFolder& folder, const std::string& name) {
  const std::filesystem::path copy = folder.Path() / name;
  std::filesystem::copy_file(std::filesystem::path(NX_PROGRAM_DIR) / "projects/simdemo.opf", copy);
  return copy;
}

InProcessServer::InProcessServer(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  app.SetArguments(argv);
  started = app.InitInstance() != FALSE;
}

InProcessServer::~InProcessServer() {
  if (!started) {
    app.ExitInstance();
    return;
  }
  app.SignalServiceStop();
  EXPECT_EQ(app.Run(), 0);
}

CChannel* AddChannelOf(CServerApp& app, const WCHAR* driverName, const WCHAR* channelName) {
  CDriver* driver = model::FindInstalledDriver(driverName);
  if (driver == nullptr) return nullptr;
  auto* channel = new CChannel();
  channel->SetName(channelName);
  channel->SetDriver(driver);
  return app.GetProject().GetChannelTable().AddChannel(channel, false, nullptr, driver, nullptr) == 1 ? channel
                                                                                                      : nullptr;
}

ServerProcess::ServerProcess(const ProgramFolder& folder, std::vector<std::string> arguments)
    : ServerProcess(folder.Program().string(), std::move(arguments)) {}

ServerProcess::ServerProcess(const std::string& program, std::vector<std::string> arguments) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  m_stdout = pipeFds[0];
}

ServerProcess::~ServerProcess() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
  if (m_stdout >= 0) ::close(m_stdout);
}

bool ServerProcess::WaitForLine(const std::string& text, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (m_output.find(text) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || m_stdout < 0) return false;
    pollfd entry{m_stdout, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[512];
    const ssize_t got = ::read(m_stdout, buffer, sizeof buffer);
    if (got <= 0) return false;
    m_output.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

int ServerProcess::WaitForExit(std::chrono::milliseconds limit, const std::function<void()>& meanwhile) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  EndOfWait end(m_pid, deadline, GetCurrentThreadId());
  while (m_pid > 0) {
    int status = 0;
    const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
      m_pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    if (meanwhile) end.Serve(meanwhile);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

void ServerProcess::Signal(int signal) const {
  if (m_pid > 0) ::kill(m_pid, signal);
}

bool ServerProcess::Catches(int signal) const {
  if (m_pid <= 0) return false;
  std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigCgt:")) return ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) != 0;
  }
  return false;
}

}  // namespace nx::app::test
