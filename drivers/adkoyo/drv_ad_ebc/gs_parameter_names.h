// The names of a GS drive's parameters and status registers, which tag generation gives their
// tags, and the models each is generated for. A parameter's address, type, scaling and the
// models it is valid on are its row of the address table.
#pragma once

#include <cstdint>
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
  std::u16string_view name;
  std::uint8_t generatedFor = kEveryModel;
};

// The name of P<group>.<number>, or of ST00.<number> for kStatusGroup; null for a "Reserved"
// one (never generated) and for one the drives do not have.
const GsParameterName* GsNameOf(int group, int number);
// "P00_Motor" to "P10_Encoder_Feedback", and "ST00_Status".
std::u16string_view GsGroupName(int group);
// The data type a generated tag of the parameter takes on `model` (one of the bits above):
// `type`, its address's default, unless the parameter is generated otherwise there.
int GsGeneratedType(std::uint8_t model, int group, int number, int type);

}  // namespace nx::ebc
