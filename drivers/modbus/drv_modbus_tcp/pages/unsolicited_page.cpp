#include "drivers/modbus/drv_modbus_tcp/pages/unsolicited_page.h"

#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_tcp::pages {
namespace {

constexpr UINT kMaxSlaveTimeoutS = 64800;

}  // namespace

CUnsolicitedPage::CUnsolicitedPage(CDriverPageEntry* entry)
    : CEthernetDevicePage(entry, kUnsolicitedWizard, kUnsolicitedProperty, kUnsolicitedHelp) {
  TrackChanges({kDataBadUntilWrite}, {kSlaveTimeout});
}

void CUnsolicitedPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kDataBadUntilWrite, shown_.badUntilWrite);
  DDX_Text(dx, kSlaveTimeout, shown_.communicationsTimeoutS);
  DDV_MinMaxUInt(dx, shown_.communicationsTimeoutS, 0, kMaxSlaveTimeoutS);
}

void CUnsolicitedPage::CopyFields(DeviceSettings& stored) const {
  stored.badUntilWrite = shown_.badUntilWrite;
  if (IsLocalSlave()) stored.communicationsTimeoutS = shown_.communicationsTimeoutS;
}

void CUnsolicitedPage::ApplyControlRules() {
  const bool localSlave = IsLocalSlave();
  EnableControl(kDataBadUntilWrite, localSlave);
  EnableControl(kSlaveTimeout, localSlave);
}

}  // namespace nx::modbus_tcp::pages
