// The pane of the main window that lists the event log: a virtual report list (it holds no
// rows; each shown row is read from the log when the list asks for it) with an icon for the
// event's type and the date, time, user, source and message. It polls the log twice a
// second and repaints at most every tenth poll while events keep coming, keeps the newest
// event in sight when auto scroll is on, copies the selected events to the clipboard,
// saves the log as text and prints the list with its own page layout.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/gdi.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image_list.h"
#include "platform/win/types.h"
#include "server/runtime/event_log/event_print_settings.h"

class CDC;
class CMenu;

namespace nx::eventlog {

class CEventLog;
struct CEventRecord;

class CEventView : public CListView {
 public:
  static constexpr UINT_PTR kRefreshTimer = 1;
  static constexpr UINT kRefreshMs = 500;
  // A steady stream of events repaints the list on every this many polls.
  static constexpr int kRepaintEvery = 10;
  static constexpr int kColumnCount = 5;
  static constexpr UINT kImages = 332;
  static constexpr UINT kCopyCommand = 57634;
  static constexpr UINT kSaveAsCommand = 40073;
  static constexpr UINT kClearCommand = 40046;
  static constexpr UINT kPrintCommand = 40047;
  static constexpr UINT kPrintSettingsCommand = 40048;
  static constexpr UINT kPrintPreviewCommand = 40049;
  static constexpr UINT kAutoScrollCommand = 40055;
  // Posted to the main window by Tab in the view: move the focus to the next pane.
  static constexpr UINT kNextPaneMessage = 0x0531;
  // The edition whose context menu has no copy item.
  static constexpr int kEditionWithoutCopy = 21;

  // `editionCode`: what the resource file's edition query answered.
  explicit CEventView(CEventLog& log, int editionCode = 0);
  ~CEventView() override;

  // Makes the list in the parent with its columns, images and the profile's order, and
  // starts polling the log.
  BOOL CreateInParent(CWnd* parent, const RECT& rect, UINT id);

  // The log index of a row: the row itself oldest first, else counted from the newest.
  int MapIndex(int row) const;
  int GetSelectedCount() const;
  // The log indices of the selected rows, in row order.
  std::vector<DWORD> GetSelectedIndices() const;
  void ToggleAutoScroll();
  bool IsAutoScroll() const { return m_autoScroll; }
  int GetSortColumn() const { return m_sortColumn; }
  bool IsAscending() const { return m_ascending; }

  // The selected events as Unicode text on the clipboard.
  void OnEditCopy();
  // Asks for a text file (starting in the folder of the last one) and saves the log there.
  void OnSaveAs();
  // Runs the event printing settings dialog.
  void OnPrintSettings();
  // Fills the view's context menu when the log holds an event, each item with the text of
  // the same command in `mainMenu`.
  void UpdateViewMenu(CMenu& popup, const CMenu& mainMenu);

  // Printing on a printer's (or preview's) device context: the layout for the device, the
  // number of pages for all rows or the selected ones, and one page. The fonts live from
  // CalcPrintLayout to EndPrinting.
  void CalcPrintLayout(CDC* dc);
  int BeginPrinting(CDC* dc, bool selectionOnly);
  void PrintPage(CDC* dc, int page, bool preview);
  void EndPrinting();

  // What a print layout found, for the page code and the tests.
  struct PrintLayout {
    CRect printable;
    int lineHeight = 0;
    int linesPerPage = 0;
    std::array<int, kColumnCount> columnWidths{};
  };
  const PrintLayout& GetPrintLayout() const { return m_layout; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Tab and space go to the main window (next pane, context menu); other keys to the list.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  void AnswerDisplayInfo(NMLVDISPINFOW& info);
  void OnColumnClick(int column);
  // The display text of a row's column ("" when its event cannot be read).
  CString RowText(int row, int column);
  static CString ColumnText(const CEventRecord& record, int column);
  bool ReadRow(int row, CEventRecord& record) const;
  void ShowNewest();
  void PrintHeader(CDC* dc);
  void PrintFooter(CDC* dc, int page);

  CEventLog& m_log;
  int m_editionCode;
  CImageList m_images;
  bool m_autoScroll = true;
  int m_refreshCounter = 1;
  int m_sortColumn = 0;
  bool m_ascending = true;
  int m_rowCount = 0;

  EventPrintSettings m_print;
  PrintLayout m_layout;
  bool m_selectionOnly = false;
  int m_lastSelectedPrinted = -1;
  std::unique_ptr<CFont> m_headerFont;
  std::unique_ptr<CFont> m_contentFont;
};

}  // namespace nx::eventlog
