// The value of a single S5 tag from its bytes in the data read: bits tested on their byte (or,
// in data blocks, on their word), bytes of a data word by format, words and double words in the
// device's byte order, timers in milliseconds, counters and BCD from their digits, KG floats.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/s5/write_data.h"
#include "drivers/siemens/s5_common/s5_addresses.h"

namespace nx::s5 {

// `type`: the tag's DATATYPE; `data`: its bytes, at least its data size. Nothing for a type
// that is not a single number.
std::optional<double> DecodeS5Value(const S5Address& address, int type, std::span<const std::uint8_t> data,
                                    protocols::s5::ByteOrder order);

}  // namespace nx::s5
