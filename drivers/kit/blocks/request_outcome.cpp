#include "drivers/kit/blocks/request_outcome.h"

#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::kit {

void ServeBlockMember(CScanTag* record, const std::function<void(CScanTag* record)>& decode) {
  if (record->flags.lastReadGood && FwGetTagData(record) != nullptr) {
    decode(record);
    FwTagUpdate(record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
}

void FailRequest(CScanTag* record) {
  if (record == nullptr) return;
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, true);
  } else {
    FwReadFailed(record, true, true);
  }
}

}  // namespace nx::kit
