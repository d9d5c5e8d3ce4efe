/*
 * Ends a serial read that returned data by choosing a path from the record's flags. A value read
 * on its own goes through the decoder passed in, while blocks and arrays take the bytes as they
 * are. Each path ends in either success or a failed request.
 */
#include "drivers/ge/common/serial/read_completion.h"

#include <algorithm>
#include <cstring>

#include "drivers/ge/common/addressing/memory_types.h"
#include "drivers/ge/common/serial/serial_values.h"
#include "drivers/ge/common/serial/tag_fields.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::ge {

namespace {

// The string branch reports success whatever the data hold, so empty data give an empty text;
// other types can fail here.
bool DecodeOwnRead(CScanTag& record, std::span<const std::uint8_t> data) {
  if (FieldsOf(record).memoryType != kGeRString) return DecodeGeSerialValue(record, data);
  DecodeGeSerialString(record, data);
  return true;
}

}  // namespace

void CompleteSerialRead(CScanTag& record, std::span<const std::uint8_t> data, ValueDecoder decode) {
  // A value read on its own (a string, one that would cross its window's end) is decoded here;
  // a block's members are decoded by the framework from the block's data.
  if (!record.flags.blockRecord && !record.flags.isArray) {
    if (decode(record, data)) {
      FwReadSucceeded(&record, true);
    } else {
      kit::FailRequest(&record);
    }
    return;
  }
  auto* target = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (target == nullptr) {
    kit::FailRequest(&record);
    return;
  }
  // The copy is bounded on both sides: with room for 128 bytes, 100 returned bytes copy 100 and
  // 130 copy 128.
  const std::size_t room =
      record.flags.isArray ? record.value.GetDataSize() : static_cast<std::size_t>(std::max(0, record.dataSize));
  std::memcpy(target, data.data(), std::min(room, data.size()));
  FwReadSucceeded(&record, true);
}

void CompleteGeSerialRead(CScanTag& record, std::span<const std::uint8_t> data) {
  CompleteSerialRead(record, data, DecodeOwnRead);
}

void DecodeGeSerialMember(CScanTag& record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(&record));
  // An array's elements were already copied raw by CompleteSerialRead, so there is nothing left to
  // decode.
  if (data == nullptr || record.flags.isArray) return;
  DecodeGeSerialValue(record, std::span(data, static_cast<std::size_t>(std::max(0, record.dataSize))));
}

}  // namespace nx::ge
