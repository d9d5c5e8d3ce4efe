// An Omron CS1/CJ1 on its peripheral port answering FINS commands in Toolbus frames: 0xAB, the
// unit, the length of what follows (the sum included), the FINS header and command, and the
// 16-bit sum of the bytes before it, high byte first. The start-up exchange 0xAC 0x01 is
// answered in kind (and counted). The commands are the FinsController's
// (drivers/omron_toyopuc_toshiba/tests/sim/omron/fins_controller.h), whose memory and RUN mode it keeps; a frame with a
// wrong sum gets no answer. The fault plan's check fault breaks the response's sum;
// FinsController's kEndCodeFault answers with an end code.
//
//   sim::ToolbusController plc;
//   plc.Memory().SetWord(0x82, 100, 1234);  // D100
//   sim::Simulator simulator(plc);
//   sim::PtyServer line(simulator);
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/fins_controller.h"
#include "tests/sim/codec.h"

namespace nx::sim {

class ToolbusController final : public Codec {
 public:
  FinsController& Memory() { return m_memory; }
  int StartUps() const { return m_startUps.load(); }

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  // The binary FINS command a frame carries; nothing for another frame.
  static std::optional<Bytes> CommandOf(std::span<const std::uint8_t> request);
  static Frames Wrapped(std::uint8_t unit, const Frames& responses);

  FinsController m_memory;
  std::atomic<int> m_startUps{0};
};

}  // namespace nx::sim
