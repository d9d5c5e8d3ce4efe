// The ThreadSanitizer runtimes of GCC 12 and clang 14 do not intercept
// pthread_mutex_clocklock, which libstdc++'s timed mutexes call for try_lock_for and
// try_lock_until: the sanitizer never sees such a lock taken, reports its unlock as the
// unlock of an unlocked mutex and misses the order the lock gives. Linked into every program
// of the ThreadSanitizer build ahead of the C library, this definition waits through
// pthread_mutex_timedlock, which the sanitizer intercepts, with the deadline moved to the
// real-time clock.
#include <pthread.h>
#include <time.h>

#include <cerrno>
#include <cstdint>

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::int64_t Nanoseconds(const timespec& time) { return time.tv_sec * kNanosecondsPerSecond + time.tv_nsec; }

}  // namespace

extern "C" int pthread_mutex_clocklock(pthread_mutex_t* mutex, clockid_t clock, const timespec* deadline) noexcept {
  if (clock == CLOCK_REALTIME) return pthread_mutex_timedlock(mutex, deadline);
  if (clock != CLOCK_MONOTONIC) return EINVAL;
  timespec now{};
  timespec realNow{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  clock_gettime(CLOCK_REALTIME, &realNow);
  const std::int64_t realDeadline = Nanoseconds(realNow) + (Nanoseconds(*deadline) - Nanoseconds(now));
  const timespec moved{static_cast<time_t>(realDeadline / kNanosecondsPerSecond),
                       static_cast<long>(realDeadline % kNanosecondsPerSecond)};
  return pthread_mutex_timedlock(mutex, &moved);
}
