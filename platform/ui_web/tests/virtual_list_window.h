// A window for tests and benchmarks of list views: a RecordingWindow that answers its virtual
// list views' rows, "Row N" in the first column and N * 2 in the others, and makes such a list
// view of two columns ("Name", "Value", 120 pixels each) with a number of rows.
#pragma once

#include <string>

#include "platform/ui/list_view_messages.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"

namespace nx::ui::web::testing {

class VirtualListWindow : public nx::ui::testing::RecordingWindow {
 public:
  HWND AddList(UINT id, RECT place, int rows) {
    HWND list = CreateWindowExW(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA,
                                place.left, place.top, place.right - place.left, place.bottom - place.top, m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    for (const char16_t* name : {u"Name", u"Value"}) {
      LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 120, const_cast<LPWSTR>(name), 0, 0};
      SendMessageW(list, LVM_INSERTCOLUMNW, 9, reinterpret_cast<LPARAM>(&column));
    }
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), 0);
    return list;
  }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code != LVN_GETDISPINFOW) return RecordingWindow::OnNotify(wParam, lParam, result);
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
    if (item.mask & LVIF_TEXT) {
      const std::string text =
          item.iSubItem == 0 ? "Row " + std::to_string(item.iItem) : std::to_string(item.iItem * 2);
      CopyText(std::u16string(text.begin(), text.end()), item.pszText, item.cchTextMax);
    }
    return TRUE;
  }
};

}  // namespace nx::ui::web::testing
