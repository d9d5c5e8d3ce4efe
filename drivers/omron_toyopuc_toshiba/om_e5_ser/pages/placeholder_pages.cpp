/*
 * Makes the empty channel and device pages for the driver's page hooks; the one thing they work
 * out themselves is whether the channel or device is in use.
 */
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/pages/placeholder_pages.h"

#include "common/contract/custom_prop.h"
#include "common/contract/driver_page_entry.h"
#include "common/tables/table_obj.h"

namespace nx::omron::e5ser::pages {

CE5PlaceholderPage::CE5PlaceholderPage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help)
    : CDriverSettingsPage(entry, wizardTemplate, propertyTemplate, help), m_prop(entry->customProp) {}

// In use means that the owner of the settings record has references. Without a record or an owner
// the page counts as free.
bool CE5PlaceholderPage::IsInUse() const {
  CTableObj* owner = m_prop != nullptr ? m_prop->GetOwner() : nullptr;
  return owner != nullptr && owner->GetRefCount() != 0;
}

void AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0) return;
  // The page stores itself in the entry.
  new CE5PlaceholderPage(entry, kChannelWizard, kChannelProperty, kChannelHelp);
}

// Any index but 0 gets the answer 0 and no page.
int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0) return 0;
  new CE5PlaceholderPage(entry, kDeviceWizard, kDeviceProperty, kDeviceHelp);
  return 1;
}

}  // namespace nx::omron::e5ser::pages
