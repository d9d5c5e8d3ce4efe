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
  if ((data[0] & 1) != 0) nx::bytes::ByteWriter(bytes).u32le(memtags::Crc32(bytes));
  std::vector<memtags::MemStateRecord> records;
  if (memtags::DecodeMemState(bytes, records) != memtags::MemStateDecode::Ok) return 0;
  sim::CDeviceSlots<memtags::CMemDevice> devices(false);
  if (!memtags::ApplyMemState(records, devices)) std::abort();
  std::vector<memtags::MemStateRecord> again;
  if (memtags::DecodeMemState(memtags::EncodeMemState(devices), again) != memtags::MemStateDecode::Ok) std::abort();
  return 0;
}
