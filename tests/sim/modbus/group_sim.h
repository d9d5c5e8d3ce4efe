// The parameter groups of a simulated Honeywell UDC controller on a Modbus RTU line, served
// through the functions 20 (read values of a group) and 21 (write one value) as a vendor handler
// of a SerialSlave: ten groups of 256 values, indices 0-127 floats (four bytes each), 128-255
// integers (two bytes), all zero at first, kept as the wire carries them.
//
//   RtuSlave slave(1);
//   GroupSim groups;
//   groups.SetInteger(1, 130, 0x1234);
//   slave.SetVendorHandler(groups.Handler());
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

#include "tests/sim/modbus/serial_sim.h"

namespace nx::modbus::test {

class GroupSim {
 public:
  static constexpr std::size_t kGroups = 10;
  static constexpr std::size_t kFloats = 128;
  static constexpr std::size_t kValues = 256;

  void SetInteger(std::uint8_t group, std::uint8_t index, std::uint16_t value);
  std::uint16_t Integer(std::uint8_t group, std::uint8_t index);
  // The four bytes of a float value as the wire carries them.
  void SetFloatBytes(std::uint8_t group, std::uint8_t index, std::array<std::uint8_t, 4> bytes);
  std::array<std::uint8_t, 4> FloatBytes(std::uint8_t group, std::uint8_t index);

  // Answers requests of the functions 20 and 21 (exception 2 for a group, index or kind that
  // does not exist, 3 for a malformed request); nothing for any other function.
  SerialSlave::VendorHandler Handler();

 private:
  std::optional<std::vector<std::uint8_t>> Answer(std::span<const std::uint8_t> pdu);

  std::mutex m_mutex;
  // Each group's values: floats at 4 * index, integers at 4 * 128 + 2 * (index - 128).
  std::array<std::array<std::uint8_t, 4 * kFloats + 2 * (kValues - kFloats)>, kGroups> m_bytes{};
};

}  // namespace nx::modbus::test
