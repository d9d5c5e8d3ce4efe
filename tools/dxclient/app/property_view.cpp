/*
 * Shows the fields of one record in a list that stores no text of its own. Notifications choose
 * the record and the view mode, ShowRecord turns them into a row count, and the list then asks for
 * each cell through OnChildNotify, which answers from CellText. In the monitor view a timer
 * invalidates the value column, so the same path fetches fresh values. The column widths and the
 * interval come from the profile and are written back when the window is destroyed.
 */
#include "tools/dxclient/app/property_view.h"

#include <algorithm>

#include "platform/ui/data_exchange.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/scroll_bars.h"
#include "tools/dxclient/app/client_app.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/main_wnd.h"
#include "tools/dxclient/core/dx_records.h"
#include "tools/dxclient/core/record_types.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {
namespace {

constexpr DWORD kNoSortHeader = 0x8000;
constexpr DWORD kListStyles = LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA | kNoSortHeader | WS_BORDER | WS_VISIBLE;
const WCHAR* const kWidthKeys[] = {u"0", u"1"};

}  // namespace

CPropertyView::CPropertyView(CClientApp& app)
    : m_app(app), m_interval(app.Profile().GetInt(kSection, kIntervalKey, kDefaultInterval)) {
  HandleCommand(kCmdMonitorInterval, [this] { EditMonitorInterval(); });
}

BOOL CPropertyView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CListView::Create(className, text, style | kListStyles, rect, parent, id)) return FALSE;
  CListCtrl& list = GetListCtrl();
  list.InsertColumn(0, m_app.LoadText(kTextProperty), LVCFMT_LEFT, ReadWidth(kWidthKeys[0]));
  list.InsertColumn(1, m_app.LoadText(kTextValue), LVCFMT_LEFT, ReadWidth(kWidthKeys[1]));
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  return TRUE;
}

// A negative stored width falls back to the default; 0 is kept, so a column dragged shut stays
// shut.
int CPropertyView::ReadWidth(const WCHAR* key) const {
  const int width = m_app.Profile().GetInt(kSection, key, kDefaultColumnWidth);
  return width < 0 ? kDefaultColumnWidth : width;
}

// The widths are read from the list control, so they are saved before the base class finishes the
// destruction.
void CPropertyView::OnDestroy() {
  if (m_viewMode == CMainWnd::kMonitorView) StopTimer();
  CListCtrl& list = GetListCtrl();
  for (int column = 0; column < 2; ++column)
    m_app.Profile().WriteInt(kSection, kWidthKeys[column], list.GetColumnWidth(column));
  m_app.Profile().WriteInt(kSection, kIntervalKey, m_interval);
  CListView::OnDestroy();
}

// Sets both the length of the list and the limit for CellText, so a new record type needs a case
// in both methods. An OPC server has rows in the monitor view only.
int CPropertyView::RowCount(CTableObj* record) const {
  if (record == nullptr) return 0;
  const bool monitor = m_viewMode == CMainWnd::kMonitorView;
  switch (record->GetType()) {
    case kRecordOpcServer:
      return monitor ? 6 : 0;
    case kRecordSourceServer:
      return monitor ? CSourceServer::kStatusCount : CSourceServer::kPropertyCount;
    case kRecordDxConnection:
      return monitor ? CDxConnection::kStatusCount : CDxConnection::kPropertyCount;
    default:
      return 0;
  }
}

CString CPropertyView::CellText(int row, int column) const {
  if (m_record == nullptr || row < 0 || row >= RowCount(m_record) || column < 0 || column > 1) return CString();
  const bool monitor = m_viewMode == CMainWnd::kMonitorView;
  const bool label = column == 0;
  switch (m_record->GetType()) {
    case kRecordOpcServer: {
      // No check of the mode is needed: in the configuration view RowCount gives 0 and the test
      // above has already returned.
      auto* server = static_cast<COpcServerEntry*>(m_record);
      return label ? server->GetStatusCaption(row) : server->GetStatusText(row);
    }
    case kRecordSourceServer: {
      auto* source = static_cast<CSourceServer*>(m_record);
      if (monitor) return label ? source->GetStatusCaption(row) : source->GetStatusText(row);
      return label ? source->GetPropertyCaption(row) : source->GetPropertyText(row);
    }
    case kRecordDxConnection: {
      auto* connection = static_cast<CDxConnection*>(m_record);
      if (monitor) return label ? connection->GetStatusCaption(row) : connection->GetStatusText(row);
      return label ? connection->GetPropertyCaption(row) : connection->GetPropertyText(row);
    }
    default:
      return CString();
  }
}

// The record is not owned. It must stay alive until another one replaces it or
// kNotifyRecordsChanged clears it, since every drawing reads from it. Redrawing is off in between,
// so the new record is not drawn with the old row count.
void CPropertyView::ShowRecord(CTableObj* record) {
  SetRedraw(FALSE);
  m_record = record;
  GetListCtrl().SetItemCount(RowCount(record));
  SetRedraw(TRUE);
  Invalidate();
}

void CPropertyView::SetFirstHeader(UINT textId) {
  CString text = m_app.LoadText(textId);
  LVCOLUMNW column{};
  // Only the text is marked as valid, so the column keeps its width and alignment.
  column.mask = LVCF_TEXT;
  column.pszText = text.GetBuffer(text.GetLength());
  GetListCtrl().SendMessage(LVM_SETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  text.ReleaseBuffer();
}

void CPropertyView::StartTimer() {
  // A timer set again under the same id replaces the running one, so no stop is needed first. The
  // interval from the profile is not checked when read: -5 would turn into a huge unsigned number,
  // and is raised to 1 here.
  m_timerRunning = SetTimer(kRepaintTimer, static_cast<UINT>(std::max(m_interval, 1))) != 0;
}

void CPropertyView::StopTimer() {
  KillTimer(kRepaintTimer);
  m_timerRunning = false;
}

void CPropertyView::OnPaneNotify(WPARAM code, LPARAM argument) {
  switch (code) {
    case kNotifyRecordsChanged:
      // The record shown may be one of those that changed or went away, so the pointer is dropped
      // and the pane is empty until the next selection.
      ShowRecord(nullptr);
      return;
    case kNotifySelected:
      ShowRecord(reinterpret_cast<CTableObj*>(argument));
      return;
    case kNotifyViewMode:
      // Any value other than the monitor view counts as the configuration view.
      m_viewMode = argument == CMainWnd::kMonitorView ? CMainWnd::kMonitorView : CMainWnd::kConfigurationView;
      SetFirstHeader(m_viewMode == CMainWnd::kMonitorView ? kTextStatus : kTextProperty);
      // The row count depends on the mode, so the same record is shown again after the mode is
      // set: an OPC server goes from 0 rows to 6 on entering the monitor view.
      if (m_record != nullptr) ShowRecord(m_record);
      if (m_viewMode == CMainWnd::kMonitorView) {
        StartTimer();
      } else {
        StopTimer();
      }
      return;
    default:
      return;
  }
}

void CPropertyView::OnTimer(UINT_PTR id) {
  if (id != kRepaintTimer) {
    CListView::OnTimer(id);
    return;
  }
  CListCtrl& list = GetListCtrl();
  if (m_record == nullptr || list.GetItemCount() == 0) return;
  // Only the value column is redrawn: from the right edge of column 0 to the right edge of
  // the client area, from the first visible row down.
  CRect client;
  GetClientRect(&client);
  CRect first;
  list.GetItemRect(list.GetTopIndex(), &first, LVIR_BOUNDS);
  // Scrolling moves the column edge to the left: with column 0 at 200 wide and a scroll position
  // of 50, the values start at 150. The background is not erased first, which limits flicker.
  const CRect values(list.GetColumnWidth(0) - GetScrollPos(SB_HORZ), first.top, client.right, client.bottom);
  InvalidateRect(&values, FALSE);
}

void CPropertyView::EditMonitorInterval() {
  CMonitorIntervalDialog dialog(m_app, m_interval, this);
  if (dialog.DoModal() != IDOK) return;
  m_interval = dialog.GetInterval();
  // Restarting puts the new interval into effect at once. In the configuration view it is only
  // stored, and used when the monitor view starts.
  if (m_viewMode == CMainWnd::kMonitorView) StartTimer();
}

BOOL CPropertyView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The list's own notifications to its parent are handed back to it here; returning TRUE marks
  // them as handled.
  if (message != WM_NOTIFY) return CListView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->code == LVN_GETDISPINFOW) {
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
    nx::ui::SetDispInfoText(item, CellText(item.iItem, item.iSubItem));
    return TRUE;
  }
  if (header->code == NM_DBLCLK) {
    if (m_viewMode == CMainWnd::kConfigurationView && m_record != nullptr) {
      // Posted, so that the list finishes with the double click before the command runs.
      if (CMainWnd* frame = m_app.GetMainWnd()) frame->PostMessage(WM_COMMAND, kCmdProperties, 0);
    }
    return TRUE;
  }
  return CListView::OnChildNotify(message, wParam, lParam, result);
}

CMonitorIntervalDialog::CMonitorIntervalDialog(CClientApp& app, int interval, CWnd* parent)
    : CClientDialog(app, kTemplate, parent), m_interval(std::clamp(interval, kLeast, kMost)) {}

BOOL CMonitorIntervalDialog::OnInitDialog() {
  m_edit.SubclassDlgItem(kInterval, this);
  // Five digits are enough for 30000, but also let 99999 be typed; the range check in
  // DoDataExchange catches that.
  m_edit.LimitText(kDigits);
  return CClientDialog::OnInitDialog();
}

void CMonitorIntervalDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kInterval, m_interval);
  // The check directly follows the transfer of the same field, as it applies to the control
  // exchanged last. A value out of range keeps the dialog open, so after OK the interval lies
  // within the limits.
  DDV_MinMaxInt(dx, m_interval, kLeast, kMost);
}

}  // namespace nx::dxclient
