// A Mitsubishi CNC on tests/sim answering the CNC Ethernet frames in UDP datagrams: batch read
// (0401) and batch write (1401) of bits or words (points in bits on a bit device, 16 to each
// word of data) and one-bit write (1402), each response
// routed back to the request's source network and station with its transaction ID. Memory is
// kept per device code, one word per address of a word device and one bit per address of a
// bit device. A request to another destination network or station, an unknown command or an
// unknown device gets error code 0xC059.
//
// Its own faults (FaultKind::OwnFault's `custom`): kErrorCodeFault answers with error code
// `value`; kStaleInBurst puts the response with the transaction ID before this one's ahead of
// it in the same datagram.
//
//   sim::CncController cnc;
//   cnc.SetWord(0xA8, 100, 1234);  // D100
//   sim::Simulator simulator(cnc);
//   sim::UdpServer server(simulator);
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

class CncController final : public Codec {
 public:
  static constexpr int kErrorCodeFault = 81;
  static constexpr int kStaleInBurst = 82;
  static constexpr std::uint16_t kUnknownError = 0xC059;

  void SetWord(std::uint8_t code, std::uint32_t number, std::uint16_t value);
  std::uint16_t Word(std::uint8_t code, std::uint32_t number) const;
  void SetBit(std::uint8_t code, std::uint32_t number, bool on);
  bool Bit(std::uint8_t code, std::uint32_t number) const;
  // The network and station this CNC answers as.
  void SetStation(std::uint8_t network, std::uint8_t station);
  // Every request received, whole, in order.
  std::vector<Bytes> Requests() const;
  // Each request received adds one to the word device `number` of `code` (a fault case's counter).
  void CountRequestsIn(std::uint8_t code, std::uint32_t number);

  // The response to `request` with `errorCode` and, for a read, `data`.
  static Bytes Response(std::span<const std::uint8_t> request, std::uint16_t errorCode,
                        std::span<const std::uint8_t> data);

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool BreakCheck(Bytes& frame) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  struct Outcome {
    std::uint16_t errorCode = 0;
    Bytes data;
  };
  Outcome Serve(std::span<const std::uint8_t> request);
  Outcome Read(std::uint8_t code, std::uint32_t head, std::uint32_t points) const;
  Outcome Write(std::uint8_t code, std::uint32_t head, std::uint32_t points, std::span<const std::uint8_t> data);

  mutable std::mutex m_mutex;
  std::map<std::pair<std::uint8_t, std::uint32_t>, std::uint16_t> m_words;
  std::map<std::pair<std::uint8_t, std::uint32_t>, bool> m_bits;
  std::vector<Bytes> m_requests;
  std::optional<std::pair<std::uint8_t, std::uint32_t>> m_counter;
  std::uint8_t m_network = 1;
  std::uint8_t m_station = 2;
};

}  // namespace nx::sim
