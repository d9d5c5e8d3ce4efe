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

}  // namespace

CChannelPage::CChannelPage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kChannelWizard, kChannelProperty, kChannelHelp),
      prop_(*static_cast<CModbusEthernetChannelProp*>(entry->customProp)) {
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

void CChannelPage::DoDataExchange(CDataExchange* dx) {
  DDX_Radio(dx, kSingleSocket, socketChoice_);
  DDX_Text(dx, kMaxSocketsEdit, maxSockets_);
  DDV_MinMaxInt(dx, maxSockets_, 1, kMaxSocketsPerDevice);
  DDX_Text(dx, kGlobalPort, globalPort_);
  DDV_MinMaxUInt(dx, globalPort_, 0, kMaxPort);
  DDX_CBIndex(dx, kGlobalProtocol, globalProtocol_);
}

bool CChannelPage::IsInUse() const { return Entry().channel != nullptr && Entry().channel->GetRefCount() != 0; }

void CChannelPage::ReloadSettings() {
  int max = 1;
  socketChoice_ = prop_.IsMultipleSockets(max) ? 1 : 0;
  maxSockets_ = max;
  globalPort_ = prop_.GetGlobalPort();
  globalProtocol_ = prop_.GetGlobalProtocol() == ServerProtocol::Udp ? 1 : 0;
}

void CChannelPage::StoreSettings() {
  prop_.SetSocketUsage(socketChoice_ == 1, maxSockets_);
  prop_.SetGlobalPort(globalPort_);
  prop_.SetGlobalProtocol(globalProtocol_ == 1 ? ServerProtocol::Udp : ServerProtocol::Tcp);
}

void CChannelPage::ApplyControlRules() { EnableSocketCount(socketChoice_ == 1); }

void CChannelPage::EnableSocketCount(bool perDevice) {
  for (UINT id : {kMaxSocketsEdit, kMaxSocketsSpin}) EnableControl(id, perDevice);
}

}  // namespace nx::modbus_tcp::pages
