#include "drivers/dbsim/sim_common/sim_state_format.h"

#include <cstdint>

#include "drivers/dbsim/sim_common/models.h"
#include "drivers/dbsim/sim_common/state_fields.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::dbsim {
namespace {

constexpr WORD kOldVersion = 0;
constexpr WORD kBlockVersion = 0;
// Slot, model, block version, two area lengths and the string count.
constexpr std::size_t kMinRecordBytes = 4 + 4 + 2 + 4 + 4 + 4;

SimStateDecode ReadRecord(nx::bytes::ByteReader& in, bool byId, SimStateRecord& record) {
  if (!ReadSlot(in, byId, record.slot) || !ReadModel(in, kModelCount, record.model)) return SimStateDecode::Damaged;
  WORD block = 0;
  if (!in.u16le(block)) return SimStateDecode::Damaged;
  if (block != kBlockVersion) return SimStateDecode::UnknownBlock;
  if (!ReadArea(in, CSimDevice::kAreaBytes, record.k) || !ReadArea(in, CSimDevice::kAreaBytes, record.r) ||
      !ReadStringList(in, record.strings)) {
    return SimStateDecode::Damaged;
  }
  return SimStateDecode::Ok;
}

}  // namespace

std::vector<BYTE> EncodeSimState(const CDeviceSlots<CSimDevice>& devices) {
  std::vector<BYTE> bytes;
  nx::bytes::ByteWriter out(bytes);
  out.u16le(kSimStateVersion);
  out.u32le(static_cast<std::uint32_t>(devices.Count()));
  devices.ForEach([&](int slot, const CSimDevice& device) {
    out.i32le(slot);
    out.i32le(device.Model());
    out.u16le(kBlockVersion);
    WriteArea(out, device.k);
    WriteArea(out, device.r);
    WriteStringList(out, device.strings);
  });
  return bytes;
}

SimStateDecode DecodeSimState(std::span<const BYTE> bytes, std::vector<SimStateRecord>& records) {
  records.clear();
  nx::bytes::ByteReader in(bytes);
  WORD version = 0;
  if (!in.u16le(version)) return SimStateDecode::Damaged;
  if (version > kSimStateVersion) return SimStateDecode::NewerVersion;
  std::uint32_t count = 0;
  if (!in.u32le(count) || count > static_cast<std::uint32_t>(kMaxDeviceId) ||
      count > in.remaining() / kMinRecordBytes) {
    return SimStateDecode::Damaged;
  }
  records.resize(count);
  for (SimStateRecord& record : records) {
    const SimStateDecode result = ReadRecord(in, version == kOldVersion, record);
    if (result != SimStateDecode::Ok) {
      records.clear();
      return result;
    }
  }
  return SimStateDecode::Ok;
}

bool ApplySimState(const std::vector<SimStateRecord>& records, CDeviceSlots<CSimDevice>& devices) {
  for (const SimStateRecord& record : records) {
    CSimDevice* device = devices.Acquire(record.slot + kMinDeviceId, record.model);
    if (device == nullptr) return false;
    CopyArea(record.k, device->k);
    CopyArea(record.r, device->r);
    CopyStrings(record.strings, device->strings);
  }
  return true;
}

}  // namespace nx::dbsim
