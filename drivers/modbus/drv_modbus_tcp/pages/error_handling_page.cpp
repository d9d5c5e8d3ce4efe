#include "drivers/modbus/drv_modbus_tcp/pages/error_handling_page.h"

#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_tcp::pages {

CErrorHandlingPage::CErrorHandlingPage(CDriverPageEntry* entry)
    : CEthernetDevicePage(entry, kErrorHandlingWizard, kErrorHandlingProperty, kErrorHandlingHelp) {
  TrackChanges({kDeactivateOnIllegalAddress});
}

void CErrorHandlingPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kDeactivateOnIllegalAddress, shown_.deactivateOnIllegalAddress);
}

void CErrorHandlingPage::CopyFields(DeviceSettings& stored) const {
  stored.deactivateOnIllegalAddress = shown_.deactivateOnIllegalAddress;
}

}  // namespace nx::modbus_tcp::pages
