/*
 * Edits how a channel's writes are optimized: one of three methods and a limit on consecutive
 * writes. The settings pass from the channel into two members when the dialog is created, between
 * members and controls in DoDataExchange, and back to the channel in OnOK. A channel in use may
 * refuse a new method by throwing, and OnOK passes that on so the sheet can abandon the whole
 * change. In the wizard the page also chooses its neighbours from the driver and the connection
 * set on earlier pages.
 */
#include "server/ui/channel_sheets/write_optimization_page.h"

#include "common/contract/channel.h"
#include "common/contract/driver_info.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_messages.h"
#include "server/ui/channel_sheets/channel_property_sheet.h"
#include "server/ui/channel_sheets/channel_sheet_ids.h"
#include "server/ui/channel_sheets/identity_pages.h"
#include "server/ui/channel_sheets/serial_pages.h"

namespace nx::ui::channels {
namespace {

// The position of a button is the method's number: OnOK uses m_method as an index here to tick the
// button again.
constexpr UINT kMethodButtons[] = {kOptimizeMethod0, kOptimizeMethod1, kOptimizeMethod2};
constexpr int kMinWrites = 1;
constexpr int kMaxWrites = 10;

}  // namespace

CWriteOptimizationPage::CWriteOptimizationPage(CChannelPropertySheet& sheet)
    : CChannelPropertyPage(sheet, kWriteOptimizationWizard, kWriteOptimizationProperty) {}

BOOL CWriteOptimizationPage::OnInitDialog() {
  // Read before the base class runs, so the members hold the channel's values when the controls
  // are filled. The limit of two characters is enough for the largest value, 10.
  m_method = GetChannel()->GetWriteOptimizationMethod();
  m_maxWrites = GetChannel()->GetMaxConsecutiveWrites();
  if (auto* edit = GetDlgItemAs<CEdit>(kMaxConsecutiveWrites)) edit->LimitText(2);
  TrackChanges(BN_CLICKED, {kOptimizeMethod0, kOptimizeMethod1, kOptimizeMethod2});
  TrackChanges(EN_CHANGE, {kMaxConsecutiveWrites});
  return CChannelPropertyPage::OnInitDialog();
}

BOOL CWriteOptimizationPage::OnSetActive() {
  if (IsWizard()) Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  // Checked at each activation, since a client may have started or stopped using the channel
  // meanwhile.
  const bool unused = GetChannel()->GetRefCount() == 0;
  for (UINT id : kMethodButtons) {
    if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(unused ? TRUE : FALSE);
  }
  return CChannelPropertyPage::OnSetActive();
}

void CWriteOptimizationPage::DoDataExchange(CDataExchange* dx) {
  DDX_Radio(dx, kOptimizeMethod0, m_method);
  DDX_Text(dx, kMaxConsecutiveWrites, m_maxWrites);
  // Accepts 1 to 10, and follows the exchange of the same field so that a failure points at it.
  DDV_MinMaxInt(dx, m_maxWrites, kMinWrites, kMaxWrites);
}

void CWriteOptimizationPage::OnOK() {
  // A page that was never opened has not loaded its members, so it must not write them to the
  // channel.
  if (m_hWnd == nullptr) return;
  try {
    // Set first, so a refusal leaves the write limit untouched. The handler shows the channel's
    // real method again and rethrows.
    GetChannel()->SetWriteOptimizationMethod(static_cast<_tagWRITEOPTIMIZATIONMETHOD>(m_method));
  } catch (...) {
    MessageBoxById(kMsgOptimizationRefused);
    m_method = GetChannel()->GetWriteOptimizationMethod();
    CheckRadioButton(kOptimizeMethod0, kOptimizeMethod2, kMethodButtons[m_method]);
    throw;
  }
  GetChannel()->SetMaxConsecutiveWrites(m_maxWrites);
  CChannelPropertyPage::OnOK();
}

LRESULT CWriteOptimizationPage::NextPage() {
  const UINT first = Sheet().FirstDriverPage();
  return first != 0 ? first : kSummaryWizard;
}

// Ethernet is tested first, because an encapsulated channel can have a serial driver. Manual RTS
// then takes precedence over the modem page.
LRESULT CWriteOptimizationPage::BackPage() {
  CChannel* channel = GetChannel();
  CDriver* driver = channel->GetDriver();
  const DWORD flags = driver != nullptr ? driver->GetFlags() : 0;
  if (channel->IsUsingEthernet()) {
    return (flags & kDriverFlagEncapsulationIdleConnect) != 0 ? kEncapsulationWizard : kNetworkAdapterWizard;
  }
  if (driver == nullptr || driver->GetDriverInfo().dwInterfaceType != kInterfaceFrameworkPort) {
    return PageBeforeSettings(Sheet());
  }
  const CSerialPage& serial = Sheet().SerialPage();
  if ((flags & kDriverFlagRtsManual) != 0 && serial.FlowControl() == kFlowRtsManual) return kRtsWizard;
  if ((flags & kDriverFlagModemLines) != 0 && channel->IsUsingModem()) return kModemWizard;
  return kSerialWizard;
}

}  // namespace nx::ui::channels
