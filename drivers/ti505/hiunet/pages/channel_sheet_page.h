// The property pages of a TIWAY channel: Adapter, HIU, Network Manager, Channel A and Channel B,
// one class for all. Each takes its member's values when it is made and writes them with the
// setters when the sheet applies. Whether pages 1 to 4 are enabled is decided each time they
// become active from what the Adapter and Network Manager pages last took from their controls;
// a page that is not enabled shows all its controls disabled.
#pragma once

#include "drivers/ti505/hiunet/channel_prop.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"

namespace nx::ti505::tiway_pages {

class CTiwaySheetPage final : public CDriverSettingsPage {
 public:
  CTiwaySheetPage(CDriverPageEntry* entry, UINT templateId);

  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return false; }
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  bool Enabled() const;
  CCustomProp& Member();
  void ShareChoices() const;

  CTiwayChannelProp& m_prop;
  UINT m_template;
  TiwayAdapterSettings m_adapter;
  TiwayHiuSettings m_hiu;
  TiwayNetworkManagerSettings m_manager;
  TiwayChannelSettings m_channel;
};

// The property page of the position (0 to 5); 1 when a page was made.
int AssignChannelSheetPage(CDriverPageEntry* entry);

}  // namespace nx::ti505::tiway_pages
