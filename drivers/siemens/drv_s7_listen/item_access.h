// The items of controllers' Read Var and Write Var jobs served from a virtual CPU's image:
// the item's transport size and count checked against the protocol, then its range against
// the area, before the image is touched; each item read or written whole under the image's lock.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/s7/s7_messages.h"
#include "drivers/siemens/drv_s7_listen/virtual_image.h"

namespace nx::s7listen {

inline constexpr std::uint8_t kUnsupportedSize = 0x06;
inline constexpr std::uint8_t kCountMismatch = 0x0A;

// Appends the read item's data item (return code, transport size, length, data and a fill
// byte after an odd number of bytes) to `data`; true when the item got a fill byte.
bool AppendReadItem(const VirtualS7Image& image, const protocols::s7::ItemAddress& item,
                    std::vector<std::uint8_t>& data);

// Writes one data item (its transport size, length field and value bytes) to the place the
// item names; the item's return code.
std::uint8_t WriteItem(VirtualS7Image& image, const protocols::s7::ItemAddress& item, std::uint8_t dataTransportSize,
                       std::uint16_t lengthField, std::span<const std::uint8_t> value);

}  // namespace nx::s7listen
