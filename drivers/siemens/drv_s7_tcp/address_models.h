// The models whose devices take an address that the device's own model refuses: a data block
// address typed on an S7-200, a V memory address on an S7-300, so that the refusal can say which
// model the address belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nx::s7tcp {

// The names of the models other than `model` that take the address with the tag's type and
// access, as one text ("S7-300, S7-400 and NetLink: S7-300"); empty when none does.
std::u16string OtherModelsTaking(std::u16string_view text, int model, std::uint32_t blockSize, int type, int access);

}  // namespace nx::s7tcp
