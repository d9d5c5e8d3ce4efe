// The driver's device pages: "Tag Import Settings" (the import method, the project folder or
// CSV file, and the options dialog) and "Mode" (the update mode, the maximum active time and
// whether inactive handles are deleted), in the device property sheet and the new-device
// wizard. Each keeps a copy of what it edits; the sheet's OK stores a changed copy, the wizard
// stores it when the page is left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/clients/itclient/pages/page_ids.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/ui/dialog.h"
#include "platform/ui/filter_edit.h"
#include "platform/ui/numeric_edit.h"

class CDriverPageEntry;

namespace nx::itclient {
class CInTouchDeviceSettings;
}

namespace nx::itclient::pages {

class CTagImportOptionsDlg final : public CDialog {
 public:
  explicit CTagImportOptionsDlg(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

  bool m_descriptions = true;
  std::uint32_t m_systemTags = 1;
  std::uint32_t m_naming = 1;
};

class CTagImportPage final : public CDriverSettingsPage {
 public:
  explicit CTagImportPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return false; }
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  void BrowseProject();
  void BrowseCsv();
  void ShowOptions();

  CInTouchDeviceSettings& m_prop;
  CCharSetEdit m_projectEdit;
  CCharSetEdit m_csvEdit;
  int m_method = 0;
  CString m_project;
  CString m_csv;
  bool m_descriptions = true;
  std::uint32_t m_systemTags = 1;
  std::uint32_t m_naming = 1;
};

class CUpdateModePage final : public CDriverSettingsPage {
 public:
  explicit CUpdateModePage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return false; }
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  CInTouchDeviceSettings& m_prop;
  CNumericEdit m_maxActiveEdit;
  int m_mode = 0;
  UINT m_maxActive = 60000;
  bool m_deleteInactive = true;
};

// Page index 0: the tag import page; 1: the mode page; 1 when a page was made.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::itclient::pages
