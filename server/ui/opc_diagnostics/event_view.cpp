/*
 * Shows the capture in a list that stores no texts: Refresh sets the row count, and the list asks
 * for each text through OnChildNotify when it needs one. Changes arrive through the timer, or at
 * once when start and clear call Refresh themselves. Both searches end in ShowResult, which moves
 * the selection here and then in the detail pane. That pane is null until SetDetailView is called,
 * so each use checks for it.
 */
#include "server/ui/opc_diagnostics/event_view.h"

#include <string>

#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "server/ui/controls/local_time.h"
#include "server/ui/opc_diagnostics/detail_view.h"
#include "server/ui/opc_diagnostics/find_dialog.h"
#include "server/ui/opc_diagnostics/window_ids.h"
#include "server/ui/opc_diagnostics/window_menu.h"
#include "server/ui/opc_diagnostics/window_text.h"

namespace nx::opcdiagui {
namespace {

// These values serve both as insert positions and as the iSubItem numbers that FillItem compares,
// so the two must stay in step.
enum Column : int { kDateColumn, kTimeColumn, kLabelColumn };

// The direct parent is the splitter, so the search climbs until it meets a frame; null when there
// is none above.
CFrameWnd* FrameOf(CWnd* window) {
  for (CWnd* up = window->GetParent(); up != nullptr; up = up->GetParent()) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(up)) return frame;
  }
  return nullptr;
}

}  // namespace

// The flag is kept as a reference, so the bool passed in must outlive the view.
COpcDiagnosticsEventView::COpcDiagnosticsEventView(opc::COpcDiagnostics& capture, const bool& autoScroll)
    : m_capture(capture), m_autoScroll(autoScroll) {
  HandleCommand(kStartCaptureCommand, [this] {
    m_capture.StartCapture();
    Refresh();
  });
  HandleCommand(kStopCaptureCommand, [this] { m_capture.StopCapture(false); });
  HandleCommand(kClearCommand, [this] {
    m_capture.Clear();
    Refresh();
  });
  HandleCommand(kFindCommand, [this] { Find(); });
  HandleCommand(kFindNextCommand, [this] { FindNext(); });
  HandleMessage(WM_CONTEXTMENU, [this](WPARAM, LPARAM where) {
    ShowContextMenu(where);
    return LRESULT{0};
  });
}

BOOL COpcDiagnosticsEventView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent,
                                      UINT id) {
  // With LVS_OWNERDATA the list holds just a count and asks for the texts. LVS_SHOWSELALWAYS keeps
  // the selected call marked while the focus is in another pane.
  const DWORD listStyle = LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  if (!CListView::Create(className, text, style | listStyle, rect, parent, id)) return FALSE;
  CListCtrl& list = GetListCtrl();
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  list.InsertColumn(kDateColumn, WindowText(kDateHeader).c_str());
  list.InsertColumn(kTimeColumn, WindowText(kTimeHeader).c_str());
  list.InsertColumn(kLabelColumn, WindowText(kEventHeader).c_str());
  SetTimer(kRefreshTimer, kRefreshMs);
  Refresh();
  return TRUE;
}

void COpcDiagnosticsEventView::OnDestroy() {
  KillTimer(kRefreshTimer);
  CListView::OnDestroy();
}

void COpcDiagnosticsEventView::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) {
    // Tests for a difference and not for a larger value, so a counter that wraps round is noticed
    // too.
    if (m_capture.GetChangeCounter() != m_shownChanges) Refresh();
    return;
  }
  CListView::OnTimer(id);
}

void COpcDiagnosticsEventView::Refresh() {
  // The counter is read before the count: a change that falls between the two reads leaves the
  // counter different, and the next tick picks it up.
  m_shownChanges = m_capture.GetChangeCounter();
  m_shownCount = m_capture.GetEventCount();
  CListCtrl& list = GetListCtrl();
  list.SetItemCount(static_cast<int>(m_shownCount));
  // With five events this selects row 4, the last one; a single event is left unselected.
  if (m_autoScroll && m_shownCount >= 2) SelectEvent(static_cast<int>(m_shownCount) - 1);
  Invalidate();
}

int COpcDiagnosticsEventView::GetSelectedEvent() const { return GetListCtrl().GetNextItem(-1, LVNI_SELECTED); }

void COpcDiagnosticsEventView::SelectEvent(int index) {
  CListCtrl& list = GetListCtrl();
  // Index -1 addresses all rows, which clears the old selection first.
  list.SetItemState(-1, 0, LVIS_SELECTED);
  list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.EnsureVisible(index, FALSE);
}

BOOL COpcDiagnosticsEventView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // The list sends this notification to its parent, which passes it back here, so the view answers
  // for its own rows.
  if (message == WM_NOTIFY && header != nullptr && header->code == LVN_GETDISPINFOW) {
    FillItem(reinterpret_cast<NMLVDISPINFOW*>(header)->item);
    if (result != nullptr) *result = 0;
    return TRUE;
  }
  return CListView::OnChildNotify(message, wParam, lParam, result);
}

void COpcDiagnosticsEventView::FillItem(LVITEMW& item) {
  if ((item.mask & LVIF_TEXT) == 0) return;
  // The text lives in a member because the list reads the pointer after this method has returned;
  // a local string would be gone by then. The next request overwrites it. An event without a time
  // leaves it empty.
  m_text.clear();
  if (item.iSubItem == kLabelColumn) {
    m_capture.GetEventLabel(item.iItem, m_text);
  } else {
    opc::DiagnosticTime time;
    if (m_capture.GetEventTime(item.iItem, time)) {
      nx::controls::CLocalTime local;
      local.Set(time.calendar);
      WCHAR buffer[64] = {};
      if (item.iSubItem == kDateColumn) {
        local.FormatDate(buffer, static_cast<int>(std::size(buffer)));
      } else {
        local.FormatTime(buffer, static_cast<int>(std::size(buffer)), true, true);
      }
      m_text = buffer;
    }
  }
  item.pszText = m_text.data();
}

void COpcDiagnosticsEventView::ShowContextMenu(LPARAM where) {
  // Asked once, so that both parts of the menu agree on whether there are events.
  const bool hasEvents = HasEvents();
  CMenu menu;
  menu.CreatePopupMenu();
  const auto add = [&menu](UINT command) { menu.AppendMenu(MF_STRING, command, CommandText(command).c_str()); };
  add(m_capture.IsCapturing() ? kStopCaptureCommand : kStartCaptureCommand);
  if (hasEvents) add(kClearCommand);
  menu.AppendMenu(MF_SEPARATOR);
  add(kFilterCommand);
  add(kAutoScrollCommand);
  if (hasEvents) {
    menu.AppendMenu(MF_SEPARATOR);
    add(kFindCommand);
    add(kFindNextCommand);
  }
  menu.AppendMenu(MF_SEPARATOR);
  add(kOptionsCommand);
  // The frame updates the items (auto scroll's check) and gets the chosen command.
  CWnd* frame = FrameOf(this);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, GET_X_LPARAM(where), GET_Y_LPARAM(where), 0,
                 frame != nullptr ? frame->m_hWnd : m_hWnd, nullptr);
}

void COpcDiagnosticsEventView::Find() {
  COpcDiagnosticsFindDlg dialog(FrameOf(this));
  // Cancelling keeps the remembered search, so find next still repeats the earlier one.
  if (dialog.DoModal() != IDOK) return;
  ShowResult(m_search.Find(m_capture, dialog.Settings()));
}

void COpcDiagnosticsEventView::FindNext() {
  if (!m_search.CanRepeat()) {
    Find();
    return;
  }
  const int selectedLine = m_details != nullptr ? m_details->GetSelectedLine() : -1;
  ShowResult(m_search.FindNext(m_capture, GetSelectedEvent(), selectedLine));
}

void COpcDiagnosticsEventView::ShowResult(const FindResult& result) {
  if (result.event < 0) {
    if (m_details != nullptr) m_details->SelectLine(-1);
    CString title;
    if (CFrameWnd* frame = FrameOf(this)) frame->GetWindowText(title);
    MessageBoxW(m_hWnd, WindowText(kNoMatchText).c_str(), title, MB_OK | MB_ICONINFORMATION);
    return;
  }
  SelectEvent(result.event);
  if (m_details != nullptr) {
    // The detail pane must take up the newly selected event first, because the line index counts
    // within that event's lines.
    m_details->Refresh();
    m_details->SelectLine(result.line);
  }
}

}  // namespace nx::opcdiagui
