#include "drivers/plc_protocols/drv_westronics_tcp/pages/device_pages.h"

#include "drivers/kit/pages/block_sizes_page.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/kit/pages/port_page.h"
#include "drivers/plc_protocols/common/westronics/pages/device_pages.h"
#include "drivers/plc_protocols/drv_westronics_tcp/pages/page_ids.h"
#include "drivers/plc_protocols/drv_westronics_tcp/settings.h"

namespace nx::westronics_tcp::pages {
namespace {

using kit::pages::LimitEdit;
using S = EthernetSettings;

constexpr UINT kWizardOrder[] = {kTcpIpWizard, kBlocksWizard, kSettingsWizard};
constexpr int kBlockSizeDigits = 3;
constexpr UINT kBlockSpinStep = 8;

using CEthernetDevicePage = kit::pages::CDevicePageBase<CWestronicsEthernetSettings, S, kWizardOrder>;
using CTcpIpPage = kit::pages::CPortPage<CWestronicsEthernetSettings, S, &S::port>;
using CSettingsPage = westronics::pages::CFloatFormatPage<CEthernetDevicePage, S>;

// Coils 8 to 800, registers 1 to 56; a value outside is stored as the nearest in range.
class CBlocksPage final : public kit::pages::CBlockSizesPage<CEthernetDevicePage, S, 4> {
 public:
  explicit CBlocksPage(CDriverPageEntry* entry)
      : Shared(entry, {kBlocksWizard, kBlocksProperty, kBlocksHelp},
               {{{kOutputCoilsEdit, kOutputCoilsSpin, &S::outputBlock, westronics::kMinCoilBlock,
                  westronics::kMaxCoilBlock, westronics::kCoilBlockStep},
                 {kInputCoilsEdit, kInputCoilsSpin, &S::inputBlock, westronics::kMinCoilBlock,
                  westronics::kMaxCoilBlock, westronics::kCoilBlockStep},
                 {kInternalRegistersEdit, kInternalRegistersSpin, &S::internalBlock, westronics::kMinRegisterBlock,
                  westronics::kMaxRegisterBlock},
                 {kHoldingRegistersEdit, kHoldingRegistersSpin, &S::holdingBlock, westronics::kMinRegisterBlock,
                  westronics::kMaxRegisterBlock}}},
               kBlockSpinStep, kit::pages::OutOfRange::Clamp) {}

  BOOL OnInitDialog() override {
    for (const UINT edit : {kOutputCoilsEdit, kInputCoilsEdit, kInternalRegistersEdit, kHoldingRegistersEdit}) {
      LimitEdit(*this, edit, kBlockSizeDigits);
    }
    return Shared::OnInitDialog();
  }

 private:
  using Shared = kit::pages::CBlockSizesPage<CEthernetDevicePage, S, 4>;
};

}  // namespace

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CWestronicsEthernetSettings*>(entry->customProp) == nullptr) return 0;
  // Each page stores itself in the entry.
  switch (entry->index) {
    case 0:
      new CTcpIpPage(
          entry, {.ids = {kTcpIpWizard, kTcpIpProperty, kTcpIpHelp}, .edit = kPortEdit, .wizardOrder = kWizardOrder});
      return 1;
    case 1:
      new CBlocksPage(entry);
      return 1;
    case 2:
      // The float format is taken while the device is in use.
      new CSettingsPage(entry, {kSettingsWizard, kSettingsProperty, kSettingsHelp}, true);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::westronics_tcp::pages
