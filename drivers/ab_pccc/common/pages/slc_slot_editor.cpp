#include "drivers/ab_pccc/common/pages/slc_slot_editor.h"

#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/resource_module.h"

namespace nx::ab_pccc::pages {
namespace {

using pccc::kGenericModule;
using pccc::kNoModule;

constexpr int kSlotColumnWidth = 30;
constexpr int kModuleColumnWidth = 240;
constexpr UINT kMostWords = 255;

// The generic module's word counts.
class CGenericModuleDialog final : public CDialog {
 public:
  CGenericModuleDialog(const SlcSlotPageIds& ids, CWnd* parent) : CDialog(ids.genericDialog, parent), m_ids(ids) {}
  UINT inputWords = 0;
  UINT outputWords = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, static_cast<int>(m_ids.genericInputWords), inputWords);
    DDV_MinMaxUInt(dx, inputWords, 0, kMostWords);
    DDX_Text(dx, static_cast<int>(m_ids.genericOutputWords), outputWords);
    DDV_MinMaxUInt(dx, outputWords, 0, kMostWords);
  }

 private:
  const SlcSlotPageIds& m_ids;
};

}  // namespace

void SlcSlotEditor::Fill(CWnd& page) const {
  if (auto* modules = page.GetDlgItemAs<CListBox>(static_cast<int>(m_ids.moduleList))) {
    for (int i = 0; i < pccc::kSlcModuleCount; ++i) {
      const int at = modules->AddString(m_texts.ModuleName(i).c_str());
      modules->SetItemData(at, static_cast<DWORD_PTR>(i));
    }
    modules->SetCurSel(0);
  }
  if (auto* list = page.GetDlgItemAs<CListCtrl>(static_cast<int>(m_ids.slotList))) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, m_texts.Loaded(m_texts.slotColumn).c_str(), LVCFMT_CENTER, kSlotColumnWidth);
    list->InsertColumn(1, m_texts.Loaded(m_texts.moduleColumn).c_str(), LVCFMT_LEFT, kModuleColumnWidth);
    for (int row = 0; row < pccc::kSlcSlots; ++row) {
      CString number;
      number.Format(u"%d", row + 1);
      list->InsertItem(row, number);
      ShowSlot(page, row);
    }
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
}

void SlcSlotEditor::Show(CWnd& page, const pccc::SlcSlotTable& slots) {
  m_slots = slots;
  for (int row = 0; row < pccc::kSlcSlots; ++row) ShowSlot(page, row);
}

void SlcSlotEditor::ShowSlot(CWnd& page, int row) const {
  if (auto* list = page.GetDlgItemAs<CListCtrl>(static_cast<int>(m_ids.slotList))) {
    list->SetItemText(row, 1, m_texts.SlotText(m_slots[static_cast<std::size_t>(row)]).c_str());
  }
}

int SlcSlotEditor::SelectedRow(CWnd& page) const {
  auto* list = page.GetDlgItemAs<CListCtrl>(static_cast<int>(m_ids.slotList));
  const int row = list != nullptr ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  return row < pccc::kSlcSlots ? row : -1;
}

bool SlcSlotEditor::AddChosen(CWnd& page) {
  auto* modules = page.GetDlgItemAs<CListBox>(static_cast<int>(m_ids.moduleList));
  const int selected = modules != nullptr ? modules->GetCurSel() : -1;
  const int row = SelectedRow(page);
  if (selected < 0 || row < 0) return false;
  const auto module = static_cast<int>(modules->GetItemData(selected));
  if (module < 0 || module >= pccc::kSlcModuleCount) return false;
  pccc::SlcSlot& slot = m_slots[static_cast<std::size_t>(row)];
  if (module == kGenericModule) {
    // The dialog takes its template from the driver module.
    const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
    CGenericModuleDialog dialog(m_ids, &page);
    if (dialog.DoModal() != IDOK) return false;
    slot = {kGenericModule, static_cast<std::uint8_t>(dialog.inputWords),
            static_cast<std::uint8_t>(dialog.outputWords)};
  } else {
    const pccc::SlcModule& entry = pccc::SlcModuleAt(module);
    slot = {static_cast<std::uint8_t>(module), entry.inputWords, entry.outputWords};
  }
  ShowSlot(page, row);
  return true;
}

bool SlcSlotEditor::RemoveSelected(CWnd& page) {
  const int row = SelectedRow(page);
  if (row < 0) return false;
  m_slots[static_cast<std::size_t>(row)] = {kNoModule, 0, 0};
  ShowSlot(page, row);
  return true;
}

}  // namespace nx::ab_pccc::pages
