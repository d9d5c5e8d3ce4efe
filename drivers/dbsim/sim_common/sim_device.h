// One simulated device of the simulator: the K and R register areas and the strings. Register
// n is byte n of an area ("8 Bit Device") or the word at bytes 2n and 2n + 1 ("16 Bit
// Device").
#pragma once

#include <array>
#include <cstddef>

#include "drivers/dbsim/sim_common/string_registers.h"
#include "platform/win/types.h"

namespace nx::dbsim {

class CSimDevice {
 public:
  static constexpr std::size_t kAreaBytes = 20000;

  // Zeroed areas; strings as "InitStrings" says.
  CSimDevice(int model, bool initStrings);

  int Model() const { return m_model; }
  // A switch to the other model zeroes both areas; the strings stay.
  void UseModel(int model);

  std::array<BYTE, kAreaBytes> k{};
  std::array<BYTE, kAreaBytes> r{};
  StringRegisters strings;

 private:
  int m_model;
};

}  // namespace nx::dbsim
