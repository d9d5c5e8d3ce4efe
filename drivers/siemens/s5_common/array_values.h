// The elements of an S5 array tag from the data read, in host order as the framework keeps an
// array's data: timer words as 32-bit milliseconds, KC counters from BCD, words and double
// words in the device's byte order, KG floats as single floats. BCD and LBCD arrays keep their
// digits, as they were read.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/s5/write_data.h"
#include "drivers/siemens/s5_common/s5_addresses.h"

namespace nx::s5 {

// `type`: the tag's array DATATYPE. Empty when the data is no whole number of elements, or the
// type has none kept this way.
std::vector<std::uint8_t> ArrayElements(const S5Address& address, int type, std::span<const std::uint8_t> data,
                                        protocols::s5::ByteOrder order);

}  // namespace nx::s5
