#include "drivers/clients/itclient/pages/device_pages.h"

namespace nx::itclient::pages {

int AssignDevicePage(CDriverPageEntry*) { return 0; }

}  // namespace nx::itclient::pages
