// A virtual list view (LVS_OWNERDATA) whose cells' texts come from the derived view: the list
// asks for the cells it draws and nothing else is read.
#pragma once

#include <span>

#include "platform/mfc/cstring.h"
#include "platform/ui/frame/ctrl_views.h"

namespace nx::opctarvel {

class CVirtualListView : public CListView {
 public:
  struct Column {
    UINT header;  // the text of the resource module
    int width;
  };

  // The text of a cell; empty past the rows or columns.
  virtual CString CellText(int row, int column) const = 0;

 protected:
  // Makes the list with the columns (full rows selected).
  BOOL CreateList(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  std::span<const Column> columns);
  // A notification the list sent other than its request for texts; false when not handled.
  virtual bool OnListNotify(NMHDR*) { return false; }
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

}  // namespace nx::opctarvel
