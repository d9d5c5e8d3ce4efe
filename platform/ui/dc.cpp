#include "platform/ui/dc.h"

#include <algorithm>

#include "platform/ui/paint.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace nx::ui {
namespace {

// A window keeps at most this many drawing records; older ones are dropped.
constexpr std::size_t kMaxDrawnRecords = 4096;

std::vector<std::u16string_view> LinesOf(std::u16string_view text, UINT format) {
  std::vector<std::u16string_view> lines;
  if (format & DT_SINGLELINE) return {text};
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(u'\n', start);
    std::u16string_view line =
        text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    if (line.ends_with(u'\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::u16string_view::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

std::vector<DrawRecord> PaintWindow(HWND window) {
  if (auto record = FindWindowRecord(window)) record->drawn.clear();
  SendMessageW(window, WM_PAINT, 0, 0);
  return DrawnOn(window);
}

std::vector<DrawRecord> DrawnOn(HWND window) {
  auto record = FindWindowRecord(window);
  return record ? record->drawn : std::vector<DrawRecord>();
}

}  // namespace nx::ui

using nx::ui::DrawKind;
using nx::ui::DrawRecord;

CDC::CDC()
    : font_(reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT))),
      brush_(reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
      textColour_(RGB(0, 0, 0)),
      backColour_(RGB(255, 255, 255)) {}

CFont* CDC::SelectObject(CFont* font) {
  CFont* previous = CFont::FromHandle(font_);
  if (font) font_ = *font;
  return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  CBrush* previous = CBrush::FromHandle(brush_);
  if (brush) brush_ = *brush;
  return previous;
}

CGdiObject* CDC::SelectStockObject(int index) {
  HGDIOBJ object = GetStockObject(index);
  if (CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(object))) return SelectObject(font);
  if (CBrush* brush = CBrush::FromHandle(reinterpret_cast<HBRUSH>(object))) return SelectObject(brush);
  return nullptr;
}

COLORREF CDC::SetTextColor(COLORREF colour) { return std::exchange(textColour_, colour); }
COLORREF CDC::SetBkColor(COLORREF colour) { return std::exchange(backColour_, colour); }
int CDC::SetBkMode(int mode) { return std::exchange(backMode_, mode); }

CSize CDC::GetTextExtent(LPCWSTR text, int count) const {
  return nx::ui::MeasureText(nx::ui::FontOf(font_), std::u16string_view(text ? text : u"", text ? count : 0));
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

BOOL CDC::GetTextMetrics(TEXTMETRICW* metrics) const {
  if (!metrics) return FALSE;
  const LOGFONTW font = nx::ui::FontOf(font_);
  const nx::ui::FontMetrics m = nx::ui::MetricsOf(font);
  *metrics = TEXTMETRICW{m.height, m.ascent, m.descent, 0, 0, m.averageWidth, 2 * m.averageWidth, font.lfWeight};
  return TRUE;
}

int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case HORZRES:
      return nx::ui::CurrentDisplayMetrics()->ScreenSize().cx;
    case VERTRES:
      return nx::ui::CurrentDisplayMetrics()->ScreenSize().cy;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return nx::ui::CurrentDisplayMetrics()->DotsPerInch();
    default:
      return 0;
  }
}

DrawRecord CDC::Record(DrawKind kind, const CRect& rect) const {
  return DrawRecord{kind, rect, {}, 0, textColour_, backColour_, backMode_, nx::ui::FontOf(font_)};
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  DrawRecord record = Record(DrawKind::Text, CRect(CPoint(x, y), GetTextExtent(text)));
  record.text = static_cast<const WCHAR*>(text);
  records_.push_back(std::move(record));
  return TRUE;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  const LOGFONTW font = nx::ui::FontOf(font_);
  LONG width = 0;
  const auto lines = nx::ui::LinesOf(static_cast<const WCHAR*>(text), format);
  for (std::u16string_view line : lines) width = std::max(width, nx::ui::MeasureText(font, line).cx);
  const LONG height = static_cast<LONG>(lines.size()) * nx::ui::MetricsOf(font).height;
  if (format & DT_CALCRECT) {
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return height;
  }
  CRect box(*rect);
  LONG left = box.left;
  LONG top = box.top;
  if (format & DT_CENTER) left = box.left + (box.Width() - width) / 2;
  if (format & DT_RIGHT) left = box.right - width;
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) top = box.top + (box.Height() - height) / 2;
  if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) top = box.bottom - height;
  DrawRecord record = Record(DrawKind::Text, CRect(left, top, left + width, top + height));
  record.text = static_cast<const WCHAR*>(text);
  record.format = format;
  records_.push_back(std::move(record));
  return height;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
  DrawRecord record = Record(DrawKind::FillRect, *rect);
  record.colour = colour;
  records_.push_back(std::move(record));
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (auto colour = brush ? nx::ui::BrushColourOf(*brush) : std::nullopt) FillSolidRect(rect, *colour);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  auto colour = brush ? nx::ui::BrushColourOf(*brush) : std::nullopt;
  if (!colour) return;
  DrawRecord record = Record(DrawKind::FrameRect, *rect);
  record.colour = *colour;
  records_.push_back(std::move(record));
}

void CDC::DrawFocusRect(LPCRECT rect) { records_.push_back(Record(DrawKind::FocusRect, *rect)); }

BOOL CDC::Rectangle(LPCRECT rect) {
  DrawRecord record = Record(DrawKind::Rectangle, *rect);
  record.colour = nx::ui::BrushColourOf(brush_).value_or(backColour_);
  records_.push_back(std::move(record));
  return TRUE;
}

CPoint CDC::MoveTo(int x, int y) { return std::exchange(position_, CPoint(x, y)); }

BOOL CDC::LineTo(int x, int y) {
  records_.push_back(Record(DrawKind::Line, CRect(position_.x, position_.y, x, y)));
  position_ = CPoint(x, y);
  return TRUE;
}

CClientDC::CClientDC(CWnd* window) : window_(window ? window->GetSafeHwnd() : nullptr) {
  if (window_) {
    if (CFont* font = window->GetFont()) SelectObject(font);
  }
}

CClientDC::~CClientDC() {
  auto record = nx::ui::FindWindowRecord(window_);
  if (!record) return;
  std::vector<DrawRecord> drawn = TakeRecords();
  record->drawn.insert(record->drawn.end(), std::make_move_iterator(drawn.begin()),
                       std::make_move_iterator(drawn.end()));
  if (record->drawn.size() > nx::ui::kMaxDrawnRecords) {
    record->drawn.erase(record->drawn.begin(),
                        record->drawn.end() - static_cast<std::ptrdiff_t>(nx::ui::kMaxDrawnRecords));
  }
}

CPaintDC::CPaintDC(CWnd* window) : CClientDC(window) {
  const HWND handle = window ? window->GetSafeHwnd() : nullptr;
  if (auto record = nx::ui::FindWindowRecord(handle)) m_ps.fErase = record->eraseBackground ? TRUE : FALSE;
  GetUpdateRect(handle, &m_ps.rcPaint, FALSE);
  ValidateRect(handle, nullptr);
}
