// Device contexts that record instead of drawing. Each drawing call becomes a DrawRecord
// with the state it was made in (font, colours, background mode, pen, clipping), in device
// coordinates (the logical ones moved by the window and viewport origins, as scrolling
// sets them); measuring uses the display metrics of gdi.h. A CPaintDC or CClientDC hands
// its records to its window when it goes away, where PaintWindow (or DrawnOn) finds them,
// so a test can check what a window's WM_PAINT handler drew and a renderer can draw it.
// Each CPaintDC starts a new frame: the window's records are those of its latest painting
// (and what client DCs drew since). A frame keeps at most kMaxDrawnRecords records; what
// does not fit is counted in a Truncated record at its end, never dropped silently.
//
// Off screen: a memory DC (CreateCompatibleDC) draws on the bitmap selected into it (a
// loaded one shows first, as a Bitmap record); BitBlt copies its records into another DC,
// moved to the destination and clipped to it.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/gdi.h"
#include "platform/ui/geometry.h"
#include "platform/win/types.h"

class CWnd;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Clipping answers.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;

// BitBlt.
inline constexpr DWORD SRCCOPY = 0x00CC0020;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;

// GetDeviceCaps.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
};

namespace nx::ui {

enum class DrawKind {
  Text,
  FillRect,
  FrameRect,
  FocusRect,
  Rectangle,
  Line,
  Ellipse,
  Polygon,
  Polyline,
  Bitmap,     // a loaded bitmap at rect's top left
  Truncated,  // `dropped` records of the frame did not fit
};

inline constexpr std::size_t kMaxDrawnRecords = 4096;

struct DrawRecord {
  DrawKind kind = DrawKind::Text;
  CRect rect;           // where it went: a text's box, a rectangle, a line's end points
  std::u16string text;  // of Text
  UINT format = 0;      // DrawText format of Text
  COLORREF colour = 0;  // text colour of Text, fill or frame colour of the rectangles
  COLORREF backColour = 0;
  int backMode = OPAQUE;
  LOGFONTW font{};
  PenInfo pen{};              // the outline of Line, Rectangle, Ellipse, Polygon, Polyline
  std::vector<POINT> points;  // of Polygon and Polyline
  BitmapSource bitmap{};      // of Bitmap
  CRect clip;                 // where drawing shows; empty: everywhere
  std::size_t dropped = 0;    // of Truncated
};

// Sends WM_PAINT to the window and returns what it drew meanwhile.
std::vector<DrawRecord> PaintWindow(HWND window);

// What the window's device contexts drew since the last PaintWindow.
std::vector<DrawRecord> DrawnOn(HWND window);

}  // namespace nx::ui

class CDC {
 public:
  CDC();
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // The previous object of the kind; the object must outlive its selection.
  CFont* SelectObject(CFont* font);
  CBrush* SelectObject(CBrush* brush);
  CPen* SelectObject(CPen* pen);
  // Of a memory DC: the bitmap it draws on; a loaded bitmap's picture shows first.
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectStockObject(int index);

  // Makes this a memory DC for off-screen drawing, compatible with `dc`.
  BOOL CreateCompatibleDC(CDC* dc);
  // Copies the source DC's drawing at (sourceX, sourceY) to (x, y), clipped to the
  // `width` by `height` destination.
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop);

  // Origins: a logical point p is drawn at p - window origin + viewport origin.
  CPoint SetViewportOrg(int x, int y);
  CPoint OffsetViewportOrg(int dx, int dy);
  CPoint GetViewportOrg() const { return m_viewportOrigin; }
  CPoint SetWindowOrg(int x, int y);
  CPoint GetWindowOrg() const { return m_windowOrigin; }

  // Clipping, in logical coordinates: drawing shows only inside the rectangle (and any
  // earlier one). Returns NULLREGION when nothing is left, else SIMPLEREGION.
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
  // The clipping rectangle in logical coordinates (the DC's whole area when none is set).
  int GetClipBox(LPRECT rect) const;

  // Saves the selections, colours, origins and clipping; RestoreDC(-1) brings back the
  // latest saved state. Returns the state's level, 0 on failure.
  int SaveDC();
  BOOL RestoreDC(int level);

  COLORREF SetTextColor(COLORREF colour);
  COLORREF GetTextColor() const { return m_textColour; }
  COLORREF SetBkColor(COLORREF colour);
  COLORREF GetBkColor() const { return m_backColour; }
  int SetBkMode(int mode);
  int GetBkMode() const { return m_backMode; }

  CSize GetTextExtent(LPCWSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const;
  BOOL GetTextMetrics(TEXTMETRICW* metrics) const;
  // The installed display metrics (display_metrics.h): 96 pixels per inch on a 1280 by
  // 1024 screen without a renderer.
  int GetDeviceCaps(int index) const;

  BOOL TextOut(int x, int y, const CString& text);
  // Lines split at line feeds; with DT_CALCRECT the rectangle is fitted to the text
  // (left and top kept) and nothing is drawn. Returns the text's height.
  int DrawText(const CString& text, LPRECT rect, UINT format);
  void FillSolidRect(LPCRECT rect, COLORREF colour);
  // The hollow brush fills nothing.
  void FillRect(LPCRECT rect, CBrush* brush);
  void FrameRect(LPCRECT rect, CBrush* brush);
  void DrawFocusRect(LPCRECT rect);
  // Frame and fill with the selected brush.
  BOOL Rectangle(LPCRECT rect);
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y);
  // Outlined with the pen, filled with the brush.
  BOOL Ellipse(LPCRECT rect);
  BOOL Polygon(const POINT* points, int count);
  // Outlined with the pen only.
  BOOL Polyline(const POINT* points, int count);

  const std::vector<nx::ui::DrawRecord>& Records() const { return m_records; }

 protected:
  std::vector<nx::ui::DrawRecord> TakeRecords() { return std::move(m_records); }
  // The area a clipping box reports when none is set: the DC's surface.
  virtual CRect Surface() const;

 private:
  struct State {
    HFONT font;
    HBRUSH brush;
    HPEN pen;
    COLORREF textColour;
    COLORREF backColour;
    int backMode;
    CPoint windowOrigin;
    CPoint viewportOrigin;
    CRect clip;
    bool clipped;
  };

  nx::ui::DrawRecord Record(nx::ui::DrawKind kind, const CRect& rect) const;
  // Logical to device coordinates.
  CPoint ToDevice(POINT point) const;
  CRect ToDevice(const RECT& rect) const;
  BOOL Shape(nx::ui::DrawKind kind, const POINT* points, int count);

  HFONT m_font;
  HBRUSH m_brush;
  HPEN m_pen;
  HBITMAP m_bitmap = nullptr;  // of a memory DC
  bool m_memory = false;
  COLORREF m_textColour;
  COLORREF m_backColour;
  int m_backMode = OPAQUE;
  CPoint m_position;
  CPoint m_windowOrigin;
  CPoint m_viewportOrigin;
  CRect m_clip;  // in device coordinates, when `clipped_`
  bool m_clipped = false;
  std::vector<State> m_saved;
  std::vector<nx::ui::DrawRecord> m_records;
};

// Draws on a window's client area, starting with the window's font.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 protected:
  CRect Surface() const override;

 private:
  HWND m_window;
};

// What a painter is to paint: the invalid part of the window and whether its background
// is to be erased first.
struct PAINTSTRUCT {
  BOOL fErase;
  RECT rcPaint;
};

// The device context of a WM_PAINT handler: it takes the window's invalid part (m_ps) and
// validates the window, as BeginPaint does.
class CPaintDC : public CClientDC {
 public:
  explicit CPaintDC(CWnd* window);

  PAINTSTRUCT m_ps{};
};
