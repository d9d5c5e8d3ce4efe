// The card processor images the driver ships as binary resources of type "EXE" under their
// IDs, and the byte translation of the SST module images. The images here are placeholders
// that the virtual cards of the tests accept (see README.md): no card firmware is shipped.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/win/types.h"

namespace nx::cardnet {

inline constexpr UINT kSstIsaModule = 109;
inline constexpr UINT kKeyImage = 110;
inline constexpr UINT kLoaderImage = 113;
inline constexpr UINT kSstPciModule = 125;

// The "EXE" resource of that ID in this driver's module, or nothing.
std::optional<std::span<const std::uint8_t>> CardImage(UINT id);

// The card byte for every stored byte of an SST module image.
const std::array<std::uint8_t, 256>& SstTranslation();

}  // namespace nx::cardnet
