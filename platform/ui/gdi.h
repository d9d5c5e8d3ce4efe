// Drawing objects: fonts (with the metrics the layout rules measure by), solid brushes and
// bitmaps. Nothing is drawn here, so a bitmap is only the resource it was loaded from and its
// declared size; the bitmaps themselves live in the resource libraries, outside this system's
// files.
// Font metrics come from the installed display metrics (display_metrics.h).
#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/display_metrics.h"
#include "platform/ui/geometry.h"
#include "platform/win/types.h"

inline constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};

inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF colour) { return static_cast<BYTE>(colour & 0xFF); }
constexpr BYTE GetGValue(COLORREF colour) { return static_cast<BYTE>((colour >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF colour) { return static_cast<BYTE>((colour >> 16) & 0xFF); }

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

struct PenTag;
using HPEN = PenTag*;
inline constexpr int DEFAULT_GUI_FONT = 17;

// System colours.
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;

// The colours of the classic scheme; black for an unknown index.
COLORREF GetSysColor(int index);

// LoadImageW.
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_LOADTRANSPARENT = 0x0020;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_LOADMAP3DCOLORS = 0x1000;

// A resource named by number, as the resource functions take it.
inline LPCWSTR MAKEINTRESOURCEW(UINT id) { return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id & 0xFFFF)); }

HFONT CreateFontIndirectW(const LOGFONTW* font);
HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(int style, int width, COLORREF colour);
// A blank bitmap to draw on off screen (dc.h, CreateCompatibleDC).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Any numbered bitmap "loads": the handle records the module, the ID and the size the module
// declares for it (bitmap_table.h; zero when undeclared). Null for a name.
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
// IMAGE_BITMAP only, as LoadBitmapW.
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int width, int height, UINT flags);
HGDIOBJ GetStockObject(int index);
// Stock objects stay; FALSE for them and for unknown handles.
BOOL DeleteObject(HGDIOBJ object);
// A font's LOGFONTW; the bytes written, 0 for another kind of object or a short buffer.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);

class CDC;

namespace nx::ui {

FontMetrics MetricsOf(const LOGFONTW& font);
// One line of text in the font.
SIZE MeasureText(const LOGFONTW& font, std::u16string_view text);

// The font of a handle; the system font for null or unknown handles.
LOGFONTW FontOf(HFONT font);

// Where a bitmap comes from: a resource (module and ID), or a blank canvas of a size (ID 0).
struct BitmapSource {
  HINSTANCE module;
  UINT id;
  SIZE size{};  // of a canvas, or as the module declares the resource (zero when it does not)
};

struct PenInfo {
  int style;
  int width;
  COLORREF colour;
};

// A pen's style, width and colour; nothing for an unknown handle.
std::optional<PenInfo> PenOf(HPEN pen);

// Where a bitmap was loaded from; nothing for an unknown handle.
std::optional<BitmapSource> BitmapSourceOf(HBITMAP bitmap);

// A brush's colour; nothing for the hollow brush or an unknown handle.
std::optional<COLORREF> BrushColourOf(HBRUSH brush);

}  // namespace nx::ui

// The object of a drawing object's handle. An object that created or attached its handle
// deletes it when destroyed, and FromHandle gives it for the handle; for other handles
// FromHandle gives an object that only stands for the handle.
class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();

 protected:
  // Stand-ins for handles are kept with the handle, see FromHandle of each kind.
  static CGdiObject* StandIn(HGDIOBJ object);

 private:
  bool m_owns = false;
};

class CFont : public CGdiObject {
 public:
  static CFont* FromHandle(HFONT font);
  operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }

  BOOL CreateFontIndirect(const LOGFONTW* font);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCWSTR faceName);
  // `pointSize` in tenths of a point, at 96 pixels per inch.
  BOOL CreatePointFont(int pointSize, LPCWSTR faceName);
  int GetLogFont(LOGFONTW* font) const;
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
  static CBrush* FromHandle(HBRUSH brush);
  operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }

  BOOL CreateSolidBrush(COLORREF colour);
};

class CBitmap : public CGdiObject {
 public:
  static CBitmap* FromHandle(HBITMAP bitmap);
  operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }

  // From the current resource module (AfxGetResourceHandle).
  BOOL LoadBitmap(UINT id);
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
  static CPen* FromHandle(HPEN pen);
  operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }

  BOOL CreatePen(int style, int width, COLORREF colour);
};
