#include "drivers/modbus/drv_modbus_rtu/pages/modbus_page.h"

#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"
#include "platform/ui/control_messages.h"

namespace modbus_rtu::pages {
namespace {

constexpr UINT kWizardOrder[] = {kDataAccessWizard, kEncodingWizard, kBlockSizesWizard,
                                 kImportWizard,     kFramingWizard,  kErrorHandlingWizard};

}  // namespace

std::span<const UINT> WizardOrder() { return kWizardOrder; }

CModbusDevicePage::CModbusDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId,
                                     DWORD helpContext)
    : CDriverSettingsPage(entry, wizardTemplateId, propertyTemplateId, helpContext),
      prop_(*static_cast<CModbusDeviceProp*>(entry->customProp)),
      shown_(prop_.Get()),
      model_(ModelOf(entry->device)) {}

void CModbusDevicePage::StoreSettings() {
  ModbusDeviceSettings stored = prop_.Get();
  CopyFields(stored);
  prop_.Set(stored);
}

LRESULT CModbusDevicePage::OnWizardNext() { return WizardStep(WizardOrder(), 1); }

LRESULT CModbusDevicePage::OnWizardBack() { return WizardStep(WizardOrder(), -1); }

void CModbusDevicePage::TrackChanges(std::initializer_list<UINT> checkBoxes, std::initializer_list<UINT> edits) {
  for (UINT id : checkBoxes) HandleNotification(BN_CLICKED, id, [this] { OnControlChanged(); });
  for (UINT id : edits) HandleNotification(EN_CHANGE, id, [this] { OnControlChanged(); });
}

void CModbusDevicePage::EnableControl(UINT id, bool enable) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
}

}  // namespace modbus_rtu::pages
