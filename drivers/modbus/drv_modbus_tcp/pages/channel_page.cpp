#include "drivers/modbus/drv_modbus_tcp/pages/channel_page.h"

#include "common/contract/channel.h"
#include "drivers/modbus/drv_modbus_tcp/pages/ethernet_page.h"
#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_tcp::pages {
namespace {

constexpr UINT kMaxPort = 65535;
constexpr UINT kWizardOrder[] = {kChannelWizard};

}  // namespace

CChannelPage::CChannelPage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kChannelWizard, kChannelProperty, kChannelHelp),
      m_prop(*static_cast<CModbusEthernetChannelProp*>(entry->customProp)) {
  ReloadSettings();
  for (UINT id : {kSingleSocket, kMultipleSockets}) {
    HandleNotification(BN_CLICKED, id, [this] {
      OnControlChanged();
      EnableSocketCount(IsDlgButtonChecked(kMultipleSockets) == BST_CHECKED);
    });
  }
  TrackChanges({}, {kMaxSocketsEdit, kGlobalPort}, {kGlobalProtocol});
}

BOOL CChannelPage::OnInitDialog() {
  FillProtocolList(*this, kGlobalProtocol);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kMaxSocketsSpin)) spin->SetRange32(1, kMaxSocketsPerDevice);
  return CDriverSettingsPage::OnInitDialog();
}

LRESULT CChannelPage::OnWizardNext() { return WizardStep(kWizardOrder, 1); }
LRESULT CChannelPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

void CChannelPage::DoDataExchange(CDataExchange* dx) {
  DDX_Radio(dx, kSingleSocket, m_socketChoice);
  DDX_Text(dx, kMaxSocketsEdit, m_maxSockets);
  DDV_MinMaxInt(dx, m_maxSockets, 1, kMaxSocketsPerDevice);
  DDX_Text(dx, kGlobalPort, m_globalPort);
  DDV_MinMaxUInt(dx, m_globalPort, 0, kMaxPort);
  DDX_CBIndex(dx, kGlobalProtocol, m_globalProtocol);
}

bool CChannelPage::IsInUse() const { return Entry().channel != nullptr && Entry().channel->GetRefCount() != 0; }

void CChannelPage::ReloadSettings() {
  int max = 1;
  m_socketChoice = m_prop.IsMultipleSockets(max) ? 1 : 0;
  m_maxSockets = max;
  m_globalPort = m_prop.GetGlobalPort();
  m_globalProtocol = m_prop.GetGlobalProtocol() == ServerProtocol::Udp ? 1 : 0;
}

void CChannelPage::StoreSettings() {
  m_prop.SetSocketUsage(m_socketChoice == 1, m_maxSockets);
  m_prop.SetGlobalPort(m_globalPort);
  m_prop.SetGlobalProtocol(m_globalProtocol == 1 ? ServerProtocol::Udp : ServerProtocol::Tcp);
}

void CChannelPage::ApplyControlRules() { EnableSocketCount(m_socketChoice == 1); }

void CChannelPage::EnableSocketCount(bool perDevice) {
  for (UINT id : {kMaxSocketsEdit, kMaxSocketsSpin}) EnableControl(id, perDevice);
}

}  // namespace nx::modbus_tcp::pages
