// The S7 job a PPI request carries for a scan record (a single-item Read Var or Write Var as
// a bare message), the reply's data stored back into the record (blocks, arrays, strings and
// tags read on their own), and a tag's value decoded from where it lies in its data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/s7/iso_transport.h"

class CScanTag;

namespace nx::s7ppi {

// The job for the record under PDU reference `reference` (sent as its low byte, then 0);
// nothing for a write whose value cannot be coded.
std::optional<protocols::s7::Frame> JobMessage(CScanTag& record, std::uint8_t reference);

// Stores a good read reply's data in the record: a block's or an array's data, a string or
// the value of a tag read on its own; false when the data do not make it.
bool StoreRead(CScanTag& record, std::span<const std::uint8_t> data);

// Decodes a single tag's value from `bytes`, starting where it lies; false when too few came.
bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> bytes);

// What a read asks for, as message 2501 names it: the first byte or element, and the bytes.
struct ReadExtent {
  std::uint32_t start = 0;
  std::uint32_t bytes = 0;
};
ReadExtent ExtentOf(const CScanTag& record);

}  // namespace nx::s7ppi
