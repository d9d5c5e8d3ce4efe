// A simulated S7 controller over ISO-on-TCP: it confirms the ISO connection, answers the setup
// of the association with a PDU of 240 bytes, and serves Read Var and Write Var jobs from
// memory areas of its own (data blocks by number, flags, inputs, outputs, counters, timers). An
// item of an area or data block it does not have fails with return code 0x0A and no data.
// Besides the fault plan's faults it answers on cue in place of the device: an error TPDU, an
// acknowledgement with an error class, a data TPDU without the last-unit bit; and a higher PDU
// reference through the plan's WrongSequence.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <utility>

#include "drivers/siemens/tests/sim/s7/s7_memory.h"
#include "tests/sim/codec.h"

namespace nx::sim {

class S7DeviceCodec final : public Codec {
 public:
  // The faults of FaultKind::OwnFault, by `custom`.
  enum Own : int {
    ErrorTpdu = 1,    // an error TPDU with the reject cause `value`
    ErrorClass = 2,   // the acknowledgement carries error class `value` (code 0) and no items
    NotLastUnit = 3,  // the answer's data TPDU lacks the last-unit bit
  };

  // An area by its S7 area code and, for data blocks (0x84), its number.
  void SetArea(std::uint8_t area, std::uint16_t dataBlock, Bytes bytes);
  Bytes Area(std::uint8_t area, std::uint16_t dataBlock) const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, Bytes& frame) const override;

 private:
  S7Memory m_memory;
  mutable std::mutex m_mutex;
  std::uint16_t m_callerReference = 0;  // the source reference of the connection request
};

}  // namespace nx::sim
