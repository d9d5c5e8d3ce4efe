/*
 * Builds the channel and device pages for the server's sheets and ties them to the settings
 * objects of this driver. The two Assign functions check the type of the entry's settings object
 * first, then pick a page by the entry's index. A device page exchanges its controls with a
 * working copy, and CopyFields carries just that page's fields into the stored settings. Wizard
 * and property sheet use the same page classes with different templates.
 */
#include "drivers/modbus/drv_memobus_plus/pages/device_pages.h"

#include <span>

#include "common/contract/driver_page_entry.h"
#include "drivers/kit/pages/block_sizes_page.h"
#include "drivers/modbus/common/mbplus/adapter_page.h"
#include "drivers/modbus/common/mbplus/channel_settings.h"
#include "drivers/modbus/drv_memobus_plus/pages/page_ids.h"
#include "drivers/modbus/drv_memobus_plus/settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::memobus_plus::pages {
namespace {

// Both wizard directions step through this list, so its order has to agree with the page indexes
// in AssignDevicePage.
constexpr UINT kWizardOrder[] = {kSettingsWizard, kBlockSizesWizard};
// The edits take three digits.
constexpr int kBlockSizeDigits = 3;

class CMemobusDevicePage : public CSettingsObjectPage<CMemobusDeviceSettings, DeviceSettings> {
 public:
  using CSettingsObjectPage::CSettingsObjectPage;

  LRESULT OnWizardNext() override { return WizardStep(kWizardOrder, 1); }
  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }
};

class CSettingsPage final : public CMemobusDevicePage {
 public:
  explicit CSettingsPage(CDriverPageEntry* entry)
      : CMemobusDevicePage(entry, kSettingsWizard, kSettingsProperty, kSettingsHelp) {
    // A further check box on this page has to be added here as well as to DoDataExchange and
    // CopyFields.
    TrackChanges({kZeroBased, kFirstWordLow});
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Check(dx, kZeroBased, shown_.zeroBased);
    DDX_Check(dx, kFirstWordLow, shown_.firstWordLow);
  }
  // Writes these two fields alone, so block sizes already in the stored settings survive when this
  // page is applied.
  void CopyFields(DeviceSettings& stored) const override {
    stored.zeroBased = shown_.zeroBased;
    stored.firstWordLow = shown_.firstWordLow;
  }
};

// Coils 8 to 800 (stored rounded down to a multiple of 8) and registers 1 to 120; values
// outside are stored as the nearest in range.
class CBlockSizesPage final : public nx::kit::pages::CBlockSizesPage<CMemobusDevicePage, DeviceSettings, 2> {
 public:
  // The 8 is the step of the spin buttons, for registers too; it does not round a typed value.
  // Rounding coils is left to CopyFields.
  explicit CBlockSizesPage(CDriverPageEntry* entry)
      : Shared(
            entry, {kBlockSizesWizard, kBlockSizesProperty, kBlockSizesHelp},
            {{{kCoilsEdit, kCoilsSpin, &DeviceSettings::coilBlock, kMinCoilBlock, kMaxCoilBlock},
              {kRegistersEdit, kRegistersSpin, &DeviceSettings::registerBlock, kMinRegisterBlock, kMaxRegisterBlock}}},
            8, nx::kit::pages::OutOfRange::Clamp) {}

  BOOL OnInitDialog() override {
    // The limit counts characters and not values: 999 can still be typed, so the clamping stays
    // necessary.
    for (const UINT edit : {kCoilsEdit, kRegistersEdit}) SendDlgItemMessage(edit, EM_LIMITTEXT, kBlockSizeDigits, 0);
    return Shared::OnInitDialog();
  }

 protected:
  void CopyFields(DeviceSettings& stored) const override {
    Shared::CopyFields(stored);
    // The shared page has limited the value to its range but not to a multiple of 8, so this must
    // come second: 100 becomes 96.
    stored.coilBlock = ClampCoilBlock(stored.coilBlock);
  }

 private:
  using Shared = nx::kit::pages::CBlockSizesPage<CMemobusDevicePage, DeviceSettings, 2>;
};

}  // namespace

int AssignDevicePage(CDriverPageEntry* entry) {
  // The cast also yields null for an entry without a settings object, so one test covers both a
  // missing and a foreign object.
  if (entry == nullptr || dynamic_cast<CMemobusDeviceSettings*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
      new CSettingsPage(entry);  // the page stores itself in the entry
      return 1;
    case 1:
      new CBlockSizesPage(entry);
      return 1;
    default:
      return 0;
  }
}

void AssignChannelPage(CDriverPageEntry* entry) {
  // Nothing is returned, so a caller learns whether a page was made from the entry itself; for any
  // index but 0 the entry is left untouched.
  if (entry == nullptr || entry->index != 0 ||
      dynamic_cast<nx::mbplus::CMbpChannelSettings*>(entry->customProp) == nullptr) {
    return;
  }
  // The page stores itself in the entry.
  new nx::mbplus::pages::CAdapterPage(
      entry, {kAdapterWizard, kAdapterProperty, kAdapterHelp, kAdapterList});  // the page stores itself in the entry
}

}  // namespace nx::memobus_plus::pages
