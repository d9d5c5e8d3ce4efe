/*
 * Ties two check boxes to the device's deactivateOnIllegalAddress and rejectRepeated settings. The
 * data exchange moves values between the boxes and the working copy shown_, and CopyFields then
 * carries just these two fields into the stored settings, so the fields of other pages keep their
 * values.
 */
#include "drivers/modbus/drv_modbus_rtu/pages/error_handling_page.h"

#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_rtu::pages {
CErrorHandlingPage::CErrorHandlingPage(CDriverPageEntry* entry)
    : CModbusDevicePage(entry, kErrorHandlingWizard, kErrorHandlingProperty, kErrorHandlingHelp) {
  TrackChanges({kDeactivateOnIllegalAddress, kRejectRepeated});
}

void CErrorHandlingPage::DoDataExchange(CDataExchange* dx) {
  DDX_CheckFlag(dx, kDeactivateOnIllegalAddress, shown_.deactivateOnIllegalAddress);
  DDX_CheckFlag(dx, kRejectRepeated, shown_.rejectRepeated);
}

void CErrorHandlingPage::CopyFields(ModbusDeviceSettings& stored) const {
  stored.deactivateOnIllegalAddress = shown_.deactivateOnIllegalAddress;
  stored.rejectRepeated = shown_.rejectRepeated;
}

void CErrorHandlingPage::ApplyControlRules() { EnableControl(kRejectRepeated, DeviceModel() != Model::Omni); }

}  // namespace nx::modbus_rtu::pages
