// The memory-based driver's item state file reader on any bytes: it must neither crash nor
// read out of bounds, and what it accepts must save and read back again. An odd first byte
// asks for the CRC to be repaired, so that the input also reaches the record reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drivers/dbsim/memtags/crc32.h"
#include "drivers/dbsim/memtags/mem_state_format.h"
#include "platform/bytes/byte_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  if ((data[0] & 1) != 0) nx::bytes::ByteWriter(bytes).u32le(nx::memtags::Crc32(bytes));
  std::vector<nx::memtags::MemStateRecord> records;
  if (nx::memtags::DecodeMemState(bytes, records) != nx::memtags::MemStateDecode::Ok) return 0;
  nx::dbsim::CDeviceSlots<nx::memtags::CMemDevice> devices(false);
  if (!nx::memtags::ApplyMemState(records, devices)) std::abort();
  std::vector<nx::memtags::MemStateRecord> again;
  if (nx::memtags::DecodeMemState(nx::memtags::EncodeMemState(devices), again) != nx::memtags::MemStateDecode::Ok)
    std::abort();
  return 0;
}
