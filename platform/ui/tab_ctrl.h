// Tab controls: a row of tabs (text, image, data word) with one selected, and the object
// that drives one. Choosing a tab with TCM_SETCURSEL tells nobody; a user's click offers the
// change to the parent first (TCN_SELCHANGING, TRUE refuses) and tells it after
// (TCN_SELCHANGE). The tabs take a row at the top; TCM_ADJUSTRECT turns the control's
// rectangle into the area the pages are shown in, and back.
#pragma once

#include "platform/ui/list_view_messages.h"
#include "platform/ui/window.h"

inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
inline constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
inline constexpr UINT TCM_GETITEMW = TCM_FIRST + 60;
inline constexpr UINT TCM_SETITEMW = TCM_FIRST + 61;
inline constexpr UINT TCM_INSERTITEMW = TCM_FIRST + 62;

inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;

inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

struct TCITEMW {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

inline constexpr const WCHAR* WC_TABCONTROL = u"SysTabControl32";

class CTabCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_TABCONTROL, nullptr, style, rect, parent, id);
  }

  // Before the tab at `index` (past the end: appended); returns where it went, or -1.
  LONG InsertItem(int index, LPCWSTR text, int image = -1);
  LONG InsertItem(int index, const TCITEMW* item) {
    return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
  }
  BOOL DeleteItem(int index) { return SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index)) ? TRUE : FALSE; }
  BOOL DeleteAllItems() { return SendMessage(TCM_DELETEALLITEMS) ? TRUE : FALSE; }
  int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
  BOOL GetItem(int index, TCITEMW* item) const {
    return SendMessage(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)) ? TRUE : FALSE;
  }
  BOOL SetItem(int index, const TCITEMW* item) {
    return SendMessage(TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)) ? TRUE : FALSE;
  }
  int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
  // The tab selected before, or -1.
  int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index))); }
  BOOL GetItemRect(int index, LPRECT rect) const {
    return SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)) ? TRUE : FALSE;
  }
  // `larger` FALSE: the control's rectangle becomes the pages' area; TRUE: the other way.
  void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect)); }
};
