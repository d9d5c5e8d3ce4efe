// The memory a simulated GE Series 90 controller serves over its serial protocols, addressed as
// the protocols address it: by segment selector, with offsets and lengths in bits (a bit
// selector), bytes (discrete memory by byte) or registers (R, AI, AQ), data low byte first.
// Reads beyond the register limit of R fail, as they do on a controller of fewer registers.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class GeSerialMemory {
 public:
  GeSerialMemory();

  // Registers of R (selector 0x08), AI (0x0A), AQ (0x0C) by 1-based number.
  void SetRegister(std::uint16_t number, std::uint16_t value, std::uint8_t selector = 0x08);
  std::uint16_t Register(std::uint16_t number, std::uint8_t selector = 0x08) const;
  // Bits of discrete memory by 1-based number, by the memory's byte selector (I 0x10, Q 0x12...).
  void SetBit(std::uint16_t number, bool on, std::uint8_t byteSelector = 0x10);
  bool Bit(std::uint16_t number, std::uint8_t byteSelector = 0x10) const;
  // Registers of R from `first` hold the text's bytes, low byte first.
  void SetText(std::uint16_t first, std::string_view text);
  // The register reads the number of reads the controller has answered.
  void CountReadsAt(std::uint16_t number);
  // The highest register number of R (beyond: the read or write fails).
  void SetRegisterLimit(std::uint16_t limit);

 protected:
  // A read's bytes; none for memory the controller does not have.
  std::optional<Bytes> ReadMemory(std::uint8_t selector, std::uint16_t offset, std::uint16_t length);
  // False for memory the controller does not have; a bit write takes the bit's mask or 0.
  bool WriteMemory(std::uint8_t selector, std::uint16_t offset, std::uint16_t length,
                   std::span<const std::uint8_t> data);

 private:
  std::vector<std::uint8_t>* Memory(std::uint8_t selector, bool& bits, bool& registers);

  mutable std::mutex m_mutex;
  std::uint16_t m_registerLimit = 32768;
  std::vector<std::vector<std::uint8_t>> m_memory;  // by selector
  std::optional<std::uint16_t> m_counter;
  std::uint16_t m_reads = 0;
};

}  // namespace nx::sim
