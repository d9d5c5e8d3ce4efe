/*
 * Creates the device page for the entry's index, once the entry is known to hold this driver's
 * settings object. The cast also yields null for an entry without one, so that case returns 0 too.
 */
#include "drivers/modbus/drv_wago_tcp/pages/driver_pages.h"

#include "drivers/modbus/drv_wago_tcp/pages/block_sizes_page.h"
#include "drivers/modbus/drv_wago_tcp/pages/slots_page.h"
#include "drivers/modbus/drv_wago_tcp/pages/tcp_ip_page.h"

namespace nx::wago::pages {

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CWagoDeviceProp*>(entry->customProp) == nullptr) return 0;
  // Each page stores itself in the entry.
  switch (entry->index) {
    // The indexes follow the wizard's order.
    case 0:
      new CTcpIpPage(entry);
      return 1;
    case 1:
      new CBlockSizesPage(entry);
      return 1;
    case 2:
      new CSlotsPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::wago::pages
