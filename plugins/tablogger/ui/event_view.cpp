/*
 * Shows the event store in a virtual list control. CreateInParent builds the columns from the
 * saved settings and starts a timer; each tick asks m_state what to refresh and hands the control
 * a new row count, after which the control requests row contents through LVN_GETDISPINFOW.
 * Display, selection and scrolling translate between rows and store indexes with m_rowCount, so it
 * has to stay equal to the count last given to the control. OnDestroy saves the column widths with
 * the other settings.
 */
#include "plugins/tablogger/ui/event_view.h"

#include <algorithm>

#include "platform/files/memory_file.h"
#include "platform/ui/beep.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/clipboard_formats.h"
#include "platform/ui/frame/app.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/menu.h"
#include "platform/ui/wait_cursor.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

constexpr UINT kColumnTitles[kEventViewColumns] = {52197, 52198, 52199, 52200};
constexpr UINT kTextCopy = 52174;
constexpr int kImageWidth = 16;
constexpr int kImageGrowBy = 8;
constexpr COLORREF kImageTransparent = RGB(255, 0, 255);
constexpr UINT kCopyGrowBytes = 128;

}  // namespace

CEventView::CEventView(CEventStore& store) : m_store(store) {
  HandleCommand(kCopyCommand, [this] { OnEditCopy(); });
}

BOOL CEventView::CreateInParent(CWnd* parent, const RECT& rect, UINT id, CWnd* window) {
  if (!CListView::Create(nullptr, u"", LVS_OWNERDATA | WS_CHILD | WS_VISIBLE, rect, parent, id)) return FALSE;
  m_window = window != nullptr ? window : parent;
  CListCtrl& list = GetListCtrl();
  if (m_images.Create(kImages, kImageWidth, kImageGrowBy, kImageTransparent)) list.SetImageList(&m_images, LVSIL_SMALL);
  // Loaded before the columns go in, because InsertColumn takes its widths from these settings.
  m_state = CEventViewState(EventViewSettings::Load());
  for (int column = 0; column < kEventViewColumns; ++column) {
    list.InsertColumn(column, PlugInText(kColumnTitles[column]).c_str(), LVCFMT_LEFT, m_state.Settings().widths[column],
                      column);
  }
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  SetTimer(kRefreshTimer, kEventViewTimerMs);
  return TRUE;
}

void CEventView::OnDestroy() {
  KillTimer(kRefreshTimer);
  // Works on a copy of the current settings, so the sort order and auto-scroll are saved along
  // with the widths the user left. The widths are read before the base class handles the
  // destruction, while the list can still be asked.
  EventViewSettings settings = m_state.Settings();
  for (int column = 0; column < kEventViewColumns; ++column)
    settings.widths[column] = GetListCtrl().GetColumnWidth(column);
  settings.Save();
  CListView::OnDestroy();
}

BOOL CEventView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CListView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->code == LVN_GETDISPINFOW) {
    auto& info = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
    EventEntry entry;
    // The store may have shrunk since the last tick while the control still counts the old rows. A
    // row that cannot be read gets empty text and no image index.
    const bool read =
        info.iItem >= 0 && m_store.GetEvent(m_state.EntryOfRow(static_cast<DWORD>(info.iItem), m_rowCount), entry);
    if ((info.mask & LVIF_TEXT) && info.pszText != nullptr && info.cchTextMax > 0) {
      const CString text = read ? CEventViewState::CellText(entry, info.iSubItem) : CString();
      // One place is kept for the terminating NUL: a buffer of 260 characters takes at most 259 of
      // the text.
      const int length = std::min(text.GetLength(), info.cchTextMax - 1);
      std::copy_n(static_cast<const WCHAR*>(text), length, info.pszText);
      info.pszText[length] = 0;
    }
    if ((info.mask & LVIF_IMAGE) && read) info.iImage = CEventViewState::ImageOfLevel(entry.level);
    return TRUE;
  }
  if (header->code == LVN_COLUMNCLICK) {
    if (!m_state.OnHeaderClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem)) MessageBeep(static_cast<UINT>(-1));
    return TRUE;
  }
  return FALSE;
}

void CEventView::OnTimer(UINT_PTR id) {
  if (id != kRefreshTimer) return CListView::OnTimer(id);
  const EventViewRefresh refresh = m_state.OnTimer(m_store);
  if (refresh.setCount) {
    // The count is renewed before any scrolling, since ShowNewest works out its target from
    // m_rowCount.
    m_rowCount = refresh.count;
    GetListCtrl().SetItemCount(static_cast<int>(m_rowCount));
  }
  if (refresh.scrollToNewest) ShowNewest();
  if (refresh.redrawAll) Invalidate();
}

void CEventView::ShowNewest() {
  // The row mapping is its own inverse, so it also turns the newest entry into its row: with 5
  // rows, entry 4 is row 4 when oldest come first and row 0 otherwise. Both callers get here only
  // with at least two entries, so m_rowCount - 1 does not wrap.
  GetListCtrl().EnsureVisible(static_cast<int>(m_state.EntryOfRow(m_rowCount - 1, m_rowCount)), FALSE);
}

void CEventView::ToggleAutoScroll() {
  if (m_state.ToggleAutoScroll(m_rowCount)) {
    ShowNewest();
    Invalidate();
  }
}

std::vector<DWORD> CEventView::GetSelectedIndices() const {
  std::vector<DWORD> indices;
  const CListCtrl& list = GetListCtrl();
  // Each search resumes after the row found last. With 5 rows shown newest first, selected rows 0
  // and 2 give the store indexes 4 and 2.
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row != -1; row = list.GetNextItem(row, LVNI_SELECTED))
    indices.push_back(m_state.EntryOfRow(static_cast<DWORD>(row), m_rowCount));
  return indices;
}

void CEventView::OnEditCopy() {
  CWaitCursor wait;
  const std::vector<DWORD> indices = GetSelectedIndices();
  if (indices.empty()) return;
  CMemFile text(kCopyGrowBytes);
  // The text is complete before the clipboard is opened, so a failure here leaves the clipboard's
  // present contents alone.
  if (!m_store.CopyEvents(indices, text)) return;
  if (!OpenClipboard(m_hWnd)) return;
  // Emptying also makes this window the clipboard owner, which Windows expects before new data is
  // set.
  EmptyClipboard();
  nx::ui::SetClipboardBytes(CF_UNICODETEXT, text.Detach());
  CloseClipboard();
}

void CEventView::FillContextMenu(CMenu& popup, const CMenu& mainMenu) {
  if (m_store.GetEventCount() > 0) {
    const auto append = [&](UINT command) {
      CString text;
      mainMenu.GetMenuString(command, text, MF_BYCOMMAND);
      popup.AppendMenu(MF_STRING, command, text);
    };
    append(kAutoScrollCommand);
    if (m_state.Settings().autoScroll) popup.CheckMenuItem(kAutoScrollCommand, MF_BYCOMMAND | MF_CHECKED);
    append(kResetCommand);
  }
  if (!GetSelectedIndices().empty()) {
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, kCopyCommand, PlugInText(kTextCopy).c_str());
  }
}

LRESULT CEventView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Tab moves on to the next pane and Space asks for the context menu. Returning 0 keeps both
  // characters from the list control, which would otherwise treat them as input of its own.
  if (message == WM_CHAR && (wParam == u'\t' || wParam == u' ')) {
    if (wParam == u'\t') {
      if (m_window != nullptr) m_window->PostMessage(kNextPaneMessage, 0, reinterpret_cast<LPARAM>(m_hWnd));
    } else if (CWnd* main = AfxGetMainWnd()) {
      CRect window;
      GetWindowRect(&window);
      // GetWindowRect gives screen coordinates, the form WM_CONTEXTMENU carries, so the centre
      // needs no conversion.
      const CPoint centre = window.CenterPoint();
      main->PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(centre.x, centre.y));
    }
    return 0;
  }
  return CListView::WindowProc(message, wParam, lParam);
}

}  // namespace nx::tablogger
