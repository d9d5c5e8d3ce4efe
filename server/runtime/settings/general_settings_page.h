// The "General" page (dialog 131): the options of the "General" category a user may change.
// The save-prompt check box enables the exit-option list, and the time-out only for the
// first exit option. Confirming copies the controls into the category; the ini file is
// written when the application exits.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/property_page.h"

namespace nx::settings {

class CGeneralSettings;

class CGeneralSettingsPage final : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 131;
  static constexpr DWORD kHelpContext = 3008;
  static constexpr int kConfirmDeleteBox = 1038;
  static constexpr int kConfirmDisconnectBox = 1039;
  static constexpr int kPromptSaveBox = 1040;
  static constexpr int kExitOptionsList = 1041;
  static constexpr int kMruCountList = 1042;
  static constexpr int kExitTimeoutEdit = 1043;
  static constexpr int kBackupBox = 1044;
  static constexpr int kCsvDelimiterCombo = 1045;
  static constexpr int kExitTimeoutSpin = 1123;
  static constexpr int kDefaultProjectEdit = 1182;
  static constexpr int kBrowseButton = 1183;

  explicit CGeneralSettingsPage(CGeneralSettings& settings);

  BOOL OnInitDialog() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void FillLists();
  void UpdateEnabledState();
  void Browse();
  // True when the default project can be opened, or the user keeps it anyway.
  bool ConfirmDefaultProject();

  CGeneralSettings& m_settings;
  CNumericEdit m_exitTimeoutEdit;
  bool m_confirmDelete;
  bool m_confirmDisconnect;
  bool m_promptSave;
  bool m_backup;
  int m_exitOption;
  UINT m_exitTimeout;
  int m_mruIndex;
  CString m_csvDelimiter;
  CString m_defaultProject;
};

}  // namespace nx::settings
