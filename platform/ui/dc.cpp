#include "platform/ui/dc.h"

#include <algorithm>

#include "platform/ui/paint.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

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

namespace nx::ui {
namespace {

// Appends a frame's records to a window's, keeping at most kMaxDrawnRecords and counting
// the rest in a Truncated record at the end.
void AppendDrawn(std::vector<DrawRecord>& drawn, std::vector<DrawRecord> added) {
  std::size_t dropped = 0;
  if (!drawn.empty() && drawn.back().kind == DrawKind::Truncated) {
    dropped = drawn.back().dropped;
    drawn.pop_back();
  }
  for (DrawRecord& record : added) {
    if (drawn.size() + 1 < kMaxDrawnRecords) {
      drawn.push_back(std::move(record));
    } else {
      ++dropped;
    }
  }
  if (dropped == 0) return;
  DrawRecord truncated;
  truncated.kind = DrawKind::Truncated;
  truncated.dropped = dropped;
  drawn.push_back(std::move(truncated));
}

}  // namespace
}  // namespace nx::ui

CDC::CDC()
    : m_font(reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT))),
      m_brush(reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
      m_pen(reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN))),
      m_textColour(RGB(0, 0, 0)),
      m_backColour(RGB(255, 255, 255)) {}

CFont* CDC::SelectObject(CFont* font) {
  CFont* previous = CFont::FromHandle(m_font);
  if (font) m_font = *font;
  return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  CBrush* previous = CBrush::FromHandle(m_brush);
  if (brush) m_brush = *brush;
  return previous;
}

CPen* CDC::SelectObject(CPen* pen) {
  CPen* previous = CPen::FromHandle(m_pen);
  if (pen) m_pen = *pen;
  return previous;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (!m_memory || !bitmap) return nullptr;
  CBitmap* previous = CBitmap::FromHandle(m_bitmap);
  m_bitmap = *bitmap;
  m_records.clear();
  const auto source = nx::ui::BitmapSourceOf(m_bitmap);
  if (source && source->id != 0) {
    DrawRecord picture = Record(DrawKind::Bitmap, CRect());
    picture.bitmap = *source;
    m_records.push_back(std::move(picture));
  }
  return previous;
}

CGdiObject* CDC::SelectStockObject(int index) {
  HGDIOBJ object = GetStockObject(index);
  if (CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(object))) return SelectObject(font);
  if (CBrush* brush = CBrush::FromHandle(reinterpret_cast<HBRUSH>(object))) return SelectObject(brush);
  if (CPen* pen = CPen::FromHandle(reinterpret_cast<HPEN>(object))) return SelectObject(pen);
  return nullptr;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
  m_memory = true;
  return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD) {
  if (!source || width <= 0 || height <= 0) return FALSE;
  const CRect target = ToDevice(CRect(x, y, x + width, y + height));
  CRect visible = target;
  if (m_clipped && !visible.IntersectRect(visible, m_clip)) return TRUE;
  const CPoint from = source->ToDevice(CPoint(sourceX, sourceY));
  const LONG dx = target.left - from.x;
  const LONG dy = target.top - from.y;
  for (DrawRecord record : source->m_records) {
    record.rect.OffsetRect(dx, dy);
    for (POINT& point : record.points) point = CPoint(point.x + dx, point.y + dy);
    if (!record.clip.IsRectEmpty()) record.clip.OffsetRect(dx, dy);
    CRect shown = visible;
    if (!record.clip.IsRectEmpty() && !shown.IntersectRect(shown, record.clip)) continue;
    record.clip = shown;
    m_records.push_back(std::move(record));
  }
  return TRUE;
}

CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(m_viewportOrigin, CPoint(x, y)); }

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  return SetViewportOrg(m_viewportOrigin.x + dx, m_viewportOrigin.y + dy);
}

CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(m_windowOrigin, CPoint(x, y)); }

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  const CRect area = ToDevice(CRect(left, top, right, bottom));
  if (m_clipped) {
    m_clip.IntersectRect(m_clip, area);
  } else {
    m_clip = area;
    if (m_clip.IsRectEmpty()) m_clip.SetRectEmpty();
  }
  m_clipped = true;
  return m_clip.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::GetClipBox(LPRECT rect) const {
  if (!rect) return 0;
  CRect box = m_clipped ? m_clip : Surface();
  box.OffsetRect(m_windowOrigin.x - m_viewportOrigin.x, m_windowOrigin.y - m_viewportOrigin.y);
  *rect = box;
  return box.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::SaveDC() {
  m_saved.push_back({m_font, m_brush, m_pen, m_textColour, m_backColour, m_backMode, m_windowOrigin, m_viewportOrigin,
                     m_clip, m_clipped});
  return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int level) {
  const int count = static_cast<int>(m_saved.size());
  const int target = level < 0 ? count + level + 1 : level;
  if (target < 1 || target > count) return FALSE;
  const State state = m_saved[static_cast<std::size_t>(target - 1)];
  m_saved.resize(static_cast<std::size_t>(target - 1));
  m_font = state.font;
  m_brush = state.brush;
  m_pen = state.pen;
  m_textColour = state.textColour;
  m_backColour = state.backColour;
  m_backMode = state.backMode;
  m_windowOrigin = state.windowOrigin;
  m_viewportOrigin = state.viewportOrigin;
  m_clip = state.clip;
  m_clipped = state.clipped;
  return TRUE;
}

CRect CDC::Surface() const {
  const auto source = nx::ui::BitmapSourceOf(m_bitmap);
  return source ? CRect(CPoint(0, 0), source->size) : CRect();
}

CPoint CDC::ToDevice(POINT point) const {
  return CPoint(point.x - m_windowOrigin.x + m_viewportOrigin.x, point.y - m_windowOrigin.y + m_viewportOrigin.y);
}

CRect CDC::ToDevice(const RECT& rect) const {
  CRect moved(rect);
  moved.OffsetRect(m_viewportOrigin.x - m_windowOrigin.x, m_viewportOrigin.y - m_windowOrigin.y);
  return moved;
}

COLORREF CDC::SetTextColor(COLORREF colour) { return std::exchange(m_textColour, colour); }
COLORREF CDC::SetBkColor(COLORREF colour) { return std::exchange(m_backColour, colour); }
int CDC::SetBkMode(int mode) { return std::exchange(m_backMode, mode); }

CSize CDC::GetTextExtent(LPCWSTR text, int count) const {
  return nx::ui::MeasureText(nx::ui::FontOf(m_font), std::u16string_view(text ? text : u"", text ? count : 0));
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

BOOL CDC::GetTextMetrics(TEXTMETRICW* metrics) const {
  if (!metrics) return FALSE;
  const LOGFONTW font = nx::ui::FontOf(m_font);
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
  DrawRecord record;
  record.kind = kind;
  record.rect = ToDevice(rect);
  record.colour = m_textColour;
  record.backColour = m_backColour;
  record.backMode = m_backMode;
  record.font = nx::ui::FontOf(m_font);
  record.pen = nx::ui::PenOf(m_pen).value_or(nx::ui::PenInfo{PS_SOLID, 1, RGB(0, 0, 0)});
  // A clip that leaves nothing still shows nothing: a one-pixel-free rectangle off the area.
  if (m_clipped) record.clip = m_clip.IsRectEmpty() ? CRect(-1, -1, -1, -1) : m_clip;
  return record;
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  DrawRecord record = Record(DrawKind::Text, CRect(CPoint(x, y), GetTextExtent(text)));
  record.text = static_cast<const WCHAR*>(text);
  m_records.push_back(std::move(record));
  return TRUE;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  const LOGFONTW font = nx::ui::FontOf(m_font);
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
  m_records.push_back(std::move(record));
  return height;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
  DrawRecord record = Record(DrawKind::FillRect, *rect);
  record.colour = colour;
  m_records.push_back(std::move(record));
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (auto colour = brush ? nx::ui::BrushColourOf(*brush) : std::nullopt) FillSolidRect(rect, *colour);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  auto colour = brush ? nx::ui::BrushColourOf(*brush) : std::nullopt;
  if (!colour) return;
  DrawRecord record = Record(DrawKind::FrameRect, *rect);
  record.colour = *colour;
  m_records.push_back(std::move(record));
}

void CDC::DrawFocusRect(LPCRECT rect) { m_records.push_back(Record(DrawKind::FocusRect, *rect)); }

BOOL CDC::Rectangle(LPCRECT rect) {
  DrawRecord record = Record(DrawKind::Rectangle, *rect);
  record.colour = nx::ui::BrushColourOf(m_brush).value_or(m_backColour);
  m_records.push_back(std::move(record));
  return TRUE;
}

CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_position, CPoint(x, y)); }

BOOL CDC::LineTo(int x, int y) {
  m_records.push_back(Record(DrawKind::Line, CRect(m_position.x, m_position.y, x, y)));
  m_position = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Ellipse(LPCRECT rect) {
  if (!rect) return FALSE;
  DrawRecord record = Record(DrawKind::Ellipse, *rect);
  record.colour = nx::ui::BrushColourOf(m_brush).value_or(m_backColour);
  m_records.push_back(std::move(record));
  return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) { return Shape(DrawKind::Polygon, points, count); }

BOOL CDC::Polyline(const POINT* points, int count) { return Shape(DrawKind::Polyline, points, count); }

BOOL CDC::Shape(DrawKind kind, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  DrawRecord record = Record(kind, CRect());
  CRect bounds(points[0].x, points[0].y, points[0].x, points[0].y);
  for (int index = 0; index < count; ++index) {
    record.points.push_back(ToDevice(points[index]));
    bounds.UnionRect(bounds, CRect(points[index].x, points[index].y, points[index].x + 1, points[index].y + 1));
  }
  record.rect = ToDevice(bounds);
  if (kind == DrawKind::Polygon) record.colour = nx::ui::BrushColourOf(m_brush).value_or(m_backColour);
  m_records.push_back(std::move(record));
  return TRUE;
}

CClientDC::CClientDC(CWnd* window) : m_window(window ? window->GetSafeHwnd() : nullptr) {
  if (m_window) {
    if (CFont* font = window->GetFont()) SelectObject(font);
  }
}

CClientDC::~CClientDC() {
  auto record = nx::ui::FindWindowRecord(m_window);
  if (!record) return;
  nx::ui::AppendDrawn(record->drawn, TakeRecords());
  nx::ui::MarkWindowChanged(m_window, nx::ui::kWindowDrawn);
}

CRect CClientDC::Surface() const {
  CRect client;
  GetClientRect(m_window, &client);
  return client;
}

CPaintDC::CPaintDC(CWnd* window) : CClientDC(window) {
  const HWND handle = window ? window->GetSafeHwnd() : nullptr;
  if (auto record = nx::ui::FindWindowRecord(handle)) {
    m_ps.fErase = record->eraseBackground ? TRUE : FALSE;
    record->drawn.clear();  // a new frame
  }
  GetUpdateRect(handle, &m_ps.rcPaint, FALSE);
  ValidateRect(handle, nullptr);
}
