// The device ID of the ADS driver: the AMS Net ID of the target, six decimal numbers 0-255
// separated by '.'.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::adsdrv {

using NetIdBytes = std::array<std::uint8_t, 6>;

// The Net ID a device ID text names. Blanks before a number are skipped, a blank inside one of
// the first five numbers is skipped too ("1 2" reads 12), blanks may follow the last; each
// number has at most three digits and is at most 255. Refused: the broadcast-like IDs whose
// first four numbers are all 255 (the model default until the user enters the target's ID),
// and the all-zero ID.
std::optional<NetIdBytes> ParseNetId(std::u16string_view text);
// The normal form, "%d.%d.%d.%d.%d.%d".
std::u16string NetIdText(const NetIdBytes& netId);

}  // namespace nx::adsdrv
