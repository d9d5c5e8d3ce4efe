// The names of a GS drive's parameters and status registers, which tag generation gives their
// tags, and the models each is generated for. A parameter's address, type, scaling and the
// models it is valid on are its row of the address table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace nx::ebc {

// The models a name is generated for, as bits.
inline constexpr std::uint8_t kGen1 = 1;
inline constexpr std::uint8_t kGen2 = 2;
inline constexpr std::uint8_t kGen3 = 4;
inline constexpr std::uint8_t kEveryModel = kGen1 | kGen2 | kGen3;
// The group number of the status registers.
inline constexpr int kStatusGroup = -1;

struct GsParameterName {
  int group = 0;  // P<group>, or kStatusGroup for ST00
  int number = 0;
  std::u16string_view name;  // "Reserved" is never generated
  std::uint8_t generatedFor = kEveryModel;
};

std::span<const GsParameterName> GsParameterNames();
// The name of the parameter or status register; null when it has none.
const GsParameterName* GsNameOf(int group, int number);
// "P00_Motor" to "P10_Encoder_Feedback", and "ST00_Status".
std::u16string_view GsGroupName(int group);

}  // namespace nx::ebc
