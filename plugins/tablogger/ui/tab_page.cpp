/*
 * Gives the tabbed pages their list columns, first-row selection and F1 help. Column widths live
 * in the profile, one entry per column named by its index ("0", "1"). InsertProfileColumns reads
 * what StoreColumnWidths wrote, so both need the same section name.
 */
#include "plugins/tablogger/ui/tab_page.h"

#include <string>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/text/utf.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/window_messages.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

std::u16string ColumnEntry(int column) { return text::Utf8ToUtf16(std::to_string(column)); }

}  // namespace

void CTabPage::InsertProfileColumns(CListCtrl& list, std::u16string_view section, std::span<const UINT> titles,
                                    std::span<const int> divisors) {
  CRect client;
  list.GetClientRect(&client);
  for (size_t index = 0; index < titles.size() && index < divisors.size(); ++index) {
    const int column = static_cast<int>(index);
    int width = nx::ui::GetAppProfileInt(section, ColumnEntry(column), -1);
    // Only a negative value falls back to the divisor, so a stored width of 0 stays 0. In a client
    // area 400 wide, a missing entry with divisor 4 gives 100.
    if (width < 0) width = client.Width() / divisors[index];
    list.InsertColumn(column, PlugInText(titles[index]).c_str(), LVCFMT_LEFT, width);
  }
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

// Call it while the list's window still exists, because the widths are read from the control.
void CTabPage::StoreColumnWidths(CListCtrl& list, std::u16string_view section, int columns) {
  for (int column = 0; column < columns; ++column) {
    nx::ui::WriteAppProfileInt(section, ColumnEntry(column), list.GetColumnWidth(column));
  }
}

void CTabPage::SelectFirstRow(CListCtrl& list) {
  if (list.GetItemCount() > 0) list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CTabPage::ShowHelp() {
  if (ILoggerHostCallback* host = AppletCallback()) host->ShowHelp(nullptr, 1, m_helpContext);
}

LRESULT CTabPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // F1 is consumed here even when there is no host callback to show the help.
  if (message == WM_KEYDOWN && wParam == VK_F1) {
    ShowHelp();
    return 0;
  }
  return CFormView::WindowProc(message, wParam, lParam);
}

}  // namespace nx::tablogger
