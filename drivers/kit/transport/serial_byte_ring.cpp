#include "drivers/kit/transport/serial_byte_ring.h"

#include <algorithm>
#include <mutex>

#include "platform/sync/tick_wait.h"

namespace nx::kit {

SerialByteRing::SerialByteRing(std::size_t capacity) : m_bytes(std::max<std::size_t>(1, capacity)) {}

void SerialByteRing::Push(std::uint8_t byte) {
  {
    std::lock_guard guard(m_mutex);
    if (m_held == m_bytes.size()) {
      ++m_overruns;
      return;
    }
    m_bytes[(m_head + m_held) % m_bytes.size()] = byte;
    ++m_held;
  }
  m_arrived.notify_all();
}

std::size_t SerialByteRing::TakeLocked(std::span<std::uint8_t> out) {
  const std::size_t count = std::min(out.size(), m_held);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = m_bytes[m_head];
    m_head = (m_head + 1) % m_bytes.size();
  }
  m_held -= count;
  return count;
}

std::size_t SerialByteRing::Read(std::span<std::uint8_t> out, DWORD timeoutMs) {
  if (out.empty()) return 0;
  std::unique_lock guard(m_mutex);
  nx::sync::WaitOnTick(m_arrived, guard, timeoutMs, [this] { return m_stopped || m_held > 0; });
  return m_stopped ? 0 : TakeLocked(out);
}

std::size_t SerialByteRing::ReadAll(std::span<std::uint8_t> out, DWORD timeoutMs) {
  const nx::sync::TickDeadline deadline(timeoutMs);
  std::unique_lock guard(m_mutex);
  std::size_t got = 0;
  while (got < out.size()) {
    if (!nx::sync::WaitOnTick(m_arrived, guard, deadline, [this] { return m_stopped || m_held > 0; })) break;
    if (m_stopped) break;
    got += TakeLocked(out.subspan(got));
  }
  return got;
}

void SerialByteRing::Clear() {
  std::lock_guard guard(m_mutex);
  m_head = 0;
  m_held = 0;
}

void SerialByteRing::Stop() {
  {
    std::lock_guard guard(m_mutex);
    m_stopped = true;
  }
  m_arrived.notify_all();
}

std::size_t SerialByteRing::Held() const {
  std::lock_guard guard(m_mutex);
  return m_held;
}

std::uint64_t SerialByteRing::Overruns() const {
  std::lock_guard guard(m_mutex);
  return m_overruns;
}

}  // namespace nx::kit
