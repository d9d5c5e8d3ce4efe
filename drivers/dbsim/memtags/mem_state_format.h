// The memory-based driver's item state file, little-endian:
//   version (16 bits: 2; 1 in old files, whose slots are device IDs), device count (32),
//   then per device: slot (32, device ID - 1), model (32), block version (16: 1),
//   D length (32: 20000) and the whole D area, string count (32: 1000) and the strings
//   (32-bit character count, UTF-16LE), S0000 first;
//   and last the CRC-32 of every byte before it (32).
#pragma once

#include <span>
#include <vector>

#include "drivers/dbsim/memtags/mem_device.h"
#include "drivers/dbsim/sim_common/device_slots.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::memtags {

inline constexpr WORD kMemStateVersion = 2;

struct MemStateRecord {
  int slot = 0;
  int model = 0;
  std::vector<BYTE> d;
  std::vector<CString> strings;
};

enum class MemStateDecode {
  Ok,
  TooShort,      // fewer than the CRC's 4 bytes
  CrcMismatch,   // a byte changed somewhere
  OtherVersion,  // neither 1 nor 2
  UnknownBlock,  // a device block of another version
  Damaged,       // short, or a length, count, slot or model out of bounds
};

// The whole file, CRC included.
std::vector<BYTE> EncodeMemState(const nx::dbsim::CDeviceSlots<CMemDevice>& devices);

// Checks the CRC, then reads every record; nothing is applied.
MemStateDecode DecodeMemState(std::span<const BYTE> bytes, std::vector<MemStateRecord>& records);

// Puts the records into the devices; false when a device cannot be allocated.
bool ApplyMemState(const std::vector<MemStateRecord>& records, nx::dbsim::CDeviceSlots<CMemDevice>& devices);

}  // namespace nx::memtags
