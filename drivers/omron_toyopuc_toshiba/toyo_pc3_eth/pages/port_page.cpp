#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/pages/port_page.h"

#include "drivers/kit/pages/port_page.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_prop.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/pages/page_ids.h"

namespace nx::toyopuc::eth::pages {

int AssignDevicePage(CDriverPageEntry* entry) {
  return kit::pages::AssignPortPage<CToyopucDeviceProp, DeviceSettings, &DeviceSettings::port>(
      entry, {.ids = {kPortWizard, kPortProperty, kPortHelp},
              .edit = kPort,
              .lowest = static_cast<int>(kLowestPort),
              .highest = static_cast<int>(kHighestPort)});
}

}  // namespace nx::toyopuc::eth::pages
