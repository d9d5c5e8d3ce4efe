#include "drivers/modbus/drv_modbus_tcp/pages/ethernet_page.h"

#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_tcp::pages {
namespace {

constexpr UINT kMaxPort = 65535;
constexpr int kTcpIndex = 0;
constexpr int kUdpIndex = 1;

}  // namespace

void FillProtocolList(CWnd& page, UINT listId) {
  if (auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(listId))) {
    list->ResetContent();
    list->AddString(u"TCP/IP");
    list->AddString(u"UDP");
  }
}

CEthernetPage::CEthernetPage(CDriverPageEntry* entry)
    : CEthernetDevicePage(entry, kEthernetWizard, kEthernetProperty, kEthernetHelp) {
  TrackChanges({}, {kPort}, {kProtocol});
}

BOOL CEthernetPage::OnInitDialog() {
  FillProtocolList(*this, kProtocol);
  return CEthernetDevicePage::OnInitDialog();
}

void CEthernetPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kPort, shown_.port);
  DDV_MinMaxUInt(dx, shown_.port, 0, kMaxPort);
  int protocol = shown_.tcp ? kTcpIndex : kUdpIndex;
  DDX_CBIndex(dx, kProtocol, protocol);
  shown_.tcp = protocol != kUdpIndex;
}

void CEthernetPage::CopyFields(DeviceSettings& stored) const {
  stored.port = shown_.port;
  stored.tcp = shown_.tcp;
}

void CEthernetPage::ApplyControlRules() { EnableControl(kProtocol, DeviceModel() == Model::Modbus); }

}  // namespace nx::modbus_tcp::pages
