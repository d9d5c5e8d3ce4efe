// One FX PLC on a computer link, on tests/sim: a station (0-15) that answers the dedicated
// protocol in format 1 (BR, WR reads and BW, WW writes; ACK, STX ... ETX with a sum check, NAK
// with an error code) for the devices X and Y (octal numbers), M, S, TS, CS, TN, CN (16-bit
// below 200, 32-bit from 200: eight characters a point) and D. Several stations share one line,
// each its own simulator, each answering only the requests for its station number. The master's
// ACK or NAK after a read answer is taken and not counted as a request.
//
// Refusals: a point above the highest set for its device (SetHighest) gets NAK 06h.
//
// Its own faults (FaultKind::OwnFault's `custom`): kErrorFault answers with NAK code `value`;
// kLongAnswer puts one data character more into a read answer, its sum check fixed;
// kChatter sends a wrong first byte and then the answer `value` times over.
//
//   sim::FxLinkStation plc(10);
//   plc.SetWord("D", 100, 1234);
//   sim::Simulator simulator(plc);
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

class FxLinkStation final : public Codec {
 public:
  static constexpr int kErrorFault = 81;
  static constexpr int kLongAnswer = 82;
  static constexpr int kChatter = 83;

  explicit FxLinkStation(std::uint8_t station) : m_station(station) {}

  // `device`: "X", "Y", "M", "S", "TS", "CS" (bits), "TN", "CN", "D" (words; CN from 200 holds
  // 32 bits). M8000 up and D8000 up are M and D.
  void SetBit(const std::string& device, std::uint32_t number, bool on);
  bool Bit(const std::string& device, std::uint32_t number) const;
  void SetWord(const std::string& device, std::uint32_t number, std::uint32_t value);
  std::uint32_t Word(const std::string& device, std::uint32_t number) const;
  void SetHighest(const std::string& device, std::uint32_t number);
  // The register D`number` holds the count of requests served (read as the count so far).
  void CountRequestsAt(std::uint32_t number);
  // Every request received (the master's link bytes left out), whole, in order.
  std::vector<Bytes> Requests() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, Bytes& frame) const override;

 private:
  struct Request {
    std::string device;
    std::uint32_t head = 0;
    std::uint32_t points = 0;
    bool write = false;
    bool bitUnits = false;
    Bytes data;
  };
  std::optional<Request> Parse(std::span<const std::uint8_t> request) const;
  bool InRange(const Request& request) const;
  Bytes Serve(const Request& request);
  Bytes Reply(std::uint8_t control, std::span<const std::uint8_t> body) const;

  const std::uint8_t m_station;
  mutable std::mutex m_mutex;
  std::map<std::pair<std::string, std::uint32_t>, bool> m_bits;
  std::map<std::pair<std::string, std::uint32_t>, std::uint32_t> m_words;
  std::map<std::string, std::uint32_t> m_highest;
  std::vector<Bytes> m_requests;
  std::optional<std::uint32_t> m_counter;
  std::uint16_t m_served = 0;
};

}  // namespace nx::sim
