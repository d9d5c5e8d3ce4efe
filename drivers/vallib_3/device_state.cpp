// Device state services: the device error state and its "not responding" message.
#include "common/contract/device.h"
#include "drivers/vallib_3/channel_port.h"
#include "drivers/vallib_3/completion_internal.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"

namespace {}  // namespace

void FwUpdateDeviceErrorState(CDevice* device, bool error, bool report) {
  if (device == nullptr) return;
  const bool changed = device->GetErrorState() != error;
  device->SetErrorState(error);
  if (!changed || !error || !report) return;
  CString name;
  device->GetQualifiedName(name);
  FwLogMessage(nx::framework_strings::kDeviceNotResponding, static_cast<const WCHAR*>(name));
}

void FwSetDeviceError(CScanTag* record, bool error, bool report) {
  FwUpdateDeviceErrorState(record->device, error, report);
  if (!error || !report || record->context == nullptr) return;
  CChannelPort* port = record->context->GetOpenPort();
  if (port != nullptr && port->GetParams().nPort == kPortEncapsulation) port->Disconnect();
}

BOOL FwGetDeviceErrorState(CDevice* device) { return device != nullptr && device->GetErrorState() ? TRUE : FALSE; }
