#include "common/contract/device.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "server/model/driver_host/ip_address_text.h"
#include "server/model/driver_host/server_messages.h"
#include "server/ui/channel_sheets/encapsulation_pages.h"
#include "server/ui/device_sheets/device_sheet_ids.h"
#include "server/ui/device_sheets/settings_pages.h"

namespace nx::ui::devices {
namespace {

constexpr int kMaxPort = 65535;
constexpr int kPortChars = 5;
constexpr UINT kInputs[] = {kEncapsulationIp, kEncapsulationPort, kEncapsulationProtocol};

}  // namespace

CEncapsulationPage::CEncapsulationPage(CDriverPropertySheet& sheet, bool wizard)
    : CDevicePropertyPage(sheet, wizard ? kEncapsulationWizard : kEncapsulationProperty, kHelpEncapsulation) {}

BOOL CEncapsulationPage::OnInitDialog() {
  CDevice& device = *GetDevice();
  m_ip = device.GetEncapsulationIP();
  m_port = device.GetEncapsulationPort();
  m_protocol = device.GetEncapsulationProtocol();
  m_portBox.SubclassDlgItem(kEncapsulationPort, this);
  m_portBox.LimitText(kPortChars);
  if (auto* list = GetDlgItemAs<CComboBox>(kEncapsulationProtocol)) {
    for (ETHERNET_PROTOCOL protocol : {ETHERNET_PROTOCOL_UDP, ETHERNET_PROTOCOL_TCPIP}) {
      list->AddString(channels::ProtocolName(protocol));
    }
  }
  if (!IsWizard()) {
    TrackChanges(EN_CHANGE, {kEncapsulationIp});
    TrackChanges(CBN_EDITCHANGE, {kEncapsulationPort});
    TrackChanges(CBN_SELCHANGE, {kEncapsulationPort, kEncapsulationProtocol});
  }
  return CDevicePropertyPage::OnInitDialog();
}

BOOL CEncapsulationPage::OnSetActive() {
  if (IsWizard()) {
    ShowBackAndNext();
  } else {
    // A channel without encapsulation shows the values disabled and neither checks nor
    // stores them.
    const bool used = Sheet().UsesEncapsulationPort();
    for (UINT id : kInputs) EnableControl(id, used);
    SetForward(used);
  }
  return CDevicePropertyPage::OnSetActive();
}

void CEncapsulationPage::DoDataExchange(CDataExchange* dx) {
  if (!dx->m_bSaveAndValidate) {
    DDX_Text(dx, kEncapsulationIp, m_ip);
    DDX_Text(dx, kEncapsulationPort, m_port);
    DDX_CBIndex(dx, kEncapsulationProtocol, m_protocol);
    return;
  }
  if (!MovingForward()) return;
  DDX_Text(dx, kEncapsulationIp, m_ip);
  if (!IsValidIPAddress(m_ip)) {
    MessageBoxById(kMsgInvalidIpAddress);
    dx->Fail();
  }
  DDX_Text(dx, kEncapsulationPort, m_port);
  DDV_MinMaxInt(dx, m_port, 0, kMaxPort);
  DDX_CBIndex(dx, kEncapsulationProtocol, m_protocol);
  CDevice& device = *GetDevice();
  device.SetEncapsulationIP(m_ip);
  device.SetEncapsulationPort(m_port);
  device.SetEncapsulationProtocol(static_cast<ETHERNET_PROTOCOL>(m_protocol));
}

void CEncapsulationPage::OnOK() {
  if (m_hWnd != nullptr) ClearModified();
}

}  // namespace nx::ui::devices
