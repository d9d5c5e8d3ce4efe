// The pages of the new-channel wizard of the TIWAY driver, one class for all: each page
// shows and edits a few fields of the channel's configuration, writes them with the setters
// when the user leaves it, and goes Back and Next by the wizard's flow. The last page
// ("Dummy") is passed over, so that Back from the server's next page lands on the driver's last
// page for the adapter.
#pragma once

#include "drivers/ti505/hiunet/channel_prop.h"
#include "drivers/ti505/hiunet/pages/wizard_flow.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"

namespace nx::ti505::tiway_pages {

// The configuration as the pages show it.
struct TiwayWizardSettings {
  TiwayAdapterSettings adapter;
  TiwayChannelSettings channelA;
  TiwayChannelSettings channelB;
  TiwayNetworkManagerSettings manager;
  TiwayHiuSettings hiu;
};

class CTiwayWizardPage final : public CDriverSettingsPage {
 public:
  CTiwayWizardPage(CDriverPageEntry* entry, UINT templateId);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return false; }
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  WizardChoices Choices() const;
  // The template of the server's page for the flow's kServerPage.
  LRESULT Target(UINT page, bool forward) const;

  CTiwayChannelProp& m_prop;
  UINT m_template;
  TiwayWizardSettings m_shown;
};

// The wizard page of the position; 1 when a page was made.
int AssignChannelWizardPage(CDriverPageEntry* entry);

}  // namespace nx::ti505::tiway_pages
