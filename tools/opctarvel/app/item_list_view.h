// The right pane: the items of the group selected in the tree, one row each, with the columns
// Item ID, Data Type, Value, Time Stamp, Quality and Update Count. The list is virtual: only
// the rows it draws are read from the group's item table, and it redraws when the table's
// change count moved since it last drew.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/opctarvel/app/virtual_list_view.h"
#include "tools/opctarvel/core/client_group.h"

namespace nx::opctarvel {

class CItemListView : public CVirtualListView {
 public:
  enum Column { kItemIdColumn, kTypeColumn, kValueColumn, kTimestampColumn, kQualityColumn, kUpdatesColumn };
  static constexpr int kColumnCount = 6;

  // `focused` is told when the focused row changed.
  explicit CItemListView(std::function<void()> focused) : m_focused(std::move(focused)) {}

  void ShowGroup(ClientGroup* group);
  ClientGroup* Group() const { return m_group; }
  // Redraws when the group's items changed since the last look; true when it did.
  bool RedrawIfChanged();
  CString CellText(int row, int column) const override;
  // The client handles of the selected rows.
  std::vector<OPCHANDLE> SelectedHandles() const;
  // The selected rows' handles, or every item's when none is selected.
  std::vector<OPCHANDLE> SelectedOrAll() const;
  // The focused (or first selected) row's record; false when there is none.
  bool FocusedRecord(ItemRecord& record) const;

 protected:
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  bool OnListNotify(NMHDR* header) override;

 private:
  std::function<void()> m_focused;
  ClientGroup* m_group = nullptr;
  std::uint64_t m_shownChanges = 0;
};

}  // namespace nx::opctarvel
