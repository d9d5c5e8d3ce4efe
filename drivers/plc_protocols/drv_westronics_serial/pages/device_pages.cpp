/*
 * Makes the two device pages, block sizes and settings, that are asked for by index.
 * AssignDevicePage first checks that the entry carries this driver's settings object, then
 * constructs the page for index 0 or 1. Both pages build on one base that holds the settings type
 * and the wizard order, so they edit members of the same SerialSettings. The limits given here
 * only decide what may be typed; the schema in settings.cpp decides what is stored.
 */
#include "drivers/plc_protocols/drv_westronics_serial/pages/device_pages.h"

#include "drivers/kit/pages/block_sizes_page.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/plc_protocols/common/westronics/pages/device_pages.h"
#include "drivers/plc_protocols/drv_westronics_serial/pages/page_ids.h"
#include "drivers/plc_protocols/drv_westronics_serial/settings.h"

namespace nx::westronics_serial::pages {
namespace {

using kit::pages::LimitEdit;
using S = SerialSettings;

// Same order as the indexes in AssignDevicePage: block sizes first, then settings. Keep the two in
// step when a page is added.
constexpr UINT kWizardOrder[] = {kBlockSizesWizard, kSettingsWizard};
// Enough for the largest coil block, 800, and for 125 registers. Values up to 999 can still be
// typed, so the range check remains necessary.
constexpr int kBlockSizeDigits = 3;
constexpr UINT kBlockSpinStep = 8;
// The page refuses registers above this; the settings store at most 56.
constexpr DWORD kMaxTypedRegisterBlock = 125;

using CSerialDevicePage = kit::pages::CDevicePageBase<CWestronicsSerialSettings, S, kWizardOrder>;
using CSettingsPage = westronics::pages::CFloatFormatPage<CSerialDevicePage, S>;

// Coils 8 to 800, stored as a multiple of 8; registers 1 to 125, stored as at most 56.
class CBlockSizesPage final : public kit::pages::CBlockSizesPage<CSerialDevicePage, S, 4> {
 public:
  // Each row ties an edit and its spin to one settings member with its limits. Only the coil rows
  // add a step, because register counts need no rounding.
  explicit CBlockSizesPage(CDriverPageEntry* entry)
      : Shared(entry, {kBlockSizesWizard, kBlockSizesProperty, kBlockSizesHelp},
               {{{kOutputCoilsEdit, kOutputCoilsSpin, &S::outputBlock, westronics::kMinCoilBlock,
                  westronics::kMaxCoilBlock, westronics::kCoilBlockStep},
                 {kInputCoilsEdit, kInputCoilsSpin, &S::inputBlock, westronics::kMinCoilBlock,
                  westronics::kMaxCoilBlock, westronics::kCoilBlockStep},
                 {kInternalRegistersEdit, kInternalRegistersSpin, &S::internalBlock, westronics::kMinRegisterBlock,
                  kMaxTypedRegisterBlock},
                 {kHoldingRegistersEdit, kHoldingRegistersSpin, &S::holdingBlock, westronics::kMinRegisterBlock,
                  kMaxTypedRegisterBlock}}},
               kBlockSpinStep) {}

  BOOL OnInitDialog() override {
    for (const UINT edit : {kOutputCoilsEdit, kInputCoilsEdit, kInternalRegistersEdit, kHoldingRegistersEdit}) {
      LimitEdit(*this, edit, kBlockSizeDigits);
    }
    return Shared::OnInitDialog();
  }

 private:
  using Shared = kit::pages::CBlockSizesPage<CSerialDevicePage, S, 4>;
};

}  // namespace

int AssignDevicePage(CDriverPageEntry* entry) {
  // The null test must come before customProp is read. An entry with no custom property is refused
  // too, since dynamic_cast of a null pointer gives null. A result of 0 means that no page was
  // made.
  if (entry == nullptr || dynamic_cast<CWestronicsSerialSettings*>(entry->customProp) == nullptr) return 0;
  // Each page stores itself in the entry.
  switch (entry->index) {
    case 0:
      new CBlockSizesPage(entry);
      return 1;
    case 1:
      new CSettingsPage(entry, {kSettingsWizard, kSettingsProperty, kSettingsHelp}, false);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::westronics_serial::pages
