// The received bytes of a serial port, for a driver that reads its port from a thread of its
// own: drv_ReceiveByte (on the framework's port thread, under its channel table lock) pushes
// each byte, and the driver's worker reads them with waits bounded on the tick source. A full
// ring keeps what it holds and counts the bytes it had to drop, so that the worker can report
// the overrun; a stop wakes every reader for good.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::kit {

class SerialByteRing {
 public:
  explicit SerialByteRing(std::size_t capacity = 4096);
  SerialByteRing(const SerialByteRing&) = delete;
  SerialByteRing& operator=(const SerialByteRing&) = delete;

  void Push(std::uint8_t byte);
  // What has come, up to `out.size()` bytes, waiting up to `timeoutMs` of the tick for the
  // first; 0 when nothing came in time or the ring is stopped.
  std::size_t Read(std::span<std::uint8_t> out, DWORD timeoutMs);
  // All of `out` within `timeoutMs` of the tick from the call (a frame's fixed part); returns
  // how much came (less than `out.size()` on time-out or stop).
  std::size_t ReadAll(std::span<std::uint8_t> out, DWORD timeoutMs);
  // Drops what is held (before a frame goes, so that no stale byte is taken for its reply).
  void Clear();
  // Every reader returns at once, now and from now on.
  void Stop();

  std::size_t Held() const;
  // Bytes dropped because the ring was full.
  std::uint64_t Overruns() const;

 private:
  std::size_t TakeLocked(std::span<std::uint8_t> out);

  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_arrived;
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_head = 0;  // the oldest byte held
  std::size_t m_held = 0;
  std::uint64_t m_overruns = 0;
  bool m_stopped = false;
};

}  // namespace nx::kit
