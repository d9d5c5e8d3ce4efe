#include "drivers/modbus/drv_wago_tcp/pages/slots_page.h"

#include <algorithm>
#include <string>

#include "drivers/modbus/drv_wago_tcp/pages/module_dialogs.h"
#include "drivers/modbus/drv_wago_tcp/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/list_ctrl.h"

namespace nx::wago::pages {
namespace {

constexpr UINT kSelectedFocused = LVIS_SELECTED | LVIS_FOCUSED;

}  // namespace

CSlotsPage::CSlotsPage(CDriverPageEntry* entry) : CWagoDevicePage(entry, kSlotsWizard, kSlotsProperty, kSlotsHelp) {
  HandleNotification(BN_CLICKED, kAddModule, [this] { OnAdd(); });
  HandleNotification(BN_CLICKED, kRemoveModule, [this] { OnRemove(); });
}

BOOL CSlotsPage::OnInitDialog() {
  if (auto* modules = GetDlgItemAs<CListBox>(static_cast<int>(kModuleList))) {
    for (int index = 0; index < kCatalogueSize; ++index) modules->AddString(CatalogueAt(index).displayName);
  }
  if (auto* slots = GetDlgItemAs<CListCtrl>(static_cast<int>(kSlotList))) {
    slots->InsertColumn(0, u"Slot");
    slots->InsertColumn(1, u"Module");
    for (int slot = 0; slot < kSlotCount; ++slot) slots->InsertItem(slot, u"");
  }
  return CWagoDevicePage::OnInitDialog();
}

void CSlotsPage::DoDataExchange(CDataExchange* dx) {
  if (!dx->m_bSaveAndValidate) ShowSlots(std::max(0, TargetSlot()));
}

void CSlotsPage::CopyFields(WagoSettings& stored) const { stored.slots = shown_.slots; }

std::vector<int> CSlotsPage::SelectedSlots() const {
  std::vector<int> selected;
  const auto* slots = GetDlgItemAs<CListCtrl>(static_cast<int>(kSlotList));
  if (slots == nullptr) return selected;
  for (int slot = slots->GetNextItem(-1, LVNI_SELECTED); slot >= 0; slot = slots->GetNextItem(slot, LVNI_SELECTED)) {
    selected.push_back(slot);
  }
  return selected;
}

int CSlotsPage::TargetSlot() const {
  const std::vector<int> selected = SelectedSlots();
  if (selected.size() == 1) return selected.front();
  const auto* slots = GetDlgItemAs<CListCtrl>(static_cast<int>(kSlotList));
  return slots != nullptr ? slots->GetNextItem(-1, LVNI_FOCUSED) : -1;
}

void CSlotsPage::ShowSlots(int slot) {
  auto* slots = GetDlgItemAs<CListCtrl>(static_cast<int>(kSlotList));
  if (slots == nullptr) return;
  for (int i = 0; i < kSlotCount; ++i) {
    const ModuleRecord& module = shown_.slots[static_cast<std::size_t>(i)];
    const std::string number = std::to_string(i + 1);
    slots->SetItemText(i, 0, std::u16string(number.begin(), number.end()).c_str());
    slots->SetItemText(i, 1, module.Empty() ? u"<No Module>" : CatalogueAt(module.index).displayName);
  }
  slots->SetItemState(-1, 0, kSelectedFocused);
  slots->SetItemState(std::clamp(slot, 0, kSlotCount - 1), kSelectedFocused, kSelectedFocused);
}

void CSlotsPage::OnAdd() {
  const auto* modules = GetDlgItemAs<CListBox>(static_cast<int>(kModuleList));
  const int index = modules != nullptr ? modules->GetCurSel() : -1;
  const int slot = TargetSlot();
  if (index < 0 || index >= kCatalogueSize || slot < 0 || slot >= kSlotCount) return;
  ModuleRecord module = ModuleFromCatalogue(index);
  bool chosen = true;
  if (index == kGenericModule) {
    chosen = EditGenericModule(this, module);
  } else if (index == kBinarySpacer) {
    chosen = EditBinarySpacer(this, module);
  } else if (IsSerialModule(index)) {
    chosen = EditSerialModule(this, module);
  }
  if (!chosen) return;
  shown_.slots[static_cast<std::size_t>(slot)] = module;
  ShowSlots(slot + 1);
  OnControlChanged();
}

void CSlotsPage::OnRemove() {
  const std::vector<int> selected = SelectedSlots();
  if (selected.empty()) return;
  for (const int slot : selected) shown_.slots[static_cast<std::size_t>(slot)] = ModuleRecord{};
  ShowSlots(selected.front());
  OnControlChanged();
}

}  // namespace nx::wago::pages
