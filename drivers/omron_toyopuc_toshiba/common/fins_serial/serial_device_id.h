// The ID of a FINS serial device (Host Link and the peripheral port alike):
// "unit.network.node" in decimal (unit 0-31, network 0-127, node 0-254), one to three digits a
// part, blanks around the parts allowed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::omron {

struct FinsSerialId {
  std::uint8_t unit = 0;
  std::uint8_t network = 0;
  std::uint8_t node = 0;

  bool operator==(const FinsSerialId&) const = default;
};

std::optional<FinsSerialId> FinsSerialIdOf(std::u16string_view id);
// "unit.network.node".
std::u16string FormatFinsSerialId(const FinsSerialId& id);
// The drivers' ID check: 1 and the ID in its normal form when valid, else 0.
int CheckFinsSerialId(std::u16string& id);

}  // namespace nx::omron
