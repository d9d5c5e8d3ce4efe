// The DirectLOGIC drivers' device page "Tag Import Settings", in the device property sheet and the
// new-device wizard: the element documentation or program export file (typed, or chosen with
// "..."), and whether imported descriptions are shown. Storing it takes a file name holding
// ".txt" as a program export. The sheet's OK stores a change, the wizard stores the page when
// it is left. In the wizard the page asks its sheet for Back and Next on activation. Each driver
// places the page by its own IDs.
#pragma once

#include "drivers/adkoyo/common/pages/page_ids.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/ui/filter_edit.h"

class CDriverPageEntry;

namespace nx::adkoyo {
class CTagImportProp;
}

namespace nx::adkoyo::pages {

class CTagImportPage final : public CDriverSettingsPage {
 public:
  CTagImportPage(CDriverPageEntry* entry, const TagImportPageIds& ids);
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

  const TagImportPageIds& m_ids;
  CTagImportProp& m_prop;
  CCharSetEdit m_fileEdit;
  CString m_file;
  bool m_descriptions = true;
};

// Makes the tag import page at `ids` for an entry of the drivers' settings; 1 when a page was
// made.
int AssignTagImportPage(CDriverPageEntry* entry, const TagImportPageIds& ids);

// The serial drivers' page index 0: the tag import page; 1 when a page was made.
int AssignDevicePage(CDriverPageEntry* entry);

// For a wizard page's activation: asks its sheet for Back and Next, posted, as the wizard is
// still changing pages.
void AskForBackAndNext(CDriverPropertyPage& page);

}  // namespace nx::adkoyo::pages
