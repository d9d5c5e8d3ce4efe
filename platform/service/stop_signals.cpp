#include "platform/service/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace nx::service {
namespace {

// The write end of the live object's pipe; the handler only writes the signal's number.
std::atomic<int> g_signalPipe{-1};

void OnSignal(int signal) {
  const int fd = g_signalPipe.load();
  if (fd < 0) return;
  const int saved = errno;
  const char number = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
  errno = saved;
}

struct sigaction g_previousTerm;
struct sigaction g_previousInt;

}  // namespace

StopSignals::StopSignals(std::function<void(int)> onStop) : m_onStop(std::move(onStop)) {
  if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_signalPipe = m_pipe[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &g_previousTerm);
  ::sigaction(SIGINT, &action, &g_previousInt);
  m_thread = std::thread([this] { Watch(); });
}

StopSignals::~StopSignals() {
  if (m_pipe[1] < 0) return;
  ::sigaction(SIGTERM, &g_previousTerm, nullptr);
  ::sigaction(SIGINT, &g_previousInt, nullptr);
  g_signalPipe = -1;
  ::close(m_pipe[1]);  // the watcher sees the end of the pipe
  m_thread.join();
  ::close(m_pipe[0]);
}

void StopSignals::Watch() {
  bool told = false;
  for (;;) {
    pollfd entry{m_pipe[0], POLLIN, 0};
    if (::poll(&entry, 1, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    char number = 0;
    const ssize_t got = ::read(m_pipe[0], &number, 1);
    if (got == 0) return;
    if (got < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return;
    }
    if (!told) {
      told = true;
      m_onStop(number);
    }
  }
}

}  // namespace nx::service
