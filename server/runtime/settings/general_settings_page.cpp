#include "server/runtime/settings/general_settings_page.h"

#include "platform/files/file.h"
#include "platform/paths/paths.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/settings/general_settings.h"
#include "server/runtime/settings/settings_help.h"
#include "server/runtime/settings/settings_texts.h"

namespace nx::settings {
namespace {

constexpr const char16_t* kPathsSection = u"Paths";
constexpr const char16_t* kProjectOpenEntry = u"Project Open";
constexpr int kMaxTimeoutChars = 2;
constexpr const WCHAR* kDelimiters[] = {u",", u";"};

CComboBox& Combo(CWnd& page, int id) { return *static_cast<CComboBox*>(page.GetDlgItem(id)); }

// Only opened for reading, to see whether it can be: a setting never runs what it names.
bool CanOpenForReading(const CString& path) {
  CFile file;
  return file.Open(path, CFile::modeRead | CFile::shareDenyNone) != FALSE;
}

}  // namespace

CGeneralSettingsPage::CGeneralSettingsPage(CGeneralSettings& settings)
    : CPropertyPage(kTemplate),
      m_settings(settings),
      m_confirmDelete(settings.confirmDelete),
      m_confirmDisconnect(settings.confirmDisconnect),
      m_promptSave(settings.promptSaveChanges),
      m_backup(settings.backupProjectOnSave),
      m_exitOption(settings.exitOption),
      m_exitTimeout(settings.exitTimeoutSeconds),
      m_mruIndex(static_cast<int>(settings.mruCount) - 1),
      m_csvDelimiter(settings.csvDelimiter),
      m_defaultProject(settings.defaultProject) {
  for (int box : {kConfirmDeleteBox, kConfirmDisconnectBox, kBackupBox}) {
    HandleNotification(BN_CLICKED, static_cast<UINT>(box), [this] { SetModified(TRUE); });
  }
  HandleNotification(BN_CLICKED, kPromptSaveBox, [this] {
    UpdateEnabledState();
    SetModified(TRUE);
  });
  HandleNotification(CBN_SELCHANGE, kExitOptionsList, [this] {
    UpdateEnabledState();
    SetModified(TRUE);
  });
  for (int id : {kMruCountList, kCsvDelimiterCombo}) {
    HandleNotification(CBN_SELCHANGE, static_cast<UINT>(id), [this] { SetModified(TRUE); });
  }
  HandleNotification(CBN_EDITCHANGE, kCsvDelimiterCombo, [this] { SetModified(TRUE); });
  for (int edit : {kExitTimeoutEdit, kDefaultProjectEdit}) {
    HandleNotification(EN_CHANGE, static_cast<UINT>(edit), [this] { SetModified(TRUE); });
  }
  HandleCommand(kBrowseButton, [this] { Browse(); });
  OfferHelp(*this, kHelpContext);
}

void CGeneralSettingsPage::FillLists() {
  CComboBox& exitOptions = Combo(*this, kExitOptionsList);
  for (int option = 0; option < CGeneralSettings::kExitOptionCount; ++option) {
    exitOptions.AddString(nx::model::host::ServerText(kTextFirstExitOption + static_cast<UINT>(option)));
  }
  CComboBox& mruCounts = Combo(*this, kMruCountList);
  CString count;
  for (DWORD value = CGeneralSettings::kMinMruCount; value <= CGeneralSettings::kMaxMruCount; ++value) {
    count.Format(u"%u", value);
    mruCounts.AddString(count);
  }
  CComboBox& delimiters = Combo(*this, kCsvDelimiterCombo);
  for (const WCHAR* delimiter : kDelimiters) delimiters.AddString(delimiter);
}

BOOL CGeneralSettingsPage::OnInitDialog() {
  m_exitTimeoutEdit.SubclassDlgItem(kExitTimeoutEdit, this);
  FillLists();
  CPropertyPage::OnInitDialog();
  m_exitTimeoutEdit.SendMessage(EM_LIMITTEXT, kMaxTimeoutChars);
  GetDlgItem(kExitTimeoutSpin)
      ->SendMessage(UDM_SETRANGE32, CGeneralSettings::kMinExitTimeout, CGeneralSettings::kMaxExitTimeout);
  UpdateEnabledState();
  SetModified(FALSE);
  return TRUE;
}

void CGeneralSettingsPage::UpdateEnabledState() {
  const bool prompt = IsDlgButtonChecked(kPromptSaveBox) == BST_CHECKED;
  GetDlgItem(kExitOptionsList)->EnableWindow(prompt);
  GetDlgItem(kExitTimeoutEdit)->EnableWindow(prompt && Combo(*this, kExitOptionsList).GetCurSel() == 0);
}

void CGeneralSettingsPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kConfirmDeleteBox, m_confirmDelete);
  DDX_Check(dx, kConfirmDisconnectBox, m_confirmDisconnect);
  DDX_Check(dx, kPromptSaveBox, m_promptSave);
  DDX_CBIndex(dx, kExitOptionsList, m_exitOption);
  DDX_Text(dx, kExitTimeoutEdit, m_exitTimeout);
  DDV_MinMaxUInt(dx, m_exitTimeout, CGeneralSettings::kMinExitTimeout, CGeneralSettings::kMaxExitTimeout);
  DDX_Check(dx, kBackupBox, m_backup);
  DDX_CBIndex(dx, kMruCountList, m_mruIndex);
  DDX_CBString(dx, kCsvDelimiterCombo, m_csvDelimiter);
  DDX_Text(dx, kDefaultProjectEdit, m_defaultProject);
}

void CGeneralSettingsPage::Browse() {
  const CString initialFolder(nx::ui::GetAppProfileString(kPathsSection, kProjectOpenEntry, u"").c_str());
  CFileDialog dialog(TRUE, nx::model::host::ServerText(kTextProjectExtension), nullptr,
                     OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, nx::model::host::ServerText(kTextProjectFilter), this);
  const CString title = nx::model::host::ServerText(kTextDefaultProjectTitle);
  dialog.m_ofn.lpstrTitle = title;
  dialog.m_ofn.lpstrInitialDir = initialFolder;
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  std::u16string_view folder = nx::paths::Folder(static_cast<const WCHAR*>(path));
  if (!folder.empty()) folder.remove_suffix(1);
  nx::ui::WriteAppProfileString(kPathsSection, kProjectOpenEntry, folder);
  SetDlgItemText(kDefaultProjectEdit, path);
  SetModified(TRUE);
}

bool CGeneralSettingsPage::ConfirmDefaultProject() {
  if (m_defaultProject.IsEmpty() || CanOpenForReading(m_defaultProject)) return true;
  CString text;
  text.Format(nx::model::host::ServerText(kMsgDefaultProjectMissing), static_cast<const WCHAR*>(m_defaultProject));
  return AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

BOOL CGeneralSettingsPage::OnApply() {
  if (!ConfirmDefaultProject()) return FALSE;
  m_settings.confirmDelete = m_confirmDelete;
  m_settings.confirmDisconnect = m_confirmDisconnect;
  m_settings.promptSaveChanges = m_promptSave;
  m_settings.backupProjectOnSave = m_backup;
  m_settings.exitOption = m_exitOption;
  m_settings.exitTimeoutSeconds = m_exitTimeout;
  m_settings.SetMruCount(static_cast<DWORD>(m_mruIndex) + 1);
  if (m_defaultProject.Compare(m_settings.defaultProject) != 0) m_settings.defaultProject = m_defaultProject;
  if (!m_csvDelimiter.IsEmpty()) m_settings.csvDelimiter = m_csvDelimiter[0];
  return CPropertyPage::OnApply();
}

}  // namespace nx::settings
