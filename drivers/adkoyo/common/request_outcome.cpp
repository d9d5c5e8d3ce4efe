#include "drivers/adkoyo/common/request_outcome.h"

#include "drivers/adkoyo/common/values.h"
#include "drivers/vallib_3/scan_tag.h"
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

}  // namespace nx::adkoyo
