// The tags of a UDC device from the controller's Modbus map (tag_tables.h): every row of the
// five tables that the device's model has, in table order, a group per table, scanned every
// 500 ms.
#pragma once

#include "common/contract/tag_database_container.h"
#include "drivers/honeywell_roc/hw_udc_eth/models.h"

namespace nx::udc {

void GenerateUdcTags(CTagDatabaseContainer& container, UdcModel model);

}  // namespace nx::udc
