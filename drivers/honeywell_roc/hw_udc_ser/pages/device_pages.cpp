#include "drivers/honeywell_roc/hw_udc_ser/pages/device_pages.h"

#include "drivers/honeywell_roc/hw_udc_ser/device_settings.h"
#include "drivers/honeywell_roc/hw_udc_ser/pages/page_ids.h"
#include "drivers/kit/pages/block_sizes_page.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/ui/data_exchange.h"

namespace nx::udc_ser::pages {
namespace {

using kit::pages::LimitEdit;

constexpr UINT kWizardOrder[] = {kSettingsWizard, kBlockSizesWizard};
constexpr int kBlockSizeDigits = 3;

// The base of the pages: a working copy of the device's settings, the wizard in the driver's
// order; nothing changes while the device is in use.
class CUdcSerDevicePage : public CSettingsObjectPage<CUdcSerDeviceSettings, UdcSerSettings> {
 public:
  using CSettingsObjectPage::CSettingsObjectPage;

  LRESULT OnWizardNext() override { return WizardStep(kWizardOrder, 1); }
  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }
};

class CSettingsPage final : public CUdcSerDevicePage {
 public:
  explicit CSettingsPage(CDriverPageEntry* entry)
      : CUdcSerDevicePage(entry, kSettingsWizard, kSettingsProperty, kSettingsHelp) {
    TrackChanges({kZeroBased, kFirstWordLow});
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Check(dx, kZeroBased, shown_.zeroBased);
    DDX_Check(dx, kFirstWordLow, shown_.firstWordLow);
  }
  void CopyFields(UdcSerSettings& stored) const override {
    stored.zeroBased = shown_.zeroBased;
    stored.firstWordLow = shown_.firstWordLow;
  }
};

// Coils 8 to 800 (stored rounded down to a multiple of 8) and registers 1 to 125; a value
// outside is stored as the nearest in range.
class CBlockSizesPage final : public kit::pages::CBlockSizesPage<CUdcSerDevicePage, UdcSerSettings, 4> {
 public:
  explicit CBlockSizesPage(CDriverPageEntry* entry)
      : Shared(entry, {kBlockSizesWizard, kBlockSizesProperty, kBlockSizesHelp},
               {{{kOutputCoilsEdit, kOutputCoilsSpin, &UdcSerSettings::outputBlock, kMinCoilBlock, kMaxCoilBlock,
                  kCoilBlockStep},
                 {kInputCoilsEdit, kInputCoilsSpin, &UdcSerSettings::inputBlock, kMinCoilBlock, kMaxCoilBlock,
                  kCoilBlockStep},
                 {kInternalRegistersEdit, kInternalRegistersSpin, &UdcSerSettings::internalBlock, kMinRegisterBlock,
                  kMaxRegisterBlock},
                 {kHoldingRegistersEdit, kHoldingRegistersSpin, &UdcSerSettings::holdingBlock, kMinRegisterBlock,
                  kMaxRegisterBlock}}},
               kCoilBlockStep, kit::pages::OutOfRange::Clamp) {}

  BOOL OnInitDialog() override {
    for (const UINT edit : {kOutputCoilsEdit, kInputCoilsEdit, kInternalRegistersEdit, kHoldingRegistersEdit}) {
      LimitEdit(*this, edit, kBlockSizeDigits);
    }
    return Shared::OnInitDialog();
  }

 private:
  using Shared = kit::pages::CBlockSizesPage<CUdcSerDevicePage, UdcSerSettings, 4>;
};

}  // namespace

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CUdcSerDeviceSettings*>(entry->customProp) == nullptr) return 0;
  // Each page stores itself in the entry.
  switch (entry->index) {
    case 0:
      new CSettingsPage(entry);
      return 1;
    case 1:
      new CBlockSizesPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::udc_ser::pages
