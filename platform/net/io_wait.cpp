/*
 * Waits on descriptors with poll, bounded by a time limit and cut short by a wake-up event. Poll
 * adds the event's descriptor behind the caller's entries, retries after signals with the time
 * that is left, and writes readiness back into the entries. The event is only looked at, so it
 * stays set and ends later waits too until Reset is called.
 */
#include "platform/net/io_wait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <vector>

namespace nx::net {

WakeEvent::WakeEvent() {
  // Non-blocking, so that Reset on an event that is not set returns at once instead of waiting for
  // a Set.
  m_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (m_fd < 0) m_creationError = errno;
}

WakeEvent::~WakeEvent() {
  if (m_fd >= 0) close(m_fd);
}

void WakeEvent::Set() {
  if (m_fd < 0) return;
  const std::uint64_t one = 1;
  // The counter only saturates after 2^64-2 sets without a reset; a failed write then
  // leaves the event set, which is what was asked.
  [[maybe_unused]] ssize_t written = write(m_fd, &one, sizeof one);
}

void WakeEvent::Reset() {
  if (m_fd < 0) return;
  std::uint64_t count = 0;
  // One read takes the whole counter: after three sets, a single Reset clears the event.
  [[maybe_unused]] ssize_t got = read(m_fd, &count, sizeof count);  // EAGAIN when not set
}

bool WakeEvent::IsSet() const {
  if (m_fd < 0) return false;
  pollfd p{m_fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

namespace {

// Limits beyond a century count as no limit; this also keeps the end time from overflowing.
constexpr Timeout kLongestLimit = std::chrono::duration_cast<Timeout>(std::chrono::years(100));

}  // namespace

// A negative timeout means no limit. m_end reads m_limited, so the class has to declare m_limited
// first.
Deadline::Deadline(Timeout timeout)
    : m_limited(timeout >= Timeout::zero() && timeout <= kLongestLimit),
      m_end(m_limited ? std::chrono::steady_clock::now() + timeout : std::chrono::steady_clock::time_point{}) {}

Timeout Deadline::Remaining() const {
  if (!m_limited) return kNoTimeLimit;
  const auto left = m_end - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return Timeout::zero();
  // Rounded up, so that a wait never ends before the limit.
  return std::chrono::ceil<Timeout>(left);
}

namespace {

int PollMilliseconds(Timeout remaining) {
  if (remaining < Timeout::zero()) return -1;
  return remaining.count() > INT_MAX ? INT_MAX : static_cast<int>(remaining.count());
}

constexpr std::size_t kEntriesWithoutAllocation = 8;

short EventsOf(const PollEntry& e) {
  short events = 0;
  if (e.wantRead) events |= POLLIN;
  if (e.wantWrite) events |= POLLOUT;
  return events;
}

}  // namespace

PollResult Poll(std::span<PollEntry> entries, Timeout timeout, const WakeEvent* wake, int& error) {
  error = 0;
  const bool withWake = wake != nullptr && wake->IsValid();
  // The usual wait (a descriptor or two and the wake-up) needs no allocation.
  std::array<pollfd, kEntriesWithoutAllocation> few;
  std::vector<pollfd> many;
  // Seven entries and the event fill the array of 8; eight and the event need 9 and use the
  // vector.
  const std::size_t count = entries.size() + (withWake ? 1 : 0);
  if (count > few.size()) many.resize(count);
  const std::span<pollfd> fds = count > few.size() ? std::span<pollfd>(many) : std::span<pollfd>(few).first(count);
  for (std::size_t i = 0; i < entries.size(); ++i) fds[i] = {entries[i].fd, EventsOf(entries[i]), 0};
  if (withWake) fds.back() = {wake->Fd(), POLLIN, 0};

  // Fixed before the loop, so that repeated signals cannot stretch the wait: after 30 of 100 ms,
  // the retry gets about 70.
  const Deadline deadline(timeout);
  int ready = 0;
  for (;;) {
    ready = poll(fds.data(), fds.size(), PollMilliseconds(deadline.Remaining()));
    if (ready >= 0) break;
    if (errno != EINTR) {
      error = errno;
      return PollResult::Failed;
    }
  }
  // The event wins over ready descriptors; the entries' readable and writable then keep their old
  // values.
  if (withWake && (fds.back().revents & POLLIN) != 0) return PollResult::Woken;
  if (ready == 0) return PollResult::TimedOut;

  for (std::size_t i = 0; i < entries.size(); ++i) {
    const short got = fds[i].revents;
    if ((got & POLLNVAL) != 0) {
      error = EBADF;
      return PollResult::Failed;
    }
    // An error or hang-up counts as ready in the wanted directions, so the caller's next read or
    // write meets it.
    const bool trouble = (got & (POLLERR | POLLHUP)) != 0;
    entries[i].readable = entries[i].wantRead && (trouble || (got & POLLIN) != 0);
    entries[i].writable = entries[i].wantWrite && (trouble || (got & POLLOUT) != 0);
  }
  return PollResult::Ready;
}

// Only the result comes back; a hang-up or error on fd gives Ready as well.
PollResult WaitReady(int fd, Direction direction, Timeout timeout, const WakeEvent* wake, int& error) {
  PollEntry entry{fd, direction == Direction::Read, direction == Direction::Write};
  return Poll(std::span<PollEntry>(&entry, 1), timeout, wake, error);
}

}  // namespace nx::net
