// An Omron C-series controller on a Host Link line answering C-mode commands: word reads
// ("RR", "RH", "RJ", "RL", "RD", "RC" and the completion flags "RG", one character a flag),
// word writes ("W" and the same area codes) and the change to MONITOR mode ("SC02"). Each area
// has its highest word (a read or write beyond it is answered with end code "15"); in RUN mode
// every write is answered with end code "01" until a change to MONITOR mode. A frame with a
// wrong FCS, or for another unit, gets no answer; any other header is answered "IC".
//
// Its own faults (FaultKind::OwnFault's `custom`): kEndCodeFault answers with the end code
// `value` (two hexadecimal digits) and no data; kUndefinedFault answers "IC". The fault plan's
// check fault breaks the answer's FCS, its other-station fault answers for the next unit.
//
//   sim::HostLinkController plc(5);
//   plc.SetWord('D', 100, 1234);
//   sim::Simulator simulator(plc);
//   sim::PtyServer line(simulator);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class HostLinkController final : public Codec {
 public:
  static constexpr int kEndCodeFault = 71;
  static constexpr int kUndefinedFault = 72;

  // Every area up to word 9999 until `SetHighest` says otherwise.
  explicit HostLinkController(std::uint8_t unit = 0) : m_unit(unit) {}

  void SetHighest(char areaCode, std::uint32_t highest);
  void SetWord(char areaCode, std::uint32_t word, std::uint16_t value);
  std::uint16_t Word(char areaCode, std::uint32_t word) const;
  // Each command received adds one to the word (a fault case's counter).
  void CountRequestsIn(char areaCode, std::uint32_t word);
  void SetRunMode(bool run);
  bool RunMode() const;
  // The text of every command received (after the unit, before the FCS), in order.
  std::vector<std::string> Commands() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  // The command text of a frame for this unit with a good FCS; nothing for another frame.
  static std::optional<std::string> CommandOf(std::span<const std::uint8_t> request);
  // The end code and data of a command, under the lock.
  std::pair<std::string, std::string> Serve(const std::string& command);
  std::pair<std::string, std::string> Read(char area, const std::string& arguments) const;
  std::pair<std::string, std::string> Write(char area, const std::string& arguments);
  bool InRange(char area, std::uint32_t first, std::uint32_t count) const;

  const std::uint8_t m_unit;
  mutable std::mutex m_mutex;
  std::map<std::pair<char, std::uint32_t>, std::uint16_t> m_words;
  std::map<char, std::uint32_t> m_highest;
  std::vector<std::string> m_commands;
  std::optional<std::pair<char, std::uint32_t>> m_counter;
  bool m_run = false;
};

}  // namespace nx::sim
