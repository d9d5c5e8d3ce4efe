// A ROC Plus unit on tests/sim: the ROC unit of roc_station.h (the log-in, parameter reads and
// writes laid out by a catalogue, its error replies and own faults) with what a ROC Plus unit
// answers otherwise: its general configuration as the test sets it (byte 4 the I/O map's
// kind), the I/O map of opcode 50 as long as that byte says (any other kind gets an error
// reply), the version text as parameter 3 of point 91-0, and the clock set with a four-digit
// year. A fault plan's own faults refuse only the framework's requests, never the steps of an
// initialisation.
//
//   sim::RocPlusStation station(catalogue);
//   station.Points().SetFloat({103, 0, 3}, 2.5F);
//   sim::Simulator simulator(station);
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "drivers/honeywell_roc/tests/sim/roc_station.h"

namespace nx::sim {

class RocPlusStation final : public Codec {
 public:
  explicit RocPlusStation(const nx::roc::PointTables& catalogue, protocols::roc::Route route = {});

  // The points, the log-in and what the framework's requests did.
  RocStation& Points() { return m_points; }

  // The general configuration's data bytes (230 by default, byte 4 0: a 160-entry I/O map).
  void SetConfiguration(std::vector<std::uint8_t> bytes);
  // The I/O map's entries (cut or padded with zeros to the length configuration byte 4 gives).
  void SetIoMap(std::vector<std::uint8_t> entries);
  // The version text, parameter 3 of point 91-0.
  void SetVersionText(const std::string& text);
  // The last clock it was set to (second, minute, hour, day, month, year low and high byte).
  std::vector<std::uint8_t> LastClock() const;
  int ClockSets() const;
  // The opcodes of the requests it answered, in order.
  std::vector<std::uint8_t> Opcodes() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(sim::Bytes& frame) const override;
  bool ToOtherStation(sim::Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, sim::Bytes& frame) const override;

 private:
  void Note(std::uint8_t opcode);
  sim::Bytes IoMapReply();

  RocStation m_points;
  const protocols::roc::Route m_route;
  mutable std::mutex m_mutex;
  std::vector<std::uint8_t> m_configuration;
  std::vector<std::uint8_t> m_ioMap;
  std::vector<std::uint8_t> m_clock;
  int m_clockSets = 0;
  std::vector<std::uint8_t> m_opcodes;
};

}  // namespace nx::sim
