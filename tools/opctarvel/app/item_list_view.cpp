/*
 * Shows one group's item table as a virtual list: the control holds only a row count, and CellText
 * reads the record when a cell is needed. ShowGroup sets the group and RedrawIfChanged compares
 * the table's change count with the last one seen. The group is held by plain pointer, so
 * ShowGroup must be given another group or null before the shown one is released.
 */
#include "tools/opctarvel/app/item_list_view.h"

#include <string>

#include "common/contract/tarvelres_ids.h"
#include "platform/text/utf.h"
#include "platform/ui/list_view_messages.h"
#include "tools/opctarvel/core/value_text.h"

namespace nx::opctarvel {
namespace {

using namespace nx::tarvelres;

// The entries stand in the order of the Column enum, because CellText picks a cell's content by
// that index.
constexpr CVirtualListView::Column kColumns[CItemListView::kColumnCount] = {
    {kTextItemId, 240},    {kTextDataType, 80}, {kTextValue, 120},
    {kTextTimestamp, 170}, {kTextQuality, 170}, {kTextUpdateCount, 90}};

}  // namespace

BOOL CItemListView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateList(className, text, style, rect, parent, id, kColumns);
}

void CItemListView::ShowGroup(ClientGroup* group) {
  m_group = group;
  CListCtrl& list = GetListCtrl();
  m_shownChanges = group != nullptr ? group->Items().Changes() : 0;
  list.SetItemCount(group != nullptr ? static_cast<int>(group->Items().Count()) : 0);
  Invalidate();
}

bool CItemListView::RedrawIfChanged() {
  if (m_group == nullptr || m_group->Items().Changes() == m_shownChanges) return false;
  // The change count is taken before the item count, so a change that arrives in between still
  // differs at the next look and is drawn then.
  m_shownChanges = m_group->Items().Changes();
  CListCtrl& list = GetListCtrl();
  const int count = static_cast<int>(m_group->Items().Count());
  if (list.GetItemCount() != count) list.SetItemCount(count);
  Invalidate(FALSE);
  return true;
}

CString CItemListView::CellText(int row, int column) const {
  ItemRecord record;
  // A row the table no longer has gives an empty cell, which covers a redraw that comes before the
  // row count is adjusted.
  if (m_group == nullptr || row < 0 || !m_group->Items().Row(static_cast<std::size_t>(row), record)) return CString();
  std::u16string text;
  switch (column) {
    case kItemIdColumn:
      text = record.itemId;
      break;
    case kTypeColumn:
      text = TypeText(record.canonicalType);
      break;
    case kValueColumn:
      text = ValueText(record.value.Get());
      break;
    case kTimestampColumn:
      text = TimestampText(record.timestamp);
      break;
    case kQualityColumn:
      // An item without an update has no quality to tell yet, so the cell stays blank while the
      // update count shows 0.
      text = record.updateCount != 0 ? QualityText(record.quality) : std::u16string();
      break;
    case kUpdatesColumn:
      text = text::Utf8ToUtf16(std::to_string(record.updateCount));
      break;
    default:
      break;
  }
  return CString(text.c_str());
}

std::vector<OPCHANDLE> CItemListView::SelectedHandles() const {
  std::vector<OPCHANDLE> handles;
  if (m_group == nullptr) return handles;
  const CListCtrl& list = GetListCtrl();
  // The search starts before the first row with -1 and ends when GetNextItem returns -1.
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
    ItemRecord record;
    if (m_group->Items().Row(static_cast<std::size_t>(row), record)) handles.push_back(record.clientHandle);
  }
  return handles;
}

std::vector<OPCHANDLE> CItemListView::SelectedOrAll() const {
  std::vector<OPCHANDLE> handles = SelectedHandles();
  if (handles.empty() && m_group != nullptr) handles = m_group->Items().ClientHandles();
  return handles;
}

bool CItemListView::FocusedRecord(ItemRecord& record) const {
  if (m_group == nullptr) return false;
  const CListCtrl& list = GetListCtrl();
  int row = list.GetNextItem(-1, LVNI_FOCUSED);
  if (row < 0) row = list.GetNextItem(-1, LVNI_SELECTED);
  return row >= 0 && m_group->Items().Row(static_cast<std::size_t>(row), record);
}

bool CItemListView::OnListNotify(NMHDR* header) {
  // This notification comes for selection changes as well as focus changes, so the callback may
  // run several times for one click.
  if (header->code != LVN_ITEMCHANGED) return false;
  if (m_focused) m_focused();
  return true;
}

}  // namespace nx::opctarvel
