// The device's three pages: the CM addresses on the primary and secondary networks, the
// communications (bin data update period, subscription interval, the device's time stamps) and
// the tag import (file, node name and the system tags to generate).
#include <array>
#include <iterator>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_page_entry.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/plc_protocols/drv_triconex_tcp/device_prop.h"
#include "drivers/plc_protocols/drv_triconex_tcp/pages/pages.h"
#include "drivers/plc_protocols/drv_triconex_tcp/strings.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/compare.h"
#include "platform/ui/data_exchange.h"

namespace nx::triconex::pages {
namespace {

using nx::kit::pages::kCheckBox;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;

constexpr DWORD kCmHelp = 3101;
constexpr DWORD kCommunicationsHelp = 3102;
constexpr DWORD kImportHelp = 3103;
// Template IDs of the wizard's pages in the order Next and Back step through them. The property
// sheet's IDs (kCmPage and the others) do not belong here.
constexpr std::array<UINT, 3> kWizardOrder = {kCmWizard, kCommunicationsWizard, kImportWizard};
constexpr DWORD kTextEdit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
constexpr FileFieldBrowse kImportBrowse{strings::kImportTitle, strings::kImportFilter, u"xml", u"Tag Import"};

// Both the wizard's and the sheet's template use this table, so a control added here appears in
// both. The labels carry 0xFFFF because no code looks them up; the address controls need their own
// IDs for the data exchange.
constexpr ControlTemplate kCmControls[] = {
    {WC_STATIC, 0xFFFF, u"Enter the IP addresses of the device's CM on each network.", 0, {10, 6, 330, 40}},
    {WC_STATIC, 0xFFFF, u"Primary network CM IP:", 0, {16, 56, 160, 74}},
    {WC_IPADDRESS, kPrimaryCmAddress, u"", WS_TABSTOP, {170, 52, 320, 74}},
    {WC_STATIC, 0xFFFF, u"Secondary network CM IP:", 0, {16, 90, 160, 108}},
    {WC_IPADDRESS, kSecondaryCmAddress, u"", WS_TABSTOP, {170, 86, 320, 108}},
};
// The ranges in these labels are repeated in CCommunicationsPage::DoDataExchange and in the
// Clamped limits of settings.cpp. Change all three together, or the text and the check will
// disagree.
constexpr ControlTemplate kCommunicationsControls[] = {
    {WC_STATIC, 0xFFFF, u"Bin data update period (50 - 10000 ms):", 0, {16, 16, 230, 34}},
    {WC_EDIT, kPeriodEdit, u"", kNumberEdit, {240, 12, 310, 34}},
    {WC_STATIC, 0xFFFF, u"Subscription interval (10 - 120 s):", 0, {16, 50, 230, 68}},
    {WC_EDIT, kSubscriptionEdit, u"", kNumberEdit, {240, 46, 310, 68}},
    {WC_BUTTON, kTimestampCheck, u"Use &timestamp from device (Trident only)", kCheckBox, {16, 84, 330, 104}},
};
constexpr ControlTemplate kImportControls[] = {
    {WC_STATIC, 0xFFFF, u"Import file:", 0, {16, 16, 120, 34}},
    {WC_EDIT, kImportFileEdit, u"", kTextEdit, {16, 36, 290, 58}},
    {WC_BUTTON, kBrowseButton, u"...", WS_TABSTOP, {296, 36, 330, 58}},
    {WC_STATIC, 0xFFFF, u"Import node name:", 0, {16, 70, 120, 88}},
    {WC_EDIT, kImportNodeEdit, u"", kTextEdit, {16, 90, 200, 112}},
    {WC_BUTTON, kDeviceTagsCheck, u"Generate device &system tags", kCheckBox, {16, 126, 330, 146}},
    {WC_BUTTON, kDriverTagsCheck, u"Generate &driver system tags ", kCheckBox, {16, 152, 330, 172}},
};
// Each control table is listed twice, under a wizard ID and a sheet ID, and only the title
// differs. That lets one page class serve both places.
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kCmWizard, u"New Device - CM Configuration", kPageSize, kCmControls},
    {kCmPage, u"CM Configuration", kPageSize, kCmControls},
    {kCommunicationsWizard, u"New Device - Communications", kPageSize, kCommunicationsControls},
    {kCommunicationsPage, u"Communications", kPageSize, kCommunicationsControls},
    {kImportWizard, u"New Device - Tag Import", kPageSize, kImportControls},
    {kImportPage, u"Tag Import", kPageSize, kImportControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

using Page = CSettingsObjectPage<CTriconexDeviceProp, TriconexDeviceSettings>;

// What the three pages share: the wizard's order and the device's use.
class CTriconexDevicePage : public Page {
 public:
  using Page::Page;

  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }
  // UpdateData(TRUE) runs the page's DoDataExchange in its saving direction. If that refuses a
  // value, -1 keeps the wizard on this page.
  LRESULT OnWizardNext() override {
    if (!UpdateData(TRUE)) return -1;
    return WizardStep(kWizardOrder, 1);
  }

 protected:
  // Any reference held on the device counts as use. An entry without a device counts as not in
  // use, so its controls stay editable.
  bool DeviceInUse() const { return Entry().device != nullptr && Entry().device->GetRefCount() != 0; }
};

class CCmPage final : public CTriconexDevicePage {
 public:
  explicit CCmPage(CDriverPageEntry* entry) : CTriconexDevicePage(entry, kCmWizard, kCmPage, kCmHelp) {
    TrackChanges({}, {kPrimaryCmAddress, kSecondaryCmAddress});
  }

 protected:
  // The addresses pass through locals, so a refused pair never reaches shown_. The same two DDX
  // calls fill the controls on loading and read them on saving.
  void DoDataExchange(CDataExchange* dx) override {
    DWORD primary = shown_.primaryCm;
    DWORD secondary = shown_.secondaryCm;
    DDX_IPAddress(dx, static_cast<int>(kPrimaryCmAddress), primary);
    DDX_IPAddress(dx, static_cast<int>(kSecondaryCmAddress), secondary);
    if (!dx->m_bSaveAndValidate) return;
    const UINT refusal = primary == 0           ? strings::kPrimaryCmMissing
                         : !Redundancy()        ? 0
                         : secondary == 0       ? strings::kSecondaryCmMissing
                         : secondary == primary ? strings::kCmNotDifferent
                                                : 0;
    if (refusal != 0) {
      FwMessageBox(refusal);
      // The return keeps the refused addresses out of shown_ without relying on Fail to leave the
      // function.
      dx->Fail();
      return;
    }
    shown_.primaryCm = primary;
    shown_.secondaryCm = secondary;
  }
  bool IsInUse() const override { return DeviceInUse(); }
  // Only editing depends on redundancy. A secondary address already in the settings is still
  // exchanged and copied when redundancy is off.
  void ApplyControlRules() override { EnableControl(kSecondaryCmAddress, Redundancy()); }
  // Copies only the fields this page edits, so applying it leaves the other pages' settings in the
  // stored object as they are.
  void CopyFields(TriconexDeviceSettings& stored) const override {
    stored.primaryCm = shown_.primaryCm;
    stored.secondaryCm = shown_.secondaryCm;
  }

 private:
  // Redundancy belongs to the channel, not the device, so it is looked up at each call instead of
  // being kept in the page. A missing channel, or one with another kind of settings object, counts
  // as no redundancy.
  bool Redundancy() const {
    CChannel* channel = Entry().channel;
    auto* prop = channel != nullptr ? dynamic_cast<CTriconexChannelProp*>(channel->GetCustomProp()) : nullptr;
    return prop != nullptr && prop->Get().redundancy;
  }
};

class CCommunicationsPage final : public CTriconexDevicePage {
 public:
  explicit CCommunicationsPage(CDriverPageEntry* entry)
      : CTriconexDevicePage(entry, kCommunicationsWizard, kCommunicationsPage, kCommunicationsHelp) {
    TrackChanges({kTimestampCheck}, {kPeriodEdit, kSubscriptionEdit});
  }

  // The limits fit the longest values allowed: five digits for 10000 and three for 120. They only
  // cut the length; 99999 can still be typed and is left to the range check.
  BOOL OnInitDialog() override {
    nx::kit::pages::LimitEdit(*this, kPeriodEdit, 5);
    nx::kit::pages::LimitEdit(*this, kSubscriptionEdit, 3);
    return CTriconexDevicePage::OnInitDialog();
  }

 protected:
  // The numbers are exchanged as int and narrowed only after the range checks. Both upper limits,
  // 10000 and 120, fit a uint16_t, so the casts at the end lose nothing. Each DDV call directly
  // follows the DDX call of its own field, since MFC ties a failed check to the control exchanged
  // last.
  void DoDataExchange(CDataExchange* dx) override {
    int period = shown_.periodMs;
    int interval = shown_.subscriptionS;
    DDX_Text(dx, static_cast<int>(kPeriodEdit), period);
    DDV_MinMaxInt(dx, period, 50, 10000);
    DDX_Text(dx, static_cast<int>(kSubscriptionEdit), interval);
    DDV_MinMaxInt(dx, interval, 10, 120);
    DDX_Check(dx, static_cast<int>(kTimestampCheck), shown_.deviceTimestamp);
    if (!dx->m_bSaveAndValidate) return;
    shown_.periodMs = static_cast<std::uint16_t>(period);
    shown_.subscriptionS = static_cast<std::uint16_t>(interval);
  }
  // Only the period waits for the device's tags to go; the settings object keeps it then.
  bool IsInUse() const override { return false; }
  // IsInUse is false for this page so that the interval and the time stamp stay editable, which
  // leaves the period to be disabled here by itself.
  void ApplyControlRules() override { EnableControl(kPeriodEdit, !DeviceInUse()); }
  // The period is copied even while its edit is disabled. Its protection is in kDeviceFields,
  // where periodMs has no WhileInUse mark and the other two fields have one.
  void CopyFields(TriconexDeviceSettings& stored) const override {
    stored.periodMs = shown_.periodMs;
    stored.subscriptionS = shown_.subscriptionS;
    stored.deviceTimestamp = shown_.deviceTimestamp;
  }
};

class CImportPage final : public CTriconexDevicePage {
 public:
  explicit CImportPage(CDriverPageEntry* entry) : CTriconexDevicePage(entry, kImportWizard, kImportPage, kImportHelp) {
    TrackChanges({kDeviceTagsCheck, kDriverTagsCheck}, {kImportFileEdit, kImportNodeEdit});
    // The browse button counts as a change of the page only when BrowseIntoField returns true.
    HandleCommand(kBrowseButton, [this] {
      if (BrowseIntoField(*this, static_cast<int>(kImportFileEdit), kImportBrowse)) OnControlChanged();
    });
  }

 protected:
  // The settings hold std::u16string and DDX_Text works on CString, so both texts are converted on
  // the way in and again on the way out.
  void DoDataExchange(CDataExchange* dx) override {
    CString file(shown_.importFile.c_str());
    CString node(shown_.importNode.c_str());
    DDX_Text(dx, static_cast<int>(kImportFileEdit), file);
    DDX_Text(dx, static_cast<int>(kImportNodeEdit), node);
    DDX_Check(dx, static_cast<int>(kDeviceTagsCheck), shown_.deviceSystemTags);
    DDX_Check(dx, static_cast<int>(kDriverTagsCheck), shown_.driverSystemTags);
    if (!dx->m_bSaveAndValidate) return;
    // A node name is required only when a file is given. Both fields empty is accepted, which
    // means no import; "/data/plant.xml" with an empty node is refused.
    if (!file.IsEmpty() && node.IsEmpty()) {
      FwMessageBox(strings::kImportNodeMissing);
      dx->Fail();
      return;
    }
    shown_.importFile = std::u16string(static_cast<const WCHAR*>(file));
    shown_.importNode = std::u16string(static_cast<const WCHAR*>(node));
  }
  bool IsInUse() const override { return false; }
  // Disabling the check box does not clear it: CopyFields still carries the value that shown_
  // holds.
  void ApplyControlRules() override { EnableControl(kDeviceTagsCheck, !IsTrident()); }
  void CopyFields(TriconexDeviceSettings& stored) const override {
    stored.importFile = shown_.importFile;
    stored.importNode = shown_.importNode;
    stored.deviceSystemTags = shown_.deviceSystemTags;
    stored.driverSystemTags = shown_.driverSystemTags;
  }

 private:
  // The comparison ignores case, so "TRIDENT" matches too. Without a device or a model name the
  // answer is false and the check box stays enabled.
  bool IsTrident() const {
    const WCHAR* model = Entry().device != nullptr ? Entry().device->GetModel() : nullptr;
    return model != nullptr && nx::text::CompareNoCase(model, u"Trident") == 0;
  }
};

// The page of each index; a page stores itself in its entry.
template <class P>
void MakePage(CDriverPageEntry* entry) {
  new P(entry);
}
// The position in this array is the page index that AssignDevicePage takes, so the order must
// match the one described in pages.h. The bounds check follows the array's size.
constexpr void (*kPageMakers[])(CDriverPageEntry*) = {MakePage<CCmPage>, MakePage<CCommunicationsPage>,
                                                      MakePage<CImportPage>};

}  // namespace

bool AssignDevicePage(CDriverPageEntry* entry) {
  // The null test must come first because the cast reads the entry. The cast also turns away an
  // entry whose settings are of another driver's type, before a page is built on them.
  if (entry == nullptr || dynamic_cast<CTriconexDeviceProp*>(entry->customProp) == nullptr) return false;
  // With three makers, indexes 0 to 2 pass and -1 or 3 gives false. The size is cast to LONG so
  // that both comparisons are signed.
  if (entry->index < 0 || entry->index >= static_cast<LONG>(std::size(kPageMakers))) return false;
  kPageMakers[entry->index](entry);
  return true;
}

}  // namespace nx::triconex::pages
