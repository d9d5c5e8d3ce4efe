// The two clocks behind every timing rule: a 32-bit millisecond tick (GetTickCount, which
// wraps after 2^32 ms, about 49.7 days) for intervals, and a wall clock (FILETIME ticks)
// for timestamps. Both can be replaced for tests by simulated sources.
#pragma once

#include <atomic>

#include "platform/win/types.h"

// Milliseconds of the installed tick source; the real one counts from an arbitrary start on
// a steady clock and wraps modulo 2^32.
DWORD GetTickCount();

namespace nx::win {

// Whether the installed tick source is the real one, which moves with the steady clock (a
// simulated source moves only when a test moves it).
bool TickIsReal();

// Milliseconds from `since` to `now` across a wrap of the tick, valid up to 2^32 - 1 ms.
constexpr DWORD TickElapsed(DWORD now, DWORD since) { return now - since; }

class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual DWORD Now() const = 0;
};

// 100-ns intervals since 1601-01-01 UTC, the FILETIME count.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual ULONGLONG Now() const = 0;
};

// The installed wall clock's current time (what GetSystemTimeAsFileTime returns).
ULONGLONG WallClockNow();

// A tick that moves only when told to; safe to read from other threads while advanced.
class SimulatedTick final : public TickSource {
 public:
  explicit SimulatedTick(DWORD start = 0) : m_now(start) {}
  DWORD Now() const override { return m_now.load(); }
  void Set(DWORD now) { m_now.store(now); }
  void Advance(DWORD ms) { m_now.fetch_add(ms); }  // wraps modulo 2^32 like the real tick

 private:
  std::atomic<DWORD> m_now;
};

class SimulatedWallClock final : public WallClock {
 public:
  explicit SimulatedWallClock(ULONGLONG start = 0) : m_now(start) {}
  ULONGLONG Now() const override { return m_now.load(); }
  void Set(ULONGLONG now) { m_now.store(now); }
  void AdvanceMs(ULONGLONG ms) { m_now.fetch_add(ms * 10'000); }

 private:
  std::atomic<ULONGLONG> m_now;
};

// Installs a source for the lifetime of the object and restores the previous one after.
// The source must outlive the object; scopes nest in stack order.
class ScopedTickSource {
 public:
  explicit ScopedTickSource(const TickSource& source);
  ~ScopedTickSource();
  ScopedTickSource(const ScopedTickSource&) = delete;
  ScopedTickSource& operator=(const ScopedTickSource&) = delete;

 private:
  const TickSource* m_previous;
};

class ScopedWallClock {
 public:
  explicit ScopedWallClock(const WallClock& clock);
  ~ScopedWallClock();
  ScopedWallClock(const ScopedWallClock&) = delete;
  ScopedWallClock& operator=(const ScopedWallClock&) = delete;

 private:
  const WallClock* m_previous;
};

}  // namespace nx::win
