#include "drivers/kit/blocks/request_failure.h"

#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::kit {

void FailRequest(CScanTag* record) {
  if (record == nullptr) return;
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, true);
  } else {
    FwReadFailed(record, true, true);
  }
}

}  // namespace nx::kit
