// One device of the memory-based driver: the D area (20000 bytes, of which D0000 to D9999
// are addressable) and the strings.
#pragma once

#include <array>
#include <cstddef>

#include "drivers/dbsim/sim_common/string_registers.h"
#include "platform/win/types.h"

namespace nx::memtags {

class CMemDevice {
 public:
  static constexpr std::size_t kAreaBytes = 20000;

  // A zeroed D area; strings as "InitStrings" says.
  CMemDevice(int model, bool initStrings);

  int Model() const { return m_model; }
  // A change of model zeroes the D area; the strings stay.
  void UseModel(int model);
  // The D area zeroed and the strings back to their first contents.
  void Clear(bool initStrings);

  std::array<BYTE, kAreaBytes> d{};
  nx::dbsim::StringRegisters strings;

 private:
  int m_model;
};

}  // namespace nx::memtags
