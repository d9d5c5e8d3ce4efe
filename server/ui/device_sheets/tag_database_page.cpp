/*
 * Edits how a device's tags are generated and, on the property sheet, starts a generation at once.
 * Values are copied from the device into members when the dialog opens, exchanged with the
 * controls, and written back by one store routine shared by Next, Apply and the generate button.
 * While a generation is pending the inputs are disabled, and a timer polls the device to enable
 * them again. The wizard form has neither the button's handler nor the timer.
 */
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "server/model/driver_host/server_messages.h"
#include "server/ui/channel_sheets/channel_page.h"
#include "server/ui/device_sheets/device_sheet_ids.h"
#include "server/ui/device_sheets/settings_pages.h"
#include "server/ui/device_sheets/summary_texts.h"

namespace nx::ui::devices {
namespace {

// These are switched as one group, so OnTimer can read the state of the whole group from the
// generate button alone.
constexpr UINT kInputs[] = {kGenerateNow, kDatabaseStartup, kDatabaseAction, kDatabaseGroup, kAllowSubgroups};

void FillList(CWnd& page, UINT id, std::span<const UINT> texts) {
  if (auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(id))) {
    for (UINT text : texts) list->AddString(channels::LoadText(text));
  }
}

}  // namespace

CTagDatabasePage::CTagDatabasePage(CDriverPropertySheet& sheet, bool wizard)
    : CDevicePropertyPage(sheet, wizard ? kDatabaseWizard : kDatabaseProperty, kHelpDatabase) {}

BOOL CTagDatabasePage::OnInitDialog() {
  CDevice& device = *GetDevice();
  m_startup = device.GetAutoTagCreateOnStart();
  m_action = device.GetAutoTagCreateAction();
  m_group = device.GetAutoTagCreateGroupName();
  m_allowSubgroups = device.GetAutoTagCreateAllowSubgroups() != 0;
  FillList(*this, kDatabaseStartup, kStartupTexts);
  FillList(*this, kDatabaseAction, kActionTexts);
  m_groupEdit.Attach(*this, kDatabaseGroup);
  // The timer runs even when nothing is pending at opening, because a generation can be started
  // later from this page.
  if (!IsWizard()) {
    if (device.GetAutoTagCreatePending()) EnableInputs(false);
    SetTimer(kPendingTimer, kPendingTimerMs);
    HandleCommand(kGenerateNow, [this] { OnGenerateNow(); });
    for (auto [code, id] : {std::pair{CBN_SELCHANGE, kDatabaseStartup}, std::pair{CBN_SELCHANGE, kDatabaseAction},
                            std::pair{EN_CHANGE, kDatabaseGroup}, std::pair{BN_CLICKED, kAllowSubgroups}}) {
      HandleNotification(code, id, [this] {
        SetModified(TRUE);
        MarkModified();
      });
    }
  }
  // The base call comes last, since it runs the exchange that puts the members loaded above into
  // the controls.
  return CDevicePropertyPage::OnInitDialog();
}

BOOL CTagDatabasePage::OnSetActive() {
  if (IsWizard()) ShowBackAndNext();
  return CDevicePropertyPage::OnSetActive();
}

void CTagDatabasePage::DoDataExchange(CDataExchange* dx) {
  DDX_CBIndex(dx, kDatabaseStartup, m_startup);
  DDX_CBIndex(dx, kDatabaseAction, m_action);
  DDX_Text(dx, kDatabaseGroup, m_group);
  // An empty group passes and is tested first, so the first character is read only when there is
  // one.
  if (dx->m_bSaveAndValidate && !m_group.IsEmpty() && m_group[0] == u'_') {
    MessageBoxById(kMsgNameLeadingUnderscore);
    dx->Fail();
  }
  DDX_Check(dx, kAllowSubgroups, m_allowSubgroups);
  // Storing waits until each field has been exchanged and checked, so a refused group writes
  // nothing. Moving back in the wizard does not store.
  if (dx->m_bSaveAndValidate && IsWizard() && MovingForward()) Store();
}

void CTagDatabasePage::Store() {
  CDevice& device = *GetDevice();
  device.SetAutoTagCreateOnStart(static_cast<_tagAUTODBSTARTUP>(m_startup));
  device.SetAutoTagCreateAction(static_cast<_tagAUTODBACTION>(m_action));
  device.SetAutoTagCreateGroupName(m_group);
  device.SetAutoTagCreateAllowSubgroups(m_allowSubgroups ? 1 : 0);
}

void CTagDatabasePage::OnGenerateNow() {
  // A refused field ends the command before anything is stored or started.
  if (!UpdateData(TRUE)) return;
  Store();
  SetModified(FALSE);
  GetChannel()->AutoGenerateTagDatabase(GetDevice());
  EnableInputs(false);
  // The settings are already in the device, so Cancel could no longer take them back and the sheet
  // offers Close instead.
  CancelToClose();
}

void CTagDatabasePage::EnableInputs(bool enable) {
  for (UINT id : kInputs) EnableControl(id, enable);
}

void CTagDatabasePage::OnTimer(UINT_PTR id) {
  if (id != kPendingTimer) return;
  CWnd* button = GetDlgItem(kGenerateNow);
  // The disabled button doubles as the note that a generation is being waited for. Once the inputs
  // are enabled, later ticks change nothing.
  if (button != nullptr && !button->IsWindowEnabled() && !GetDevice()->GetAutoTagCreatePending()) EnableInputs(true);
}

void CTagDatabasePage::OnDestroy() {
  if (!IsWizard()) KillTimer(kPendingTimer);
  CDevicePropertyPage::OnDestroy();
}

void CTagDatabasePage::OnOK() {
  // A page that was not opened has no window, and its members still hold their initial zeros.
  // Storing them would overwrite the device's settings.
  if (m_hWnd == nullptr) return;
  Store();
  ClearModified();
}

}  // namespace nx::ui::devices
