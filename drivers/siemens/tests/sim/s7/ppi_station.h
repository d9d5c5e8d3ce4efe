// A simulated S7-200 on a PPI line, answering a PPI master from an S7 memory of its own: a
// request frame (68 LE LE 68, the stations, 6C, the S7 job, the byte sum, 16) is acknowledged
// with E5 and its reply (function 08) kept for the master's next poll (10, the stations, the
// poll function, the sum, 16), which gets E5 while no reply waits. In the PPM form every frame
// carries a CRC-16 behind it and the reply goes out at once, without the acknowledge and polls.
// A frame with a wrong sum (or CRC) goes unanswered.
//
// Its own faults (FaultKind::OwnFault's `custom`): kItemErrorFault answers the job with the
// item return code `value` and no data, without carrying it out; kNotReadyFault answers the
// next `value` polls with E5 before the reply. WrongSequence moves the reply's PDU reference.
//
//   sim::PpiStation station(2);
//   station.Memory().SetArea(0x84, 1, sim::Bytes(1024));  // V memory
//   sim::Simulator simulator(station);
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "drivers/siemens/tests/sim/s7/s7_memory.h"
#include "tests/sim/codec.h"

namespace nx::sim {

class PpiStation final : public Codec {
 public:
  static constexpr int kItemErrorFault = 60;
  static constexpr int kNotReadyFault = 61;

  explicit PpiStation(std::uint8_t station, bool ppm = false);

  S7Memory& Memory() { return m_memory; }
  // Before each job, the number of jobs served so far goes as a big-endian word to `offset`
  // of V memory.
  void CountJobsAt(std::uint32_t offset);
  // The next reply waits for `polls` more polls, answered with E5.
  void HoldReply(int polls);
  // The job messages received, in order.
  std::vector<Bytes> Jobs() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  std::size_t Trailer() const { return m_ppm ? 2 : 0; }
  bool Checked(std::span<const std::uint8_t> request) const;
  Bytes ReplyFrame(std::span<const std::uint8_t> request, const Bytes& message) const;
  Frames Deliver(Bytes reply);

  const std::uint8_t m_station;
  const bool m_ppm;
  S7Memory m_memory;
  mutable std::mutex m_mutex;
  std::optional<Bytes> m_pending;
  int m_holdPolls = 0;
  std::vector<Bytes> m_jobs;
};

}  // namespace nx::sim
