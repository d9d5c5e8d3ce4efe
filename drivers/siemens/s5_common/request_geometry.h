// Where a 3964R request telegram starts and how much it asks for: the start byte from a block's
// place (or an array's or string's own number), the length field in data words or bytes by
// area, and the data bytes the reply to a read brings. Arrays of timer words hold each 16-bit
// word as a 32-bit element in milliseconds, so their data size counts twice the bytes sent.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drivers/siemens/s5_common/s5_addresses.h"

namespace nx::s5 {

// `ownNumber`: the request serves an array or a string alone; else a block (or a single tag
// in its block) starting at the address's block.
std::uint8_t RequestStart(const S5Address& address, bool ownNumber);

// Header bytes 6-7 for `dataSize` bytes of the address's data.
std::uint16_t RequestLength(const S5Address& address, std::uint32_t dataSize);

// The data bytes the reply to a read of `dataSize` bytes carries.
std::size_t ReplyDataBytes(const S5Address& address, std::uint32_t dataSize);

}  // namespace nx::s5
