// A request that cannot be served: a write completes as failed with the framework's write
// message, a read is invalidated.
#pragma once

#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::advsim {

inline void RefuseRequest(CScanTag& record) {
  if (record.flags.writeRequest) {
    FwCompleteWrite(&record, false, true, kOwnWriteHandles, false);
  } else {
    FwTagInvalidate(&record, nullptr, nullptr);
  }
}

}  // namespace nx::advsim
