// Device state services: the device error state and its "not responding" message.
#include "common/contract/device.h"
#include "drivers/vallib_3/channel_port.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/requests/completion_internal.h"
#include "drivers/vallib_3/services.h"

void FwUpdateDeviceErrorState(CDevice* device, bool error, bool report) {
  if (device == nullptr) return;
  const bool changed = device->GetErrorState() != error;
  device->SetErrorState(error);
  if (!changed || !error || !report) return;
  CString name;
  device->GetQualifiedName(name);
  // Where the driver can say in words where the requests went, the event says it too.
  const WCHAR* model = device->GetModel();
  const WCHAR* id = device->GetStringId();
  const DeviceIdWords words = drv_DescribeDeviceId(model != nullptr ? model : u"", id != nullptr ? id : u"");
  if (words.target.IsEmpty()) {
    FwLogMessage(nx::framework_strings::kDeviceNotResponding, static_cast<const WCHAR*>(name));
  } else {
    FwLogMessage(nx::framework_strings::kDeviceNotRespondingAt, static_cast<const WCHAR*>(name),
                 static_cast<const WCHAR*>(words.target));
  }
}

void FwSetDeviceError(CScanTag* record, bool error, bool report) {
  FwUpdateDeviceErrorState(record->device, error, report);
  if (!error || !report || record->context == nullptr) return;
  CChannelPort* port = record->context->GetOpenPort();
  if (port != nullptr && port->GetParams().nPort == kPortEncapsulation) port->Disconnect();
}

BOOL FwGetDeviceErrorState(CDevice* device) { return device != nullptr && device->GetErrorState() ? TRUE : FALSE; }
