/*
 * Gives the device pages their common behaviour: moving through the wizard, reaching the channel's
 * login, requesting tag generation and filling drop-down lists. In the wizard, values go from the
 * controls to the page's members, are checked, and are stored only on Next. The device's pending
 * flag and the channel's count change together, through RequestGeneration and WithdrawGeneration.
 */
#include "drivers/dbsim/odbclink/pages/device_page.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/sql_names.h"
#include "drivers/dbsim/odbclink/strings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/wait_cursor.h"

namespace nx::odbclink::pages {
namespace {

// Null when the entry has no channel or the channel's property is of another type, so each caller
// tests the result.
nx::odbc_common::COdbcChannelProp* ChannelProp(const CDriverPageEntry& entry) {
  return entry.channel != nullptr ? dynamic_cast<nx::odbc_common::COdbcChannelProp*>(entry.channel->GetCustomProp())
                                  : nullptr;
}

}  // namespace

// The entry's custom property must be a COdbcDeviceProp and outlive the page: the cast is
// unchecked, and the page keeps a reference to it, not a copy.
COdbcDevicePage::COdbcDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT sheetTemplateId, DWORD wizardHelp,
                                 DWORD sheetHelp)
    : CDriverSettingsPage(entry, wizardTemplateId, sheetTemplateId, entry->wizard != 0 ? wizardHelp : sheetHelp),
      m_prop(*static_cast<nx::odbc_common::COdbcDeviceProp*>(entry->customProp)) {}

BOOL COdbcDevicePage::OnKillActive() {
  if (!IsWizardPage()) return CDriverSettingsPage::OnKillActive();
  // In the wizard, leaving a page only moves and validates the values; storing is left to
  // OnWizardNext.
  return UpdateData(TRUE);
}

void COdbcDevicePage::OnReset() {
  // Without this the channel would go on counting a generation for a device that is never made. On
  // a property page the device exists, so its request stays.
  if (IsWizardPage()) WithdrawGeneration();
  CDriverSettingsPage::OnReset();
}

LRESULT COdbcDevicePage::OnWizardNext() {
  // The exchange runs first so that CanGoForward sees the values just entered. Returning -1 keeps
  // the wizard on this page.
  if (!UpdateData(TRUE) || !CanGoForward()) return -1;
  StoreSettings();
  return NextPage();
}

LRESULT COdbcDevicePage::OnWizardBack() {
  OnGoingBack();
  return PreviousPage();
}

// An entry without a device counts as not in use.
bool COdbcDevicePage::IsInUse() const { return Entry().device != nullptr && Entry().device->GetRefCount() != 0; }

nx::odbc::Login COdbcDevicePage::Login() const {
  nx::odbc_common::COdbcChannelProp* channel = ChannelProp(Entry());
  // Without a channel property the login is a default one, so callers need no null check.
  return channel != nullptr ? channel->GetSettings() : nx::odbc::Login{};
}

bool COdbcDevicePage::IsMySql() const { return nx::odbc_common::IsMySqlDevice(Entry().device); }

void COdbcDevicePage::RequestGeneration() {
  // The flag keeps the count right: two requests in a row reach BeginGeneration once, and a single
  // withdrawal balances them.
  if (m_prop.IsGenerationPending()) return;
  m_prop.SetGenerationPending(true);
  if (nx::odbc_common::COdbcChannelProp* channel = ChannelProp(Entry())) channel->BeginGeneration();
}

bool COdbcDevicePage::WithdrawGeneration() {
  if (!m_prop.IsGenerationPending()) return false;
  m_prop.SetGenerationPending(false);
  if (nx::odbc_common::COdbcChannelProp* channel = ChannelProp(Entry())) channel->EndGeneration();
  return true;
}

bool COdbcDevicePage::RefuseWhileInUse() const {
  if (!IsInUse()) return false;
  FwMessageBox(nx::framework_strings::kPageInUse);
  return true;
}

void ShowSchemaText(const CString& text) { FwMessageBox(strings::kSchemaText, static_cast<const WCHAR*>(text)); }

void COdbcDevicePage::ExchangeChoice(CDataExchange* dx, UINT id, CString& value) {
  auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(id));
  if (list == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    // Emptied first, so that a list without a selection saves an empty value and not the previous
    // one.
    value.Empty();
    if (list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), value);
    return;
  }
  int chosen = list->FindStringExact(-1, value);
  // A value missing from a list of three selects entry 0, and the value becomes that entry's text;
  // with an empty list the selection is -1 and the value ends up empty.
  if (chosen < 0) chosen = list->GetCount() > 0 ? 0 : -1;
  list->SetCurSel(chosen);
  value.Empty();
  if (chosen >= 0) list->GetLBText(chosen, value);
}

bool COdbcDevicePage::FillList(UINT id, SchemaQuestion question) {
  auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(id));
  if (list == nullptr) return false;
  // Cleared before the question is asked, so a failure does not leave names of an earlier answer.
  list->ResetContent();
  std::vector<CString> names;
  CString error;
  bool listed = false;
  {
    // The inner block ends the wait cursor before a failure's message box opens.
    CWaitCursor wait;
    listed = question(Login(), names, error);
  }
  if (!listed) {
    ShowSchemaText(error);
    return false;
  }
  for (const CString& name : names) list->AddString(name);
  return list->GetCount() > 0;
}

void COdbcDevicePage::SetWizardButtons(DWORD buttons) {
  // Does nothing when the parent is not a property sheet.
  if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(buttons);
}

}  // namespace nx::odbclink::pages
