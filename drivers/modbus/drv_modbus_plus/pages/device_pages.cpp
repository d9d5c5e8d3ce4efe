/*
 * Gives the server's sheets the driver's pages one entry at a time. AssignDevicePage and
 * AssignChannelPage check the entry's settings object and index, then construct a page that
 * registers itself in the entry. Two tables turn the index into a page, while the wizard's Next
 * and Back follow kWizardOrder, a separate order. The page classes build on the shared Modbus
 * pages and add what depends on the bound card, which they read through HilscherBound, and on
 * whether the device is in use.
 */
#include "drivers/modbus/drv_modbus_plus/pages/device_pages.h"

#include <span>

#include "common/contract/channel.h"
#include "common/contract/driver_page_entry.h"
#include "drivers/modbus/common/mbplus/adapter_page.h"
#include "drivers/modbus/common/mbplus/channel_settings.h"
#include "drivers/modbus/common/pages/block_sizes_page.h"
#include "drivers/modbus/common/pages/data_settings_page.h"
#include "drivers/modbus/common/pages/import_page.h"
#include "drivers/modbus/drv_modbus_plus/pages/page_ids.h"
#include "drivers/modbus/drv_modbus_plus/settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_plus::pages {
namespace {

// The order of the walk, not of the indexes: the encoding page has index 3 in kWizardPages but
// comes second here, so Next on data access leads to kEncodingWizard and Back on block sizes
// returns to it.
constexpr UINT kWizardOrder[] = {kDataAccessWizard, kEncodingWizard, kBlockSizesWizard, kImportWizard};

// The base of the device pages: the wizard in the driver's order, between the server's pages.
class CMbpDevicePage : public CSettingsObjectPage<CMbpDeviceSettings, DeviceSettings> {
 public:
  using CSettingsObjectPage::CSettingsObjectPage;

  LRESULT OnWizardNext() override { return WizardStep(kWizardOrder, 1); }
  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }

 protected:
  // The settings object decides for the pages built on this class; CImportPage overrides the
  // answer.
  bool IsInUse() const override { return prop_.IsInUse(); }
};

class CDataSettingsPage final : public nx::modbus_pages::CDataSettingsPage<CMbpDevicePage, DeviceSettings> {
 public:
  CDataSettingsPage(CDriverPageEntry* entry, UINT wizardTemplateId, unsigned wizardParts)
      : Shared(entry, wizardTemplateId, wizardParts, kSettingsProperty, kSettingsHelp, kDataSettingsIds,
               kDataOptionFields) {}

 protected:
  // The Hilscher card uses neither zero-based addressing nor bit mask writes: both show
  // unchecked and cannot be changed.
  void ApplyControlRules() override {
    // The kAccess test leaves out the encoding wizard page, which is made for the encoding part
    // alone.
    if (Has(kAccess) && HilscherBound() && !IsInUse()) {
      // The page's values and the check boxes change together; clearing only the boxes would leave
      // shown_ with the old choice.
      shown_.zeroBased = false;
      shown_.maskWrites = false;
      CheckDlgButton(kZeroBased, BST_UNCHECKED);
      CheckDlgButton(kMaskWrites, BST_UNCHECKED);
      EnableControl(kZeroBased, false);
      EnableControl(kMaskWrites, false);
    }
    // Runs with either card, and after the clearing above, so a shared rule that looks at shown_
    // finds the final values.
    Shared::ApplyControlRules();
  }

 private:
  using Shared = nx::modbus_pages::CDataSettingsPage<CMbpDevicePage, DeviceSettings>;
};

class CBlockSizesPage final : public nx::modbus_pages::CBlockSizesPage<CMbpDevicePage, DeviceSettings> {
 public:
  // The limits are taken from the card bound when the page is made. Clamp stores the nearest
  // permitted size without a message: 200 registers become 125 with the mailbox library.
  explicit CBlockSizesPage(CDriverPageEntry* entry)
      : Shared(entry, {kBlockSizesWizard, kBlockSizesProperty, kBlockSizesHelp}, kBlockSizeIds, kBlockSizeFields,
               LimitsFor(LimitsOf(HilscherBound())), nx::kit::pages::OutOfRange::Clamp) {}

  // The template's captions carry fixed ranges, so both are written anew from the limits in force,
  // such as 8-248 and 1-95 with the Hilscher card.
  BOOL OnInitDialog() override {
    const BlockLimits& limits = LimitsOf(HilscherBound());
    CString format;
    CString text;
    format.LoadString(strings::kCoilRange);
    text.Format(format, static_cast<int>(limits.maxCoils));
    SetDlgItemText(kCoilGroup, text);
    format.LoadString(strings::kRegisterRange);
    text.Format(format, static_cast<int>(limits.maxRegisters));
    SetDlgItemText(kRegisterGroup, text);
    // Four characters hold the largest coil count, 2000, and three the largest register count,
    // 125. This bounds only the length: 2001 can still be typed and is left to the clamping.
    for (const UINT coils : {kOutputCoilsEdit, kInputCoilsEdit}) SendDlgItemMessage(coils, EM_LIMITTEXT, 4, 0);
    for (const UINT registers : {kInternalRegistersEdit, kHoldingRegistersEdit}) {
      SendDlgItemMessage(registers, EM_LIMITTEXT, 3, 0);
    }
    return Shared::OnInitDialog();
  }

 private:
  using Shared = nx::modbus_pages::CBlockSizesPage<CMbpDevicePage, DeviceSettings>;
  static nx::modbus_pages::BlockSizeLimits LimitsFor(const BlockLimits& limits) {
    return {kMinCoilBlock, limits.maxCoils, kMinRegisterBlock, limits.maxRegisters};
  }
};

// The import file and the description flag may change while the device is in use.
class CImportPage final : public nx::modbus_pages::CImportPage<CMbpDevicePage, DeviceSettings, CString> {
 public:
  explicit CImportPage(CDriverPageEntry* entry)
      : Shared(entry, kImportPageIds, &DeviceSettings::importFile, &DeviceSettings::importOptions) {}

 protected:
  // Agrees with the WhileInUse mark that the import fields get in the settings schema.
  bool IsInUse() const override { return false; }

 private:
  using Shared = nx::modbus_pages::CImportPage<CMbpDevicePage, DeviceSettings, CString>;
};

using PageMaker = CDriverPropertyPage* (*)(CDriverPageEntry* entry);

// Gives a page with a one-argument constructor the signature of PageMaker. CDataSettingsPage also
// needs a template and its parts, hence the two functions below.
template <typename Page>
CDriverPropertyPage* Make(CDriverPageEntry* entry) {
  return new Page(entry);
}
CDriverPropertyPage* MakeAccess(CDriverPageEntry* entry) {
  return new CDataSettingsPage(entry, kDataAccessWizard, CDataSettingsPage::kAccess);
}
CDriverPropertyPage* MakeEncoding(CDriverPageEntry* entry) {
  return new CDataSettingsPage(entry, kEncodingWizard, CDataSettingsPage::kEncoding);
}

// The position is the index the server asks for, so reordering this table changes which page an
// index yields but not the wizard's walk.
constexpr PageMaker kWizardPages[] = {MakeAccess, Make<CBlockSizesPage>, Make<CImportPage>, MakeEncoding};
// There is no encoding entry because the property form kSettingsProperty shows data access and
// encoding together.
constexpr PageMaker kPropertyPages[] = {MakeAccess, Make<CBlockSizesPage>, Make<CImportPage>};

// The channel's adapter card. With the Hilscher card an adapter another channel of the driver
// uses is refused (1510) and the stored one chosen again.
class CAdapterPage final : public nx::mbplus::pages::CAdapterPage {
 public:
  explicit CAdapterPage(CDriverPageEntry* entry)
      : nx::mbplus::pages::CAdapterPage(entry, {kAdapterWizard, kAdapterProperty, kAdapterHelp, kAdapterList}) {}

 protected:
  bool AdapterFree() override {
    // Without the Hilscher card, channels may share an adapter.
    if (!HilscherBound()) return true;
    auto* list = GetDlgItemAs<CComboBox>(ListId());
    if (list == nullptr) return true;
    const int chosen = list->GetCurSel();
    // The list of channels ends at the first null, and reaching it means that no other channel
    // holds the chosen adapter.
    for (int index = 0;; ++index) {
      CChannel* other = FwGetChannel(index);
      if (other == nullptr) return true;
      // The channel being edited is skipped, or keeping its own adapter would count as a conflict.
      // The list index serves as the adapter number.
      if (other == Entry().channel || nx::mbplus::AdapterNumberOf(other) != chosen) continue;
      FwMessageBox(strings::kAdapterInUse, static_cast<const WCHAR*>(other->GetName()), chosen);
      ChooseStoredAdapter();
      return false;
    }
  }
};

}  // namespace

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CMbpDeviceSettings*>(entry->customProp) == nullptr) return 0;
  const std::span<const PageMaker> makers =
      entry->wizard ? std::span<const PageMaker>(kWizardPages) : std::span<const PageMaker>(kPropertyPages);
  // The sign is tested before the cast, which would turn -1 into a huge index. Wizards accept 0 to
  // 3, property sheets 0 to 2.
  if (entry->index < 0 || static_cast<std::size_t>(entry->index) >= makers.size()) return 0;
  makers[static_cast<std::size_t>(entry->index)](entry);  // the page stores itself in the entry
  return 1;
}

// Nothing is returned, so the caller learns from entry->page whether a page was made.
void AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 ||
      dynamic_cast<nx::mbplus::CMbpChannelSettings*>(entry->customProp) == nullptr) {
    return;
  }
  new CAdapterPage(entry);  // the page stores itself in the entry
}

}  // namespace nx::modbus_plus::pages
