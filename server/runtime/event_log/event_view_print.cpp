// The event view's print layout and pages.
#include <algorithm>

#include "platform/ui/dc.h"
#include "platform/ui/list_view_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/event_log/event_log_texts.h"
#include "server/runtime/event_log/event_time.h"
#include "server/runtime/event_log/event_view.h"

namespace nx::eventlog {
namespace {

constexpr int kMessageColumn = 4;
constexpr int kSeparatorEvery = 5;
constexpr int kPreviewFrameGap = 5;
constexpr COLORREF kPreviewFrameColour = RGB(128, 128, 128);
constexpr int kHundredthsPerInch = 100;
constexpr int kPointsPerInch = 72;

// The caller owns the font. A negative height asks for the character height without internal
// leading: 10 points at 600 dots per inch give -83. The face name is cut to 31 characters, and the
// zeroed structure supplies the terminator.
std::unique_ptr<CFont> MakeFont(const PrintFont& font, CDC* dc) {
  LOGFONTW description{};
  description.lfHeight = -(font.pointSize * dc->GetDeviceCaps(LOGPIXELSY) / kPointsPerInch);
  description.lfWeight = font.weight;
  description.lfItalic = font.italic ? 1 : 0;
  const int length = std::min(font.faceName.GetLength(), LF_FACESIZE - 1);
  for (int at = 0; at < length; ++at) description.lfFaceName[at] = font.faceName[at];
  auto made = std::make_unique<CFont>();
  made->CreateFontIndirect(&description);
  return made;
}

int CharHeight(CDC* dc, CFont* font) {
  CFont* previous = dc->SelectObject(font);
  TEXTMETRICW metrics{};
  dc->GetTextMetrics(&metrics);
  // Puts the earlier font back, so the measured one is not left selected in the device context.
  dc->SelectObject(previous);
  return metrics.tmHeight;
}

}  // namespace

// Loads the settings afresh, so changes saved in the dialog apply to the next print. The fonts
// come first because the line height and the column widths are measured with them. Every row known
// to the view is read for each printed column, so the cost grows with the log.
void CEventView::CalcPrintLayout(CDC* dc) {
  m_print = EventPrintSettings::Load();
  m_headerFont = MakeFont(m_print.headerFooter, dc);
  m_contentFont = MakeFont(m_print.content, dc);
  const int perInchX = dc->GetDeviceCaps(LOGPIXELSX);
  const int perInchY = dc->GetDeviceCaps(LOGPIXELSY);
  const auto& margins = m_print.margins;
  // A margin of 50 at 600 dots per inch takes 300 device units off its side.
  m_layout.printable =
      CRect(margins[EventPrintSettings::kLeft] * perInchX / kHundredthsPerInch,
            margins[EventPrintSettings::kTop] * perInchY / kHundredthsPerInch,
            dc->GetDeviceCaps(HORZRES) - margins[EventPrintSettings::kRight] * perInchX / kHundredthsPerInch,
            dc->GetDeviceCaps(VERTRES) - margins[EventPrintSettings::kBottom] * perInchY / kHundredthsPerInch);
  // One and a half times the taller font: a height of 100 gives lines of 150.
  m_layout.lineHeight = std::max(CharHeight(dc, m_headerFont.get()), CharHeight(dc, m_contentFont.get())) * 3 / 2;
  // Two lines are set aside for the header and the footer: a height of 6000 with lines of 150
  // leaves 38 rows. The test prevents a division by zero.
  m_layout.linesPerPage =
      m_layout.lineHeight > 0 ? (m_layout.printable.Height() - 2 * m_layout.lineHeight) / m_layout.lineHeight : 0;

  CFont* previous = dc->SelectObject(m_contentFont.get());
  // Three digit widths in the content font keep neighbouring columns apart.
  const int gap = 3 * dc->GetTextExtent(CString(u"8")).cx;
  for (int column = 0; column < kColumnCount; ++column) {
    const bool printed = column == kMessageColumn || m_print.printColumns[column];
    int widest = 0;
    if (printed) {
      for (int row = 0; row < m_rowCount; ++row) widest = std::max(widest, dc->GetTextExtent(RowText(row, column)).cx);
    }
    // Width 0 marks a column that is not printed; PrintHeader and PrintPage skip it by that value.
    m_layout.columnWidths[column] = printed ? widest + gap : 0;
  }
  dc->SelectObject(previous);
}

int CEventView::BeginPrinting(CDC* dc, bool selectionOnly) {
  CalcPrintLayout(dc);
  m_selectionOnly = selectionOnly;
  // Makes the search for selected rows start at the first row.
  m_lastSelectedPrinted = -1;
  const int rows = selectionOnly ? GetSelectedCount() : m_rowCount;
  if (m_layout.linesPerPage <= 0) return 1;
  // Rounds up: 100 rows at 38 lines need 3 pages. An empty list still gets one page with header
  // and footer.
  return std::max(1, (rows + m_layout.linesPerPage - 1) / m_layout.linesPerPage);
}

void CEventView::EndPrinting() {
  m_headerFont.reset();
  m_contentFont.reset();
}

void CEventView::PrintHeader(CDC* dc) {
  const CRect& area = m_layout.printable;
  CListCtrl& list = GetListCtrl();
  int left = area.left;
  for (int column = 0; column < kColumnCount; ++column) {
    const int width = m_layout.columnWidths[column];
    if (width == 0) continue;
    WCHAR title[64] = {};
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = title;
    info.cchTextMax = static_cast<int>(std::size(title));
    list.GetColumn(column, &info);
    CRect cell(left, area.top, left + width, area.top + m_layout.lineHeight);
    dc->DrawText(title, &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    left += width;
  }
  // The rule lies on the lower edge of the header line, where the first row begins.
  dc->MoveTo(area.left, area.top + m_layout.lineHeight);
  dc->LineTo(area.right, area.top + m_layout.lineHeight);
}

// The page number and the stamp share one line, drawn at its left and right ends. The stamp takes
// the time at which this page is drawn, so pages of one job can differ.
void CEventView::PrintFooter(CDC* dc, int page) {
  const CRect& area = m_layout.printable;
  CRect line(area.left, area.bottom - m_layout.lineHeight, area.right, area.bottom);
  CString number;
  number.Format(u"%d", page);
  dc->DrawText(number, &line, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  EventTime now;
  now.SetNow();
  CString stamp;
  stamp.Format(nx::model::host::ServerText(kTextPrintFooter),
               static_cast<const WCHAR*>(nx::model::host::ServerText(kTextServerName)));
  stamp += u" ";
  stamp += now.FormatDate();
  stamp += u" ";
  stamp += now.FormatTime();
  dc->DrawText(stamp, &line, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
}

// Needs the fonts and layout that BeginPrinting prepares. Pages count from 1. For the whole log
// the page number selects the rows, whereas a selection continues after the last row printed, so
// its pages must be drawn in order, once each.
void CEventView::PrintPage(CDC* dc, int page, bool preview) {
  const CRect& area = m_layout.printable;
  CFont* previous = dc->SelectObject(m_headerFont.get());
  PrintHeader(dc);
  PrintFooter(dc, page);
  dc->SelectObject(m_contentFont.get());

  std::vector<int> rows;
  // A page too low for any row has a count of 0 or less and gets only its header and footer.
  const int lines = std::max(0, m_layout.linesPerPage);
  if (m_selectionOnly) {
    const CListCtrl& list = GetListCtrl();
    for (int row = list.GetNextItem(m_lastSelectedPrinted, LVNI_SELECTED);
         row != -1 && static_cast<int>(rows.size()) < lines; row = list.GetNextItem(row, LVNI_SELECTED)) {
      rows.push_back(row);
    }
    if (!rows.empty()) m_lastSelectedPrinted = rows.back();
  } else {
    // With 38 lines, page 2 starts at row 38.
    for (int row = (page - 1) * lines; row < m_rowCount && static_cast<int>(rows.size()) < lines; ++row) {
      rows.push_back(row);
    }
  }
  int top = area.top + m_layout.lineHeight;
  for (std::size_t line = 0; line < rows.size(); ++line, top += m_layout.lineHeight) {
    int left = area.left;
    for (int column = 0; column < kColumnCount; ++column) {
      const int width = m_layout.columnWidths[column];
      if (width == 0) continue;
      CRect cell(left, top, left + width, top + m_layout.lineHeight);
      dc->DrawText(RowText(rows[line], column), &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      left += width;
    }
    // Draws a line below every fifth row, counted anew on each page.
    if (m_print.separatorLines && (line + 1) % kSeparatorEvery == 0) {
      dc->MoveTo(area.left, top + m_layout.lineHeight);
      dc->LineTo(area.right, top + m_layout.lineHeight);
    }
  }
  // Deselects the view's fonts, so EndPrinting can destroy them.
  dc->SelectObject(previous);

  if (preview) {
    // A pen width of 1 is needed, because GDI draws wider pens of this kind solid.
    CPen frame(PS_DOT, 1, kPreviewFrameColour);
    CPen* previousPen = dc->SelectObject(&frame);
    for (const int x : {area.left - kPreviewFrameGap, area.right + kPreviewFrameGap}) {
      dc->MoveTo(x, area.top);
      dc->LineTo(x, area.bottom);
    }
    // The frame pen must leave the device context before it is destroyed at the end of this block.
    dc->SelectObject(previousPen);
  }
}

}  // namespace nx::eventlog
