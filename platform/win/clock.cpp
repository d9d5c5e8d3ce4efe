/*
 * Holds the installed tick and wall clock as two atomic pointers that start at the real clocks.
 * Readers load the pointer on each call, so a scope object that swaps it takes effect at once on
 * all threads.
 */
#include "platform/win/clock.h"

#include <chrono>

namespace nx::win {
namespace {

class SteadyTick final : public TickSource {
 public:
  DWORD Now() const override {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    // The cast keeps the low 32 bits, which is what makes the tick wrap: a count of 4,294,967,301
    // ms reads as 5.
    return static_cast<DWORD>(ms.count());
  }
};

class SystemWallClock final : public WallClock {
 public:
  ULONGLONG Now() const override {
    // 100-ns intervals from 1601-01-01 to 1970-01-01.
    constexpr ULONGLONG kUnixEpochAsFileTime = 116'444'736'000'000'000ULL;
    const auto hundredNs = std::chrono::duration_cast<std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>>(
        std::chrono::system_clock::now().time_since_epoch());
    return kUnixEpochAsFileTime + static_cast<ULONGLONG>(hundredNs.count());
  }
};

const SteadyTick kSteadyTick;
const SystemWallClock kSystemWallClock;
std::atomic<const TickSource*> gTickSource{&kSteadyTick};
std::atomic<const WallClock*> gWallClock{&kSystemWallClock};

}  // namespace

// Compares addresses, so another source counts as simulated whatever it returns.
bool TickIsReal() { return gTickSource.load() == &kSteadyTick; }

ULONGLONG WallClockNow() { return gWallClock.load()->Now(); }

// The exchange installs the new source and fetches the old one in one step; the destructor puts
// that one back, so scopes must end in reverse order.
ScopedTickSource::ScopedTickSource(const TickSource& source) : m_previous(gTickSource.exchange(&source)) {}
ScopedTickSource::~ScopedTickSource() { gTickSource.store(m_previous); }

ScopedWallClock::ScopedWallClock(const WallClock& clock) : m_previous(gWallClock.exchange(&clock)) {}
ScopedWallClock::~ScopedWallClock() { gWallClock.store(m_previous); }

}  // namespace nx::win

DWORD GetTickCount() { return nx::win::gTickSource.load()->Now(); }
