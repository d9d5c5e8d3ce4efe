/*
 * Edits the TCP framing flag and the two extra byte counts through the working copy shown_,
 * checking the counts during the data exchange. The device model, the channel's port and the
 * in-use state decide which controls are enabled.
 */
#include "drivers/modbus/drv_modbus_rtu/pages/framing_page.h"

#include "common/contract/channel.h"
#include "common/contract/com_params.h"
#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_rtu::pages {
namespace {

constexpr UINT kMaxExtraBytes = 8;

}  // namespace

CFramingPage::CFramingPage(CDriverPageEntry* entry)
    : CModbusDevicePage(entry, kFramingWizard, kFramingProperty, kFramingHelp) {
  TrackChanges({kTcpFraming}, {kLeadingBytes, kTrailingBytes});
}

BOOL CFramingPage::OnInitDialog() {
  for (UINT id : {kLeadingBytes, kTrailingBytes}) {
    // One digit covers 0 to 8. A typed 9 still fits and is left to the range check in
    // DoDataExchange.
    if (auto* edit = GetDlgItemAs<CEdit>(static_cast<int>(id))) edit->LimitText(1);
  }
  return CModbusDevicePage::OnInitDialog();
}

void CFramingPage::DoDataExchange(CDataExchange* dx) {
  DDX_CheckFlag(dx, kTcpFraming, shown_.tcpFraming);
  DDX_Text(dx, kLeadingBytes, shown_.leadingBytes);
  DDV_MinMaxUInt(dx, shown_.leadingBytes, 0, kMaxExtraBytes);
  DDX_Text(dx, kTrailingBytes, shown_.trailingBytes);
  DDV_MinMaxUInt(dx, shown_.trailingBytes, 0, kMaxExtraBytes);
}

void CFramingPage::CopyFields(ModbusDeviceSettings& stored) const {
  stored.tcpFraming = shown_.tcpFraming;
  stored.leadingBytes = shown_.leadingBytes;
  stored.trailingBytes = shown_.trailingBytes;
}

void CFramingPage::ApplyControlRules() {
  EnableControl(kTcpFraming, OnEncapsulationPort() && !IsInUse());
  const bool omni = DeviceModel() == Model::Omni;
  EnableControl(kLeadingBytes, !omni);
  EnableControl(kTrailingBytes, !omni);
}

// Asks the channel for its port on each call, so the answer is not cached. An entry without a
// channel counts as not encapsulated, which keeps the TCP box disabled.
bool CFramingPage::OnEncapsulationPort() const {
  CChannel* channel = Entry().channel;
  if (channel == nullptr) return false;
  _tagCOMPARAMS params;
  channel->GetCommParams(params);
  return params.nPort == kPortEncapsulation;
}

}  // namespace nx::modbus_rtu::pages
