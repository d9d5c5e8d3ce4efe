/*
 * Supplies the order behind the wizard's Next and Back, which step by +1 or -1 through one list,
 * and reads the device's model once, when a page is constructed.
 */
#include "drivers/modbus/drv_modbus_rtu/pages/modbus_page.h"

#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"

namespace nx::modbus_rtu::pages {
namespace {

// Holds wizard template IDs, not page entry indexes, so it can differ from the server's index
// order.
constexpr UINT kWizardOrder[] = {kDataAccessWizard, kEncodingWizard, kBlockSizesWizard,
                                 kImportWizard,     kFramingWizard,  kErrorHandlingWizard};

}  // namespace

std::span<const UINT> WizardOrder() { return kWizardOrder; }

CModbusDevicePage::CModbusDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId,
                                     DWORD helpContext)
    : CSettingsObjectPage(entry, wizardTemplateId, propertyTemplateId, helpContext), m_model(ModelOf(entry->device)) {}

LRESULT CModbusDevicePage::OnWizardNext() { return WizardStep(WizardOrder(), 1); }

LRESULT CModbusDevicePage::OnWizardBack() { return WizardStep(WizardOrder(), -1); }

}  // namespace nx::modbus_rtu::pages
