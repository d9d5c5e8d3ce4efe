// The Host Link frame as the simulated Omron controllers see it: "@", the unit in two decimal
// digits, the text, the FCS (the XOR of every character before it, in two upper-case hexadecimal
// digits), "*" and CR. Shared by the controllers on a Host Link line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tests/sim/codec.h"

namespace nx::sim::hostlink_line {

// Characters after the text: the FCS, "*" and CR.
inline constexpr std::size_t kTrailer = 4;

// The value of a hexadecimal digit (upper case), or -1.
int Digit(std::uint8_t c);
void PutHex(std::string& text, std::uint8_t byte);
std::uint8_t Xor(std::span<const std::uint8_t> characters);
// Whether the frame's FCS is the XOR of the characters before it.
bool FcsMatches(std::span<const std::uint8_t> frame);
// The unit of a frame, or -1.
int UnitOf(std::span<const std::uint8_t> frame);
// The length of the frame at the head of `input` once its "*" CR has come; 0 before.
std::size_t FrameLength(std::span<const std::uint8_t> input);
// "@", the unit, `text`, the FCS, "*" and CR.
Bytes Framed(std::uint8_t unit, const std::string& text);
// The FCS of a frame recomputed after it was changed; a broken FCS.
void FixFcs(Bytes& frame);
bool BreakFcs(Bytes& frame);

}  // namespace nx::sim::hostlink_line

namespace nx::sim {

// What every controller on a Host Link line shares: its unit, the frames cut at "*" CR, no
// answer to another unit's frame, the FCS fixed and broken, the answer of another unit, and its
// own faults (FaultKind::OwnFault's `custom`): kEndCodeFault answers with the command's header
// and the end code `value` (two hexadecimal digits), kUndefinedFault with "IC".
class HostLinkCodec : public Codec {
 public:
  static constexpr int kEndCodeFault = 71;
  static constexpr int kUndefinedFault = 72;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 protected:
  explicit HostLinkCodec(std::uint8_t unit) : m_unit(unit) {}
  // The command text of a frame with a good FCS (after the unit, before the FCS); nothing for
  // another frame.
  static std::optional<std::string> CommandOf(std::span<const std::uint8_t> request);
  // A command answered by a fault instead of the controller, for its record of commands.
  virtual void Faulted(const std::string& command) = 0;
  Bytes Answered(const std::string& text) const { return hostlink_line::Framed(m_unit, text); }

  const std::uint8_t m_unit;
};

}  // namespace nx::sim
