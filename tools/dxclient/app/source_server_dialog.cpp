/*
 * Lets the user enter or edit a source server, moving values between the controls and m_values
 * through DoDataExchange. Name, URL, type and check box changes all end in Changed, which reads
 * the controls back and decides whether OK is enabled. A caller fills m_values between
 * construction and DoModal, and the opening dialog copies them to the controls.
 */
#include "tools/dxclient/app/source_server_dialog.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/help.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_box.h"
#include "tools/dxclient/app/browse_server_dialog.h"
#include "tools/dxclient/app/client_app.h"

namespace nx::dxclient {

CSourceServerDialog::CSourceServerDialog(CClientApp& app, CWnd* parent) : CClientDialog(app, kTemplate, parent) {
  // The preselected type for a new server; it is one of the strings OnInitDialog adds to the list.
  m_values.serverType = u"COM-DA2.04";
  HandleNotification(EN_CHANGE, kName, [this] { Changed(); });
  HandleNotification(EN_CHANGE, kServerUrl, [this] { Changed(); });
  HandleNotification(CBN_SELCHANGE, kServerType, [this] { Changed(); });
  HandleNotification(BN_CLICKED, kDefaultConnected, [this] { Changed(); });
  HandleCommand(kBrowse, [this] {
    CBrowseServerDialog browse(m_app, kBrowseOptions, this);
    if (browse.DoModal() != IDOK || browse.GetChosenUrl().IsEmpty()) return;
    // Reads the typed values first, because UpdateData(FALSE) writes every field back and would
    // otherwise undo unsaved typing in the name.
    UpdateData(TRUE);
    m_values.serverUrl = browse.GetChosenUrl();
    UpdateData(FALSE);
    Changed();
  });
  HandleCommand(kHelp, [this] { m_app.WinHelp(kHelpTopic, HELP_CONTEXT); });
}

BOOL CSourceServerDialog::OnInitDialog() {
  // The server types the OPC DX runtime accepts.
  auto* types = GetDlgItemAs<CComboBox>(kServerType);
  // The list is filled before UpdateData(FALSE) below, since the exchange selects the type by
  // finding its string there.
  for (const WCHAR* type : {u"COM-DA1.0", u"COM-DA2.04", u"COM-DA2.05"}) types->AddString(type);
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  SendMessage(DM_SETDEFID, IDOK, 0);
  UpdateData(FALSE);
  return TRUE;
}

void CSourceServerDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kName, m_values.name);
  DDX_CBString(dx, kServerType, m_values.serverType);
  DDX_Text(dx, kServerUrl, m_values.serverUrl);
  DDX_Check(dx, kDefaultConnected, m_values.defaultConnected);
}

void CSourceServerDialog::Changed() {
  UpdateData(TRUE);
  // The type and the check box do not count here: a name without a URL, or a URL without a name,
  // keeps OK disabled.
  GetDlgItem(IDOK)->EnableWindow(m_values.name.IsEmpty() || m_values.serverUrl.IsEmpty() ? FALSE : TRUE);
}

}  // namespace nx::dxclient
