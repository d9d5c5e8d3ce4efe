#include "drivers/modbus/drv_wago_tcp/pages/tcp_ip_page.h"

#include "drivers/modbus/drv_wago_tcp/pages/page_ids.h"
#include "platform/ui/data_exchange.h"

namespace nx::wago::pages {
namespace {

constexpr UINT kMaxPort = 65535;

}  // namespace

CTcpIpPage::CTcpIpPage(CDriverPageEntry* entry) : CWagoDevicePage(entry, kTcpIpWizard, kTcpIpProperty, kTcpIpHelp) {
  TrackChanges({}, {kPort});
}

void CTcpIpPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kPort, shown_.port);
  DDV_MinMaxUInt(dx, shown_.port, 0, kMaxPort);
}

void CTcpIpPage::CopyFields(WagoSettings& stored) const { stored.port = shown_.port; }

}  // namespace nx::wago::pages
