/*
 * Turns a channel's devices into the bytes of a state file and back. Decoding checks the CRC
 * first, then the version and the device count, then each record, and fills plain records without
 * touching a device. ApplyMemState is the separate last step, so a file that fails to decode
 * changes nothing.
 */
#include "drivers/dbsim/memtags/mem_state_format.h"

#include <cstdint>

#include "drivers/dbsim/memtags/crc32.h"
#include "drivers/dbsim/memtags/models.h"
#include "drivers/dbsim/sim_common/state_fields.h"
#include "platform/bytes/byte_order.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::memtags {
namespace {

constexpr WORD kOldVersion = 1;
constexpr WORD kBlockVersion = 1;
constexpr std::size_t kCrcBytes = 4;
// Slot, model, block version, the area length and the string count.
constexpr std::size_t kMinRecordBytes = 4 + 4 + 2 + 4 + 4;

// `byId` tells which numbering the file uses: device 9 is stored as 9 in version 1 and as 8 in
// version 2. ApplyMemState expects the second form in record.slot for both.
MemStateDecode ReadRecord(nx::bytes::ByteReader& in, bool byId, MemStateRecord& record) {
  if (!nx::dbsim::ReadSlot(in, byId, record.slot) || !nx::dbsim::ReadModel(in, kModelCount, record.model)) {
    return MemStateDecode::Damaged;
  }
  WORD block = 0;
  if (!in.u16le(block)) return MemStateDecode::Damaged;
  if (block != kBlockVersion) return MemStateDecode::UnknownBlock;
  if (!nx::dbsim::ReadArea(in, CMemDevice::kAreaBytes, record.d) || !nx::dbsim::ReadStringList(in, record.strings)) {
    return MemStateDecode::Damaged;
  }
  return MemStateDecode::Ok;
}

MemStateDecode ReadRecords(std::span<const BYTE> body, std::vector<MemStateRecord>& records) {
  nx::bytes::ByteReader in(body);
  WORD version = 0;
  if (!in.u16le(version)) return MemStateDecode::Damaged;
  if (version != kOldVersion && version != kMemStateVersion) return MemStateDecode::OtherVersion;
  std::uint32_t count = 0;
  // Bounds the count before resize, so a false count cannot ask for a huge allocation. A record
  // takes at least 18 bytes: with 30 bytes remaining, 30 / 18 gives 1 and a count of 2 is refused.
  if (!in.u32le(count) || count > static_cast<std::uint32_t>(nx::dbsim::kMaxDeviceId) ||
      count > in.remaining() / kMinRecordBytes) {
    return MemStateDecode::Damaged;
  }
  records.resize(count);
  for (MemStateRecord& record : records) {
    if (const MemStateDecode result = ReadRecord(in, version == kOldVersion, record); result != MemStateDecode::Ok) {
      return result;
    }
  }
  return MemStateDecode::Ok;
}

}  // namespace

std::vector<BYTE> EncodeMemState(const nx::dbsim::CDeviceSlots<CMemDevice>& devices) {
  std::vector<BYTE> bytes;
  nx::bytes::ByteWriter out(bytes);
  out.u16le(kMemStateVersion);
  out.u32le(static_cast<std::uint32_t>(devices.Count()));
  devices.ForEach([&](int slot, const CMemDevice& device) {
    out.i32le(slot);
    out.i32le(device.Model());
    out.u16le(kBlockVersion);
    nx::dbsim::WriteArea(out, device.d);
    nx::dbsim::WriteStringList(out, device.strings);
  });
  // The CRC is computed before u32le appends it, so it covers exactly the bytes in front of it.
  out.u32le(Crc32(bytes));
  return bytes;
}

MemStateDecode DecodeMemState(std::span<const BYTE> bytes, std::vector<MemStateRecord>& records) {
  records.clear();
  if (bytes.size() < kCrcBytes) return MemStateDecode::TooShort;
  const std::span<const BYTE> body = bytes.first(bytes.size() - kCrcBytes);
  const std::uint32_t stored =
      nx::bytes::LoadUnsigned<nx::bytes::ByteOrder::Little, std::uint32_t>(bytes.data() + body.size());
  if (Crc32(body) != stored) return MemStateDecode::CrcMismatch;
  const MemStateDecode result = ReadRecords(body, records);
  // Drops the records read before the failure, so a caller never sees half a file.
  if (result != MemStateDecode::Ok) records.clear();
  return result;
}

bool ApplyMemState(const std::vector<MemStateRecord>& records, nx::dbsim::CDeviceSlots<CMemDevice>& devices) {
  for (const MemStateRecord& record : records) {
    // Slot 0 becomes device ID 1. Devices without a record are left as they are.
    CMemDevice* device = devices.Acquire(record.slot + nx::dbsim::kMinDeviceId, record.model);
    if (device == nullptr) return false;
    nx::dbsim::CopyArea(record.d, device->d);
    nx::dbsim::CopyStrings(record.strings, device->strings);
  }
  return true;
}

}  // namespace nx::memtags
