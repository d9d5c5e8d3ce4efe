// The data map of a simulated Modbus device (tests/sim), whatever its framing: the serving
// side of the protocol library answers from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "drivers/protocols/modbus/server.h"

namespace nx::modbus::test {

// The tables a simulated Modbus device serves: coils, inputs, holding and input registers of
// kSize each, all zero at first. Safe to change from the test's thread while it serves.
class ModbusTables : public DataMap {
 public:
  static constexpr std::size_t kSize = 20000;

  ModbusTables();

  void SetHolding(std::uint16_t address, std::uint16_t value);
  std::uint16_t Holding(std::uint16_t address);
  void SetInput(std::uint16_t address, std::uint16_t value);
  void SetCoil(std::uint16_t address, bool on);
  void SetDiscreteInput(std::uint16_t address, bool on);
  bool Coil(std::uint16_t address);

  bool Contains(Table table, std::uint32_t start, std::uint32_t count) const override;
  std::uint8_t ReadBits(Table table, std::uint16_t start, std::span<std::uint8_t> bits) override;
  std::uint8_t ReadRegisters(Table table, std::uint16_t start, std::span<std::uint16_t> registers) override;
  std::uint8_t WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) override;
  std::uint8_t WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) override;

 private:
  std::mutex m_mutex;
  std::vector<std::uint8_t> m_coils, m_inputs;
  std::vector<std::uint16_t> m_holding, m_inputRegisters;
};

}  // namespace nx::modbus::test
