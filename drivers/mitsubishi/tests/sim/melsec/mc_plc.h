// A MELSEC PLC on tests/sim answering MC protocol binary frames as they come on a TCP stream
// or in UDP datagrams: 3E batch read (0401) and batch write (1401) in word and bit units, and
// 1E batch read in words (01) and batch write in bits (02) and words (03). Memory is kept per
// 3E device code, one word per address of a word device and one bit per address of a bit
// device; the 1E names reach the same memory. Refusals: with writes refused (RUN mode) every
// write gets end code 0x55; a 3E request to another PC number gets 0x4B00, a 1E request end
// code 0x5B with abnormal code 10 00; an unknown command or device 0xC059 (3E) or 0x50 (1E).
// Each device has the numbers of a Q CPU with the largest allocation the drivers address (D0 to
// D12287, M0 to M16383, ...): a 3E request whose head or last point lies past them gets 0xC056,
// a 1E one 0x58 for its head and 0x57 for its points, as a PLC answers, never zeros.
// Every 3E error response carries its error information (the request's route and command).
//
// Its own fault (FaultKind::OwnFault's `custom`): kEndCodeFault answers with end code `value`.
//
//   sim::McPlc plc;
//   plc.SetWord(0xA8, 100, 1234);  // D100
//   sim::Simulator simulator(plc);
//   sim::TcpServer server(simulator);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class McPlc final : public Codec {
 public:
  static constexpr int kEndCodeFault = 71;

  void SetWord(std::uint8_t code, std::uint32_t number, std::uint16_t value);
  std::uint16_t Word(std::uint8_t code, std::uint32_t number) const;
  void SetBit(std::uint8_t code, std::uint32_t number, bool on);
  bool Bit(std::uint8_t code, std::uint32_t number) const;
  void SetPcNumber(std::uint8_t pc);
  // Each request received adds one to the word device `number` of `code` (a fault case's counter).
  void CountRequestsIn(std::uint8_t code, std::uint32_t number);
  void SetWritesRefused(bool refused);
  // Every request received, whole, in order.
  std::vector<Bytes> Requests() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool BreakCheck(Bytes& frame) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  struct Outcome {
    std::uint16_t endCode = 0;
    Bytes data;
  };
  Outcome Serve3e(std::span<const std::uint8_t> request);
  Outcome Serve1e(std::span<const std::uint8_t> request);
  Outcome Read(std::uint8_t code, std::uint32_t head, std::uint32_t points, bool bitUnits) const;
  Outcome Write(std::uint8_t code, std::uint32_t head, std::uint32_t points, bool bitUnits,
                std::span<const std::uint8_t> data);
  static Bytes Response3e(std::span<const std::uint8_t> request, const Outcome& outcome);
  static Bytes Response1e(std::span<const std::uint8_t> request, const Outcome& outcome);

  mutable std::mutex m_mutex;
  std::map<std::pair<std::uint8_t, std::uint32_t>, std::uint16_t> m_words;
  std::map<std::pair<std::uint8_t, std::uint32_t>, bool> m_bits;
  std::vector<Bytes> m_requests;
  std::optional<std::pair<std::uint8_t, std::uint32_t>> m_counter;
  std::uint8_t m_pc = 0xFF;
  bool m_writesRefused = false;
};

}  // namespace nx::sim
