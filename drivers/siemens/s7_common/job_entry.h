// One scan record as an S7 job asks for it (its place, coding, size and a write's encoded
// value), and the bare Read Var or Write Var message of such entries.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/protocols/s7/iso_transport.h"
#include "drivers/protocols/s7/job_items.h"
#include "drivers/protocols/s7/value_coding.h"

namespace nx::s7common {

// What one scan record asks of the PLC.
struct JobEntry {
  protocols::s7::ItemPlace place;
  protocols::s7::Coding coding;
  DATATYPE type = DATATYPE_BYTE;    // the tag's, arrays as type + 20; a read block's: Byte
  std::uint32_t dataSize = 0;       // bytes of the record: a block's span, a tag's data size
  int bit = -1;                     // a Boolean write's bit
  std::vector<std::uint8_t> value;  // a write's encoded value
};

// The bare Read Var or Write Var message of the entries (all reads or all writes), under
// `reference`.
protocols::s7::Frame JobMessage(std::uint16_t reference, std::span<const JobEntry> entries, bool write);

}  // namespace nx::s7common
