// The device page "Value Scaling" (the wizard's "New Device - Process Value Scaling"): Process
// Value Scaling on or off, its factor (0.1 to 1000, editable only while scaling is on) and, for
// the enhanced models, the Input Type. The settings shape the tag values, so the property
// sheet refuses changes while the device is in use (the kit's settings page says so with
// 2011); the wizard stores them when the page is left, the sheet on OK or Apply.
#pragma once

#include "drivers/ab_pccc/tempctl/device_prop.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/win/types.h"

namespace nx::tempctl::pages {

inline constexpr UINT kWizardPage = 5105;
inline constexpr UINT kSheetPage = 5205;
inline constexpr UINT kScalingFactorEdit = 1000;
inline constexpr UINT kInputTypeList = 1001;
inline constexpr UINT kScalingCheck = 1012;

inline constexpr double kMinScalingFactor = 0.1;
inline constexpr double kMaxScalingFactor = 1000.0;

class CValueScalingPage final : public CDriverSettingsPage {
 public:
  explicit CValueScalingPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return m_prop.IsInUse(); }
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  bool Enhanced() const;
  void OnScalingClicked();

  CBulletin900DeviceProp& m_prop;
  bool m_scaling = false;
  double m_factor = 10.0;
  int m_inputType = 0;
};

// For drv_AssignDevicePropSheet: makes the entry's page (which the entry then owns); false
// when the entry asks for none.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::tempctl::pages
