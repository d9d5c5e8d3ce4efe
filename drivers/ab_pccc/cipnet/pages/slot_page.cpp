// The SLC slot page: the modules of slots 1 to 30 from the catalogue, or a generic module with
// the word counts the user types in a dialog of its own.
#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/cipnet/pages/device_pages.h"
#include "drivers/ab_pccc/cipnet/pages/page_ids.h"
#include "drivers/ab_pccc/cipnet/slc_slots.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"

namespace nx::cipnet::pages {
namespace {

using pccc::kGenericModule;
using pccc::kNoModule;

constexpr int kSlotColumnWidth = 30;
constexpr int kModuleColumnWidth = 240;

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The generic module's word counts, 0-255 each.
class CGenericModuleDlg final : public CDialog {
 public:
  explicit CGenericModuleDlg(CWnd* parent) : CDialog(kGenericModuleDialog, parent) {}
  UINT inputWords = 0;
  UINT outputWords = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kGenericInputWords, inputWords);
    DDV_MinMaxUInt(dx, inputWords, 0, 255);
    DDX_Text(dx, kGenericOutputWords, outputWords);
    DDV_MinMaxUInt(dx, outputWords, 0, 255);
  }
};

}  // namespace

CSlcSlotPage::CSlcSlotPage(CDriverPageEntry* entry)
    : CLogixDevicePage(entry, kSlcSlotWizard, kSlcSlotProperty, kSlcSlotHelp), m_slots(Prop().GetSlotTable()) {
  HandleCommand(kAddModule, [this] { OnAdd(); });
  HandleCommand(kRemoveModule, [this] { OnRemove(); });
  HandleNotification(LBN_DBLCLK, kModuleList, [this] { OnAdd(); });
}

BOOL CSlcSlotPage::OnInitDialog() {
  if (auto* modules = GetDlgItemAs<CListBox>(kModuleList)) {
    for (int i = 0; i < pccc::kSlcModuleCount; ++i) {
      const int at = modules->AddString(ModuleName(i).c_str());
      modules->SetItemData(at, static_cast<DWORD_PTR>(i));
    }
    modules->SetCurSel(0);
  }
  if (auto* list = GetDlgItemAs<CListCtrl>(kSlotList)) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, Loaded(strings::kSlotColumn), LVCFMT_CENTER, kSlotColumnWidth);
    list->InsertColumn(1, Loaded(strings::kModuleColumn), LVCFMT_LEFT, kModuleColumnWidth);
    for (int row = 0; row < pccc::kSlcSlots; ++row) {
      CString number;
      number.Format(u"%d", row + 1);
      list->InsertItem(row, number);
      ShowSlot(row);
    }
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  return CLogixDevicePage::OnInitDialog();
}

void CSlcSlotPage::ShowSlot(int row) {
  if (auto* list = GetDlgItemAs<CListCtrl>(kSlotList)) {
    list->SetItemText(row, 1, SlotText(m_slots[static_cast<std::size_t>(row)]).c_str());
  }
}

void CSlcSlotPage::OnAdd() {
  auto* modules = GetDlgItemAs<CListBox>(kModuleList);
  auto* list = GetDlgItemAs<CListCtrl>(kSlotList);
  if (modules == nullptr || list == nullptr) return;
  const int selected = modules->GetCurSel();
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  if (selected < 0 || row < 0 || row >= pccc::kSlcSlots) return;
  const auto module = static_cast<int>(modules->GetItemData(selected));
  if (module < 0 || module >= pccc::kSlcModuleCount) return;
  pccc::SlcSlot& slot = m_slots[static_cast<std::size_t>(row)];
  if (module == kGenericModule) {
    // The dialog takes its template from the driver module.
    const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
    CGenericModuleDlg dialog(this);
    if (dialog.DoModal() == IDOK) {
      slot = {kGenericModule, static_cast<std::uint8_t>(dialog.inputWords),
              static_cast<std::uint8_t>(dialog.outputWords)};
    }
  } else {
    const pccc::SlcModule& entry = pccc::SlcModuleAt(module);
    slot = {static_cast<std::uint8_t>(module), entry.inputWords, entry.outputWords};
  }
  ShowSlot(row);
  OnControlChanged();
}

void CSlcSlotPage::OnRemove() {
  auto* list = GetDlgItemAs<CListCtrl>(kSlotList);
  const int row = list != nullptr ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (row < 0 || row >= pccc::kSlcSlots) return;
  m_slots[static_cast<std::size_t>(row)] = {kNoModule, 0, 0};
  ShowSlot(row);
  OnControlChanged();
}

void CSlcSlotPage::Load(bool) {
  m_slots = Prop().GetSlotTable();
  if (GetDlgItem(kSlotList) == nullptr) return;
  for (int row = 0; row < pccc::kSlcSlots; ++row) ShowSlot(row);
}

void CSlcSlotPage::Store() { Prop().SetSlotTable(m_slots); }

void CSlcSlotPage::ShowInUse() {
  for (const UINT id : {kModuleList, kSlotList, kAddModule, kRemoveModule}) EnableControl(id, false);
}

UINT CSlcSlotPage::LockedChange() const {
  return m_slots != Prop().GetSlotTable() ? nx::framework_strings::kPageInUse : 0;
}

LRESULT CSlcSlotPage::OnWizardBack() { return kGatewayCommWizard; }
LRESULT CSlcSlotPage::OnWizardNext() { return static_cast<LRESULT>(Entry().nextTemplate); }

}  // namespace nx::cipnet::pages
