/*
 * Queues a simulator's replies as timed messages. Post works out when each piece falls due, and
 * Take hands out the first one whose time has come. The mutex guards only the queue; the simulator
 * is called outside it.
 */
#include "tests/sim/message_seam.h"

#include <algorithm>
#include <thread>

#include "tests/sim/sockets.h"

namespace nx::sim {

MessageSeam::MessageSeam(Simulator& simulator, Clock clock)
    : m_simulator(simulator), m_clock(clock ? std::move(clock) : Clock(SteadyMs)) {}

void MessageSeam::Post(std::span<const std::uint8_t> request) {
  const std::uint64_t now = m_clock();
  const Schedule schedule = m_simulator.Handle(request, now);
  std::lock_guard lock(m_mutex);
  // The device answers one request after another: a reply never falls due before those queued.
  std::uint64_t due = m_replies.empty() ? now : std::max(now, m_replies.back().dueMs);
  // Delays add up along the schedule: with the last queued reply due at 120, a piece 30 ms after
  // it is due at 150.
  for (const Piece& piece : schedule) {
    due += piece.afterMs;
    m_replies.push_back({.dueMs = due, .piece = piece});
    if (piece.hangUp) break;
  }
}

std::optional<Bytes> MessageSeam::Take() {
  const std::uint64_t now = m_clock();
  Piece piece;
  {
    std::lock_guard lock(m_mutex);
    // Due times never decrease along the queue, so checking the front is enough.
    if (m_replies.empty() || m_replies.front().dueMs > now) return std::nullopt;
    piece = std::move(m_replies.front().piece);
    m_replies.pop_front();
  }
  m_simulator.Sent(piece, now);
  return std::move(piece.bytes);
}

std::optional<Bytes> MessageSeam::WaitAndTake(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Tried before the limit is checked, so a zero limit still takes a reply already due.
    if (auto reply = Take()) return reply;
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::size_t MessageSeam::Pending() const {
  std::lock_guard lock(m_mutex);
  return m_replies.size();
}

}  // namespace nx::sim
