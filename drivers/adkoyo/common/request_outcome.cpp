#include "drivers/adkoyo/common/request_outcome.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "drivers/adkoyo/common/values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::adkoyo {

bool IsOwnValueRead(const CScanTag& record) { return !record.flags.blockRecord && !record.flags.isArray; }

void CompleteOwnValueRead(CScanTag* record, std::span<const std::uint8_t> data) {
  if (DecodeValue(*record, data)) {
    FwReadSucceeded(record, true);
  } else {
    FwReadFailed(record, true, true);
  }
}

bool CompleteDeviceRead(CScanTag* record, std::span<const std::uint8_t> data, std::size_t blockBufferBytes) {
  if (IsOwnValueRead(*record)) {
    CompleteOwnValueRead(record, data);
    return true;
  }
  auto* target = static_cast<std::uint8_t*>(FwGetTagData(record));
  if (target == nullptr) return false;
  const std::size_t room = record->flags.isArray
                               ? record->value.GetDataSize()
                               : blockBufferBytes - static_cast<std::size_t>(std::max(0, record->offset));
  std::vector<std::uint8_t> bytes(data.begin(),
                                  data.begin() + static_cast<std::ptrdiff_t>(std::min(room, data.size())));
  if (record->flags.isArray) ConvertArrayRead(*record, bytes);
  std::memcpy(target, bytes.data(), bytes.size());
  FwReadSucceeded(record, true);
  return true;
}

}  // namespace nx::adkoyo
