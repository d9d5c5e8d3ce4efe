/*
 * Binds the kit's port page to the port member of this driver's settings and gives it the
 * templates, help ID and edit control to use.
 */
#include "drivers/omron_toyopuc_toshiba/tosh_eth/pages/port_page.h"

#include "drivers/kit/pages/port_page.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/device_prop.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/pages/page_ids.h"

namespace nx::toshiba::eth::pages {

int AssignDevicePage(CDriverPageEntry* entry) {
  return kit::pages::AssignPortPage<CToshibaDeviceProps, DeviceSettings, &DeviceSettings::port>(
      entry, {.ids = {kPortWizard, kPortProperty, kPortHelp}, .edit = kPort, .inUseLocks = true});
}

}  // namespace nx::toshiba::eth::pages
