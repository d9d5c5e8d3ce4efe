// A DirectLOGIC station on tests/sim answering a K-Sequence master: the enquiry ('K', station +
// 0x20, ENQ) with the same two bytes and ACK, a request frame with ACK and its reply (STX, the
// count, the response code, the data, ETX, the XOR check), the master's ACK with EOT. Reads
// answer with the address read and the words; bit sets and clears and word writes with 0x88.
// A request with a bad LRC or of no known command gets a NAK. Words are kept by V-memory
// address; bit addresses reach the words of their bit areas.
//
// Its own faults (FaultKind::OwnFault's `custom`): kWrongCodeFault answers with the response
// code in `value`; kRefuseWriteFault answers a write with `value` in place of 0x88 and carries
// nothing out; kOtherAddressFault names the address `value` higher in a read's reply;
// kShortReplyFault leaves the last data word out of a read's reply (count and check fixed).
//
//   sim::KSequenceStation station(1);
//   station.SetWord(0x0400, 1234);  // V2000
//   sim::Simulator simulator(station);
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class KSequenceStation final : public Codec {
 public:
  static constexpr int kWrongCodeFault = 40;
  static constexpr int kRefuseWriteFault = 41;
  static constexpr int kOtherAddressFault = 42;
  static constexpr int kShortReplyFault = 43;

  explicit KSequenceStation(int station);

  void SetWord(std::uint16_t address, std::uint16_t value);
  std::uint16_t Word(std::uint16_t address) const;
  // The word at `address` reads the number of reads the station has answered.
  void CountReadsAt(std::uint16_t address);
  // The request frames received for this station, in order.
  std::vector<Bytes> Requests() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, Bytes& frame) const override;

 private:
  enum class State : std::uint8_t { Idle, Enquired, Replied };

  Bytes Carry(std::span<const std::uint8_t> request);

  const int m_station;
  mutable std::mutex m_mutex;
  State m_state = State::Idle;
  std::vector<std::uint16_t> m_words;
  std::optional<std::uint16_t> m_counter;
  std::uint16_t m_reads = 0;
  std::vector<Bytes> m_requests;
};

// The reply frame of `code` with `data`: STX, the count low and high, the code, the data, ETX
// and the XOR of the count, code and data.
Bytes KSequenceReply(std::uint8_t code, std::span<const std::uint8_t> data);

}  // namespace nx::sim
