#include "drivers/adkoyo/common/request_outcome.h"

#include "drivers/adkoyo/common/values.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::adkoyo {

void ServeFromBlock(CScanTag* record, const std::function<void(CScanTag* record)>& decode) {
  if (record->flags.lastReadGood && FwGetTagData(record) != nullptr) {
    decode(record);
    FwTagUpdate(record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
}

bool IsOwnValueRead(const CScanTag& record) { return !record.flags.blockRecord && !record.flags.isArray; }

void CompleteOwnValueRead(CScanTag* record, std::span<const std::uint8_t> data) {
  if (DecodeValue(*record, data)) {
    FwReadSucceeded(record, true);
  } else {
    FwReadFailed(record, true, true);
  }
}

void FailRequest(CScanTag* record) { kit::FailRequest(record); }

}  // namespace nx::adkoyo
