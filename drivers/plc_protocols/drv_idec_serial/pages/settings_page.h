// The Idec driver's device page "Tag Import Settings", in the device property sheet and the
// new-device wizard: the tag information file (typed, or chosen with "...") and whether
// imported tags get the file's descriptions. The sheet's OK stores a change, the wizard stores
// the page when it is left; in the wizard the page asks its sheet for Back and Next on
// activation.
#pragma once

#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/ui/filter_edit.h"

class CDriverPageEntry;

namespace nx::idec {
class CIdecDeviceProp;
}

namespace nx::idec::pages {

class CIdecSettingsPage final : public CDriverSettingsPage {
 public:
  explicit CIdecSettingsPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return false; }
  void ReloadSettings() override;
  void StoreSettings() override;

 private:
  void Browse();

  CIdecDeviceProp& m_prop;
  CCharSetEdit m_fileEdit;
  CString m_file;
  bool m_descriptions = true;
};

// drv_AssignDevicePropSheet: the page at index 0; 1 when a page was made.
int AssignIdecDevicePage(CDriverPageEntry* entry);

}  // namespace nx::idec::pages
