/*
 * Creates the device pages and ties them to the settings they edit. AssignDevicePage picks a maker
 * from the wizard's or the property sheet's table by the entry's index, and the new page reads the
 * device's model as it is constructed. Edits travel from the controls into the page's shown copy
 * by data exchange, and from there into the stored settings by CopyFields.
 */
#include "drivers/modbus/drv_modbus_ascii/pages/device_pages.h"

#include <span>

#include "common/contract/driver_page_entry.h"
#include "drivers/modbus/drv_modbus_ascii/pages/page_ids.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_ascii::pages {
namespace {

using S = AsciiDeviceSettings;
constexpr nx::modbus_pages::BlockSizeLimits kLimits{S::kMinCoilBlock, S::kMaxCoilBlock, S::kMinRegisterBlock,
                                                    S::kMaxRegisterBlock};

// This order must match kWizardPages: the first table drives Next and Back, the second creates the
// page for each index.
constexpr UINT kWizardOrder[] = {kDataAccessWizard, kBlockSizesWizard, kImportWizard, kEncodingWizard};

using PageMaker = CDriverPropertyPage* (*)(CDriverPageEntry* entry);

// The data settings page needs a template and a part besides the entry, so it has its own makers;
// pages that take the entry alone share Make.
CDriverPropertyPage* MakeAccess(CDriverPageEntry* entry) {
  return new CDataSettingsPage(entry, kDataAccessWizard, CDataSettingsPage::kAccess);
}
CDriverPropertyPage* MakeEncoding(CDriverPageEntry* entry) {
  return new CDataSettingsPage(entry, kEncodingWizard, CDataSettingsPage::kEncoding);
}
template <typename Page>
CDriverPropertyPage* Make(CDriverPageEntry* entry) {
  return new Page(entry);
}

constexpr PageMaker kWizardPages[] = {MakeAccess, Make<CBlockSizesPage>, Make<CImportPage>, MakeEncoding};
constexpr PageMaker kPropertyPages[] = {MakeAccess, Make<CBlockSizesPage>, Make<CImportPage>};

}  // namespace

// The model is read once and kept for the page's life. The entry is dereferenced here, so it must
// not be null.
CAsciiDevicePage::CAsciiDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId,
                                   DWORD helpContext)
    : CSettingsObjectPage(entry, wizardTemplateId, propertyTemplateId, helpContext), m_model(ModelOf(entry->device)) {}

LRESULT CAsciiDevicePage::OnWizardNext() { return WizardStep(kWizardOrder, 1); }
LRESULT CAsciiDevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

CDataSettingsPage::CDataSettingsPage(CDriverPageEntry* entry, UINT wizardTemplateId, unsigned wizardParts)
    : nx::modbus_pages::CDataSettingsPage<CAsciiDevicePage, AsciiDeviceSettings>(
          entry, wizardTemplateId, wizardParts, kSettingsProperty, kSettingsHelp, kDataSettingsIds, kDataOptionFields) {
}

CBlockSizesPage::CBlockSizesPage(CDriverPageEntry* entry)
    : nx::modbus_pages::CBlockSizesPage<CAsciiDevicePage, AsciiDeviceSettings>(
          entry, {kBlockSizesWizard, kBlockSizesProperty, kBlockSizesHelp}, kBlockSizeIds, kBlockSizeFields, kLimits) {
  // The base class receives only the block size controls, so this check box is registered
  // separately.
  TrackChanges({kBlockStrings});
}

void CBlockSizesPage::DoDataExchange(CDataExchange* dx) {
  nx::modbus_pages::CBlockSizesPage<CAsciiDevicePage, AsciiDeviceSettings>::DoDataExchange(dx);
  DDX_Check(dx, kBlockStrings, shown_.blockStrings);
}

// Without the added line a change to the check box would stay in the shown copy and never reach
// the stored settings.
void CBlockSizesPage::CopyFields(AsciiDeviceSettings& stored) const {
  nx::modbus_pages::CBlockSizesPage<CAsciiDevicePage, AsciiDeviceSettings>::CopyFields(stored);
  stored.blockStrings = shown_.blockStrings;
}

// The box is disabled for the Flow models, matching WithRules, which clears the option for them.
void CBlockSizesPage::ApplyControlRules() { EnableControl(kBlockStrings, DeviceModel() == Model::ModbusAscii); }

CImportPage::CImportPage(CDriverPageEntry* entry)
    : nx::modbus_pages::CImportPage<CAsciiDevicePage, AsciiDeviceSettings, CString>(
          entry, kImportPageIds, &AsciiDeviceSettings::importFile, &AsciiDeviceSettings::flags) {}

int AssignDevicePage(CDriverPageEntry* entry) {
  // A missing settings object fails the cast just as one of another type does, so both yield 0.
  if (entry == nullptr || dynamic_cast<CModbusAsciiDeviceProp*>(entry->customProp) == nullptr) return 0;
  const std::span<const PageMaker> makers =
      entry->wizard ? std::span<const PageMaker>(kWizardPages) : std::span<const PageMaker>(kPropertyPages);
  // The limit depends on the table chosen: index 3 is the encoding page in the wizard but yields 0
  // for the property sheet, which has three pages.
  if (entry->index < 0 || static_cast<std::size_t>(entry->index) >= makers.size()) return 0;
  makers[static_cast<std::size_t>(entry->index)](entry);  // the page stores itself in the entry
  return 1;
}

}  // namespace nx::modbus_ascii::pages
