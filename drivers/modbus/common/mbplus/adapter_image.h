// The register images of one adapter, which its data slave paths serve to the network and the
// tags of its data slave device read and write: 65536 coils, 65536 inputs, 65536 holding and
// 65536 input registers, zeroed when made. Registers are held as on the network, high byte
// first; coil n is bit n mod 8 of byte n / 8. Every access runs under the image's lock.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

#include "drivers/protocols/modbus/server.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::mbplus {

class MbpAdapterImage {
 public:
  static constexpr std::uint32_t kEntries = 65536;
  static constexpr std::uint32_t kBitBytes = kEntries / 8;

  MbpAdapterImage() = default;
  MbpAdapterImage(const MbpAdapterImage&) = delete;
  MbpAdapterImage& operator=(const MbpAdapterImage&) = delete;

  // The image's lock: the slave paths and the channels that read or write data slave tags
  // share it.
  nx::sync::OrderedMutex& Lock() { return m_lock; }

  // The tables, for a caller that holds the lock.
  std::array<std::uint8_t, kBitBytes>& Coils() { return m_coils; }
  std::array<std::uint8_t, kBitBytes>& Inputs() { return m_inputs; }
  std::array<std::uint16_t, kEntries>& HoldingRegisters() { return m_holding; }
  std::array<std::uint16_t, kEntries>& InputRegisters() { return m_input; }

  // Bits of a table (coils or inputs) and registers (host values) of a table, for a caller
  // that holds the lock; false for a range past the table's end.
  bool ReadBits(nx::modbus::Table table, std::uint32_t start, std::span<std::uint8_t> bits);
  bool WriteBits(nx::modbus::Table table, std::uint32_t start, std::span<const std::uint8_t> bits);
  bool ReadRegisters(nx::modbus::Table table, std::uint32_t start, std::span<std::uint16_t> registers);
  bool WriteRegisters(nx::modbus::Table table, std::uint32_t start, std::span<const std::uint16_t> registers);

  static bool InRange(std::uint32_t start, std::size_t count) { return start + count <= kEntries; }

 private:
  std::array<std::uint8_t, kBitBytes>* BitTable(nx::modbus::Table table);
  std::array<std::uint16_t, kEntries>* RegisterTable(nx::modbus::Table table);

  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverObject};
  std::array<std::uint8_t, kBitBytes> m_coils{};
  std::array<std::uint8_t, kBitBytes> m_inputs{};
  std::array<std::uint16_t, kEntries> m_holding{};
  std::array<std::uint16_t, kEntries> m_input{};
};

}  // namespace nx::mbplus
