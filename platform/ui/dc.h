// Device contexts that record instead of drawing. Each drawing call becomes a DrawRecord
// with the state it was made in (font, colours, background mode); measuring uses the fixed
// font metrics of gdi.h. A CPaintDC or CClientDC hands its records to its window when it
// goes away, where PaintWindow (or DrawnOn) finds them, so a test can check what a
// window's WM_PAINT handler drew.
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

enum class DrawKind { Text, FillRect, FrameRect, FocusRect, Rectangle, Line };

struct DrawRecord {
  DrawKind kind;
  CRect rect;           // where it went: a text's box, a rectangle, a line's end points
  std::u16string text;  // of Text
  UINT format = 0;      // DrawText format of Text
  COLORREF colour = 0;  // text colour of Text, fill or frame colour of the rectangles
  COLORREF backColour = 0;
  int backMode = OPAQUE;
  LOGFONTW font{};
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
  CGdiObject* SelectStockObject(int index);

  COLORREF SetTextColor(COLORREF colour);
  COLORREF GetTextColor() const { return textColour_; }
  COLORREF SetBkColor(COLORREF colour);
  COLORREF GetBkColor() const { return backColour_; }
  int SetBkMode(int mode);
  int GetBkMode() const { return backMode_; }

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

  const std::vector<nx::ui::DrawRecord>& Records() const { return records_; }

 protected:
  std::vector<nx::ui::DrawRecord> TakeRecords() { return std::move(records_); }

 private:
  nx::ui::DrawRecord Record(nx::ui::DrawKind kind, const CRect& rect) const;

  HFONT font_;
  HBRUSH brush_;
  COLORREF textColour_;
  COLORREF backColour_;
  int backMode_ = OPAQUE;
  CPoint position_;
  std::vector<nx::ui::DrawRecord> records_;
};

// Draws on a window's client area, starting with the window's font.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 private:
  HWND window_;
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
