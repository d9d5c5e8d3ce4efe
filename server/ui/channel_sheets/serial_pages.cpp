/*
 * Edits a channel's COM parameters and RTS timing, and decides which wizard page follows the
 * serial settings. CSerialPage loads the channel into m_params and a few members, lets the
 * driver's flags decide what is offered, and writes m_params back in OnOK. Modem, encapsulation
 * and manual RTS restrict one another; ApplyEnablingRules settles that after each click and
 * activation. Other pages read the resulting members through the serial page, so these must be
 * current before the controls are next saved.
 */
#include "server/ui/channel_sheets/serial_pages.h"

#include "common/contract/channel.h"
#include "common/contract/driver_info.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/modem/tapi_manager.h"
#include "server/ui/channel_sheets/channel_property_sheet.h"
#include "server/ui/channel_sheets/channel_sheet_ids.h"
#include "server/ui/channel_sheets/identity_pages.h"

namespace nx::ui::channels {
namespace {

// List entry 0 is the "none" text, so entry n is COM n. The highest, 100, stays below the two
// encapsulation ports 101 and 102, which have no entry.
constexpr int kComPorts = 100;
constexpr DWORD kBaudRates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};
constexpr int kDataBitCounts[] = {5, 6, 7, 8};
// The order is fixed by DoDataExchange, which maps these entries to the indexes 0, 1 and 2.
constexpr WCHAR kParityLetters[] = {u'N', u'O', u'E'};
// The controls that are locked together while a modem or encapsulation takes the place of a plain
// COM port.
constexpr UINT kLineSettings[] = {kSerialPort, kBaudRate, kDataBits, kParity, kStopBits1, kStopBits2, kFlowControl};
constexpr UINT kRtsEdits[] = {kRtsRaise, kRtsDrop, kRtsWait};
constexpr UINT kMaxRtsMs = 2550;

// A channel without a driver yields no flags, so nothing that depends on the driver is offered.
DWORD FlagsOf(CChannel* channel) {
  CDriver* driver = channel->GetDriver();
  return driver != nullptr ? driver->GetFlags() : 0;
}

bool IsEncapsulationPort(LONG port) { return port == kEncapsulationPort || port == kUnsolicitedPort; }

// Whether another channel of the table has the COM port.
bool PortUsedElsewhere(CChannelPropertySheet& sheet, LONG port) {
  CChannelTable* table = sheet.GetChannelTable();
  if (table == nullptr) return false;
  for (int i = 0; i < table->GetCount(); ++i) {
    auto* other = static_cast<CChannel*>(table->GetAt(i));
    if (other == sheet.GetChannel()) continue;
    _tagCOMPARAMS params;
    other->GetCommParams(params);
    if (params.nPort == port) return true;
  }
  return false;
}

}  // namespace

CSerialPage::CSerialPage(CChannelPropertySheet& sheet) : CChannelPropertyPage(sheet, kSerialWizard, kSerialProperty) {}

// The parameters are cleared first so that no value of an earlier read remains. An encapsulation
// port has no list entry: port 101 sets m_encapsulation and shows entry 0, while port 3 shows
// entry 3.
void CSerialPage::ReadChannel() {
  m_params = _tagCOMPARAMS{};
  GetChannel()->GetCommParams(m_params);
  m_encapsulation = IsEncapsulationPort(m_params.nPort);
  m_portIndex = m_encapsulation ? 0 : static_cast<int>(m_params.nPort);
  m_flow = static_cast<int>(m_params.dwFlowControl);
  m_modem = m_params.dwUseModem != 0;
  m_option = m_params.dwReportErrors != 0;
}

bool CSerialPage::OffersEncapsulation() const {
  return (FlagsOf(GetChannel()) &
          (kDriverFlagEncapsulationIdleConnect | kDriverFlagEncapsulation | kDriverFlagUnsolicitedListener)) != 0;
}

// The driver must support modems, telephony must be present, flow control must not be manual RTS
// and a free line must exist. It reads m_flow, so the channel or the flow list has to be read
// first.
bool CSerialPage::ModemPossible() const {
  return (FlagsOf(GetChannel()) & kDriverFlagModemLines) != 0 && CTapiManager::Instance() != nullptr &&
         m_flow != kFlowRtsManual && Sheet().GetFreeModemLineCount() > 0;
}

BOOL CSerialPage::OnInitDialog() {
  ReadChannel();
  if (!ModemPossible()) m_modem = false;
  if (auto* ports = GetDlgItemAs<CComboBox>(kSerialPort)) {
    ports->AddString(LoadText(kTextNone));
    for (int port = 1; port <= kComPorts; ++port) ports->AddString(FormatText(kTextComPort, port));
  }
  if (auto* rates = GetDlgItemAs<CComboBox>(kBaudRate)) {
    for (DWORD rate : kBaudRates) rates->AddString(Number(static_cast<long>(rate)));
  }
  if (auto* bits = GetDlgItemAs<CComboBox>(kDataBits)) {
    for (int count : kDataBitCounts) bits->AddString(Number(count));
  }
  if (auto* parity = GetDlgItemAs<CComboBox>(kParity)) {
    for (WCHAR letter : kParityLetters) parity->AddString(CString(letter, 1));
  }
  if (auto* flow = GetDlgItemAs<CComboBox>(kFlowControl)) {
    for (UINT text : kFlowTexts) flow->AddString(LoadText(text));
    // Keeps the text of the last entry so that FillFlowList can add it again after removing it.
    flow->GetLBText(kFlowRtsManual, m_manualRtsText);
  }
  HandleNotification(BN_CLICKED, kUseModem, [this] { OnModemClicked(); });
  HandleNotification(BN_CLICKED, kUseEncapsulation, [this] { OnEncapsulationClicked(); });
  HandleNotification(CBN_SELCHANGE, kFlowControl, [this] { OnFlowChosen(); });
  TrackChanges(CBN_SELCHANGE, {kSerialPort, kBaudRate, kDataBits, kParity});
  TrackChanges(BN_CLICKED, {kStopBits1, kStopBits2, kSerialOption});
  return CChannelPropertyPage::OnInitDialog();
}

void CSerialPage::FillFlowList() {
  auto* flow = GetDlgItemAs<CComboBox>(kFlowControl);
  if (flow == nullptr) return;
  const bool manualRts = (FlagsOf(GetChannel()) & kDriverFlagRtsManual) != 0;
  // Manual RTS is entry 5, the last of six, so a count above 5 means it is listed. Being last, it
  // can come and go without shifting the indexes of the others, which m_flow stores.
  const bool listed = flow->GetCount() > kFlowRtsManual;
  if (listed && !manualRts) flow->DeleteString(kFlowRtsManual);
  if (!listed && manualRts) flow->AddString(m_manualRtsText);
  // The entry is gone, so a selection of 5 would point past the end of the list.
  if (!manualRts && m_flow == kFlowRtsManual) m_flow = 0;
}

BOOL CSerialPage::OnSetActive() {
  // In the wizard each visit starts again from the channel, whose driver may have been changed on
  // an earlier page. In the property sheet the members keep the user's edits from one visit to the
  // next.
  if (IsWizard()) {
    ReadChannel();
    if (!ModemPossible()) m_modem = false;
  }
  FillFlowList();
  if (CWnd* box = GetDlgItem(kUseEncapsulation)) box->ShowWindow(OffersEncapsulation() ? SW_SHOW : SW_HIDE);
  if (!OffersEncapsulation()) m_encapsulation = false;
  const BOOL shown = CChannelPropertyPage::OnSetActive();
  // The flow list must have its final entries before the exchange selects one by index, and the
  // enabling rules then work on the values shown.
  UpdateData(FALSE);
  ApplyEnablingRules();
  return shown;
}

void CSerialPage::DoDataExchange(CDataExchange* dx) {
  CString baud = Number(static_cast<long>(m_params.dwBaudRate));
  CString bits = Number(m_params.nDataBits);
  // Either case of N and O is recognised; any other letter shows as even and is saved as 'E'.
  int parity = m_params.cParity == 'N' || m_params.cParity == 'n'   ? 0
               : m_params.cParity == 'O' || m_params.cParity == 'o' ? 1
                                                                    : 2;
  // The radio group counts from 0: one stop bit is button 0, two are button 1. Saving adds the 1
  // again.
  int stopBits = m_params.nStopBits - 1;
  DDX_CBIndex(dx, kSerialPort, m_portIndex);
  DDX_CBString(dx, kBaudRate, baud);
  DDX_CBString(dx, kDataBits, bits);
  DDX_CBIndex(dx, kParity, parity);
  DDX_Radio(dx, kStopBits1, stopBits);
  DDX_CBIndex(dx, kFlowControl, m_flow);
  DDX_Check(dx, kUseModem, m_modem);
  DDX_Check(dx, kSerialOption, m_option);
  DDX_Check(dx, kUseEncapsulation, m_encapsulation);
  if (!dx->m_bSaveAndValidate) return;
  if (m_encapsulation) {
    // A channel already on 101 or 102 keeps its mode. Otherwise 102 is taken only if the listener
    // flag stands alone among the three encapsulation flags: listener alone gives 102, listener
    // with either of the others gives 101.
    if (!IsEncapsulationPort(m_params.nPort)) {
      const DWORD flags = FlagsOf(GetChannel());
      const bool unsolicitedOnly =
          (flags & kDriverFlagUnsolicitedListener) != 0 && (flags & kDriverFlagEncapsulationIdleConnect) == 0;
      m_params.nPort =
          unsolicitedOnly && (flags & kDriverFlagEncapsulation) == 0 ? kUnsolicitedPort : kEncapsulationPort;
    }
  } else {
    m_params.nPort = m_portIndex;
  }
  m_params.dwFlowControl = static_cast<DWORD>(m_flow);
  m_params.dwUseModem = m_modem ? 1 : 0;
  m_params.dwReportErrors = m_option ? 1 : 0;
  m_params.dwBaudRate = static_cast<DWORD>(ParseNumber(baud));
  m_params.nDataBits = static_cast<std::int8_t>(ParseNumber(bits));
  m_params.nStopBits = static_cast<std::int8_t>(stopBits + 1);
  m_params.cParity = parity == 0 ? 'N' : parity == 1 ? 'O' : 'E';
  // Only a real COM port can clash: port 0 is "none", and modem and encapsulation channels are let
  // through. Going back in the wizard is not held up by a clash.
  if (IsWizard() && MovingForward() && !m_modem && m_params.nPort > 0 && !IsEncapsulationPort(m_params.nPort) &&
      PortUsedElsewhere(Sheet(), m_params.nPort)) {
    MessageBoxById(kMsgComPortInUse, static_cast<int>(m_params.nPort));
    dx->Fail();
  }
}

void CSerialPage::ApplyEnablingRules() {
  // Modem and encapsulation exclude each other. With the modem on, the line settings and the
  // encapsulation box are disabled and the latter is unchecked; the option box stays enabled. With
  // encapsulation on, the line settings, the option box and the modem box are disabled.
  const bool encapsulation = OffersEncapsulation() && m_encapsulation && !m_modem;
  // Manual RTS rules out the modem. This must precede lineFixed, or the line settings would stay
  // locked for a modem that has just been switched off.
  if (m_flow == kFlowRtsManual) m_modem = false;
  const bool lineFixed = encapsulation || m_modem;
  for (UINT id : kLineSettings) EnableControl(*this, id, !lineFixed);
  EnableControl(*this, kSerialOption, !encapsulation);
  EnableControl(*this, kUseEncapsulation, OffersEncapsulation() && !m_modem);
  if (m_modem) m_encapsulation = false;
  EnableControl(*this, kUseModem, !encapsulation && ModemPossible());
  // Setting a check mark this way sends no click notification, so the click handlers are not
  // entered again.
  CheckDlgButton(kUseModem, m_modem ? 1 : 0);
  CheckDlgButton(kUseEncapsulation, m_encapsulation ? 1 : 0);
}

void CSerialPage::OnModemClicked() {
  // Reads this one box and not the whole page, since a full save could raise the port clash
  // message in the middle of editing.
  m_modem = IsDlgButtonChecked(kUseModem) != 0;
  ApplyEnablingRules();
  MarkModified();
}

void CSerialPage::OnEncapsulationClicked() {
  m_encapsulation = IsDlgButtonChecked(kUseEncapsulation) != 0;
  ApplyEnablingRules();
  MarkModified();
}

void CSerialPage::OnFlowChosen() {
  if (auto* flow = GetDlgItemAs<CComboBox>(kFlowControl)) m_flow = flow->GetCurSel();
  ApplyEnablingRules();
  MarkModified();
}

void CSerialPage::OnOK() {
  // The click handlers change members such as m_modem but not m_params; a saving DoDataExchange
  // carries them over before they can reach the channel here. Without a window m_params is still
  // all zero and must not be written.
  if (m_hWnd != nullptr) GetChannel()->SetCommParams(m_params);
  CChannelPropertyPage::OnOK();
}

// The order of the tests sets the priority. Manual RTS comes before the modem, and both come
// before encapsulation. A driver with the listener and encapsulation flags goes to the unsolicited
// page even when the port saved is 101.
LRESULT CSerialPage::NextPage() {
  const DWORD flags = FlagsOf(GetChannel());
  if ((flags & kDriverFlagRtsManual) != 0 && m_flow == kFlowRtsManual) return kRtsWizard;
  if ((flags & kDriverFlagModemLines) != 0 && m_modem) return kModemWizard;
  if (!m_encapsulation) return kWriteOptimizationWizard;
  if ((flags & kDriverFlagUnsolicitedListener) != 0) return kUnsolicitedWizard;
  if ((flags & kDriverFlagEncapsulationIdleConnect) != 0) return kEncapsulationWizard;
  if ((flags & kDriverFlagEncapsulation) != 0) return kNetworkAdapterWizard;
  return kWriteOptimizationWizard;
}

LRESULT CSerialPage::BackPage() { return Sheet().HasPresetDriver() ? static_cast<LRESULT>(kNameWizard) : 0; }

CRtsPage::CRtsPage(CChannelPropertySheet& sheet) : CChannelPropertyPage(sheet, kRtsWizard, kRtsProperty) {}

BOOL CRtsPage::OnInitDialog() {
  m_raise = GetChannel()->GetRTSRaise();
  m_drop = GetChannel()->GetRTSDrop();
  m_wait = GetChannel()->GetRTSWait();
  for (UINT id : kRtsEdits) {
    // Four digits are enough for the limit of 2550, but still let 2551 to 9999 be typed; the range
    // checks in DoDataExchange reject those.
    if (auto* edit = GetDlgItemAs<CEdit>(id)) edit->LimitText(4);
  }
  TrackChanges(EN_CHANGE, {kRtsRaise, kRtsDrop, kRtsWait});
  return CChannelPropertyPage::OnInitDialog();
}

BOOL CRtsPage::OnSetActive() {
  // Taken from the serial page's member, which follows the flow list at once, so a choice not yet
  // stored in the channel already counts.
  const bool manual = Sheet().SerialPage().FlowControl() == kFlowRtsManual;
  for (UINT id : kRtsEdits) EnableControl(*this, id, manual);
  return CChannelPropertyPage::OnSetActive();
}

void CRtsPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kRtsRaise, m_raise);
  // Each range check directly follows the exchange of its own field, so that a failure returns the
  // focus to that field.
  DDV_MinMaxUInt(dx, m_raise, 0, kMaxRtsMs);
  DDX_Text(dx, kRtsDrop, m_drop);
  DDV_MinMaxUInt(dx, m_drop, 0, kMaxRtsMs);
  DDX_Text(dx, kRtsWait, m_wait);
  DDV_MinMaxUInt(dx, m_wait, 0, kMaxRtsMs);
}

void CRtsPage::OnOK() {
  // If the page was never created the three times are still 0 and would overwrite the channel's
  // values.
  if (m_hWnd != nullptr) {
    GetChannel()->SetRTSRaise(m_raise);
    GetChannel()->SetRTSDrop(m_drop);
    GetChannel()->SetRTSWait(m_wait);
  }
  CChannelPropertyPage::OnOK();
}

LRESULT CRtsPage::NextPage() { return kWriteOptimizationWizard; }
LRESULT CRtsPage::BackPage() { return kSerialWizard; }

}  // namespace nx::ui::channels
