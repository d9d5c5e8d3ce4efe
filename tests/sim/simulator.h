// A device simulator: a codec with its data map, a fault plan and a recorder. Transports hand
// it each request and send what it says, piece by piece, at the times it says; it runs the
// same on the test host's port, a pseudo-terminal, TCP and UDP.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "tests/sim/codec.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/frame_recorder.h"

namespace nx::sim {

// One piece of an answer: sent `afterMs` after the piece before it (the first: after the
// request), then, with `hangUp`, the connection is closed.
struct Piece {
  unsigned afterMs = 0;
  Bytes bytes;
  bool hangUp = false;
};
using Schedule = std::vector<Piece>;

class Simulator {
 public:
  explicit Simulator(Codec& codec) : m_codec(codec) {}

  void SetPlan(FaultPlan plan);
  FaultPlan Plan() const;
  const Codec& TheCodec() const { return m_codec; }
  // The codec's greeting of a new connection.
  Bytes Greeting() { return m_codec.Greeting(); }

  // Serves one whole request that came at `nowMs`: records it, answers it through the codec
  // and the plan, and returns what goes back. Transports record each piece as they send it.
  Schedule Handle(std::span<const std::uint8_t> request, std::uint64_t nowMs);
  // Records a piece of an answer as it goes out.
  void Sent(const Piece& piece, std::uint64_t nowMs, std::string note = {});

  // Requests served so far.
  std::uint64_t Requests() const;
  FrameRecorder& Record() { return m_frames; }
  const FrameRecorder& Record() const { return m_frames; }

 private:
  Codec& m_codec;
  mutable std::mutex m_mutex;
  FaultPlan m_plan;
  std::uint64_t m_requests = 0;
  Frames m_lastAnswer;
  FrameRecorder m_frames;
};

// The plan's faults applied to one answer: what the simulator does inside Handle, for
// transports and tests that shape answers themselves.
Schedule Shape(const Codec& codec, std::span<const std::uint8_t> request, Frames answer, const Frames& previous,
               const std::vector<Fault>& faults);

}  // namespace nx::sim
