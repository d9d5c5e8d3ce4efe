// A scan record as an S7 job's entry (its place, coding, size and a write's encoded value), the
// bytes of a good read back into the record (a block's bytes into its block buffer, an array's
// elements into its storage, a single value decoded into the record's value) and a good write's
// value into its block's data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/siemens/s7_common/job_entry.h"

class CScanTag;

namespace nx::s7common {

// The entry of the record; nothing for a write whose value cannot be encoded.
std::optional<JobEntry> EntryOf(CScanTag& record, bool littleEndian);

// Decodes the value of a single tag (not an array) from `bytes`, where its place starts.
bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> bytes, bool littleEndian);

// Sets an integer as the record's value, in the record's type; false for a type that holds none.
bool SetInteger(CScanTag& record, std::int64_t value);

// Stores a good read's bytes in the record; false when they do not make its value.
bool StoreRead(CScanTag& record, std::span<const std::uint8_t> bytes, bool littleEndian);

// What the record's block data holds after a good write of its value (read before the
// framework clears it): the value coded as the write coded it; for a bit its byte in the block
// with only that bit changed. Nothing for strings, arrays and tags outside a block.
std::vector<std::uint8_t> WrittenBytes(CScanTag& record, bool littleEndian);

}  // namespace nx::s7common
