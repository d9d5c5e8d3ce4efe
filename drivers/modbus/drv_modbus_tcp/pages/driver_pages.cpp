#include "drivers/modbus/drv_modbus_tcp/pages/driver_pages.h"

#include <span>

#include "drivers/modbus/drv_modbus_tcp/pages/block_sizes_page.h"
#include "drivers/modbus/drv_modbus_tcp/pages/channel_page.h"
#include "drivers/modbus/drv_modbus_tcp/pages/data_settings_page.h"
#include "drivers/modbus/drv_modbus_tcp/pages/error_handling_page.h"
#include "drivers/modbus/drv_modbus_tcp/pages/ethernet_page.h"
#include "drivers/modbus/drv_modbus_tcp/pages/import_page.h"
#include "drivers/modbus/drv_modbus_tcp/pages/unsolicited_page.h"

namespace nx::modbus_tcp::pages {
namespace {

using PageMaker = CDriverPropertyPage* (*)(CDriverPageEntry* entry);

template <typename Page>
CDriverPropertyPage* Make(CDriverPageEntry* entry) {
  return new Page(entry);
}

constexpr PageMaker kPropertyPages[] = {Make<CEthernetPage>, CDataSettingsPage::MakeAccess, Make<CBlockSizesPage>,
                                        Make<CImportPage>,   Make<CUnsolicitedPage>,        Make<CErrorHandlingPage>};
constexpr PageMaker kWizardPages[] = {Make<CEthernetPage>,     CDataSettingsPage::MakeAccess,   Make<CBlockSizesPage>,
                                      Make<CImportPage>,       CDataSettingsPage::MakeEncoding, Make<CUnsolicitedPage>,
                                      Make<CErrorHandlingPage>};

}  // namespace

void AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 ||
      dynamic_cast<CModbusEthernetChannelProp*>(entry->customProp) == nullptr) {
    return;
  }
  new CChannelPage(entry);  // the page stores itself in the entry
}

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CModbusEthernetDeviceProp*>(entry->customProp) == nullptr) return 0;
  const std::span<const PageMaker> makers =
      entry->wizard ? std::span<const PageMaker>(kWizardPages) : std::span<const PageMaker>(kPropertyPages);
  if (entry->index < 0 || static_cast<std::size_t>(entry->index) >= makers.size()) return 0;
  makers[static_cast<std::size_t>(entry->index)](entry);  // the page stores itself in the entry
  return 1;
}

}  // namespace nx::modbus_tcp::pages
