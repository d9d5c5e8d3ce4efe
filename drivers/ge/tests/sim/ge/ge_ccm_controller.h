// A GE controller on tests/sim answering a CCM master: the enquiry ('N', its ID + 0x20, ENQ)
// with 'N', its ID + 0x20, ACK; a header block with ACK (NAK for a bad checksum or another ID);
// a read's data block (STX, the data, ETX, the XOR of the data) after it, and EOT once the
// master has acknowledged the data; a write's data block with ACK. Memory types: '1' the
// registers (by 1-based number), '2' and '3' the inputs and outputs (by 1-based bit number,
// eight bits a byte), 'D' and 'E' an input or output bit set, '9' with '1' or '2' one cleared.
//
// Its own faults (FaultKind::OwnFault's `custom`): kNakFault answers a header with NAK;
// kEotFault answers it with EOT; kBadChecksumFault sends a read's data with a wrong checksum.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class GeCcmController final : public Codec {
 public:
  static constexpr int kNakFault = 60;
  static constexpr int kEotFault = 61;
  static constexpr int kBadChecksumFault = 62;

  explicit GeCcmController(int id);

  void SetRegister(std::uint16_t number, std::uint16_t value);
  std::uint16_t Register(std::uint16_t number) const;
  bool Bit(char memoryType, std::uint16_t number) const;
  // The register reads the number of reads the controller has answered.
  void CountReadsAt(std::uint16_t number);

  struct Header {
    char command;
    char memoryType;
    std::uint16_t address;
    std::size_t length;
  };
  std::vector<Header> Headers() const;
  std::vector<Bytes> WriteData() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  std::optional<Header> ParseHeader(std::span<const std::uint8_t> frame) const;
  Bytes ReadData(const Header& header);
  void Write(const Header& header, std::span<const std::uint8_t> data);

  const int m_id;
  mutable std::mutex m_mutex;
  bool m_enquired = false;
  std::optional<Header> m_pendingWrite;
  bool m_readSent = false;
  std::vector<std::uint16_t> m_registers;
  std::vector<std::uint8_t> m_inputs;
  std::vector<std::uint8_t> m_outputs;
  std::optional<std::uint16_t> m_counter;
  std::uint16_t m_reads = 0;
  std::vector<Header> m_headers;
  std::vector<Bytes> m_writes;
  mutable std::size_t m_lineBytes = 0;
};

}  // namespace nx::sim
