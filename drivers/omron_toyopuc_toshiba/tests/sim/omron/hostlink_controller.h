// An Omron C-series controller on a Host Link line answering C-mode commands: word reads
// ("RR", "RH", "RJ", "RL", "RD", "RC" and the completion flags "RG", one character a flag),
// word writes ("W" and the same area codes) and the change to MONITOR mode ("SC02"). Each area
// has its highest word (a read or write beyond it is answered with end code "15"); in RUN mode
// every write is answered with end code "01" until a change to MONITOR mode. A frame with a
// wrong FCS, or for another unit, gets no answer; any other header is answered "IC".
//
// Its own faults are those of every Host Link controller (hostlink_line.h).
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

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_line.h"

namespace nx::sim {

class HostLinkController final : public HostLinkCodec {
 public:
  // Every area up to word 9999 until `SetHighest` says otherwise.
  explicit HostLinkController(std::uint8_t unit = 0) : HostLinkCodec(unit) {}

  void SetHighest(char areaCode, std::uint32_t highest);
  void SetWord(char areaCode, std::uint32_t word, std::uint16_t value);
  std::uint16_t Word(char areaCode, std::uint32_t word) const;
  // Each command received adds one to the word (a fault case's counter).
  void CountRequestsIn(char areaCode, std::uint32_t word);
  void SetRunMode(bool run);
  bool RunMode() const;
  // The text of every command received (after the unit, before the FCS), in order.
  std::vector<std::string> Commands() const;

  Frames Answer(std::span<const std::uint8_t> request) override;

 private:
  void Faulted(const std::string& command) override;
  // The end code and data of a command, under the lock.
  std::pair<std::string, std::string> Serve(const std::string& command);
  std::pair<std::string, std::string> Read(char area, const std::string& arguments) const;
  std::pair<std::string, std::string> Write(char area, const std::string& arguments);
  bool InRange(char area, std::uint32_t first, std::uint32_t count) const;

  mutable std::mutex m_mutex;
  std::map<std::pair<char, std::uint32_t>, std::uint16_t> m_words;
  std::map<char, std::uint32_t> m_highest;
  std::vector<std::string> m_commands;
  std::optional<std::pair<char, std::uint32_t>> m_counter;
  bool m_run = false;
};

}  // namespace nx::sim
