/*
 * Makes the driver's three device pages, TCP/IP, settings and block sizes, for the property sheet
 * and the wizard alike. AssignDevicePage picks the page class by the entry's index, and a common
 * base ties the pages to the settings object and the wizard's order.
 */
#include "drivers/honeywell_roc/hw_udc_eth/pages/device_pages.h"

#include "drivers/honeywell_roc/hc900_common/pages/port_pages.h"
#include "drivers/honeywell_roc/hw_udc_eth/device_settings.h"
#include "drivers/honeywell_roc/hw_udc_eth/pages/page_ids.h"
#include "drivers/kit/pages/block_sizes_page.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::udc::pages {
namespace {

using kit::pages::LimitEdit;

// This order has to agree with the indexes in AssignDevicePage, where 0 is TCP/IP, 1 the settings
// and 2 the blocks.
constexpr UINT kWizardOrder[] = {kTcpIpWizard, kSettingsWizard, kBlocksWizard};
// Limits the length only: 999 can still be typed and is stored as 22.
constexpr int kBlockSizeDigits = 3;
constexpr UINT kBlockSpinStep = 2;

using CUdcDevicePage = hc900::pages::CDevicePageBase<CUdcEthDeviceSettings, UdcEthSettings, kWizardOrder>;
using CTcpIpPage = hc900::pages::CPortPage<CUdcDevicePage, UdcEthSettings>;
using CSettingsPage = hc900::pages::CWordOrderPage<CUdcDevicePage, UdcEthSettings>;

// Registers 1 to 22; a value outside is stored as the nearest in range.
class CBlocksPage final : public kit::pages::CBlockSizesPage<CUdcDevicePage, UdcEthSettings, 2> {
 public:
  // Each row ties an edit and its spin to a settings field by member pointer. Exchanging the two
  // fields would still compile and would store each size as the other.
  explicit CBlocksPage(CDriverPageEntry* entry)
      : Shared(entry, {kBlocksWizard, kBlocksProperty, kBlocksHelp},
               {{{kInternalRegistersEdit, kInternalRegistersSpin, &UdcEthSettings::internalBlock, kMinRegisterBlock,
                  kMaxRegisterBlock},
                 {kHoldingRegistersEdit, kHoldingRegistersSpin, &UdcEthSettings::holdingBlock, kMinRegisterBlock,
                  kMaxRegisterBlock}}},
               kBlockSpinStep, kit::pages::OutOfRange::Clamp) {}

  BOOL OnInitDialog() override {
    for (const UINT edit : {kInternalRegistersEdit, kHoldingRegistersEdit}) LimitEdit(*this, edit, kBlockSizeDigits);
    return Shared::OnInitDialog();
  }

 private:
  using Shared = kit::pages::CBlockSizesPage<CUdcDevicePage, UdcEthSettings, 2>;
};

}  // namespace

int AssignDevicePage(CDriverPageEntry* entry) {
  // The cast also gives null for an entry without a property object, so that is refused as well,
  // before a page is made.
  if (entry == nullptr || dynamic_cast<CUdcEthDeviceSettings*>(entry->customProp) == nullptr) return 0;
  // Each page stores itself in the entry.
  switch (entry->index) {
    case 0:
      new CTcpIpPage(entry, {kTcpIpWizard, kTcpIpProperty, kTcpIpHelp}, kPort);
      return 1;
    case 1:
      new CSettingsPage(entry, {kSettingsWizard, kSettingsProperty, kSettingsHelp}, kFirstWordLow);
      return 1;
    case 2:
      new CBlocksPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::udc::pages
