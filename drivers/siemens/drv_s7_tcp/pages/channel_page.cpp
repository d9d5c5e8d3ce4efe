#include "common/contract/channel.h"
#include "drivers/siemens/drv_s7_tcp/pages/device_pages.h"
#include "drivers/siemens/drv_s7_tcp/pages/page_ids.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"

namespace nx::s7tcp::pages {
namespace {

constexpr UINT kWizardOrder[] = {kChannelWizard};

// The new channel's page of the driver: a description, nothing to set.
class CChannelPage final : public CDriverSettingsPage {
 public:
  explicit CChannelPage(CDriverPageEntry* entry)
      : CDriverSettingsPage(entry, kChannelWizard, kChannelProperty, kChannelHelp) {}

  LRESULT OnWizardNext() override { return WizardStep(kWizardOrder, 1); }
  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }

 protected:
  bool IsInUse() const override { return Entry().channel != nullptr && Entry().channel->GetRefCount() != 0; }
  void ReloadSettings() override {}
  void StoreSettings() override {}
};

}  // namespace

void AssignChannelPage(CDriverPageEntry* entry) {
  if (entry != nullptr && entry->index == 0) new CChannelPage(entry);
}

}  // namespace nx::s7tcp::pages
