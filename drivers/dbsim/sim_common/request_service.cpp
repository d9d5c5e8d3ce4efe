#include "drivers/dbsim/sim_common/request_service.h"

#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::dbsim {

CScanTag* NextRequest(CChannelContext* context) { return FwGetNextRequest(context, 0); }

bool IsWriteRequest(const CScanTag& record) { return record.flags.writeRequest; }

void CompleteWrite(CScanTag& record, bool success) { FwCompleteWrite(&record, success, true, kOwnWriteHandles, true); }

void FailWriteWithoutDevice(CScanTag& record) {
  CompleteWrite(record, false);
  FwSetDeviceError(&record, true, false);
}

void DeliverValue(CScanTag& record) {
  FwSetDeviceError(&record, false, false);
  FwTagUpdate(&record, true, nullptr, nullptr);
}

void FailRead(CScanTag& record) {
  FwSetDeviceError(&record, true, false);
  FwTagInvalidate(&record, nullptr, nullptr);
}

}  // namespace nx::dbsim
