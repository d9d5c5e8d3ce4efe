// Header controls: the column titles above a report list (text, width, format, data word)
// and the object that drives one. A change of an item is offered to the parent first
// (HDN_ITEMCHANGINGW, TRUE refuses) and told after (HDN_ITEMCHANGEDW); a user's click on an
// item tells HDN_ITEMCLICKW, and a user's drag of an item's divider HDN_BEGINTRACKW (TRUE
// refuses), the change, then HDN_ENDTRACKW.
#pragma once

#include "platform/ui/window.h"

inline constexpr UINT HDM_FIRST = 0x1200;
inline constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
inline constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
inline constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
inline constexpr UINT HDM_INSERTITEMW = HDM_FIRST + 10;
inline constexpr UINT HDM_GETITEMW = HDM_FIRST + 11;
inline constexpr UINT HDM_SETITEMW = HDM_FIRST + 12;

inline constexpr UINT HDI_WIDTH = 0x0001;
inline constexpr UINT HDI_TEXT = 0x0002;
inline constexpr UINT HDI_FORMAT = 0x0004;
inline constexpr UINT HDI_LPARAM = 0x0008;

inline constexpr int HDF_LEFT = 0x0000;
inline constexpr int HDF_RIGHT = 0x0001;
inline constexpr int HDF_CENTER = 0x0002;
inline constexpr int HDF_SORTDOWN = 0x0200;
inline constexpr int HDF_SORTUP = 0x0400;

inline constexpr UINT HDN_ITEMCHANGINGW = static_cast<UINT>(-320);
inline constexpr UINT HDN_ITEMCHANGEDW = static_cast<UINT>(-321);
inline constexpr UINT HDN_ITEMCLICKW = static_cast<UINT>(-322);
inline constexpr UINT HDN_BEGINTRACKW = static_cast<UINT>(-326);
inline constexpr UINT HDN_ENDTRACKW = static_cast<UINT>(-327);

struct HDITEMW {
  UINT mask;
  int cxy;  // the width
  LPWSTR pszText;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
};

struct NMHEADERW {
  NMHDR hdr;
  int iItem;
  int iButton;  // 0 left, 1 right, 2 middle
  HDITEMW* pitem;
};

inline constexpr const WCHAR* WC_HEADER = u"SysHeader32";

class CHeaderCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_HEADER, nullptr, style, rect, parent, id);
  }
  int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
  // Before the item at `index` (past the end: appended); returns where it went, or -1.
  int InsertItem(int index, const HDITEMW* item) {
    return static_cast<int>(SendMessage(HDM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
  }
  BOOL DeleteItem(int index) { return SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(index)) ? TRUE : FALSE; }
  BOOL GetItem(int index, HDITEMW* item) const {
    return SendMessage(HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)) ? TRUE : FALSE;
  }
  BOOL SetItem(int index, const HDITEMW* item) {
    return SendMessage(HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)) ? TRUE : FALSE;
  }
  BOOL GetItemRect(int index, LPRECT rect) const {
    return SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)) ? TRUE : FALSE;
  }
};
