/*
 * Makes the device's import page from the kit's page class, which reads and stores the settings
 * through three callbacks.
 */
#include "drivers/plc_protocols/drv_idec_serial/pages/device_page.h"

#include "drivers/plc_protocols/drv_idec_serial/pages/page_ids.h"
#include "drivers/plc_protocols/drv_idec_serial/settings.h"

namespace nx::idec::pages {

int AssignIdecDevicePage(CDriverPageEntry* entry) {
  auto* prop = entry != nullptr ? dynamic_cast<CIdecDeviceProp*>(entry->customProp) : nullptr;
  // A null entry gives a null prop, so entry->index is read only when there is an entry.
  if (prop == nullptr || entry->index != 0) return 0;
  // The callbacks capture the bare pointer prop, so the settings must outlive the page.
  new kit::pages::CImportFilePage(entry, kImportPage,
                                  {.file = [prop] { return prop->GetTagFile(); },
                                   .descriptions = [prop] { return prop->GetDisplayDescriptions(); },
                                   .store =
                                       [prop](const CString& file, bool descriptions) {
                                         prop->SetTagFile(file);
                                         prop->SetDisplayDescriptions(descriptions);
                                       }});
  return 1;
}

}  // namespace nx::idec::pages
