// The sixteen S5 CPU models of the programming-port driver with the highest address number of
// each area (inputs, outputs, flags, timers, counters, data block words; no extended data
// blocks), and whether the CPU's memory is reached by 4-byte addresses.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "drivers/siemens/s5_common/s5_addresses.h"

namespace nx::s5 {

struct As511Model {
  std::u16string_view name;
  S5Limits limits{};
  bool extendedAddresses = false;
};

std::span<const As511Model> As511Models();

// The model's index, case ignored.
std::optional<int> As511ModelIndex(std::u16string_view name);

}  // namespace nx::s5
