// An Omron controller on a Host Link serial line answering FINS commands in Host Link frames:
// "@", the unit in two decimal digits, "FA", the response wait, the FINS header and command in
// hexadecimal, the FCS (the XOR of the characters before it), "*" and CR. The commands are the
// FinsController's (drivers/omron_toyopuc_toshiba/tests/sim/omron/fins_controller.h), whose memory and RUN mode it
// keeps; a frame with a wrong FCS, or for another unit, gets no answer; the abort frame "@uuXZ" neither (it is
// counted). The fault plan's check fault breaks the response's FCS; FinsController's kEndCodeFault answers with an end
// code.
//
//   sim::HostLinkFinsController plc;
//   plc.Memory().SetWord(0x82, 100, 1234);  // D100 of a CS1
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

class HostLinkFinsController final : public Codec {
 public:
  explicit HostLinkFinsController(std::uint8_t unit = 0) : m_unit(unit) {}

  FinsController& Memory() { return m_memory; }
  int Aborts() const { return m_aborts.load(); }

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool BreakCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  // The binary FINS command a Host Link frame carries; nothing for another frame.
  std::optional<Bytes> CommandOf(std::span<const std::uint8_t> request);
  Frames Wrapped(const Frames& responses) const;

  const std::uint8_t m_unit;
  FinsController m_memory;
  std::atomic<int> m_aborts{0};
};

}  // namespace nx::sim
