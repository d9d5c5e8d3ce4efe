// The Ethernet module device's page "Communications Parameters", in the device property sheet
// and first in the new-device wizard: the module's UDP port, 0 to 65535. The sheet's OK stores
// a change, the wizard stores the page when it is left; in the wizard the page asks its sheet
// for Back and Next on activation and goes on to the Tag Import Settings.
#pragma once

#include "drivers/adkoyo/ecom/device_prop.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/ui/numeric_edit.h"

namespace nx::ecom::pages {

class CCommParametersPage final : public CSettingsObjectPage<CEcomDeviceProp, adkoyo::TagImportSettings> {
 public:
  explicit CCommParametersPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return false; }
  void CopyFields(adkoyo::TagImportSettings& stored) const override { stored.port = shown_.port; }

 private:
  CNumericEdit m_portEdit{CNumericEdit::kUnsigned};
};

// Makes the device page of the entry's index: 0 the communications page, 1 the tag import
// page; 1 when a page was made.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::ecom::pages
