/*
 * Edits the Ethernet settings of a serial channel on two pages that work alike. Opening a page
 * copies the channel's values into members, the data exchange moves them between members and
 * controls, and OnOK writes them to the channel. OnOK stores nothing for a page without a window,
 * whose members still hold their defaults. Both pages ask IsUsingEthernet whenever they are shown,
 * so a change made on another page decides which inputs are enabled.
 */
#include "server/ui/channel_sheets/encapsulation_pages.h"

#include "common/contract/channel.h"
#include "common/contract/driver_info.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/ip_address_text.h"
#include "server/model/driver_host/server_messages.h"
#include "server/ui/channel_sheets/channel_property_sheet.h"
#include "server/ui/channel_sheets/channel_sheet_ids.h"
#include "server/ui/channel_sheets/identity_pages.h"
#include "server/ui/channel_sheets/network_adapter_page.h"
#include "server/ui/channel_sheets/serial_pages.h"

namespace nx::ui::channels {
namespace {

constexpr int kMaxPort = 65535;
constexpr int kMinTimeoutS = 1;
constexpr int kMaxTimeoutS = 999;
// Five digits hold 65535 but also 70000, so the range check on saving is still needed.
constexpr int kPortChars = 5;
constexpr int kTimeoutChars = 3;
constexpr UINT kEncapsulationInputs[] = {kAdapterList, kEncapsulationIp, kEthernetPort, kEthernetProtocol,
                                         kConnectTimeout};
constexpr UINT kUnsolicitedListenControls[] = {kUnsolicitedPortLabel, kEthernetPort, kUnsolicitedProtocolLabel,
                                               kEthernetProtocol};
// The pages cast the list index to ETHERNET_PROTOCOL, so the order must match the enum's values,
// with UDP first for ProtocolName.
constexpr const WCHAR* kProtocolNames[] = {u"UDP", u"TCP/IP"};

void FillProtocols(CWnd& page) {
  if (auto* list = page.GetDlgItemAs<CComboBox>(kEthernetProtocol)) {
    for (const WCHAR* name : kProtocolNames) list->AddString(name);
  }
}

void LimitPort(CWnd& page) {
  if (auto* port = page.GetDlgItemAs<CComboBox>(kEthernetPort)) port->LimitText(kPortChars);
}

}  // namespace

// A value other than UDP gets the TCP/IP name.
const WCHAR* ProtocolName(ETHERNET_PROTOCOL protocol) {
  return protocol == ETHERNET_PROTOCOL_UDP ? kProtocolNames[0] : kProtocolNames[1];
}

CEncapsulationPage::CEncapsulationPage(CChannelPropertySheet& sheet)
    : CChannelPropertyPage(sheet, kEncapsulationWizard, kEncapsulationProperty) {}

BOOL CEncapsulationPage::OnInitDialog() {
  CChannel& channel = *GetChannel();
  // The lists are filled and the members set before the base call at the end, which, as in MFC,
  // moves the members into the controls.
  if (auto* list = GetDlgItemAs<CComboBox>(kAdapterList)) m_adapter = FillAdapterList(*list, channel);
  FillProtocols(*this);
  LimitPort(*this);
  if (auto* timeout = GetDlgItemAs<CEdit>(kConnectTimeout)) timeout->LimitText(kTimeoutChars);
  m_ip = channel.GetEncapsulationIP();
  m_port = channel.GetEncapsulationPort();
  m_protocol = channel.GetEncapsulationProtocol();
  m_timeout = channel.GetEncapsulationConnectTimeout();
  TrackChanges(CBN_SELCHANGE, {kAdapterList, kEthernetProtocol});
  TrackChanges(EN_CHANGE, {kEncapsulationIp, kConnectTimeout});
  TrackChanges(CBN_EDITCHANGE, {kEthernetPort});
  return CChannelPropertyPage::OnInitDialog();
}

BOOL CEncapsulationPage::OnSetActive() {
  // One switch governs both the inputs and their checks: with the inputs disabled, an empty
  // address must not hold the user on the page.
  m_validates = GetChannel()->IsUsingEthernet();
  for (UINT id : kEncapsulationInputs) EnableControl(*this, id, m_validates);
  return CChannelPropertyPage::OnSetActive();
}

void CEncapsulationPage::DoDataExchange(CDataExchange* dx) {
  DDX_CBString(dx, kAdapterList, m_adapter);
  DDX_Text(dx, kEncapsulationIp, m_ip);
  DDX_Text(dx, kEthernetPort, m_port);
  DDX_CBIndex(dx, kEthernetProtocol, m_protocol);
  DDX_Text(dx, kConnectTimeout, m_timeout);
  if (!dx->m_bSaveAndValidate || !m_validates) return;
  // PrepareEditCtrl comes before Fail so that the focus returns to the address; Fail throws, so
  // the range checks below run only after a valid address.
  if (!IsValidIPAddress(m_ip)) {
    dx->PrepareEditCtrl(kEncapsulationIp);
    MessageBoxById(kMsgInvalidIpAddress);
    dx->Fail();
  }
  // Port 0 passes, a time-out of 0 does not.
  DDV_MinMaxInt(dx, m_port, 0, kMaxPort);
  DDV_MinMaxInt(dx, m_timeout, kMinTimeoutS, kMaxTimeoutS);
}

void CEncapsulationPage::OnOK() {
  if (m_hWnd != nullptr) {
    CChannel& channel = *GetChannel();
    StoreAdapter(channel, m_adapter);
    channel.SetEncapsulationIP(m_ip);
    channel.SetEncapsulationPort(m_port);
    channel.SetEncapsulationProtocol(static_cast<ETHERNET_PROTOCOL>(m_protocol));
    channel.SetEncapsulationConnectTimeout(m_timeout);
  }
  CChannelPropertyPage::OnOK();
}

LRESULT CEncapsulationPage::NextPage() { return kWriteOptimizationWizard; }
LRESULT CEncapsulationPage::BackPage() { return AdapterBackPage(Sheet()); }

CUnsolicitedPage::CUnsolicitedPage(CChannelPropertySheet& sheet)
    : CChannelPropertyPage(sheet, kUnsolicitedWizard, kUnsolicitedProperty) {}

BOOL CUnsolicitedPage::OnInitDialog() {
  CChannel& channel = *GetChannel();
  _tagCOMPARAMS params;
  channel.GetCommParams(params);
  const bool throughAdapter = (Driver()->GetFlags() & kDriverFlagEncapsulation) != 0;
  // Mode 0 needs both the encapsulation port and a driver with the encapsulation flag. A channel
  // on kEncapsulationPort whose driver lacks the flag opens in mode 1, and OnOK then stores
  // kUnsolicitedPort.
  m_mode = params.nPort == kEncapsulationPort && throughAdapter ? 0 : 1;
  m_port = channel.GetUnsolicitedEncapsulationPort();
  m_protocol = channel.GetUnsolicitedEncapsulationProtocol();
  if (auto* modes = GetDlgItemAs<CComboBox>(kUnsolicitedMode)) {
    // The order of the two texts gives m_mode its meaning: 0 is encapsulation, 1 is unsolicited.
    modes->AddString(LoadText(kTextEncapsulationMode));
    modes->AddString(LoadText(kTextUnsolicitedMode));
  }
  FillProtocols(*this);
  LimitPort(*this);
  HandleNotification(CBN_SELCHANGE, kUnsolicitedMode, [this] {
    // Taken straight from the list, because ShowModeControls needs the new mode before the next
    // data exchange.
    if (auto* modes = GetDlgItemAs<CComboBox>(kUnsolicitedMode)) m_mode = modes->GetCurSel();
    ShowModeControls();
    MarkModified();
  });
  TrackChanges(CBN_SELCHANGE, {kEthernetProtocol});
  TrackChanges(CBN_EDITCHANGE, {kEthernetPort});
  return CChannelPropertyPage::OnInitDialog();
}

// Visibility follows the mode, enabling follows the channel: in mode 1 without Ethernet the port
// and protocol show but take no input.
void CUnsolicitedPage::ShowModeControls() {
  const bool ethernet = GetChannel()->IsUsingEthernet();
  for (UINT id : kUnsolicitedListenControls) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(m_mode == 1 ? SW_SHOW : SW_HIDE);
  }
  EnableControl(*this, kEthernetPort, ethernet);
  EnableControl(*this, kEthernetProtocol, ethernet);
}

BOOL CUnsolicitedPage::OnSetActive() {
  const BOOL shown = CChannelPropertyPage::OnSetActive();
  EnableControl(*this, kUnsolicitedMode,
                GetChannel()->IsUsingEthernet() && (Driver()->GetFlags() & kDriverFlagEncapsulation) != 0);
  ShowModeControls();
  return shown;
}

void CUnsolicitedPage::DoDataExchange(CDataExchange* dx) {
  DDX_CBIndex(dx, kUnsolicitedMode, m_mode);
  DDX_Text(dx, kEthernetPort, m_port);
  DDV_MinMaxInt(dx, m_port, 0, kMaxPort);
  DDX_CBIndex(dx, kEthernetProtocol, m_protocol);
}

void CUnsolicitedPage::OnOK() {
  if (m_hWnd == nullptr) return;
  CChannel& channel = *GetChannel();
  _tagCOMPARAMS params;
  channel.GetCommParams(params);
  // The port is read from the channel now, not when the page opened, so one stored in between
  // counts. A channel on another port, such as a real COM port, keeps it, and its listening port
  // and protocol stay untouched.
  if (params.nPort == kEncapsulationPort || params.nPort == kUnsolicitedPort) {
    params.nPort = m_mode == 1 ? kUnsolicitedPort : kEncapsulationPort;
    channel.SetCommParams(params);
    channel.SetUnsolicitedEncapsulationPort(m_port);
    channel.SetUnsolicitedEncapsulationProtocol(static_cast<ETHERNET_PROTOCOL>(m_protocol));
  }
  CChannelPropertyPage::OnOK();
}

LRESULT CUnsolicitedPage::NextPage() { return kNetworkAdapterWizard; }
LRESULT CUnsolicitedPage::BackPage() { return SerialOrIdentityPage(Sheet()); }

}  // namespace nx::ui::channels
