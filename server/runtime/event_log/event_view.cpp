/*
 * Shows the log through a list without rows of its own. The list asks for a row's text or image by
 * notification, MapIndex turns the row into a log index, and the record is read at that moment. A
 * timer compares the log with what is shown and updates m_rowCount together with the list's item
 * count; the descending order depends on that pair agreeing. Widths, order and auto scroll are
 * loaded in CreateInParent and written back in OnDestroy.
 */
#include "server/runtime/event_log/event_view.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/files/memory_file.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/beep.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/clipboard_formats.h"
#include "platform/ui/frame/app.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/event_log/event_log.h"
#include "server/runtime/event_log/event_log_texts.h"
#include "server/runtime/event_log/event_print_settings_dialog.h"
#include "server/widgets/record_list_ctrl.h"
#include "server/widgets/text_export_file.h"

namespace nx::eventlog {
namespace {

constexpr const char16_t* kSection = u"Event View";
constexpr const char16_t* kSortColumn = u"Sort Column";
constexpr const char16_t* kSortOrder = u"Sort Order";
constexpr const char16_t* kAutoScroll = u"Auto Scroll";
constexpr const char16_t* kSaveAsFolder = u"SaveAs Text File Path";
constexpr const char16_t* kExportFolder = u"Event Logs";

constexpr UINT kColumnTitles[CEventView::kColumnCount] = {kTextDateTitle, kTextTimeTitle, kTextUserTitle,
                                                          kTextSourceTitle, kTextMessageTitle};
// The source column holds a driver's or plug-in's name ("Modbus Ethernet", "Memory Based");
// the message column takes what a maximised window 1280 pixels wide leaves: most messages
// name a channel, a device and an address.
constexpr int kDefaultWidths[CEventView::kColumnCount] = {100, 100, 100, 180, 760};
// The image of each event type.
constexpr int kTypeImages[] = {2, 1, 0, 3};
constexpr int kImageWidth = 16;
constexpr int kImageGrowBy = 8;
constexpr COLORREF kImageTransparent = RGB(255, 0, 255);
constexpr UINT kCopyGrowBytes = 128;

// Profile entry names for the column widths, "0" to "4". One character is built, so this works for
// column numbers up to 9.
std::u16string ColumnEntry(int column) { return std::u16string(1, static_cast<char16_t>(u'0' + column)); }

}  // namespace

CEventView::CEventView(CEventLog& log, int editionCode) : m_log(log), m_editionCode(editionCode) {
  HandleCommand(kCopyCommand, [this] { OnEditCopy(); });
  HandleCommand(kSaveAsCommand, [this] { OnSaveAs(); });
  HandleCommand(kPrintSettingsCommand, [this] { OnPrintSettings(); });
}

CEventView::~CEventView() = default;

BOOL CEventView::CreateInParent(CWnd* parent, const RECT& rect, UINT id) {
  if (!CListView::Create(nullptr, u"", LVS_OWNERDATA | LVS_SHOWSELALWAYS | WS_CHILD | WS_VISIBLE, rect, parent, id)) {
    return FALSE;
  }
  CListCtrl& list = GetListCtrl();
  m_images.Create(kImages, kImageWidth, kImageGrowBy, kImageTransparent);
  list.SetImageList(&m_images, LVSIL_SMALL);
  for (int column = 0; column < kColumnCount; ++column) {
    int width = nx::ui::GetAppProfileInt(kSection, ColumnEntry(column), kDefaultWidths[column]);
    // A stored width of 0 is kept, so a column the user closed stays closed; a negative one falls
    // back to the default.
    if (width < 0) width = kDefaultWidths[column];
    list.InsertColumn(column, nx::model::host::ServerText(kColumnTitles[column]), LVCFMT_LEFT, width, column);
  }
  m_sortColumn = nx::ui::GetAppProfileInt(kSection, kSortColumn, 0);
  // Only the date and time columns can be the sort column, as in OnColumnClick.
  if (m_sortColumn < 0 || m_sortColumn > 1) m_sortColumn = 0;
  const int order = nx::ui::GetAppProfileInt(kSection, kSortOrder, 1);
  m_ascending = order != 0;
  m_autoScroll = nx::ui::GetAppProfileInt(kSection, kAutoScroll, 1) != 0;
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  SetTimer(kRefreshTimer, kRefreshMs);
  return TRUE;
}

// The widths are read from the list while its window still exists, and the base class runs last.
void CEventView::OnDestroy() {
  KillTimer(kRefreshTimer);
  CListCtrl& list = GetListCtrl();
  for (int column = 0; column < kColumnCount; ++column) {
    nx::ui::WriteAppProfileInt(kSection, ColumnEntry(column), list.GetColumnWidth(column));
  }
  nx::ui::WriteAppProfileInt(kSection, kSortColumn, m_sortColumn);
  nx::ui::WriteAppProfileInt(kSection, kSortOrder, m_ascending ? 1 : 0);
  nx::ui::WriteAppProfileInt(kSection, kAutoScroll, m_autoScroll ? 1 : 0);
  CListView::OnDestroy();
}

// With 10 rows in descending order, row 0 is index 9 and row 9 is index 0. It uses the count of
// the last refresh, not the log's current one, so rows keep their meaning between refreshes. A row
// past that count gives a negative index, which ReadRow rejects.
int CEventView::MapIndex(int row) const { return m_ascending ? row : m_rowCount - 1 - row; }

bool CEventView::ReadRow(int row, CEventRecord& record) const {
  const int index = MapIndex(row);
  return index >= 0 && m_log.GetRecord(static_cast<DWORD>(index), record, false);
}

CString CEventView::RowText(int row, int column) {
  CEventRecord record;
  return ReadRow(row, record) ? ColumnText(record, column) : CString();
}

CString CEventView::ColumnText(const CEventRecord& record, int column) {
  switch (column) {
    case 0:
      return record.time.FormatDate();
    case 1:
      return record.time.FormatTime();
    case 2:
      return record.user;
    case 3:
      return record.source;
    default:
      return record.message;
  }
}

// The notification structures used here begin with an NMHDR, so the header pointer can be cast
// once the code is known. Other notifications are answered FALSE, leaving them unhandled.
BOOL CEventView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CListView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case LVN_GETDISPINFOW:
      AnswerDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(header));
      return TRUE;
    case LVN_COLUMNCLICK:
      OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      return TRUE;
    default:
      return FALSE;
  }
}

// One read of the record serves both the text and the image. A row that cannot be read shows empty
// text, and an event type outside the image table leaves the image field untouched.
void CEventView::AnswerDisplayInfo(NMLVDISPINFOW& info) {
  CEventRecord record;
  const bool read = ReadRow(info.item.iItem, record);
  if ((info.item.mask & LVIF_TEXT) && info.item.pszText != nullptr && info.item.cchTextMax > 0) {
    const CString text = read ? ColumnText(record, info.item.iSubItem) : CString();
    CRecordListCtrl::CopyItemText(static_cast<const WCHAR*>(text), info.item.pszText, info.item.cchTextMax);
  }
  if ((info.item.mask & LVIF_IMAGE) && read && record.type < std::size(kTypeImages)) {
    info.item.iImage = kTypeImages[record.type];
  }
}

// Merges bursts of events into few repaints. Polls that find a change count up and refresh at the
// tenth, about five seconds into a steady stream. The first quiet poll with a count pending
// refreshes at once: after changes in three polls the fourth, if quiet, repaints. The counter
// starts at 1, so the first quiet poll fills the list even when nothing has changed.
void CEventView::OnTimer(UINT_PTR id) {
  if (id != kRefreshTimer) return CListView::OnTimer(id);
  bool forced = false;
  if (m_log.TestAndClearChanged()) {
    if (++m_refreshCounter < kRepaintEvery) return;
  } else {
    // Nothing is pending, so an idle log costs no repaint.
    if (m_refreshCounter == 0) return;
    forced = true;
  }
  m_refreshCounter = 0;
  m_rowCount = static_cast<int>(m_log.GetRecordCount());
  GetListCtrl().SetItemCount(m_rowCount);
  if (m_autoScroll && m_rowCount > 1) {
    ShowNewest();
    return;
  }
  // In ascending order new events are added below and the rows above keep their places, so an
  // ordinary refresh needs no full repaint. Descending order moves the rows, and a forced refresh
  // may follow a change of order.
  if (!(m_rowCount > 0 && m_ascending && !forced)) Invalidate();
}

void CEventView::ShowNewest() {
  // The newest event is the last row in ascending order and row 0 in descending order; MapIndex is
  // its own inverse, so it also turns an index into a row.
  GetListCtrl().EnsureVisible(MapIndex(m_rowCount - 1), FALSE);
  Invalidate();
}

// A click on the current sort column reverses the order, and a click on the other one only makes
// it current. Rows follow the log index either way; the column does not enter into MapIndex.
void CEventView::OnColumnClick(int column) {
  if (column != 0 && column != 1) {
    MessageBeep(static_cast<UINT>(-1));
    return;
  }
  if (column == m_sortColumn) {
    m_ascending = !m_ascending;
  } else {
    m_sortColumn = column;
  }
  // Makes the next quiet poll refresh the list, so the new order appears without a new event.
  ++m_refreshCounter;
}

void CEventView::ToggleAutoScroll() {
  m_autoScroll = !m_autoScroll;
  if (m_autoScroll && m_rowCount >= 2) ShowNewest();
}

int CEventView::GetSelectedCount() const { return static_cast<int>(GetListCtrl().GetSelectedCount()); }

std::vector<DWORD> CEventView::GetSelectedIndices() const {
  std::vector<DWORD> indices;
  const CListCtrl& list = GetListCtrl();
  // Starting at -1 makes the search include row 0. In descending order the resulting indices run
  // from high to low.
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row != -1; row = list.GetNextItem(row, LVNI_SELECTED)) {
    indices.push_back(static_cast<DWORD>(MapIndex(row)));
  }
  return indices;
}

// The text is complete before the clipboard is opened, so a failed copy leaves the old contents in
// place and other programs are not locked out while the log is read.
void CEventView::OnEditCopy() {
  CWaitCursor wait;
  const std::vector<DWORD> indices = GetSelectedIndices();
  if (indices.empty()) return;
  CMemFile text(kCopyGrowBytes);
  if (!m_log.CopySelectionAsText(indices, text)) return;
  if (!OpenClipboard(m_hWnd)) return;
  // Also makes this window the clipboard's owner, which must happen before data is set.
  EmptyClipboard();
  nx::ui::SetClipboardBytes(CF_UNICODETEXT, text.Detach());
  CloseClipboard();
}

void CEventView::OnSaveAs() {
  const std::optional<nx::widgets::TextExportFile> file = nx::widgets::ChooseTextExportFile(
      this, nx::ui::GetAppProfileString(kSection, kSaveAsFolder, u""), kExportFolder,
      nx::model::host::ServerText(kTextSaveAsExtension), nx::model::host::ServerText(kTextSaveAsFilter));
  if (!file) return;
  const CString& path = file->path;
  // Remembered before the export runs, so the next dialog starts in this folder even if saving
  // fails.
  nx::ui::WriteAppProfileString(kSection, kSaveAsFolder, static_cast<const WCHAR*>(file->folder));
  bool saved = false;
  {
    // The inner block ends the wait cursor before a message box can appear.
    CWaitCursor wait;
    saved = m_log.ExportText(path);
  }
  if (!saved) {
    CString text;
    text.Format(nx::model::host::ServerText(kMsgTextExportFailed), static_cast<const WCHAR*>(path));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
}

void CEventView::OnPrintSettings() {
  CEventPrintSettingsDlg dialog(this);
  dialog.DoModal();
}

void CEventView::UpdateViewMenu(CMenu& popup, const CMenu& mainMenu) {
  // An empty log leaves the popup without items.
  if (m_log.GetRecordCount() == 0) return;
  const auto append = [&](UINT command) {
    CString text;
    mainMenu.GetMenuString(command, text, MF_BYCOMMAND);
    popup.AppendMenu(MF_STRING, command, text);
  };
  append(kSaveAsCommand);
  popup.AppendMenu(MF_SEPARATOR);
  append(kAutoScrollCommand);
  // The check mark can only be set once the item has been appended.
  if (m_autoScroll) popup.CheckMenuItem(kAutoScrollCommand, MF_BYCOMMAND | MF_CHECKED);
  if (m_editionCode != kEditionWithoutCopy && GetSelectedCount() > 0) {
    popup.AppendMenu(MF_SEPARATOR);
    append(kCopyCommand);
  }
  popup.AppendMenu(MF_SEPARATOR);
  append(kPrintCommand);
  append(kPrintPreviewCommand);
  append(kPrintSettingsCommand);
  popup.AppendMenu(MF_SEPARATOR);
  append(kClearCommand);
}

LRESULT CEventView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Both characters are swallowed here even without a main window, so the list never takes them as
  // typed search text.
  if (message == WM_CHAR && (wParam == u'\t' || wParam == u' ')) {
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr) return 0;
    if (wParam == u'\t') {
      // Posted rather than sent, so this key message is finished before the focus moves. The
      // window handle tells the main window which pane it came from.
      main->PostMessage(kNextPaneMessage, reinterpret_cast<WPARAM>(m_hWnd));
    } else {
      CRect client;
      GetClientRect(&client);
      CPoint centre = client.CenterPoint();
      // WM_CONTEXTMENU carries screen coordinates, so the centre of the pane has to be converted
      // first.
      ClientToScreen(&centre);
      main->PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(centre.x, centre.y));
    }
    return 0;
  }
  return CListView::WindowProc(message, wParam, lParam);
}

}  // namespace nx::eventlog
