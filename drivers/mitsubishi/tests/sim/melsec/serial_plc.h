// A MELSEC PLC on a serial line, on tests/sim: an A-series station answering the computer link
// in format 1 (ASCII: WR, BR, QR, JR reads; WW, BW, QW, JW writes; ACK, STX ... ETX with a sum
// check, NAK with an error code), or a Q-series station answering 4C frames in format 5 (binary
// batch reads and writes in word and bit units, DLE doubling, end codes). Memory is kept per
// station number and binary device code, one word per address of a word device and one bit per
// address of a bit device, so that several stations share one line. The A series also has the
// special relays and registers M9000-M9255 and D9000-D9255.
//
// Refusals: an address out of the device's range gets NAK 06h (A) or end code 4031h (Q); on
// the Q series a request to another PC number gets 4B00h and to another network 7164h. The
// master's ACK or NAK after an A-series read answer is taken and not counted as a request.
//
// Its own fault (FaultKind::OwnFault's `custom`): kErrorFault answers with NAK code `value`
// (A) or with the end code kEndCodes[`value`] (Q).
//
//   sim::MelsecSerialPlc plc(sim::MelsecSerialPlc::Series::Q);
//   plc.SetWord(1, 0xA8, 100, 1234);  // D100 of station 1
//   sim::Simulator simulator(plc);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class MelsecSerialPlc final : public Codec {
 public:
  enum class Series : std::uint8_t { A, Q };
  static constexpr int kErrorFault = 72;
  // Illegal address, PC number, network number, busy, an unknown command.
  static constexpr std::uint16_t kEndCodes[] = {0x4031, 0x4B00, 0x7164, 0x7F24, 0xC059};

  explicit MelsecSerialPlc(Series series) : m_series(series) {}

  // `code`: the binary device code of 4C frames (D A8h, M 90h, X 9Ch, TS C1h, ...).
  void SetWord(std::uint8_t station, std::uint8_t code, std::uint32_t number, std::uint16_t value);
  std::uint16_t Word(std::uint8_t station, std::uint8_t code, std::uint32_t number) const;
  void SetBit(std::uint8_t station, std::uint8_t code, std::uint32_t number, bool on);
  bool Bit(std::uint8_t station, std::uint8_t code, std::uint32_t number) const;
  // The Q series' own route (network 0 and PC number FFh at first).
  void SetRoute(std::uint8_t network, std::uint8_t pc);
  // The word register that holds the count of requests served (read as the count so far).
  void CountRequestsAt(std::uint8_t station, std::uint8_t code, std::uint32_t number);
  // Every request received (the master's link bytes left out), whole, in order.
  std::vector<Bytes> Requests() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  struct Outcome {
    std::uint16_t error = 0;  // NAK code (A) or end code (Q); 0: done
    Bytes data;               // a read's data: hexadecimal text (A) or little-endian words (Q)
  };
  struct Request {
    std::uint8_t station = 0;
    std::uint8_t code = 0;
    bool bitDevice = false;
    bool write = false;
    bool bitUnits = false;
    std::uint32_t head = 0;
    std::uint32_t points = 0;
    Bytes data;
  };
  std::optional<Request> ParseComputerLink(std::span<const std::uint8_t> request) const;
  std::optional<Request> ParseFourC(std::span<const std::uint8_t> request, Bytes& body) const;
  Outcome Serve(const Request& request);
  bool InRange(const Request& request) const;
  Bytes ComputerLinkAnswer(const Request& request, const Outcome& outcome) const;
  Bytes FourCAnswer(std::span<const std::uint8_t> body, const Outcome& outcome) const;

  const Series m_series;
  mutable std::mutex m_mutex;
  std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint32_t>, std::uint16_t> m_words;
  std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint32_t>, bool> m_bits;
  std::vector<Bytes> m_requests;
  std::optional<std::tuple<std::uint8_t, std::uint8_t, std::uint32_t>> m_counter;
  std::uint16_t m_served = 0;
  std::uint8_t m_network = 0;
  std::uint8_t m_pc = 0xFF;
};

}  // namespace nx::sim
