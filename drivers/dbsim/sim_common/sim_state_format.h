// The simulator's item state file, little-endian:
//   version (16 bits: 1; 0 in old files, whose slots are device IDs), device count (32),
//   then per device: slot (32, device ID - 1), model (32), block version (16: 0),
//   K length (32: 20000) and the K area, R length (32: 20000) and the R area,
//   string count (32: 1000) and the strings (32-bit character count, UTF-16LE), S0000 first.
// With every string empty a record is 40022 bytes.
#pragma once

#include <span>
#include <vector>

#include "drivers/dbsim/sim_common/device_slots.h"
#include "drivers/dbsim/sim_common/sim_device.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::dbsim {

inline constexpr WORD kSimStateVersion = 1;

// One device's record as read from a file.
struct SimStateRecord {
  int slot = 0;
  int model = 0;
  std::vector<BYTE> k;
  std::vector<BYTE> r;
  std::vector<CString> strings;
};

enum class SimStateDecode {
  Ok,
  NewerVersion,  // a version above 1: not for this driver
  UnknownBlock,  // a device block of another version
  Damaged,       // short, or a length, count, slot or model out of bounds
};

std::vector<BYTE> EncodeSimState(const CDeviceSlots<CSimDevice>& devices);

// Reads every record of a whole file; nothing is applied, so a bad file changes no device.
SimStateDecode DecodeSimState(std::span<const BYTE> bytes, std::vector<SimStateRecord>& records);

// Puts the records into the devices (an existing device takes the record's model, a missing
// one is created). False when a device cannot be allocated; the records before it stay
// applied.
bool ApplySimState(const std::vector<SimStateRecord>& records, CDeviceSlots<CSimDevice>& devices);

}  // namespace nx::dbsim
