/*
 * Builds the shared data settings page in two variants, access and encoding, which differ in the
 * wizard template and parts passed on but share one property template. Before the shared rules
 * run, the device model decides which boxes are greyed.
 */
#include "drivers/modbus/drv_modbus_rtu/pages/data_settings_page.h"

#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"

namespace nx::modbus_rtu::pages {
CDriverPropertyPage* CDataSettingsPage::MakeAccess(CDriverPageEntry* entry) {
  return new CDataSettingsPage(entry, kDataAccessWizard, kAccess);
}

CDriverPropertyPage* CDataSettingsPage::MakeEncoding(CDriverPageEntry* entry) {
  return new CDataSettingsPage(entry, kEncodingWizard, kEncoding);
}

CDataSettingsPage::CDataSettingsPage(CDriverPageEntry* entry, UINT wizardTemplateId, unsigned wizardParts)
    : Shared(entry, wizardTemplateId, wizardParts, kSettingsProperty, kSettingsHelp, kDataSettingsIds,
             kDataOptionFields) {}

// The models that fix a value show it (the settings object applies their rules) in a
// disabled box.
void CDataSettingsPage::ApplyControlRules() {
  const Model model = DeviceModel();
  const bool omni = model == Model::Omni;
  // A wizard form carries one of the two groups, so each group's boxes are touched after Has
  // confirms that the group is there.
  if (Has(kAccess)) {
    EnableControl(kZeroBased, !omni && model != Model::DanielS500 && model != Model::DynamicFluidMeter);
  }
  if (Has(kEncoding)) {
    EnableControl(kFirstWordLow, !omni);
    EnableControl(kModbusByteOrder, !omni);
    EnableControl(kFirstDwordLow, model != Model::DanielS500);
  }
  Shared::ApplyControlRules();
}

}  // namespace nx::modbus_rtu::pages
