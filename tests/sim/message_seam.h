// A simulator behind a device that exchanges whole messages through memory instead of a byte
// stream (an interface card's request and reply mailboxes): the driver's side posts a request
// message and takes the reply messages as they become due. The fault plan and the recorder
// apply as on the byte transports; each piece of an answer's schedule is one message, so a
// split answer comes as two messages, a byte-by-byte one as a message a byte, a late one after
// its time, and a hang-up leaves the message cut where it stops and nothing after it.
//
//   sim::MessageSeam card(simulator, [&] { return tick; });   // the driver's clock, in ms
//   card.Post(request);
//   if (auto reply = card.Take()) ...                          // a reply due by now, if any
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>

#include "tests/sim/simulator.h"

namespace nx::sim {

class MessageSeam {
 public:
  using Clock = std::function<std::uint64_t()>;

  // `clock` gives the time in ms that replies fall due on (steady time when none is given).
  explicit MessageSeam(Simulator& simulator, Clock clock = {});

  // Hands one request message to the device; its replies queue behind those still waiting.
  void Post(std::span<const std::uint8_t> request);
  // The first reply due by now, taken out of the mailbox; none when none is due.
  std::optional<Bytes> Take();
  // Waits up to `limit` of steady time for a reply to fall due and takes it (for drivers that
  // run on the real clock).
  std::optional<Bytes> WaitAndTake(std::chrono::milliseconds limit);
  // Replies not yet taken, due or not.
  std::size_t Pending() const;

 private:
  struct Queued {
    std::uint64_t dueMs = 0;
    Piece piece;
  };
  Simulator& m_simulator;
  Clock m_clock;
  mutable std::mutex m_mutex;
  std::deque<Queued> m_replies;
};

}  // namespace nx::sim
