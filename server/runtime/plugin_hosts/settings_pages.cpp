#include "server/runtime/plugin_hosts/settings_pages.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/help.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/plugin_settings.h"
#include "server/runtime/settings/settings_texts.h"

namespace nx::plugins {
namespace {

constexpr int kMaxUpdateChars = 5;
constexpr UINT kSpinStep = 100;

constexpr nx::ui::ControlTemplate kDxControls[] = {
    {WC_BUTTON, CDxSettingsPage::kEnabledBox, u"&Enable OPC DX", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 10, 200, 26}},
};
constexpr nx::ui::ControlTemplate kLoggerControls[] = {
    {WC_BUTTON,
     CTabloggerSettingsPage::kEnabledBox,
     u"&Enable the data logger",
     BS_AUTOCHECKBOX | WS_TABSTOP,
     {10, 10, 200, 26}},
};
constexpr nx::ui::ControlTemplate kIoServerControls[] = {
    {WC_BUTTON, CIoServerSettingsPage::kEnabledBox, u"&Enabled", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 10, 200, 26}},
    {WC_STATIC, 0xFFFF, u"&Client update (ms):", 0, {10, 40, 120, 56}},
    {WC_EDIT, CIoServerSettingsPage::kUpdateEdit, u"", WS_TABSTOP | ES_NUMBER, {125, 38, 185, 58}},
    {UPDOWN_CLASS,
     CIoServerSettingsPage::kUpdateSpin,
     u"",
     UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS,
     {185, 38, 201, 58}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {CDxSettingsPage::kTemplate, u"OPC DX", {260, 80}, kDxControls},
    {CTabloggerSettingsPage::kTemplate, u"Data Log", {260, 80}, kLoggerControls},
    {CIoServerSettingsPage::kTemplate, u"FastDDE/SuiteLink", {260, 80}, kIoServerControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// The sheet's Help button opens the topic of the server's help file.
void OfferHelp(CPropertyPage& page, DWORD helpContext) {
  page.m_psp.dwFlags |= PSP_HASHELP;
  page.HandleCommand(IDHELP, [helpContext] { nx::model::Dialogs().WinHelp(helpContext, HELP_CONTEXT); });
}

}  // namespace

CPlugInEnablePage::CPlugInEnablePage(UINT templateId, int checkBoxId, DWORD helpContext, bool enabled,
                                     std::function<void(bool)> apply)
    : CPropertyPage(templateId), m_checkBoxId(checkBoxId), m_enabled(enabled), m_apply(std::move(apply)) {
  HandleNotification(BN_CLICKED, checkBoxId, [this] { SetModified(TRUE); });
  if (helpContext != 0) OfferHelp(*this, helpContext);
}

void CPlugInEnablePage::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, m_checkBoxId, m_enabled); }

BOOL CPlugInEnablePage::OnApply() {
  m_apply(m_enabled);
  return CPropertyPage::OnApply();
}

CIoServerSettingsPage::CIoServerSettingsPage(CIoServerSettings& settings)
    : CPropertyPage(kTemplate),
      m_settings(settings),
      m_enabled(settings.IsEnabled()),
      m_updateMs(settings.GetClientUpdateMs()) {
  HandleNotification(BN_CLICKED, kEnabledBox, [this] {
    GetDlgItem(kUpdateEdit)->EnableWindow(IsDlgButtonChecked(kEnabledBox) == BST_CHECKED);
    OnChanged();
  });
  HandleNotification(EN_CHANGE, kUpdateEdit, [this] { OnChanged(); });
  OfferHelp(*this, kHelpContext);
}

BOOL CIoServerSettingsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  GetDlgItem(kUpdateEdit)->SendMessage(EM_LIMITTEXT, kMaxUpdateChars);
  CWnd* spin = GetDlgItem(kUpdateSpin);
  spin->SendMessage(UDM_SETRANGE32, CIoServerSettings::kMinClientUpdateMs, CIoServerSettings::kMaxClientUpdateMs);
  UDACCEL step{0, kSpinStep};
  spin->SendMessage(UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
  GetDlgItem(kUpdateEdit)->EnableWindow(m_enabled);
  m_changed = false;
  return TRUE;
}

void CIoServerSettingsPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kEnabledBox, m_enabled);
  DDX_Text(dx, kUpdateEdit, m_updateMs);
  DDV_MinMaxUInt(dx, m_updateMs, CIoServerSettings::kMinClientUpdateMs, CIoServerSettings::kMaxClientUpdateMs);
}

void CIoServerSettingsPage::OnChanged() {
  m_changed = true;
  SetModified(TRUE);
}

BOOL CIoServerSettingsPage::OnApply() {
  if (m_changed) {
    m_settings.SetEnabled(m_enabled);
    m_settings.SetClientUpdateMs(m_updateMs);
    m_settings.Save();
    m_changed = false;
    if (!m_toldOfRestart) {
      m_toldOfRestart = true;
      MessageBoxById(nx::settings::kMsgSettingsAtNextStart);
    }
  }
  return CPropertyPage::OnApply();
}

}  // namespace nx::plugins
