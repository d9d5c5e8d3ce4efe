/*
 * Starts socat with two pseudo-terminals, reached through links named ttyA and ttyB in a fresh
 * temporary folder. Start returns once both links exist, or gives a reason if the spawn fails,
 * socat exits or five seconds pass. Stop ends the child, and the destructor then removes the log
 * and the folder.
 */
#include "tests/peers/socat_pair.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace nx::serial::testing {

namespace {

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

SocatPair::~SocatPair() {
  Stop();
  if (!folder_.empty()) {
    std::remove((folder_ + "/socat.log").c_str());
    // rmdir takes only an empty folder, so the log is deleted and socat, which removes its links,
    // is stopped beforehand.
    rmdir(folder_.c_str());
  }
}

bool SocatPair::Start(std::string& why) {
  char folder[] = "/tmp/nx-serial-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    why = std::string("cannot make a temporary folder: ") + std::strerror(errno);
    return false;
  }
  folder_ = folder;
  pathA_ = folder_ + "/ttyA";
  pathB_ = folder_ + "/ttyB";

  std::string endA = "pty,raw,echo=0,link=" + pathA_;
  std::string endB = "pty,raw,echo=0,link=" + pathB_;
  std::string program = "socat";
  // The argument list wants writable char pointers, so its strings are named locals that outlive
  // the spawn.
  std::vector<char*> arguments{program.data(), endA.data(), endB.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = folder_ + "/socat.log";
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int spawned = posix_spawnp(&pid_, "socat", &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    pid_ = -1;
    // posix_spawnp returns the error number, so the text comes from `spawned` and not from errno.
    why = std::string("cannot start socat (scripts/setup-deps installs it): ") + std::strerror(spawned);
    return false;
  }

  // The links appear a moment after start.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!(Exists(pathA_) && Exists(pathB_))) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Already reaped here, so Stop must neither signal nor wait for this pid.
      pid_ = -1;
      why = "socat ended before making its pseudo-terminals (see " + log + ")";
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      // socat is still running at this point; pid_ is kept so that Stop or the destructor ends it.
      why = "socat made no pseudo-terminal links within 5 s";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void SocatPair::Stop() {
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);  // socat removes its links as it exits
  pid_ = -1;
}

}  // namespace nx::serial::testing
