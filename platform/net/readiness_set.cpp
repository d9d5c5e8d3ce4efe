/*
 * Wraps one epoll instance: Add, Modify and Remove maintain the watched descriptors, and Wait
 * translates epoll events into the caller's keys with read and write flags. Watching is
 * level-triggered, so a descriptor that is still ready is reported again by the next Wait.
 */
#include "platform/net/readiness_set.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>

namespace nx::net {
namespace {

// Upper bound of one Wait, even for a larger span; further ready descriptors are left for the next
// call.
constexpr std::size_t kEventsPerWait = 256;

epoll_event EventFor(bool wantRead, bool wantWrite, std::uint64_t key) {
  epoll_event event{};
  // EPOLLRDHUP makes a peer's closing of its sending side count as readable. EPOLLERR and EPOLLHUP
  // need no request, as epoll reports them regardless.
  event.events = (wantRead ? EPOLLIN | EPOLLRDHUP : 0u) | (wantWrite ? EPOLLOUT : 0u);
  event.data.u64 = key;
  return event;
}

}  // namespace

ReadinessSet::ReadinessSet() : m_fd(epoll_create1(EPOLL_CLOEXEC)) {}

ReadinessSet::~ReadinessSet() {
  if (m_fd >= 0) close(m_fd);
}

int ReadinessSet::Add(int fd, bool wantRead, bool wantWrite, std::uint64_t key) {
  epoll_event event = EventFor(wantRead, wantWrite, key);
  return epoll_ctl(m_fd, EPOLL_CTL_ADD, fd, &event) == 0 ? 0 : errno;
}

// Replaces both the wanted directions and the key, so the caller passes the full new state, not a
// change to it.
int ReadinessSet::Modify(int fd, bool wantRead, bool wantWrite, std::uint64_t key) {
  epoll_event event = EventFor(wantRead, wantWrite, key);
  return epoll_ctl(m_fd, EPOLL_CTL_MOD, fd, &event) == 0 ? 0 : errno;
}

int ReadinessSet::Remove(int fd) { return epoll_ctl(m_fd, EPOLL_CTL_DEL, fd, nullptr) == 0 ? 0 : errno; }

int ReadinessSet::Wait(std::span<Readiness> ready, Timeout timeout, int& error) {
  std::array<epoll_event, kEventsPerWait> events;
  const int most = static_cast<int>(std::min(ready.size(), events.size()));
  // Limits above INT_MAX milliseconds, about 24.8 days, are cut to that and may end early with 0.
  const int ms = timeout < Timeout::zero() ? -1 : static_cast<int>(std::min<Timeout::rep>(timeout.count(), INT_MAX));
  const int count = epoll_wait(m_fd, events.data(), most, ms);
  if (count < 0) {
    if (errno == EINTR) return 0;
    error = errno;
    return -1;
  }
  for (int i = 0; i < count; ++i) {
    const std::uint32_t what = events[static_cast<std::size_t>(i)].events;
    // An error or hang-up sets both flags, whichever direction was asked for.
    const bool failed = (what & (EPOLLERR | EPOLLHUP)) != 0;
    ready[static_cast<std::size_t>(i)] = {.key = events[static_cast<std::size_t>(i)].data.u64,
                                          .readable = failed || (what & (EPOLLIN | EPOLLRDHUP)) != 0,
                                          .writable = failed || (what & EPOLLOUT) != 0};
  }
  return count;
}

}  // namespace nx::net
