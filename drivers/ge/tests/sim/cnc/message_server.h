// The message server stand-in (message_server.cpp) as a test uses it: a link to the built
// program in a folder of the test's own, under a file name of the test process's own (so that
// tests running at once never find each other's by name), started by the test or by the
// driver, its starts counted, and every start still running ended with the object.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/resources/host_registry_key.h"

namespace nx::sim::cnc {

// Names `program` in the Focas1 driver's message server setting of the process's registry;
// false when the value cannot be written.
inline bool SetDriverMessageServer(const std::filesystem::path& program) {
  const std::u16string text = nx::paths::FromOs(program.string());
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, nx::resources::DriverKeyPath(u"GE Focas 1 Ethernet").c_str(), 0, nullptr,
                     REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LONG status =
      RegSetValueEx(key, u"UnsolicitedMessageServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                    static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

class MessageServerStandIn {
 public:
  // `built`: the built stand-in program.
  MessageServerStandIn(const std::filesystem::path& folder, const std::filesystem::path& built)
      : m_built(built), m_path(folder / ("UMsg" + std::to_string(getpid()) + ".exe")) {
    SetPresent(true);
  }
  ~MessageServerStandIn() {
    EndAll();
    std::error_code ignored;
    std::filesystem::remove(Marker(".exit"), ignored);
    std::filesystem::remove(Marker(".log"), ignored);
    std::filesystem::remove(m_path, ignored);
  }
  MessageServerStandIn(const MessageServerStandIn&) = delete;
  MessageServerStandIn& operator=(const MessageServerStandIn&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  std::string FileName() const { return m_path.filename().string(); }

  // Starts it as the test's own child; false when it cannot be started.
  bool Run() {
    const std::string path = m_path.string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    m_children.push_back(pid);
    return true;
  }

  // The process IDs of every start so far, by whoever started it.
  std::vector<int> Starts() const {
    std::vector<int> pids;
    std::ifstream log(Marker(".log"));
    for (int pid = 0; log >> pid;) pids.push_back(pid);
    return pids;
  }

  // Whether a start of it still runs.
  bool Running() const {
    for (const int pid : Starts()) {
      if (Live(pid)) return true;
    }
    return false;
  }

  // While set, each start ends at once.
  void FailStarts(bool fail) {
    if (fail) {
      std::ofstream(Marker(".exit")).put('\n');
    } else {
      std::error_code ignored;
      std::filesystem::remove(Marker(".exit"), ignored);
    }
  }

  // Puts the program in place, or takes it away.
  void SetPresent(bool present) {
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
    if (present) std::filesystem::create_symlink(m_built, m_path);
  }

  // Ends every start still running and waits (at most 5 s) until none runs.
  void EndAll() {
    for (const int pid : Starts()) {
      if (Live(pid)) kill(pid, SIGTERM);
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Running() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (const pid_t child : m_children) waitpid(child, nullptr, 0);
    m_children.clear();
  }

 private:
  std::filesystem::path Marker(const char* suffix) const { return m_path.string() + suffix; }

  // The process runs (a zombie has ended) under this program's name.
  bool Live(int pid) const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 >= line.size()) return false;
    const std::string name = FileName().substr(0, 15);
    return line.compare(open + 1, close - open - 1, name) == 0 && line[close + 2] != 'Z' && line[close + 2] != 'X';
  }

  std::filesystem::path m_built;
  std::filesystem::path m_path;
  std::vector<pid_t> m_children;
};

}  // namespace nx::sim::cnc
