// A DirectLOGIC station on tests/sim answering a DirectNet master: the enquiry ('N', station +
// 0x20, ENQ) with ACK, a read header with ACK and the data block (STX, data, ETX, the XOR of
// the data), the master's ACK with EOT; a write header with ACK and the write data block with
// ACK once its check is good (NAK otherwise); a header with a bad check or bad digits gets a
// NAK. Memory type '1' is word memory by reference address, '3' the byte memory of the DL305
// forms.
//
// Its own faults (FaultKind::OwnFault's `custom`): kNakFault answers a header or write data
// block with NAK and carries nothing out; kTerminatorFault ends a read's data block with the
// byte in `value` in place of ETX.
//
//   sim::DirectNetStation station(10);
//   station.SetWord(0x0401, 1234);  // V2000
//   sim::Simulator simulator(station);
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class DirectNetStation final : public Codec {
 public:
  static constexpr int kNakFault = 30;
  static constexpr int kTerminatorFault = 31;

  explicit DirectNetStation(int station);

  void SetWord(std::uint16_t address, std::uint16_t value);
  std::uint16_t Word(std::uint16_t address) const;
  void SetByte(std::uint16_t address, std::uint8_t value);
  std::uint8_t Byte(std::uint16_t address) const;
  // The word at `address` reads the number of read transfers the station has answered.
  void CountReadsAt(std::uint16_t address);
  // Headers received, in order: (write, memory type, address, byte count).
  struct Header {
    bool write;
    char memoryType;
    std::uint16_t address;
    std::size_t bytes;
  };
  std::vector<Header> Headers() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, Bytes& frame) const override;

 private:
  enum class State : std::uint8_t { Idle, Enquired, ReadSent, AwaitingData, AwaitingEot };

  std::optional<Header> ParseHeader(std::span<const std::uint8_t> frame) const;
  Bytes ReadData(const Header& header);
  void WriteData(const Header& header, std::span<const std::uint8_t> data);

  const int m_station;
  mutable std::mutex m_mutex;
  State m_state = State::Idle;
  Header m_header{};
  std::vector<std::uint16_t> m_words;
  std::vector<std::uint8_t> m_bytes;
  std::optional<std::uint16_t> m_counter;
  std::uint16_t m_reads = 0;
  std::vector<Header> m_headers;
  mutable std::size_t m_lineBytes = 0;  // of the last header on the line, whoever it was for
};

}  // namespace nx::sim
