// A checked address placed in its scan record and the S7 job of a record. Timers and counters
// are read in blocks of 128 bytes (64 elements of 2 bytes), every other area in blocks of 218
// bytes, the payload of one job through the adapter; strings and arrays are read on their own,
// and so is a value that would cross its block's end. Reads go under PDU reference 0x3301,
// writes under 0x4401.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/protocols/s7/iso_transport.h"
#include "drivers/siemens/drv_s7_mpi/addresses.h"

class CScanTag;

namespace nx::s7mpi {

inline constexpr std::uint32_t kBlockBytes = 218;
inline constexpr std::uint32_t kCounterTimerBlockBytes = 128;
// The framework's scan block buffer.
inline constexpr int kScanBlockBufferBytes = 256;

inline constexpr std::uint16_t kReadReference = 0x3301;
inline constexpr std::uint16_t kWriteReference = 0x4401;

// Fills the record's driver fields, bit mask and block fields.
void PlaceTag(CScanTag& record, const MpiAddress& address, int deviceNumber);

// The S7 job of a read or write of the record; nothing for a write whose value cannot be coded.
std::optional<protocols::s7::Frame> JobMessage(CScanTag& record);

// What a read asks for, as messages 2504 and 2505 name it: its first and last byte (timers and
// counters: element).
struct ReadExtent {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};
ReadExtent ExtentOf(const CScanTag& record);

}  // namespace nx::s7mpi
