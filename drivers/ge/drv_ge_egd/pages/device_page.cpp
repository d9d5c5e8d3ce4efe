#include "drivers/ge/drv_ge_egd/pages/device_page.h"

#include <algorithm>
#include <string_view>

#include "common/contract/device.h"
#include "drivers/ge/drv_ge_egd/pages/exchange_config_page.h"
#include "drivers/ge/drv_ge_egd/pages/name_resolution_page.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/list_view_messages.h"

namespace nx::ge::egd::pages {

CEgdDevicePage::CEgdDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId,
                               DWORD helpContext)
    : CDriverSettingsPage(entry, wizardTemplateId, propertyTemplateId, helpContext),
      prop_(*static_cast<CEgdDeviceProp*>(entry->customProp)) {}

bool CEgdDevicePage::IsInUse() const {
  CDevice* device = Entry().device;
  return device != nullptr && device->GetRefCount() != 0;
}

void CEgdDevicePage::SetUpList(UINT id, std::span<const UINT> titles, double firstShare) {
  auto* list = GetDlgItemAs<CListCtrl>(static_cast<int>(id));
  if (list == nullptr) return;
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CRect area;
  list->GetClientRect(&area);
  const int first = static_cast<int>(area.Width() * firstShare);
  const int others = titles.size() > 1 ? (area.Width() - first) / static_cast<int>(titles.size() - 1) : 0;
  for (std::size_t column = 0; column < titles.size(); ++column) {
    CString title;
    title.LoadString(titles[column]);
    list->InsertColumn(static_cast<int>(column), title, LVCFMT_LEFT, column == 0 ? first : others);
  }
}

void CEgdDevicePage::HandleCells(UINT list, std::function<std::size_t()> rows, CellText cell) {
  HandleNotify(LVN_GETDISPINFOW, list, [rows = std::move(rows), cell = std::move(cell)](NMHDR* header, LRESULT*) {
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
    const auto row = static_cast<std::size_t>(info->item.iItem);
    if ((info->item.mask & LVIF_TEXT) == 0 || info->item.pszText == nullptr || row >= rows()) return;
    const CString text = cell(row, info->item.iSubItem);
    const std::u16string_view view(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
    const std::size_t length = std::min(view.size(), static_cast<std::size_t>(std::max(info->item.cchTextMax, 1)) - 1);
    std::copy_n(view.begin(), length, info->item.pszText);
    info->item.pszText[length] = 0;
  });
}

int CEgdDevicePage::Selected(UINT id) {
  auto* list = GetDlgItemAs<CListCtrl>(static_cast<int>(id));
  return list != nullptr ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CEgdDevicePage::ShowRows(UINT id, std::size_t rows, int select) {
  auto* list = GetDlgItemAs<CListCtrl>(static_cast<int>(id));
  if (list == nullptr) return;
  list->SetItemCount(static_cast<int>(rows));
  list->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (select >= 0 && static_cast<std::size_t>(select) < rows) {
    list->SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  list->Invalidate();
}

CString NumberText(long long value) {
  CString text;
  text.Format(u"%d", static_cast<int>(value));
  return text;
}

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CEgdDeviceProp*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
      new CNameResolutionPage(entry);  // the page stores itself in the entry
      return 1;
    case 1:
      new CExchangeConfigPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::ge::egd::pages
