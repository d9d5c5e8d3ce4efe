// The channel's network interface page: the redundancy box and the primary and secondary
// adapter lists, which must name two different adapters when redundancy is on.
#include <array>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/driver_page_entry.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/plc_protocols/drv_triconex_tcp/device_prop.h"
#include "drivers/plc_protocols/drv_triconex_tcp/pages/pages.h"
#include "drivers/plc_protocols/drv_triconex_tcp/strings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/data_exchange.h"

namespace nx::triconex::pages {
namespace {

using nx::kit::pages::kCheckBox;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;

constexpr DWORD kChannelHelp = 3100;
constexpr std::array<UINT, 1> kWizardOrder = {kChannelWizard};
// There is no CBS_SORT, so the items keep the order they are added in and a list index is also an
// index into m_adapters. Sorting the lists would store the wrong adapter's name.
constexpr DWORD kAdapterList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// The wizard page and the property page share this table, so a change to a control shows in both.
constexpr ControlTemplate kControls[] = {
    {WC_STATIC, 0xFFFF, u"Select the network adapters through which the channel reaches its CMs.", 0, {10, 6, 330, 40}},
    {WC_BUTTON, kRedundancyCheck, u"Enable network &redundancy", kCheckBox, {16, 48, 330, 68}},
    {WC_STATIC, 0xFFFF, u"Primary network adapter:", 0, {16, 84, 330, 102}},
    {WC_COMBOBOX, kPrimaryAdapterList, u"", kAdapterList, {16, 104, 330, 200}},
    {WC_STATIC, 0xFFFF, u"Secondary network adapter:", 0, {16, 140, 330, 158}},
    {WC_COMBOBOX, kSecondaryAdapterList, u"", kAdapterList, {16, 160, 330, 240}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kChannelWizard, u"New Channel - Network Interface", kPageSize, kControls},
    {kChannelPage, u"Network Interface", kPageSize, kControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

using Page = CSettingsObjectPage<CTriconexChannelProp, TriconexChannelSettings>;

class CNetworkInterfacePage final : public Page {
 public:
  CNetworkInterfacePage(CDriverPageEntry* entry, std::vector<std::u16string> adapters)
      : Page(entry, kChannelWizard, kChannelPage, kChannelHelp), m_adapters(std::move(adapters)) {
    // The check box is not among the controls given to TrackChanges, so this handler reports the
    // change itself. It asks the control for its state because shown_ is only updated by the data
    // exchange.
    HandleNotification(BN_CLICKED, kRedundancyCheck, [this] {
      OnControlChanged();
      EnableControl(kSecondaryAdapterList, RedundancyPossible() && IsDlgButtonChecked(kRedundancyCheck) == BST_CHECKED);
    });
    TrackChanges({}, {}, {kPrimaryAdapterList, kSecondaryAdapterList});
  }

  BOOL OnInitDialog() override {
    // The lists are filled before the base class initializes the page, since a selection by index
    // needs its items to be there.
    for (const UINT id : {kPrimaryAdapterList, kSecondaryAdapterList}) {
      auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(id));
      if (list == nullptr) continue;
      for (const std::u16string& name : m_adapters) list->AddString(name.c_str());
    }
    return Page::OnInitDialog();
  }
  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }
  LRESULT OnWizardNext() override {
    // Returning -1 keeps the wizard on this page when the input does not pass validation.
    if (!UpdateData(TRUE)) return -1;
    return WizardStep(kWizardOrder, 1);
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Check(dx, static_cast<int>(kRedundancyCheck), shown_.redundancy);
    // When loading, these indexes select the stored names; when saving, the exchange overwrites
    // them with the user's choice, which is turned back into names below.
    int primary = IndexOf(shown_.primaryAdapter);
    int secondary = IndexOf(shown_.secondaryAdapter);
    DDX_CBIndex(dx, static_cast<int>(kPrimaryAdapterList), primary);
    DDX_CBIndex(dx, static_cast<int>(kSecondaryAdapterList), secondary);
    if (!dx->m_bSaveAndValidate) return;
    // Names missing from the list both fall back to item 0, so turning redundancy on then fails
    // here until the user picks a different adapter for one of them. The return leaves both stored
    // names as they were.
    if (shown_.redundancy && primary == secondary) {
      FwMessageBox(strings::kAdaptersNotDifferent);
      dx->Fail();
      return;
    }
    // An index of -1 means nothing is selected, and the stored name is kept.
    if (primary >= 0) shown_.primaryAdapter = m_adapters[static_cast<std::size_t>(primary)];
    if (secondary >= 0) shown_.secondaryAdapter = m_adapters[static_cast<std::size_t>(secondary)];
  }
  bool IsInUse() const override { return Entry().channel != nullptr && Entry().channel->GetRefCount() != 0; }
  void ApplyControlRules() override {
    EnableControl(kRedundancyCheck, RedundancyPossible());
    // This is the click handler's rule applied to the stored setting; the two must agree, or the
    // list's state would depend on how the page was reached.
    EnableControl(kSecondaryAdapterList, RedundancyPossible() && shown_.redundancy);
  }
  void CopyFields(TriconexChannelSettings& stored) const override { stored = shown_; }

 private:
  bool RedundancyPossible() const { return m_adapters.size() >= 2; }
  // The stored name's place in the lists; the first item when it is not there.
  int IndexOf(const std::u16string& name) const {
    for (std::size_t i = 0; i < m_adapters.size(); ++i) {
      if (m_adapters[i] == name) return static_cast<int>(i);
    }
    return m_adapters.empty() ? -1 : 0;
  }

  // Const because the list items are matched to it by position for as long as the page exists.
  const std::vector<std::u16string> m_adapters;
};

}  // namespace

void AssignChannelPage(CDriverPageEntry* entry, std::vector<std::u16string> adapters) {
  // The page edits a CTriconexChannelProp, so an entry that carries another kind of property, or
  // none, gets no page.
  if (entry == nullptr || dynamic_cast<CTriconexChannelProp*>(entry->customProp) == nullptr) return;
  new CNetworkInterfacePage(entry, std::move(adapters));  // the page stores itself in the entry
}

}  // namespace nx::triconex::pages
