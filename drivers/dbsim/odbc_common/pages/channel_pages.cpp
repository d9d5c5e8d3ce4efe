/*
 * Moves channel settings between the stored properties, the page's own copies and the dialog
 * controls. One class serves three dialogs: two flags fixed at construction tell which fields a
 * dialog has, and control setup, data exchange and storing follow them. ReloadSettings fills the
 * copies, DoDataExchange carries them to and from the controls, and StoreSettings writes them
 * back.
 */
#include "drivers/dbsim/odbc_common/pages/channel_pages.h"

#include <array>
#include <vector>

#include "common/contract/channel.h"
#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbc_common/pages/channel_page_ids.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/vallib_3/extension_dll.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::odbc_common::pages {
namespace {

constexpr int kTimeoutDigits = 5;
// The driver manager's installer library, with its data source administrator.
constexpr const WCHAR* kInstallerLibrary = u"libodbcinst.so.2";

}  // namespace

CChannelLoginPage::CChannelLoginPage(CDriverPageEntry* entry, bool timeoutPage)
    : CChannelLoginPage(entry, timeoutPage, kClientChannelPages) {}

// The static_cast needs customProp to be a COdbcChannelProp, which AssignChannelPage checks before
// it makes a page. A property page shows both field groups whatever timeoutPage says; a wizard
// page shows one.
CChannelLoginPage::CChannelLoginPage(CDriverPageEntry* entry, bool timeoutPage, const ChannelPageIds& ids)
    : CDriverSettingsPage(entry, timeoutPage ? ids.timeoutWizard : ids.sourceWizard, ids.channelSheet,
                          timeoutPage ? kTimeoutWizardHelp : (entry->wizard ? kSourceWizardHelp : kChannelSheetHelp)),
      m_ids(ids),
      m_prop(*static_cast<COdbcChannelProp*>(entry->customProp)),
      m_showsSource(!IsWizardPage() || !timeoutPage),
      m_showsTimeout(!IsWizardPage() || timeoutPage) {
  ReloadSettings();
  TrackChanges({}, {kUserEdit, kPasswordEdit, kTimeoutEdit}, {kSourceList});
  HandleCommand(kConfigureButton, [this] { ConfigureDataSources(); });
}

BOOL CChannelLoginPage::OnInitDialog() {
  if (m_showsTimeout) {
    if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kTimeoutSpin)))
      spin->SetRange32(kMinLoginTimeout, kMaxLoginTimeout);
    if (auto* edit = GetDlgItemAs<CEdit>(static_cast<int>(kTimeoutEdit))) edit->LimitText(kTimeoutDigits);
  }
  // Filling the list may change m_dataSource, so this comes before the base class's OnInitDialog.
  if (m_showsSource) FillSourceList();
  return CDriverSettingsPage::OnInitDialog();
}

LRESULT CChannelLoginPage::OnWizardBack() { return WizardStep(WizardOrder(), -1); }

// Going on checks the fields first, and -1 keeps the page open when that fails. Going back skips
// the check, so unfinished fields do not hold the user.
LRESULT CChannelLoginPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(WizardOrder(), 1);
}

std::array<UINT, 2> CChannelLoginPage::WizardOrder() const { return {m_ids.sourceWizard, m_ids.timeoutWizard}; }

void CChannelLoginPage::DoDataExchange(CDataExchange* dx) {
  if (m_showsSource) {
    DDX_CBString(dx, kSourceList, m_dataSource);
    DDX_Text(dx, kUserEdit, m_userName);
    DDX_Text(dx, kPasswordEdit, m_password);
    if (dx->m_bSaveAndValidate && IsWizardPage() && m_ids.requiresDataSource && m_dataSource.IsEmpty()) {
      FwMessageBox(strings::kNoDataSourceChosen);
      dx->Fail();
      return;
    }
  }
  if (m_showsTimeout) {
    DDX_Text(dx, kTimeoutEdit, m_timeout);
    DDV_MinMaxUInt(dx, m_timeout, kMinLoginTimeout, kMaxLoginTimeout);
  }
}

bool CChannelLoginPage::IsInUse() const { return Entry().channel != nullptr && Entry().channel->GetRefCount() != 0; }

void CChannelLoginPage::ReloadSettings() {
  m_dataSource = m_prop.GetDataSource();
  m_userName = m_prop.GetUserName();
  m_password = m_prop.GetPassword();
  m_timeout = m_prop.GetLoginTimeout();
}

// Writes just the groups this page shows: its other copies date from the last reload, and storing
// them could undo what the other wizard page has stored.
void CChannelLoginPage::StoreSettings() {
  if (m_showsSource) {
    m_prop.SetDataSource(m_dataSource);
    m_prop.SetUserName(m_userName);
    m_prop.SetPassword(m_password);
  }
  if (m_showsTimeout) m_prop.SetLoginTimeout(m_timeout);
}

void CChannelLoginPage::FillSourceList() {
  auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kSourceList));
  if (list == nullptr) return;
  // A selection in the list wins over the copy, since the user may have changed it after the last
  // exchange.
  CString chosen = m_dataSource;
  if (list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), chosen);
  list->ResetContent();
  std::vector<CString> names;
  ListDataSources(names);
  for (const CString& name : names) list->AddString(name);
  // If the wanted source cannot be selected, the first one is taken, and an empty list gets no
  // selection; m_dataSource then follows the result.
  if (chosen.IsEmpty() || list->SelectString(-1, chosen) < 0) list->SetCurSel(names.empty() ? -1 : 0);
  if (list->GetCurSel() >= 0) {
    list->GetLBText(list->GetCurSel(), m_dataSource);
  } else {
    m_dataSource.Empty();
  }
}

void CChannelLoginPage::ConfigureDataSources() {
  using ManageDataSources = BOOL (*)(HWND);
  // Both statics outlast the page, so later pages use the library already loaded. After a failure
  // manage is still null and the next click tries again.
  static CExtensionDll installer;
  static ManageDataSources manage = nullptr;
  if (manage == nullptr && (installer.IsLoaded() || installer.Load(kInstallerLibrary)))
    installer.GetProc("SQLManageDataSources", manage);
  if (manage != nullptr && manage(GetSafeHwnd())) FillSourceList();
}

void AssignChannelPage(CDriverPageEntry* entry) { AssignChannelPage(entry, kClientChannelPages); }

void AssignChannelPage(CDriverPageEntry* entry, const ChannelPageIds& ids) {
  // The dynamic_cast also turns down a null customProp. Below, index 1 gets a page in the wizard
  // alone, and higher indexes get none.
  if (entry == nullptr || dynamic_cast<COdbcChannelProp*>(entry->customProp) == nullptr) return;
  if (entry->index == 0 || (entry->wizard != 0 && entry->index == 1))
    new CChannelLoginPage(entry, entry->index == 1, ids);
}

}  // namespace nx::odbc_common::pages
