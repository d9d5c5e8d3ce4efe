// A simulated serial MPI adapter with S7 controllers behind it, answering S7 jobs from an S7
// memory of its own. The PC's STX is answered with DLE; the PC's frame (DLEs doubled, DLE ETX,
// the block check) with DLE and, when the adapter has something to say, at once STX and its
// frame; each frame the adapter sends takes the PC's DLE to its STX and the PC's DLE that
// acknowledges it, and the next one follows. What the adapter says: its initialisation is
// taken ('V'), a connect request is confirmed with the controller's reference, the setup of
// the communication and each job get the controller's acknowledgement and the reply. A frame
// with a bad check goes unanswered.
//
// Its own faults (FaultKind::OwnFault's `custom`): kDisconnectFault answers the next `value`
// connect requests with a disconnect indication of their local reference; kItemErrorFault
// answers the jobs with the item return code `value` and no data, without carrying them out;
// kErrorTextFault answers the initialisation with the adapter's error text.
//
//   sim::MpiAdapter adapter;
//   adapter.Memory().SetArea(0x84, 5, sim::Bytes(512));  // DB5
//   sim::Simulator simulator(adapter);
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "drivers/siemens/tests/sim/s7/s7_memory.h"
#include "tests/sim/codec.h"

namespace nx::sim {

class MpiAdapter final : public Codec {
 public:
  static constexpr int kDisconnectFault = 70;
  static constexpr int kItemErrorFault = 71;
  static constexpr int kErrorTextFault = 72;
  // The controller's reference of every connection.
  static constexpr std::uint8_t kRemoteReference = 0x14;

  S7Memory& Memory() { return m_memory; }
  // The PC's frames, DLEs single, without the trailer, in order.
  std::vector<Bytes> Received() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  std::vector<Bytes> Serve(const Bytes& frame, std::optional<std::uint8_t> itemError);
  Frames TakeFrame(const Bytes& frame, std::vector<Bytes> answers);
  Bytes NextFrame();

  S7Memory m_memory;
  mutable std::mutex m_mutex;
  std::vector<Bytes> m_received;
  std::deque<Bytes> m_queue;  // the adapter's frames still to go
  int m_dlesDue = 0;
};

}  // namespace nx::sim
