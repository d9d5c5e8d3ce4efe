#include "server/dde/dde_settings_page.h"

#include "platform/sync/message_queue.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_messages.h"
#include "server/dde/dde_settings.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/settings/settings_help.h"

namespace nx::dde {
namespace {

constexpr int kMaxClientUpdateChars = 5;
constexpr int kMaxRequestTimeoutChars = 2;
constexpr UINT kMillisecondsPerSecond = 1000;
constexpr UINT kClientUpdateStep = 100;
constexpr int kDependentControls[] = {CDdeSettingsPage::kNetDdeBox,         CDdeSettingsPage::kServiceNameEdit,
                                      CDdeSettingsPage::kPackedBox,         CDdeSettingsPage::kXlTableBox,
                                      CDdeSettingsPage::kTextBox,           CDdeSettingsPage::kClientUpdateEdit,
                                      CDdeSettingsPage::kRequestTimeoutEdit};

}  // namespace

CDdeSettingsPage::CDdeSettingsPage(CDdeSettings& settings)
    : CPropertyPage(kTemplate),
      m_settings(settings),
      m_serviceName(settings.serviceName),
      m_enabled(settings.enabled),
      m_useNetDde(settings.useNetDde),
      m_packedAllowed(settings.packedAllowed),
      m_textAllowed(settings.textAllowed),
      m_xlTableAllowed(settings.xlTableAllowed),
      m_clientUpdateMs(settings.clientUpdateMs),
      m_requestTimeoutSeconds(settings.requestTimeoutMs / kMillisecondsPerSecond) {
  for (int box : {kNetDdeBox, kPackedBox, kXlTableBox, kTextBox}) {
    HandleNotification(BN_CLICKED, static_cast<UINT>(box), [this] { MarkModified(); });
  }
  for (int edit : {kServiceNameEdit, kClientUpdateEdit, kRequestTimeoutEdit}) {
    HandleNotification(EN_CHANGE, static_cast<UINT>(edit), [this] { MarkModified(); });
  }
  HandleNotification(BN_CLICKED, kEnabledBox, [this] {
    UpdateEnabledState();
    MarkModified();
  });
  nx::settings::OfferHelp(*this, kHelpContext);
}

BOOL CDdeSettingsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  GetDlgItem(kServiceNameEdit)->SendMessage(EM_LIMITTEXT, CDdeSettings::kMaxServiceName);
  GetDlgItem(kClientUpdateEdit)->SendMessage(EM_LIMITTEXT, kMaxClientUpdateChars);
  GetDlgItem(kRequestTimeoutEdit)->SendMessage(EM_LIMITTEXT, kMaxRequestTimeoutChars);
  CWnd& clientUpdateSpin = *GetDlgItem(kClientUpdateSpin);
  clientUpdateSpin.SendMessage(UDM_SETRANGE32, CDdeSettings::kMinClientUpdateMs, CDdeSettings::kMaxClientUpdateMs);
  UDACCEL step{0, kClientUpdateStep};
  clientUpdateSpin.SendMessage(UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
  GetDlgItem(kRequestTimeoutSpin)
      ->SendMessage(UDM_SETRANGE32, CDdeSettings::kMinRequestTimeoutMs / kMillisecondsPerSecond,
                    CDdeSettings::kMaxRequestTimeoutMs / kMillisecondsPerSecond);
  UpdateEnabledState();
  m_modified = false;
  SetModified(FALSE);
  return TRUE;
}

void CDdeSettingsPage::UpdateEnabledState() {
  const bool enabled = IsDlgButtonChecked(kEnabledBox) == BST_CHECKED;
  for (int id : kDependentControls) GetDlgItem(id)->EnableWindow(enabled);
}

void CDdeSettingsPage::MarkModified() {
  m_modified = true;
  SetModified(TRUE);
}

void CDdeSettingsPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kEnabledBox, m_enabled);
  DDX_Check(dx, kNetDdeBox, m_useNetDde);
  DDX_Check(dx, kPackedBox, m_packedAllowed);
  DDX_Check(dx, kTextBox, m_textAllowed);
  DDX_Check(dx, kXlTableBox, m_xlTableAllowed);
  DDX_Text(dx, kServiceNameEdit, m_serviceName);
  if (dx->m_bSaveAndValidate && m_serviceName.IsEmpty()) {
    AfxMessageBox(nx::model::host::ServerText(kMsgEmptyServiceName), MB_OK | MB_ICONEXCLAMATION);
    dx->Fail();
  }
  DDX_Text(dx, kClientUpdateEdit, m_clientUpdateMs);
  DDV_MinMaxUInt(dx, m_clientUpdateMs, CDdeSettings::kMinClientUpdateMs, CDdeSettings::kMaxClientUpdateMs);
  DDX_Text(dx, kRequestTimeoutEdit, m_requestTimeoutSeconds);
  DDV_MinMaxUInt(dx, m_requestTimeoutSeconds, CDdeSettings::kMinRequestTimeoutMs / kMillisecondsPerSecond,
                 CDdeSettings::kMaxRequestTimeoutMs / kMillisecondsPerSecond);
}

BOOL CDdeSettingsPage::OnApply() {
  if (!m_modified) return CPropertyPage::OnApply();
  // A reserved name is not taken: the category keeps its name, and the page shows it again.
  if (m_serviceName.CompareNoCase(m_settings.reservedServiceName) != 0) m_settings.serviceName = m_serviceName;
  m_serviceName = m_settings.serviceName;
  SetDlgItemText(kServiceNameEdit, m_serviceName);
  m_settings.enabled = m_enabled;
  m_settings.useNetDde = m_useNetDde;
  m_settings.packedAllowed = m_packedAllowed;
  m_settings.textAllowed = m_textAllowed;
  m_settings.xlTableAllowed = m_xlTableAllowed;
  m_settings.clientUpdateMs = m_clientUpdateMs;
  m_settings.requestTimeoutMs = m_requestTimeoutSeconds * kMillisecondsPerSecond;
  m_modified = false;
  PostMessageW(nx::model::host::App().GetMainWindow(), WM_COMMAND, kRestartDdeCommand, 0);
  return CPropertyPage::OnApply();
}

}  // namespace nx::dde
