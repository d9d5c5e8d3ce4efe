// The items of S7 read and write jobs for a value of a memory class: the transport size and
// count the PLC is asked for, the address (a bit address, or the element number of counters
// and timers), and for writes the data item that carries the value.
#pragma once

#include <cstdint>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/protocols/s7/memory_areas.h"
#include "drivers/protocols/s7/s7_messages.h"

namespace nx::protocols::s7 {

// Where an item lies: its class, its data block (data blocks and V memory; other areas 0), and
// its first byte in the area (counters and timers: the element number times the element size).
struct ItemPlace {
  MemoryClass memoryClass = MemoryClass::DataBlock;
  std::uint16_t dataBlock = 0;
  std::uint32_t startByte = 0;
};

// A read of `bytes` bytes (what the reply carries: ReplyBytes).
ItemAddress ReadItemAddress(const ItemPlace& place, std::uint32_t bytes);

// A write of `value` (the bytes EncodeInteger and the others give) to a value of `type`; `bit`
// is the bit of a Boolean, -1 otherwise.
WriteItem WriteItemOf(const ItemPlace& place, DATATYPE type, int bit, std::vector<std::uint8_t> value);

}  // namespace nx::protocols::s7
