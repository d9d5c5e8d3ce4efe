// The GE serial drivers' device page "Variable Import Settings", in the device property sheet
// and the new-device wizard: the variable import file (typed, or chosen with "...") and whether
// generated tags get the file's descriptions. Storing it sets the file's kind from its name
// (".SNF" SNF, else ".CSV" CSV, else TXT, without case). The sheet's OK stores a change, the
// wizard stores the page when it is left; in the wizard the page asks its sheet for Back and
// Next on activation.
#pragma once

#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/ui/filter_edit.h"

class CDriverPageEntry;

namespace nx::ge {
class CGeSerialDeviceProp;
}

namespace nx::ge::pages {

class CGeSerialSettingsPage final : public CDriverSettingsPage {
 public:
  explicit CGeSerialSettingsPage(CDriverPageEntry* entry);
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

  CGeSerialDeviceProp& m_prop;
  CCharSetEdit m_fileEdit;
  CString m_file;
  bool m_descriptions = true;
};

// The file kind of an import file's name: 0 SNF, 2 CSV, 1 TXT.
int ImportFileTypeOf(std::u16string_view fileName);

// drv_AssignDevicePropSheet: the page at index 0; 1 when a page was made.
int AssignGeSerialDevicePage(CDriverPageEntry* entry);

}  // namespace nx::ge::pages
