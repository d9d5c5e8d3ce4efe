// One generation run of a device's tags, on the generation's thread: the tags of the device's
// export files, then those of its loops, variables, signal tags and programmers, as the
// settings ask for them once the import has ended.
#pragma once

#include "common/contract/tag_database_container.h"
#include "drivers/honeywell_roc/hw_hc900_eth/device_settings.h"
#include "drivers/honeywell_roc/hw_hc900_eth/export/tag_importer.h"

namespace nx::hc900 {

void GenerateDeviceTags(CTagDatabaseContainer& container, CHc900DeviceSettings& settings, const ExportLog& log);

}  // namespace nx::hc900
