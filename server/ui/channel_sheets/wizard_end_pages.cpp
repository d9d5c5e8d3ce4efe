/*
 * Ends the new-channel wizard: it describes the configured channel as text and stores it in the
 * channel table when the user finishes. The text is composed from the channel's current settings,
 * with the driver's flags and interface type deciding which parts appear, and is rebuilt at each
 * activation so that it follows edits made after going back. The wizard's channel enters the table
 * only in OnWizardFinish. The return page is never meant to stay visible: as soon as it is shown
 * it queues a Back press, which leads to write optimization.
 */
#include "server/ui/channel_sheets/wizard_end_pages.h"

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/driver_info.h"
#include "common/contract/modem_config.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/modem/tapi_manager.h"
#include "server/ui/channel_sheets/channel_property_sheet.h"
#include "server/ui/channel_sheets/channel_sheet_ids.h"
#include "server/ui/channel_sheets/encapsulation_pages.h"
#include "server/ui/channel_sheets/serial_pages.h"

namespace nx::ui::channels {
namespace {

// Indexed by the channel's write optimization method, which SummaryText checks to be 0, 1 or 2
// first.
constexpr UINT kOptimizationTexts[] = {kTextSummaryOptimization0, kTextSummaryOptimization1, kTextSummaryOptimization2};

// Describes the connection in one of three ways, tried in order: modem line, encapsulation mode,
// plain serial port. Without a telephony manager a modem channel falls through to the later forms.
CString SerialSummary(CChannel& channel, DWORD flags) {
  _tagCOMPARAMS params;
  channel.GetCommParams(params);
  CTapiManager* tapi = CTapiManager::Instance();
  if ((flags & kDriverFlagModemLines) != 0 && params.dwUseModem != 0 && tapi != nullptr) {
    return FormatText(kTextSummaryModem,
                      static_cast<const WCHAR*>(tapi->GetLineName(channel.GetModemConfig().GetLineID())));
  }
  // These two values of nPort mark a mode and not a COM port, so they must be caught before the
  // number is printed as one.
  if (params.nPort == kEncapsulationPort || params.nPort == kUnsolicitedPort) {
    const UINT mode = params.nPort == kEncapsulationPort ? kTextEncapsulationMode : kTextUnsolicitedMode;
    return FormatText(kTextSummaryEncapsulationMode, static_cast<const WCHAR*>(LoadText(mode)));
  }
  const CString port =
      params.nPort == 0 ? LoadText(kTextNone) : FormatText(kTextComPort, static_cast<int>(params.nPort));
  // Keeps the index into kFlowTexts within 0 to 5; a stored value of 7, for example, is shown as
  // entry 0.
  const DWORD flow = params.dwFlowControl < 6 ? params.dwFlowControl : 0;
  // The temporary strings live until the whole statement ends, so their pointers stay valid during
  // the call.
  CString text = FormatText(
      kTextSummarySerial, static_cast<const WCHAR*>(port), static_cast<int>(params.dwBaudRate),
      static_cast<int>(params.nDataBits), static_cast<const WCHAR*>(CString(static_cast<WCHAR>(params.cParity), 1)),
      static_cast<int>(params.nStopBits), static_cast<const WCHAR*>(LoadText(kFlowTexts[flow])),
      static_cast<const WCHAR*>(LoadText(params.dwReportErrors ? kTextOptionOn : kTextOptionOff)));
  if ((flags & kDriverFlagRtsManual) != 0 && flow == static_cast<DWORD>(kFlowRtsManual)) {
    text += FormatText(kTextSummaryRts, static_cast<int>(channel.GetRTSRaise()), static_cast<int>(channel.GetRTSDrop()),
                       static_cast<int>(channel.GetRTSWait()));
  }
  return text;
}

// Called for every channel and returns an empty text when neither encapsulation nor Ethernet is in
// use. An unsolicited channel gets its port and protocol here, followed by the adapter, in
// addition to the mode named by SerialSummary.
CString EthernetSummary(CChannel& channel) {
  _tagCOMPARAMS params;
  channel.GetCommParams(params);
  CString text;
  if (params.nPort == kUnsolicitedPort) {
    text += FormatText(kTextSummaryUnsolicited, channel.GetUnsolicitedEncapsulationPort(),
                       ProtocolName(channel.GetUnsolicitedEncapsulationProtocol()));
  }
  if (channel.IsUsingEthernet()) text += FormatText(kTextSummaryAdapter, channel.GetNetworkAdapterInfo(nullptr));
  if (params.nPort == kEncapsulationPort) {
    text += FormatText(kTextSummaryEncapsulation, channel.GetEncapsulationIP(), channel.GetEncapsulationPort(),
                       ProtocolName(channel.GetEncapsulationProtocol()), channel.GetEncapsulationConnectTimeout());
  }
  return text;
}

}  // namespace

CSummaryPage::CSummaryPage(CChannelPropertySheet& sheet) : CChannelPropertyPage(sheet, kSummaryWizard, 0) {}

CString CSummaryPage::SummaryText() {
  CChannel& channel = *GetChannel();
  CDriver* driver = channel.GetDriver();
  // Without a driver the flags are 0, which skips the serial and the driver-specific parts.
  const DWORD flags = driver != nullptr ? driver->GetFlags() : 0;
  CString text = FormatText(
      kTextSummaryChannel, channel.GetName(), channel.GetDriverName(),
      static_cast<const WCHAR*>(LoadText(channel.AreDiagnosticsEnabled() ? kTextDiagnosticsOn : kTextDiagnosticsOff)));
  if (driver != nullptr && driver->GetDriverInfo().dwInterfaceType == kInterfaceFrameworkPort) {
    text += SerialSummary(channel, flags);
  }
  text += EthernetSummary(channel);
  const int method = channel.GetWriteOptimizationMethod();
  if (method >= 0 && method < 3) text += FormatText(kOptimizationTexts[method], channel.GetMaxConsecutiveWrites());
  if ((flags & kDriverFlagChannelProperties) != 0 && channel.GetCustomProp() != nullptr) {
    CString custom;
    channel.GetCustomProp()->GetSettingsText(custom);
    text += custom;
  }
  return text;
}

BOOL CSummaryPage::OnSetActive() {
  Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  const BOOL shown = CChannelPropertyPage::OnSetActive();
  // Set on each activation, because the user may have gone back and changed a setting.
  SetDlgItemText(kSummaryText, SummaryText());
  return shown;
}

// LastDriverPage gives 0 when no driver page is in use, and Back then skips straight to write
// optimization.
LRESULT CSummaryPage::BackPage() {
  const UINT last = Sheet().LastDriverPage();
  return last != 0 ? last : kWriteOptimizationWizard;
}

// Add returns an index, so 0 is a success: it is the first channel of an empty table. A negative
// result refuses the finish.
BOOL CSummaryPage::OnWizardFinish() { return GetChannelTable()->Add(GetChannel()) >= 0 ? TRUE : FALSE; }

CReturnPage::CReturnPage(CChannelPropertySheet& sheet) : CChannelPropertyPage(sheet, kReturnWizard, 0) {}

BOOL CReturnPage::OnSetActive() {
  Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  const BOOL shown = CChannelPropertyPage::OnSetActive();
  // Posted and not sent, so the page change under way is complete before the Back press starts
  // another.
  Sheet().PostMessage(PSM_PRESSBUTTON, PSBTN_BACK, 0);
  return shown;
}

LRESULT CReturnPage::BackPage() { return kWriteOptimizationWizard; }

}  // namespace nx::ui::channels
