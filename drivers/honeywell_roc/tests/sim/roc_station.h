// A ROC unit on tests/sim: the general configuration, the operator log-in, the I/O map (a read
// of point type 24; both as a test sets them, else counting bytes), parameter reads and writes
// of the points a test sets up, and the clock set. Parameters are laid out by point tables
// (their sizes); a parameter the test never set reads as zeros. Error replies (opcode 255)
// answer a refused log-in, a point the unit does not have, and the codec's own fault
// kErrorFault (its value the code, the pair's offset 1, or kErrorAtOffset's for a given
// offset). Each read or write can add one to a Word parameter (a fault case's counter).
//
//   sim::RocStation station(tables);
//   station.SetWord({1, 0, 12}, 1234);
//   sim::Simulator simulator(station);
//   sim::PtyServer line(simulator);
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "drivers/honeywell_roc/common/roc/point_tables.h"
#include "drivers/protocols/roc/roc_frames.h"
#include "tests/sim/codec.h"

namespace nx::sim {

class RocStation final : public Codec {
 public:
  // An error reply with the fault's `value` as code and pair offset 1.
  static constexpr int kErrorFault = 1;
  // An error reply with code 5 whose one pair names the fault's `value` as offset.
  static constexpr int kErrorAtOffset = 2;
  // A data reply `value` bytes longer than the request asks for (its data length byte too).
  static constexpr int kLongReply = 3;

  struct Parameter {
    std::uint8_t pointType = 0;
    std::uint8_t logical = 0;
    std::uint8_t parameter = 0;
    auto operator<=>(const Parameter&) const = default;
  };

  explicit RocStation(const nx::roc::PointTables& tables, protocols::roc::Route route = {});

  void SetBytes(Parameter p, std::vector<std::uint8_t> bytes);
  void SetWord(Parameter p, std::uint16_t value);
  void SetFloat(Parameter p, float value);
  std::vector<std::uint8_t> Bytes(Parameter p) const;
  std::uint16_t Word(Parameter p) const;
  float Float(Parameter p) const;
  void CountRequestsIn(Parameter p);

  // The log-in it takes (anything else: error 21 ... the code given).
  void SetOperator(std::string id, std::uint16_t password, std::uint8_t refusalCode = 21);
  // The general configuration it sends: `count` bytes 1, 2, 3 ... (20 unless set), or the
  // bytes given.
  void SetConfigurationBytes(std::size_t count);
  void SetConfiguration(std::vector<std::uint8_t> bytes);
  // The I/O map behind a read's echo: 136 bytes, 0, 1, 2 ... unless set (the bytes given,
  // filled up with zeros or cut to 136).
  void SetIoMap(std::vector<std::uint8_t> map);
  // The last clock it was set to (second, minute, hour, day, month, year), and how often.
  std::vector<std::uint8_t> LastClock() const;
  int ClockSets() const;
  int Logins() const;
  // The opcodes of the requests it answered, in order.
  std::vector<std::uint8_t> Opcodes() const;
  // The parameter count of each write it took.
  std::vector<int> WriteSizes() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(sim::Bytes& frame) const override;
  bool ToOtherStation(sim::Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, sim::Bytes& frame) const override;

 private:
  int SizeOf(Parameter p) const;
  sim::Bytes Error(std::uint8_t code, std::uint8_t offset) const;
  sim::Bytes ReadReply(std::span<const std::uint8_t> data);
  sim::Bytes WriteReply(std::span<const std::uint8_t> data);
  void Count();

  const nx::roc::PointTables& m_tables;
  const protocols::roc::Route m_route;
  mutable std::mutex m_mutex;
  std::map<Parameter, std::vector<std::uint8_t>> m_values;
  std::optional<Parameter> m_counter;
  std::string m_operator = "LOI";
  std::uint16_t m_password = 0;
  std::uint8_t m_refusalCode = 21;
  std::size_t m_configurationBytes = 20;
  std::optional<std::vector<std::uint8_t>> m_configuration;
  std::optional<std::vector<std::uint8_t>> m_ioMap;
  std::vector<std::uint8_t> m_clock;
  int m_clockSets = 0;
  int m_logins = 0;
  std::vector<std::uint8_t> m_opcodes;
  std::vector<int> m_writeSizes;
};

}  // namespace nx::sim
