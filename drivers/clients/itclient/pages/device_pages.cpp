#include "drivers/clients/itclient/pages/device_pages.h"

#include <array>

#include "drivers/clients/itclient/pages/path_fields.h"
#include "drivers/clients/itclient/settings.h"
#include "drivers/clients/itclient/strings.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"

namespace nx::itclient::pages {
namespace {

constexpr std::array<UINT, 2> kWizardOrder{kImportWizard, kModeWizard};
constexpr FileFieldBrowse kCsvBrowse{strings::kCsvTitle, strings::kCsvFilter, u"csv", u"CSV Import"};

CString Text(UINT id) {
  CString text;
  text.LoadString(FwGetResourceHandle(), id);
  return text;
}

CInTouchDeviceSettings& SettingsOfEntry(CDriverPageEntry* entry) {
  return *static_cast<CInTouchDeviceSettings*>(entry->customProp);
}

}  // namespace

CTagImportOptionsDlg::CTagImportOptionsDlg(CWnd* parent) : CDialog(kOptionsDialog, parent) {}

BOOL CTagImportOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kNamingList))) {
    list->AddString(Text(strings::kNamingLegacy));
    list->AddString(Text(strings::kNamingEnhanced));
    list->SetCurSel(static_cast<int>(m_naming));
  }
  CheckDlgButton(static_cast<int>(kDescriptionsCheck), m_descriptions ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(static_cast<int>(kSystemTagsCheck), m_systemTags != 0 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CTagImportOptionsDlg::OnOK() {
  m_descriptions = IsDlgButtonChecked(static_cast<int>(kDescriptionsCheck)) == BST_CHECKED;
  m_systemTags = IsDlgButtonChecked(static_cast<int>(kSystemTagsCheck)) == BST_CHECKED ? 1 : 0;
  if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kNamingList))) {
    m_naming = static_cast<std::uint32_t>(list->GetCurSel() < 0 ? 0 : list->GetCurSel());
  }
  CDialog::OnOK();
}

CTagImportPage::CTagImportPage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kImportWizard, kImportSheet, kImportHelp),
      m_prop(SettingsOfEntry(entry)),
      m_projectEdit(IsPathChar),
      m_csvEdit(IsPathChar) {
  ReloadSettings();
  TrackChanges({}, {kProjectEdit, kCsvEdit});
  HandleNotification(CBN_SELCHANGE, kMethodList, [this] {
    UpdateData(TRUE);
    OnControlChanged();
    ApplyControlRules();
  });
  HandleCommand(kProjectButton, [this] { BrowseProject(); });
  HandleCommand(kCsvButton, [this] { BrowseCsv(); });
  HandleCommand(kOptionsButton, [this] { ShowOptions(); });
}

BOOL CTagImportPage::OnInitDialog() {
  m_projectEdit.SubclassDlgItem(static_cast<int>(kProjectEdit), this);
  m_projectEdit.LimitText(kMaxPathChars);
  m_csvEdit.SubclassDlgItem(static_cast<int>(kCsvEdit), this);
  m_csvEdit.LimitText(kMaxPathChars);
  if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kMethodList))) {
    list->AddString(Text(strings::kMethodProject));
    list->AddString(Text(strings::kMethodCsv));
  }
  return CDriverSettingsPage::OnInitDialog();
}

void CTagImportPage::DoDataExchange(CDataExchange* dx) {
  DDX_CBIndex(dx, static_cast<int>(kMethodList), m_method);
  DDX_Text(dx, static_cast<int>(kProjectEdit), m_project);
  DDX_Text(dx, static_cast<int>(kCsvEdit), m_csv);
}

void CTagImportPage::ApplyControlRules() {
  int method = m_method;
  if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kMethodList)); list != nullptr && list->GetCurSel() >= 0) {
    method = list->GetCurSel();
  }
  EnableControl(kProjectEdit, method == kImportProject);
  EnableControl(kProjectButton, method == kImportProject);
  EnableControl(kCsvEdit, method == kImportCsv);
  EnableControl(kCsvButton, method == kImportCsv);
}

void CTagImportPage::BrowseProject() {
  UpdateData(TRUE);
  // The folder dialog of this system is the open dialog over the server's folders: the folder
  // of the path chosen is taken.
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, nullptr, this);
  const CString title =
      Text(strings::kCurrentSelection) + u" " +
      CString(
          FolderStatusText(std::u16string_view(m_project, static_cast<std::size_t>(m_project.GetLength()))).c_str());
  dialog.m_ofn.lpstrTitle = title;
  dialog.m_ofn.lpstrInitialDir = m_project;
  if (dialog.DoModal() != IDOK) return;
  m_project = dialog.GetPathName();
  SetDlgItemText(static_cast<int>(kProjectEdit), m_project);
  SetModifiedFlag(TRUE);
}

void CTagImportPage::BrowseCsv() {
  if (!BrowseIntoField(*this, static_cast<int>(kCsvEdit), kCsvBrowse)) return;
  SetModifiedFlag(TRUE);
}

void CTagImportPage::ShowOptions() {
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  CTagImportOptionsDlg dialog(this);
  dialog.m_descriptions = m_descriptions;
  dialog.m_systemTags = m_systemTags;
  dialog.m_naming = m_naming;
  if (dialog.DoModal() != IDOK) return;
  m_descriptions = dialog.m_descriptions;
  m_systemTags = dialog.m_systemTags;
  m_naming = dialog.m_naming;
  SetModifiedFlag(TRUE);
}

LRESULT CTagImportPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CTagImportPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CTagImportPage::ReloadSettings() {
  const DeviceSettings s = m_prop.Get();
  m_method = static_cast<int>(s.importMethod);
  m_project = s.projectFolder.c_str();
  m_csv = s.csvFile.c_str();
  m_descriptions = s.IncludeDescriptions();
  m_systemTags = s.SystemTags();
  m_naming = s.tagNaming;
}

void CTagImportPage::StoreSettings() {
  if (!IsWizardPage() && !IsModified()) return;
  m_prop.SetImportMethod(static_cast<std::uint32_t>(m_method));
  m_prop.SetProjectFolder(std::u16string(m_project, static_cast<std::size_t>(m_project.GetLength())));
  m_prop.SetCsvFile(std::u16string(m_csv, static_cast<std::size_t>(m_csv.GetLength())));
  m_prop.SetIncludeDescriptions(m_descriptions);
  m_prop.SetSystemTags(m_systemTags);
  m_prop.SetTagNaming(m_naming);
}

CUpdateModePage::CUpdateModePage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kModeWizard, kModeSheet, kModeHelp), m_prop(SettingsOfEntry(entry)) {
  ReloadSettings();
  TrackChanges({kDeleteInactiveCheck}, {kMaxActiveEdit});
  for (const UINT radio : {kPollRadio, kNotifyRadio, kCombinationRadio}) {
    HandleNotification(BN_CLICKED, radio, [this] {
      OnControlChanged();
      ApplyControlRules();
    });
  }
}

BOOL CUpdateModePage::OnInitDialog() {
  m_maxActiveEdit.SubclassDlgItem(static_cast<int>(kMaxActiveEdit), this);
  m_maxActiveEdit.LimitText(kMaxActiveDigits);
  return CDriverSettingsPage::OnInitDialog();
}

void CUpdateModePage::DoDataExchange(CDataExchange* dx) {
  DDX_Radio(dx, static_cast<int>(kPollRadio), m_mode);
  DDX_Text(dx, static_cast<int>(kMaxActiveEdit), m_maxActive);
  DDV_MinMaxUInt(dx, m_maxActive, 0, kMaxActiveTimeLimit);
  DDX_Check(dx, static_cast<int>(kDeleteInactiveCheck), m_deleteInactive);
}

void CUpdateModePage::ApplyControlRules() {
  int mode = GetCheckedRadioButton(static_cast<int>(kPollRadio), static_cast<int>(kCombinationRadio));
  mode = mode == 0 ? m_mode : mode - static_cast<int>(kPollRadio);
  EnableControl(kMaxActiveEdit, mode == kUpdatePoll || mode == kUpdateCombination);
  EnableControl(kDeleteInactiveCheck, mode == kUpdatePoll);
}

LRESULT CUpdateModePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CUpdateModePage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CUpdateModePage::ReloadSettings() {
  const DeviceSettings s = m_prop.Get();
  m_mode = static_cast<int>(s.updateMode);
  m_maxActive = s.maxActiveTime;
  m_deleteInactive = s.deleteInactive != 0;
}

void CUpdateModePage::StoreSettings() {
  if (!IsWizardPage() && !IsModified()) return;
  m_prop.SetUpdateMode(static_cast<std::uint32_t>(m_mode));
  m_prop.SetMaxActiveTime(m_maxActive);
  m_prop.SetDeleteInactive(m_deleteInactive);
}

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CInTouchDeviceSettings*>(entry->customProp) == nullptr) return 0;
  if (entry->index == 0) {
    new CTagImportPage(entry);
    return 1;
  }
  if (entry->index == 1) {
    new CUpdateModePage(entry);
    return 1;
  }
  return 0;
}

}  // namespace nx::itclient::pages
