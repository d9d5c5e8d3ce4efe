/*
 * Lets the user choose the table a device plays back and its timing, in the new-device wizard or
 * on property pages. AssignDevicePage checks the entry and makes the page; the page copies the
 * settings into members, exchanges those with the controls and writes them back in StoreSettings.
 * The table page also fills its list from the channel's data source, and storing a table marks the
 * device for tag generation and notifies the channel's settings.
 */
#include "drivers/dbsim/advsim/pages/device_pages.h"

#include <array>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/dbsim/advsim/pages/device_page_ids.h"
#include "drivers/dbsim/advsim/strings.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/wait_cursor.h"

namespace nx::advsim::pages {
namespace {

// Shared by both pages' Back and Next, which move one place down or up in it.
constexpr std::array<UINT, 2> kWizardOrder{kTableWizard, kTimingWizard};

// The cast is unchecked: AssignDevicePage has verified the type before it makes a page.
CSimDeviceProp& SettingsOf(CDriverPageEntry* entry) { return *static_cast<CSimDeviceProp*>(entry->customProp); }

// Null without a channel or with channel settings of another type; the table page tests for that
// before each use.
nx::odbc_common::COdbcChannelProp* ChannelSettingsOf(CDriverPageEntry* entry) {
  return entry->channel != nullptr ? dynamic_cast<nx::odbc_common::COdbcChannelProp*>(entry->channel->GetCustomProp())
                                   : nullptr;
}

}  // namespace

CTablePage::CTablePage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kTableWizard, kTableSheet, entry->wizard ? kTableWizardHelp : kTableSheetHelp),
      m_prop(SettingsOf(entry)),
      m_channelProp(ChannelSettingsOf(entry)) {
  if (!IsWizardPage()) {
    // The sheet header keeps only a pointer to the title, so the text lives in a member and must
    // not change while that pointer is in use.
    m_tabTitle = nx::odbc_common::ModuleText(strings::kTableTab);
    m_psp.pszTitle = m_tabTitle;
    m_psp.dwFlags |= PSP_USETITLE;
  }
  ReloadSettings();
  TrackChanges({}, {}, {kTableList});
}

// The property page fills its list before the base call, so the entries exist when the stored
// table is to be selected. The wizard page waits for OnSetActive.
BOOL CTablePage::OnInitDialog() {
  if (!IsWizardPage()) {
    FillTableList();
    // A table the data source no longer lists gives way to its first table at once.
    if (!SelectTable(m_table) && !ListIsEmpty()) {
      if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kTableList))) list->GetLBText(0, m_table);
      m_prop.SetTableName(m_table);
      // The change is only noted here; OnSetActive turns it into the modified flag, without which
      // StoreSettings would skip the sheet and request no tags.
      m_markModifiedWhenShown = true;
    }
  }
  return CDriverSettingsPage::OnInitDialog();
}

BOOL CTablePage::OnSetActive() {
  // A filled list is kept when the user comes back to the page; an empty one, as after a failed
  // query, is tried again.
  if (IsWizardPage() && ListIsEmpty()) FillTableList();
  CDriverSettingsPage::OnSetActive();
  if (IsWizardPage()) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent()))
      sheet->SetWizardButtons(ListIsEmpty() ? PSWIZB_BACK : PSWIZB_BACK | PSWIZB_NEXT);
  } else if (IsInUse()) {
    SetModifiedFlag(FALSE);
  }
  // Follows the reset for a device in use, so that the note from OnInitDialog wins. It is cleared
  // first and so acts once.
  if (m_markModifiedWhenShown) {
    m_markModifiedWhenShown = false;
    SetModifiedFlag(TRUE);
  }
  return TRUE;
}

BOOL CTablePage::OnKillActive() {
  if (!IsWizardPage()) return CDriverSettingsPage::OnKillActive();
  return UpdateData(TRUE);
}

LRESULT CTablePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CTablePage::OnWizardNext() {
  // -1 keeps the wizard on this page.
  if (!UpdateData(TRUE)) return -1;
  StoreSettings();
  return WizardStep(kWizardOrder, 1);
}

void CTablePage::DoDataExchange(CDataExchange* dx) {
  auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kTableList));
  if (list == nullptr) return;
  if (!dx->m_bSaveAndValidate) {
    // When saving, a list without a selection leaves m_table as it was.
    SelectTable(m_table);
  } else if (list->GetCurSel() >= 0) {
    list->GetLBText(list->GetCurSel(), m_table);
  }
}

// A device that does not exist yet, as a null entry shows, is not in use.
bool CTablePage::IsInUse() const { return Entry().device != nullptr && Entry().device->GetRefCount() != 0; }

void CTablePage::ReloadSettings() { m_table = m_prop.GetTableName(); }

void CTablePage::StoreSettings() {
  if (m_table.IsEmpty() || (!IsWizardPage() && !IsModified())) return;
  m_prop.SetTableName(m_table);
  // The channel is notified once for each pending request. If Next is pressed, then Back, another
  // table chosen and Next again before the tags are made, the second pass replaces the name and
  // stops here.
  if (m_prop.IsGenerationPending()) return;
  m_prop.SetGenerationPending(true);
  if (m_channelProp != nullptr) m_channelProp->BeginGeneration();
}

void CTablePage::ApplyControlRules() { EnableControl(kTableList, !ListIsEmpty()); }

void CTablePage::FillTableList() {
  auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kTableList));
  if (list == nullptr) return;
  CWaitCursor wait;
  // Emptied before the query, so a refill adds no duplicates and a failure leaves the list empty,
  // which disables it and the wizard's Next.
  list->ResetContent();
  std::vector<CString> tables;
  CString error;
  if (!nx::odbc_common::ListTables(m_channelProp != nullptr ? m_channelProp->GetSettings() : nx::odbc::Login{}, tables,
                                   error)) {
    AfxMessageBox(error, MB_OK);
    return;
  }
  for (const CString& table : tables) list->AddString(table);
}

bool CTablePage::ListIsEmpty() {
  auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kTableList));
  // A missing control counts as empty, as does the negative count of an error.
  return list == nullptr || list->GetCount() <= 0;
}

bool CTablePage::SelectTable(const CString& table) {
  auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kTableList));
  if (list == nullptr || list->GetCount() <= 0) return false;
  // The search starts at the top of the list because of the -1.
  if (list->SelectString(-1, table) >= 0) return true;
  list->SetCurSel(0);
  return false;
}

CTimingPage::CTimingPage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kTimingWizard, kTimingSheet, kTimingHelp), m_prop(SettingsOf(entry)) {
  ReloadSettings();
  TrackChanges({kMoveToFirstCheck}, {kIntervalEdit});
}

BOOL CTimingPage::OnInitDialog() {
  m_intervalEdit.SubclassDlgItem(kIntervalEdit, this);
  m_intervalEdit.LimitText(kIntervalDigits);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kIntervalSpin))) {
    // The range comes before the position, which would otherwise be clipped to the control's
    // default range.
    spin->SetRange32(static_cast<int>(CSimDeviceProp::kMinInterval), static_cast<int>(CSimDeviceProp::kMaxInterval));
    spin->SetPos32(static_cast<int>(m_interval));
    // A single acceleration entry from second 0: each step changes the interval by 100 ms, however
    // long the arrow is held.
    UDACCEL step{0, kIntervalSpinStep};
    spin->SetAccel(1, &step);
  }
  return CDriverSettingsPage::OnInitDialog();
}

LRESULT CTimingPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CTimingPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CTimingPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kIntervalEdit, m_interval);
  // Has to follow the exchange of the same control, so that a failed range check points to the
  // interval edit.
  DDV_MinMaxUInt(dx, m_interval, CSimDeviceProp::kMinInterval, CSimDeviceProp::kMaxInterval);
  DDX_Check(dx, kMoveToFirstCheck, m_moveToFirst);
}

void CTimingPage::ReloadSettings() {
  m_interval = m_prop.GetInterval();
  m_moveToFirst = m_prop.GetMoveToFirst() ? TRUE : FALSE;
}

void CTimingPage::StoreSettings() {
  if (!IsWizardPage() && !IsModified()) return;
  m_prop.SetInterval(m_interval);
  m_prop.SetMoveToFirst(m_moveToFirst != FALSE);
}

bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CSimDeviceProp*>(entry->customProp) == nullptr) return false;
  if (entry->index == 0) {
    // The property sheet offers the table page only for the table access method; the wizard always
    // does.
    if (!entry->wizard && SettingsOf(entry).GetAccessMethod() != CSimDeviceProp::kTableAccess) return false;
    new CTablePage(entry);
    return true;
  }
  if (entry->index == 1) {
    new CTimingPage(entry);
    return true;
  }
  return false;
}

}  // namespace nx::advsim::pages
