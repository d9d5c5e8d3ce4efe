// The device pages of the ODBC client driver, for drv_AssignDevicePropSheet: the six pages
// of the new-device wizard by page index, and the property pages of the device's access
// method (its table, query or procedure; the timing of table and query devices; the
// trigger column of query devices when the miscellaneous query settings are enabled).
#pragma once

#include "common/contract/driver_page_entry.h"

namespace nx::odbclink::pages {

// Makes the entry's page (which the entry then owns); false when the index has none.
bool AssignDevicePage(CDriverPageEntry* entry, bool miscellaneousQuerySettings);

}  // namespace nx::odbclink::pages
