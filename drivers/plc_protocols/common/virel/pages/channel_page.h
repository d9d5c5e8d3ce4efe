// The serial driver's channel page: the protocol of the channel's network, Modbus ASCII or RTU.
#pragma once

#include "common/contract/driver_page_entry.h"
#include "drivers/plc_protocols/common/virel/pages/control_ids.h"

namespace nx::virel::pages {

// Makes the page of index 0 for an entry that carries a CVirelChannelProp: 1 when made.
int AssignProtocolPage(CDriverPageEntry* entry, const PageIds& ids);

}  // namespace nx::virel::pages
