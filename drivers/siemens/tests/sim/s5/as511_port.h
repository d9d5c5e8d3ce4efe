// An S5 controller's programming port on tests/sim answering the AS511 procedure: DLE ACK to
// the partner's STX, STX to its job code, SYN ETX to its DLE ACK, then its request buffer (up
// to DLE EOT) carried out and acknowledged with DLE ACK STX; after the partner's DLE ACK a
// read's data (DLE doubled) ends with DLE ETX, the partner's DLE ACK gets STX, the next DC2
// DLE ETX, which the partner's DLE ACK closes; a write goes straight to DC2 DLE ETX. An STX
// out of place starts a job again.
//
// Its memory is one flat store in the controller's own units (bytes, or words in
// word-addressed memory), laid out as the configuration job reports it: inputs, outputs,
// flags, timers, counters and data blocks 1 to 60 (the rest missing, as are blocks removed);
// with 4-byte addresses the start words count 16 units each. The jobs: the configuration (45
// bytes, or a length of the test's choosing), the data block list, memory reads and writes.
//
// Its own fault (FaultKind::OwnFault's `custom`):
//   kShortDataFault: a read's data lacks its last byte.
//
//   sim::As511Port controller({.wordAddressed = true});
//   sim::Simulator simulator(controller);
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class As511Port final : public Codec {
 public:
  struct Options {
    bool extended = false;       // 4-byte addresses
    bool wordAddressed = false;  // an address counts words
  };
  // The areas as the configuration orders them.
  enum class Area : std::uint8_t { Inputs, Outputs, Flags, Timers, Counters, DataBlock };
  struct Job {
    std::uint8_t code = 0;
    Bytes payload;  // DLEs single
  };
  static constexpr std::uint8_t kLastDataBlock = 60;
  static constexpr int kShortDataFault = 60;

  explicit As511Port(Options options);

  void SetConfigurationLength(std::size_t length);
  void RemoveBlock(std::uint8_t block);
  // Every read job counts up the data word `number` of `block` first.
  void CountReadsAt(std::uint8_t block, std::uint16_t number);

  void SetByte(Area area, std::uint16_t number, std::uint8_t value);
  std::uint8_t Byte(Area area, std::uint16_t number) const;
  // Timers, counters (block 0) and data words.
  void SetWord(Area area, std::uint8_t block, std::uint16_t number, std::uint16_t value);
  std::uint16_t Word(Area area, std::uint8_t block, std::uint16_t number) const;
  // The unit address of an area's (or data block's) start, as the jobs address it.
  std::uint32_t StartOf(Area area, std::uint8_t block = 0) const;

  std::vector<Job> Jobs() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, Bytes& frame) const override;

 private:
  enum class State : std::uint8_t { Idle, JobCode, ReadyAck, Buffer, ReplyStartAck, DataAck, EndStartAck, FinalAck };

  std::uint16_t StartWord(Area area, std::uint8_t block) const;
  std::size_t ByteAt(std::uint32_t unit) const;
  Bytes Carry(std::uint8_t code, std::span<const std::uint8_t> payload);
  Bytes ReadMemory(std::span<const std::uint8_t> payload);
  void WriteMemory(std::span<const std::uint8_t> payload);
  std::uint32_t AddressAt(std::span<const std::uint8_t> payload, std::size_t at) const;
  std::size_t AddressBytes() const { return m_options.extended ? 4 : 2; }
  void PutWord(std::size_t at, std::uint16_t value);
  std::uint16_t WordAtByte(std::size_t at) const;

  const Options m_options;
  mutable std::mutex m_mutex;
  State m_state = State::Idle;
  std::uint8_t m_code = 0;
  Bytes m_reply;  // of the read in hand, before doubling
  std::size_t m_configurationLength = 45;
  std::array<bool, 256> m_removed{};
  bool m_countReads = false;
  std::uint8_t m_countBlock = 0;
  std::uint16_t m_countNumber = 0;
  Bytes m_memory;
  std::vector<Job> m_jobs;
};

}  // namespace nx::sim
