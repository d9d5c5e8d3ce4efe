/*
 * Turns a page entry into a driver page by using the entry's index as a position in one of two
 * tables, chosen by the entry's wizard flag.
 */
#include "drivers/modbus/drv_modbus_rtu/pages/device_pages.h"

#include "drivers/modbus/drv_modbus_rtu/pages/block_sizes_page.h"
#include "drivers/modbus/drv_modbus_rtu/pages/data_settings_page.h"
#include "drivers/modbus/drv_modbus_rtu/pages/error_handling_page.h"
#include "drivers/modbus/drv_modbus_rtu/pages/framing_page.h"
#include "drivers/modbus/drv_modbus_rtu/pages/import_page.h"

namespace nx::modbus_rtu::pages {
namespace {

using PageMaker = CDriverPropertyPage* (*)(CDriverPageEntry* entry);

template <typename Page>
CDriverPropertyPage* Make(CDriverPageEntry* entry) {
  return new Page(entry);
}

// The positions are the server's page indexes, not the order the user walks: encoding is index 3
// here but the second step in WizardOrder.
constexpr PageMaker kWizardPages[] = {CDataSettingsPage::MakeAccess,   Make<CBlockSizesPage>, Make<CImportPage>,
                                      CDataSettingsPage::MakeEncoding, Make<CFramingPage>,    Make<CErrorHandlingPage>};
// MakeAccess yields the combined settings page here, since the property template covers encoding
// too. Index 5 therefore has no page on the sheet.
constexpr PageMaker kPropertyPages[] = {CDataSettingsPage::MakeAccess, Make<CBlockSizesPage>, Make<CImportPage>,
                                        Make<CFramingPage>, Make<CErrorHandlingPage>};

}  // namespace

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CModbusDeviceProp*>(entry->customProp) == nullptr) return 0;
  const std::span<const PageMaker> makers =
      entry->wizard ? std::span<const PageMaker>(kWizardPages) : std::span<const PageMaker>(kPropertyPages);
  if (entry->index < 0 || static_cast<std::size_t>(entry->index) >= makers.size()) return 0;
  makers[static_cast<std::size_t>(entry->index)](entry);  // the page stores itself in the entry
  return 1;
}

}  // namespace nx::modbus_rtu::pages
