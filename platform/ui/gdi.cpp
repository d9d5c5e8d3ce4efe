/*
 * Keeps fonts, brushes, bitmaps and pens as records in one handle table; a handle is the key to
 * its record, and nothing is drawn. The free functions create, query and delete records, and text
 * measuring is passed on to the current display metrics. The CGdiObject classes wrap the same
 * handles: each record points back to the object holding it, so that FromHandle finds that object
 * and deleting the handle clears it. Stock objects are records too, but DeleteObject refuses them.
 */
#include "platform/ui/gdi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/sync/handle_table.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/resource_module.h"

namespace nx::ui {
namespace {

enum class Kind { Font, Brush, Bitmap, Pen };

// One record type serves every kind, and `kind` tells which fields count. A pen's colour is read
// from `pen`, not from `colour`.
struct GdiRecord {
  explicit GdiRecord(Kind of) : kind(of) {}

  Kind kind;
  LOGFONTW font{};
  std::optional<COLORREF> colour;  // of a brush (none for the hollow brush) or a pen
  BitmapSource source{};
  PenInfo pen{};
  bool stock = false;
  CGdiObject* holder = nullptr;  // the object that created or attached the handle
  std::unique_ptr<CGdiObject> standIn;
};

sync::HandleTable<GdiRecord>& Objects() {
  // The table is never destroyed, so drawing objects with static lifetime can still delete their
  // handles while the program exits.
  static auto* table = new sync::HandleTable<GdiRecord>();
  return *table;
}

std::shared_ptr<GdiRecord> Find(const void* handle) { return Objects().Find(reinterpret_cast<std::uintptr_t>(handle)); }

template <typename Handle>
Handle Add(GdiRecord record) {
  return reinterpret_cast<Handle>(Objects().Add(std::make_shared<GdiRecord>(std::move(record))));
}

LOGFONTW MakeFont(LONG height, LONG weight, std::u16string_view face) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  // At most 31 characters are copied; the zeroed struct supplies the terminator, and a longer name
  // is cut.
  std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1), font.lfFaceName);
  return font;
}

GdiRecord StockFont(LONG height, LONG weight, std::u16string_view face) {
  GdiRecord record(Kind::Font);
  record.font = MakeFont(height, weight, face);
  record.stock = true;
  return record;
}

GdiRecord StockPen(int style, COLORREF colour) {
  GdiRecord record(Kind::Pen);
  record.pen = {style, 1, colour};
  record.stock = true;
  return record;
}

GdiRecord StockBrush(std::optional<COLORREF> colour) {
  GdiRecord record(Kind::Brush);
  record.colour = colour;
  record.stock = true;
  return record;
}

// The first call makes all the stock objects, whichever index is asked for; later calls return the
// same handles. An unknown index gives null.
HGDIOBJ Stock(int index) {
  static const HGDIOBJ white = Add<HGDIOBJ>(StockBrush(RGB(255, 255, 255)));
  static const HGDIOBJ black = Add<HGDIOBJ>(StockBrush(RGB(0, 0, 0)));
  static const HGDIOBJ hollow = Add<HGDIOBJ>(StockBrush(std::nullopt));
  static const HGDIOBJ system = Add<HGDIOBJ>(StockFont(16, FW_BOLD, u"System"));
  static const HGDIOBJ gui = Add<HGDIOBJ>(StockFont(-11, FW_NORMAL, u"MS Shell Dlg"));
  static const HGDIOBJ whitePen = Add<HGDIOBJ>(StockPen(PS_SOLID, RGB(255, 255, 255)));
  static const HGDIOBJ blackPen = Add<HGDIOBJ>(StockPen(PS_SOLID, RGB(0, 0, 0)));
  static const HGDIOBJ nullPen = Add<HGDIOBJ>(StockPen(PS_NULL, RGB(0, 0, 0)));
  switch (index) {
    case WHITE_PEN:
      return whitePen;
    case BLACK_PEN:
      return blackPen;
    case NULL_PEN:
      return nullPen;
    case WHITE_BRUSH:
      return white;
    case BLACK_BRUSH:
      return black;
    case NULL_BRUSH:
      return hollow;
    case SYSTEM_FONT:
      return system;
    case DEFAULT_GUI_FONT:
      return gui;
    default:
      return nullptr;
  }
}

}  // namespace

FontMetrics MetricsOf(const LOGFONTW& font) { return CurrentDisplayMetrics()->MetricsOf(font); }

SIZE MeasureText(const LOGFONTW& font, std::u16string_view text) {
  return CurrentDisplayMetrics()->MeasureText(font, text);
}

LOGFONTW FontOf(HFONT font) {
  std::shared_ptr<GdiRecord> record = Find(font);
  if (record && record->kind == Kind::Font) return record->font;
  // The stock font cannot be deleted, so this lookup finds its record.
  return Find(Stock(SYSTEM_FONT))->font;
}

std::optional<BitmapSource> BitmapSourceOf(HBITMAP bitmap) {
  std::shared_ptr<GdiRecord> record = Find(bitmap);
  if (!record || record->kind != Kind::Bitmap) return std::nullopt;
  return record->source;
}

std::optional<PenInfo> PenOf(HPEN pen) {
  std::shared_ptr<GdiRecord> record = Find(pen);
  if (!record || record->kind != Kind::Pen) return std::nullopt;
  return record->pen;
}

std::optional<COLORREF> BrushColourOf(HBRUSH brush) {
  std::shared_ptr<GdiRecord> record = Find(brush);
  if (!record || record->kind != Kind::Brush) return std::nullopt;
  // The hollow brush has no colour, so callers cannot tell it from an unknown handle by this
  // result.
  return record->colour;
}

}  // namespace nx::ui

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
      return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
      return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
      return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_BTNFACE:
      return RGB(192, 192, 192);
    case COLOR_INFOTEXT:
      return RGB(0, 0, 0);
    case COLOR_INFOBK:
      return RGB(255, 255, 225);
    default:
      return RGB(0, 0, 0);
  }
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  nx::ui::GdiRecord record(nx::ui::Kind::Font);
  record.font = *font;
  return nx::ui::Add<HFONT>(std::move(record));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  nx::ui::GdiRecord record(nx::ui::Kind::Pen);
  // The width is at least 1, so a pen made with width 0 reports 1.
  record.pen = {style, width < 1 ? 1 : width, colour};
  return nx::ui::Add<HPEN>(std::move(record));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  nx::ui::GdiRecord record(nx::ui::Kind::Bitmap);
  // A null module and ID 0 mark a blank canvas. LoadBitmapW refuses ID 0, so a loaded bitmap
  // cannot be mistaken for one.
  record.source = {nullptr, 0, {width, height}};
  return nx::ui::Add<HBITMAP>(std::move(record));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  nx::ui::GdiRecord record(nx::ui::Kind::Brush);
  record.colour = colour;
  return nx::ui::Add<HBRUSH>(std::move(record));
}

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) {
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  // A value above 0xFFFF is a pointer to a name, not a number made by MAKEINTRESOURCEW.
  if (id == 0 || id > 0xFFFF) return nullptr;
  nx::ui::GdiRecord record(nx::ui::Kind::Bitmap);
  record.source = {module, static_cast<UINT>(id),
                   nx::ui::DeclaredBitmapSize(module, static_cast<UINT>(id)).value_or(SIZE{})};
  return nx::ui::Add<HBITMAP>(std::move(record));
}

HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int, int, UINT) {
  constexpr UINT kImageBitmap = 0;
  // The wanted size and the flags are ignored; the bitmap keeps the size its module declares.
  return type == kImageBitmap ? LoadBitmapW(module, name) : nullptr;
}

HGDIOBJ GetStockObject(int index) { return nx::ui::Stock(index); }

BOOL DeleteObject(HGDIOBJ object) {
  std::shared_ptr<nx::ui::GdiRecord> record = nx::ui::Find(object);
  if (!record || record->stock) return FALSE;
  nx::ui::Objects().Remove(reinterpret_cast<std::uintptr_t>(object));
  if (record->standIn) record->standIn->m_hObject = nullptr;
  if (record->holder) record->holder->m_hObject = nullptr;
  return TRUE;
}

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
  std::shared_ptr<nx::ui::GdiRecord> record = nx::ui::Find(object);
  // The size is checked before the copy; a larger buffer is accepted, but only the LOGFONTW part
  // is written.
  if (!record || record->kind != nx::ui::Kind::Font || !buffer || size < static_cast<int>(sizeof(LOGFONTW))) return 0;
  std::memcpy(buffer, &record->font, sizeof(LOGFONTW));
  return static_cast<int>(sizeof(LOGFONTW));
}

CGdiObject::~CGdiObject() {
  if (m_owns) DeleteObject();
}

// Takes ownership. It fails when this object already has a handle, when the handle is unknown (so
// a failed creation passed in as null also ends here) or when another object holds it, which keeps
// a handle from having two owners.
BOOL CGdiObject::Attach(HGDIOBJ object) {
  std::shared_ptr<nx::ui::GdiRecord> record = nx::ui::Find(object);
  if (m_hObject || !record || record->holder) return FALSE;
  record->holder = this;
  m_hObject = object;
  m_owns = true;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  if (std::shared_ptr<nx::ui::GdiRecord> record = nx::ui::Find(m_hObject); record && record->holder == this) {
    record->holder = nullptr;
  }
  m_owns = false;
  return std::exchange(m_hObject, nullptr);
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detaching first clears the record's pointer to this object. That matters for a stock handle,
  // whose record stays after the deletion is refused and would otherwise point to an object that
  // may be gone.
  const BOOL deleted = ::DeleteObject(Detach());
  return deleted;
}

CGdiObject* CGdiObject::StandIn(HGDIOBJ object) {
  std::shared_ptr<nx::ui::GdiRecord> record = nx::ui::Find(object);
  if (!record) return nullptr;
  if (record->holder) return record->holder;
  if (!record->standIn) {
    switch (record->kind) {
      case nx::ui::Kind::Font:
        record->standIn = std::make_unique<CFont>();
        break;
      case nx::ui::Kind::Brush:
        record->standIn = std::make_unique<CBrush>();
        break;
      case nx::ui::Kind::Bitmap:
        record->standIn = std::make_unique<CBitmap>();
        break;
      case nx::ui::Kind::Pen:
        record->standIn = std::make_unique<CPen>();
        break;
    }
    record->standIn->m_hObject = object;
  }
  return record->standIn.get();
}

// The cast gives null when the handle belongs to another kind of object, such as a brush.
CPen* CPen::FromHandle(HPEN pen) { return dynamic_cast<CPen*>(StandIn(reinterpret_cast<HGDIOBJ>(pen))); }

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreatePen(style, width, colour)));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateCompatibleBitmap(nullptr, width, height)));
}

CFont* CFont::FromHandle(HFONT font) { return dynamic_cast<CFont*>(StandIn(reinterpret_cast<HGDIOBJ>(font))); }

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) {
  return Attach(reinterpret_cast<HGDIOBJ>(::CreateFontIndirectW(font)));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCWSTR faceName) {
  // MakeFont fills in the height, weight and face; a null face name becomes an empty one.
  LOGFONTW font = nx::ui::MakeFont(height, weight, faceName ? faceName : u"");
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfItalic = italic;
  font.lfUnderline = underline;
  font.lfStrikeOut = strikeOut;
  font.lfCharSet = charSet;
  font.lfOutPrecision = outPrecision;
  font.lfClipPrecision = clipPrecision;
  font.lfQuality = quality;
  font.lfPitchAndFamily = pitchAndFamily;
  return CreateFontIndirect(&font);
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR faceName) {
  constexpr int kPixelsPerInch = 96;
  // An inch has 720 tenths of a point, and adding 360 rounds to the nearest pixel: 80 (8 points)
  // gives 8040 / 720 = 11, stored as -11. The minus sign asks for a character height rather than a
  // cell height.
  const LONG height = -((pointSize * kPixelsPerInch + 360) / 720);
  const LOGFONTW font = nx::ui::MakeFont(height, FW_NORMAL, faceName ? faceName : u"");
  return CreateFontIndirect(&font);
}

int CFont::GetLogFont(LOGFONTW* font) const { return ::GetObjectW(m_hObject, sizeof(LOGFONTW), font); }

CBrush* CBrush::FromHandle(HBRUSH brush) { return dynamic_cast<CBrush*>(StandIn(reinterpret_cast<HGDIOBJ>(brush))); }

BOOL CBrush::CreateSolidBrush(COLORREF colour) { return Attach(reinterpret_cast<HGDIOBJ>(::CreateSolidBrush(colour))); }

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
  return dynamic_cast<CBitmap*>(StandIn(reinterpret_cast<HGDIOBJ>(bitmap)));
}

BOOL CBitmap::LoadBitmap(UINT id) {
  // If the load fails, the null handle makes Attach return FALSE.
  return Attach(reinterpret_cast<HGDIOBJ>(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id))));
}
