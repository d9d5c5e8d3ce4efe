// Turns a device's objects into its generated tags: one group per wanted object (its name,
// cleaned, or TypeName_Instance), one tag per property its type's list knows, sixteen
// priority-array tags and a relinquish tag for a priority array, every tag scanned at 100 ms.
// An object without properties gets its type's listed properties (message 2503).
#pragma once

#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/object_list.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "platform/mfc/cstring.h"

namespace nx::bacnet {

// `deviceName` is the device's full name (channel.device) for the messages.
void GenerateTags(const ObjectList& objects, const BacnetDeviceSettings& settings, const CString& deviceName,
                  kit::TagBuilder& builder);

}  // namespace nx::bacnet
