// A GE controller on Ethernet on tests/sim, answering SRTP: the two start-up exchanges (their
// message forms recorded), reads and writes of discrete memory by bytes and by bits, of word
// memory by registers, of task memory (P) under its program name and of program-block memory
// (L) by block name, the short status and the time and date, and a published variable table
// of bit and byte variables with a version, found through its directory and looked up by name.
// Memory is kept per segment selector of the word/byte form (a bit selector reaches the same
// bytes) and grows as it is written; a read beyond `SetMemoryBytes` is refused with
// kRangeStatus. The data of a request by bits starts at the bit of its first byte that the
// start bit has there. Replies of up to 6 data bytes come in the header; longer ones behind it.
//
// Its own faults (FaultKind::OwnFault's `custom`): kErrorStatusFault answers with major status
// 0x05 and minor status `value`; kRetryStatusFault with major status 0x07; kLongDataFault gives
// the reply a data length `value` bytes beyond what follows; kBadHelloFault answers the first
// start-up frame with byte 0 = 0x02 (other requests are answered as ever).
//
//   sim::SrtpController plc;
//   plc.SetWord(0x08, 99, 1234);  // R100
//   sim::Simulator simulator(plc);
//   sim::TcpServer server(simulator);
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

class SrtpController final : public Codec {
 public:
  static constexpr int kErrorStatusFault = 70;
  static constexpr int kRetryStatusFault = 71;
  static constexpr int kLongDataFault = 72;
  static constexpr int kBadHelloFault = 73;
  static constexpr std::uint16_t kRangeStatus = 0x05F4;
  static constexpr std::uint16_t kNoProgramStatus = 0x05D5;

  // A published variable: of bits (one bit of the table's bit memory) or of bytes.
  struct Variable {
    std::string name;
    bool bits = false;
    std::uint32_t address = 0;  // bit or byte number in the table's memory
    std::uint16_t length = 0;   // bytes of a byte variable; 1 for a bit
    std::uint8_t type = 0;      // the controller's type code
    std::uint16_t rows = 0;
    std::uint16_t columns = 0;
  };

  // By segment selector (of the word/byte form) and byte index; registers are two bytes,
  // low byte first.
  void SetByte(std::uint8_t selector, std::uint32_t index, std::uint8_t value);
  std::uint8_t Byte(std::uint8_t selector, std::uint32_t index) const;
  void SetWord(std::uint8_t selector, std::uint32_t reg, std::uint16_t value);
  std::uint16_t Word(std::uint8_t selector, std::uint32_t reg) const;
  bool Bit(std::uint8_t selector, std::uint32_t bit) const;
  void SetMemoryBytes(std::uint32_t bytes);
  // Task memory answers only to this program name; program blocks are kept by name.
  void SetProgramName(std::string name);
  void SetBlockWord(const std::string& block, std::uint32_t reg, std::uint16_t value);
  std::uint16_t BlockWord(const std::string& block, std::uint32_t reg) const;
  void SetStatusBytes(std::vector<std::uint8_t> bytes);  // the short status reply's data
  void SetTimeAndDate(std::vector<std::uint8_t> bytes);  // 7 BCD bytes
  // Each request received adds one to the register `reg` of `selector` (a fault case's counter).
  void CountRequestsIn(std::uint8_t selector, std::uint32_t reg);

  // The published table: its directory, version and variables; a byte variable's value sits in
  // the table's byte memory at its address, a bit variable's in its bit memory.
  void Publish(std::string directory, std::uint32_t version, std::vector<Variable> variables);
  void SetTableVersion(std::uint32_t version);
  void SetTableByte(std::uint32_t address, std::uint8_t value);
  std::uint8_t TableByte(std::uint32_t address) const;
  void SetTableBit(std::uint32_t bit, bool on);
  bool TableBit(std::uint32_t bit) const;

  // The first bytes of the start-up frames received, in order.
  std::vector<std::uint8_t> StartUpTypes() const;
  // The names of each lookup received, and the services (byte 42 or 50) of each request.
  std::vector<std::vector<std::string>> Lookups() const;
  std::vector<std::uint8_t> Services() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool BreakCheck(Bytes& frame) const override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  using Outcome = std::pair<Bytes, std::uint16_t>;  // the data, or a status

  Outcome Memory(std::span<const std::uint8_t> request);
  Outcome Symbolic(std::span<const std::uint8_t> request);
  Outcome ReadBytes(std::uint8_t selector, std::uint32_t start, std::uint32_t count, bool bits);
  std::uint16_t WriteBytes(std::uint8_t selector, std::uint32_t start, std::uint32_t count, bool bits,
                           std::span<const std::uint8_t> data);
  Outcome Location() const;
  Outcome Lookup(std::span<const std::uint8_t> request);
  Outcome SymbolRead(std::span<const std::uint8_t> request) const;
  Outcome SymbolWrite(std::span<const std::uint8_t> request);
  // Whether `selector` is a bit selector, and the word/byte selector whose bytes it reaches.
  static std::pair<std::uint8_t, bool> AreaOf(std::uint8_t selector);

  mutable std::mutex m_mutex;
  std::map<std::pair<std::uint8_t, std::uint32_t>, std::uint8_t> m_bytes;
  std::map<std::pair<std::string, std::uint32_t>, std::uint8_t> m_blocks;
  std::uint32_t m_memoryBytes = 65536;
  std::string m_program = "PROGRAM";
  Bytes m_status = Bytes(42, 0);
  Bytes m_time = Bytes(7, 0);
  std::string m_directory;
  std::uint32_t m_version = 0;
  std::vector<Variable> m_variables;
  std::map<std::uint32_t, std::uint8_t> m_tableBytes;
  std::map<std::uint32_t, bool> m_tableBits;
  std::vector<std::uint8_t> m_startUps;
  std::vector<std::vector<std::string>> m_lookups;
  std::vector<std::uint8_t> m_services;
  std::optional<std::pair<std::uint8_t, std::uint32_t>> m_counter;
};

}  // namespace nx::sim
