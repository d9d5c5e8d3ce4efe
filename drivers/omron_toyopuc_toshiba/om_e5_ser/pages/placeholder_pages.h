// The E5 driver's channel page (wizard 20371, property form 30371) and device page (5105,
// 5205): placeholders with no controls of their own that store nothing. While the driver
// processes the object's tags a change attempt is refused with message 2011, as on every
// settings page.
#pragma once

#include "drivers/vallib_3/pages/driver_settings_page.h"

namespace nx::omron::e5ser::pages {

inline constexpr UINT kChannelWizard = 20371;
inline constexpr UINT kChannelProperty = 30371;
inline constexpr DWORD kChannelHelp = 2000;
inline constexpr UINT kDeviceWizard = 5105;
inline constexpr UINT kDeviceProperty = 5205;
inline constexpr DWORD kDeviceHelp = 3000;

class CE5PlaceholderPage final : public CDriverSettingsPage {
 public:
  CE5PlaceholderPage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help);

 protected:
  bool IsInUse() const override;
  void ReloadSettings() override {}
  void StoreSettings() override {}

 private:
  CCustomProp* const m_prop;
};

// Page index 0 of the entry; the device hook answers 1 when a page was made.
void AssignChannelPage(CDriverPageEntry* entry);
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::omron::e5ser::pages
