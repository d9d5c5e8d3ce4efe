/*
 * Stores a read reply's data by one of three paths: an array is decoded element by element, a coil
 * block is copied bit by bit, and a register block is copied as raw bytes. The coil path relies on
 * the start and count in the record's parameter words, so these must still be those of the request
 * that brought the data.
 */
#include "drivers/kit/modbus_tcp/modbus_tcp_read_data.h"

#include <algorithm>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/common/bits.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::modbus {

bool StoreArrayOrBlock(CScanTag& record, std::span<const std::uint8_t> data, BYTE* storage) {
  if (storage == nullptr) return false;
  const ModbusTcpFields& fields = TcpFieldsOf(record);
  if (record.flags.isArray) {
    const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
    return kit::DecodeArray(kit::ElementType(record), data, TcpWordOrder(fields), count,
                            {storage, record.value.GetDataSize()});
  }
  if (IsCoilArea(fields.area)) {
    // A read that starts before the record's first coil (a device read from a fixed start)
    // brings the coils before it too: they are skipped.
    const kit::ReadSpan own = kit::ReadSpanOf(record, fields.address, true);
    // With the record's own start at 10 and a read from 0, skip is 10 and the record's own count
    // applies; without a skip, the count of the request does.
    const std::size_t skip = own.start > fields.start ? own.start - fields.start : 0;
    const std::size_t count = skip > 0 ? own.count : fields.count;
    if (data.size() < protocols::PackedBitBytes(skip + count)) return false;
    // The first coil may land inside a byte: offset 13 gives bit 5, so the storage span covers 5
    // bits more than count.
    const std::size_t firstBit = static_cast<std::size_t>(record.offset % 8);
    protocols::CopyPackedBits(data, count, {storage, protocols::PackedBitBytes(firstBit + count)}, firstBit, skip);
    return true;
  }
  const auto bytes = static_cast<std::size_t>(record.dataSize);
  if (data.size() < bytes) return false;
  std::copy_n(data.begin(), bytes, storage);
  return true;
}

}  // namespace nx::modbus
