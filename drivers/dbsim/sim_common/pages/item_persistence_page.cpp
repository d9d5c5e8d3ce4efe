#include "drivers/dbsim/sim_common/pages/item_persistence_page.h"

#include <string>
#include <string_view>

#include "common/contract/channel.h"
#include "drivers/dbsim/sim_common/browse_strings.h"
#include "drivers/dbsim/sim_common/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"

namespace nx::dbsim {
namespace {

constexpr const WCHAR* kDataFileExtension = u"dat";

// The folder of the file, without the separator after it.
std::u16string FolderOf(const CString& file) {
  std::u16string_view folder = nx::paths::Folder(std::u16string_view(file));
  if (!folder.empty()) folder.remove_suffix(1);
  return std::u16string(folder);
}

}  // namespace

CItemPersistencePage::CItemPersistencePage(CDriverPageEntry* entry, const ItemPersistenceForm& form)
    : CDriverPropertyPage(entry, form.wizardTemplate, form.propertyTemplate, kItemPersistenceHelp),
      m_prop(*static_cast<CItemPersistenceProp*>(entry->customProp)),
      m_browse(form.browse),
      m_enabled(m_prop.IsEnabled()),
      m_dataFile(m_prop.GetDataFile()) {
  HandleNotification(BN_CLICKED, kPersistenceEnableBox, [this] {
    EnableFileControls(IsDlgButtonChecked(kPersistenceEnableBox) == BST_CHECKED);
    OnControlChanged();
  });
  HandleNotification(EN_CHANGE, kPersistenceFileEdit, [this] { OnControlChanged(); });
  if (m_browse) HandleCommand(kPersistenceBrowseButton, [this] { Browse(); });
}

BOOL CItemPersistencePage::OnInitDialog() {
  m_fileEdit.SubclassDlgItem(kPersistenceFileEdit, this);
  m_fileEdit.LimitText(kMaxPersistenceFileChars);
  return CDriverPropertyPage::OnInitDialog();
}

BOOL CItemPersistencePage::OnSetActive() {
  if (IsWizardPage()) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  }
  return CDriverPropertyPage::OnSetActive();
}

BOOL CItemPersistencePage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  return IsWizardPage() ? OnApply() : TRUE;
}

BOOL CItemPersistencePage::OnApply() {
  if (m_enabled && FileUsedByAnotherChannel()) {
    BringToFront();
    FwMessageBox(strings::kDataFileNotUnique);
    return FALSE;
  }
  m_prop.SetEnabled(m_enabled);
  m_prop.SetDataFile(m_dataFile);
  if (IsWizardPage()) m_prop.SetNewChannel(true);
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CItemPersistencePage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kPersistenceEnableBox, m_enabled);
  DDX_Text(dx, kPersistenceFileEdit, m_dataFile);
  if (!dx->m_bSaveAndValidate) {
    EnableFileControls(m_enabled);
  } else if (m_enabled && m_dataFile.IsEmpty()) {
    FwMessageBox(strings::kNoDataFile);
    dx->Fail();
  }
}

void CItemPersistencePage::EnableFileControls(bool enable) {
  for (UINT id : {kPersistenceFileEdit, kPersistenceBrowseButton}) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
  }
}

void CItemPersistencePage::Browse() {
  CString filter;
  CString title;
  filter.LoadString(FwGetResourceHandle(), strings::kBrowseFilter);
  title.LoadString(FwGetResourceHandle(), strings::kBrowseTitle);
  CFileDialog dialog(FALSE, kDataFileExtension, m_dataFile, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                     filter, this);
  const std::u16string folder = FolderOf(m_dataFile);
  dialog.m_ofn.lpstrTitle = title;
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() == IDOK) SetDlgItemText(kPersistenceFileEdit, dialog.GetPathName());
}

bool CItemPersistencePage::FileUsedByAnotherChannel() const {
  for (int index = 0;; ++index) {
    CChannel* channel = FwGetChannel(index);
    if (channel == nullptr) return false;
    if (channel == Entry().channel) continue;
    auto* other = dynamic_cast<CItemPersistenceProp*>(channel->GetCustomProp());
    if (other != nullptr && other->IsEnabled() &&
        nx::paths::SameFileName(std::u16string_view(other->GetDataFile()), std::u16string_view(m_dataFile),
                                nx::paths::Case::Insensitive)) {
      return true;
    }
  }
}

void CItemPersistencePage::BringToFront() {
  auto* sheet = dynamic_cast<CPropertySheet*>(GetParent());
  if (sheet != nullptr && sheet->GetActivePage() != this) sheet->SetActivePage(this);
}

void AssignItemPersistencePage(CDriverPageEntry* entry, const ItemPersistenceForm& form) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CItemPersistenceProp*>(entry->customProp) == nullptr) {
    return;
  }
  new CItemPersistencePage(entry, form);  // the page stores itself in the entry
}

}  // namespace nx::dbsim
