// Styles, messages and notifications of the standard controls, with their values on the
// system's own platform.
#pragma once

#include "platform/ui/geometry.h"
#include "platform/ui/window_messages.h"
#include "platform/win/time.h"
#include "platform/win/types.h"

// Buttons.
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_3STATE = 0x5;
inline constexpr DWORD BS_AUTO3STATE = 0x6;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr DWORD BS_ICON = 0x40;
inline constexpr DWORD BS_BITMAP = 0x80;
inline constexpr DWORD BS_MULTILINE = 0x2000;  // the caption is broken into lines to fit

inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;
inline constexpr UINT BST_INDETERMINATE = 2;

inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BM_GETIMAGE = 0x00F6;
inline constexpr UINT BM_SETIMAGE = 0x00F7;

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;

inline constexpr WORD BN_CLICKED = 0;

// Edits.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;

inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;

inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// Combo boxes.
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;

inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
// Opens (wParam TRUE) or closes (FALSE) a combo box's list, telling the parent
// CBN_DROPDOWN before it opens and CBN_CLOSEUP after it closes; CB_GETDROPPEDSTATE answers
// whether it is open. A simple combo box's list is always shown and never drops down.
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;

inline constexpr LRESULT CB_ERR = -1;

inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_EDITUPDATE = 6;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;

// The edit child of a drop-down combo box.
inline constexpr UINT kComboEditId = 1001;

// Static controls. A picture static (SS_ICON, SS_BITMAP) shows the image it is given by
// message in place of its text, takes the image's size and never destroys the image: whoever
// set it frees it after taking it back out (the previous image is what setting returns).
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_BITMAP = 0x000E;
inline constexpr DWORD SS_TYPEMASK = 0x001F;
// The text's "&" is a plain character, not a mnemonic mark.
inline constexpr DWORD SS_NOPREFIX = 0x0080;

// wParam the icon (STM_SETICON); wParam the image type, lParam the image (STM_SETIMAGE). Each
// returns the image shown before, null when the image does not fit the control's style.
inline constexpr UINT STM_SETICON = 0x0170;
inline constexpr UINT STM_GETICON = 0x0171;
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;

// List boxes.

inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;

inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;

inline constexpr LRESULT LB_ERR = -1;

inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;

// Up-down controls.
inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

inline constexpr UINT UDM_SETRANGE = WM_USER + 101;
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;
inline constexpr UINT UDM_SETPOS = WM_USER + 103;
inline constexpr UINT UDM_GETPOS = WM_USER + 104;
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETACCEL = WM_USER + 107;
inline constexpr UINT UDM_GETACCEL = WM_USER + 108;
inline constexpr UINT UDM_SETBASE = WM_USER + 109;
inline constexpr UINT UDM_GETBASE = WM_USER + 110;
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;

inline constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);

struct UDACCEL {
  UINT nSec;
  UINT nInc;
};

struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};

// Tooltips.
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;

inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_CENTERTIP = 0x0002;
inline constexpr UINT TTF_SUBCLASS = 0x0010;
inline constexpr UINT TTF_TRACK = 0x0020;
inline constexpr UINT TTF_ABSOLUTE = 0x0080;
inline constexpr UINT TTF_TRANSPARENT = 0x0100;

inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17;
inline constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
inline constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
inline constexpr UINT TTM_DELTOOLW = WM_USER + 51;
inline constexpr UINT TTM_GETTEXTW = WM_USER + 56;
inline constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;
// Shows (wParam TRUE) or hides the tip of the tool at lParam (a TOOLINFOW): the tooltip's
// window text becomes the tool's text, asked of the tool's window for a call-back tool.
// (TTM_TRACKACTIVATE above.)
// The tool at index wParam into the TOOLINFOW at lParam (its text into lpszText, when given,
// at most 80 units with the terminating zero); FALSE when there is no such tool.
inline constexpr UINT TTM_ENUMTOOLSW = WM_USER + 58;
// The tool whose tip is shown (TTM_TRACKACTIVATE) into the TOOLINFOW at lParam, when given,
// its text left alone; FALSE when no tip is shown.
inline constexpr UINT TTM_GETCURRENTTOOLW = WM_USER + 59;

// IPv4 address controls: four fields, each blank or a number within its range (0 to 255 at
// first). IPM_SETADDRESS takes the address in lParam (first field in the high byte),
// IPM_GETADDRESS writes it to the DWORD at lParam (blank fields as 0) and answers how many
// fields are not blank; IPM_SETRANGE gives field wParam the range MAKEIPRANGE(low, high);
// IPM_SETFOCUS makes field wParam the one typed into. The user's typing: digits fill the
// current field (the third digit, or a value past the range's top, which is cut to it, ends
// the field), '.' or a blank ends a field that is not blank, Backspace takes back a digit or
// goes back a field; after Ctrl+A a digit or Backspace replaces the whole address. The parent
// hears EN_CHANGE (WM_COMMAND) at each change and, as each field is left, WM_NOTIFY
// IPN_FIELDCHANGED with the field and its value (-1: blank), which it may change; a value
// below the range is raised to its bottom then. The window text is the dotted form, blank
// fields empty.
inline constexpr UINT IPM_CLEARADDRESS = WM_USER + 100;
inline constexpr UINT IPM_SETADDRESS = WM_USER + 101;
inline constexpr UINT IPM_GETADDRESS = WM_USER + 102;
inline constexpr UINT IPM_SETRANGE = WM_USER + 103;
inline constexpr UINT IPM_SETFOCUS = WM_USER + 104;
inline constexpr UINT IPM_ISBLANK = WM_USER + 105;
inline constexpr UINT IPN_FIRST = static_cast<UINT>(-860);
inline constexpr UINT IPN_FIELDCHANGED = IPN_FIRST;

struct NMIPADDRESS {
  NMHDR hdr;
  int iField;
  int iValue;
};

constexpr DWORD MAKEIPADDRESS(BYTE b1, BYTE b2, BYTE b3, BYTE b4) {
  return (static_cast<DWORD>(b1) << 24) | (static_cast<DWORD>(b2) << 16) | (static_cast<DWORD>(b3) << 8) | b4;
}
constexpr LPARAM MAKEIPRANGE(BYTE low, BYTE high) { return static_cast<LPARAM>((static_cast<WORD>(high) << 8) | low); }
constexpr BYTE FIRST_IPADDRESS(DWORD x) { return static_cast<BYTE>(x >> 24); }
constexpr BYTE SECOND_IPADDRESS(DWORD x) { return static_cast<BYTE>(x >> 16); }
constexpr BYTE THIRD_IPADDRESS(DWORD x) { return static_cast<BYTE>(x >> 8); }
constexpr BYTE FOURTH_IPADDRESS(DWORD x) { return static_cast<BYTE>(x); }

// Date-time pickers: a calendar time (the local time when made) shown in a format
// (date_time_format.h; "M/d/yyyy" at first, "h:mm:ss tt" with DTS_TIMEFORMAT).
// DTM_GETSYSTEMTIME writes the time to the SYSTEMTIME at lParam and answers GDT_VALID;
// DTM_SETSYSTEMTIME (wParam GDT_VALID) takes the one at lParam, FALSE when it is no real
// time; DTM_SETFORMATW takes the format at lParam (null: the style's). The user's typing
// (after Ctrl+A, over the whole text; else after the text shown) is read by the format at
// each character: once it gives a new time, the parent hears WM_NOTIFY DTN_DATETIMECHANGE
// with it. The window text is the time in the format; while the user types, what is typed,
// shown in the format again once the control loses the focus.
inline constexpr UINT DTM_FIRST = 0x1000;
inline constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1;
inline constexpr UINT DTM_SETSYSTEMTIME = DTM_FIRST + 2;
inline constexpr UINT DTM_SETFORMATW = DTM_FIRST + 50;
inline constexpr LRESULT GDT_ERROR = -1;
inline constexpr LRESULT GDT_VALID = 0;
inline constexpr DWORD DTS_TIMEFORMAT = 0x0009;
inline constexpr UINT DTN_FIRST2 = static_cast<UINT>(-753);
inline constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST2 - 6;

struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;  // GDT_VALID
  SYSTEMTIME st;
};

// A tool's text given as LPSTR_TEXTCALLBACKW is asked for each time it is needed (the tip is
// shown, TTM_GETTEXTW): the tooltip sends WM_NOTIFY TTN_GETDISPINFOW (TTN_NEEDTEXTW) with an
// NMTTDISPINFOW to the tool's window (idFrom: the tool's ID). The window answers with
// lpszText (a text of its own, or a string ID with hinst), or fills szText; with
// TTF_DI_SETITEM in uFlags the tooltip keeps the answer and asks no more.
inline constexpr UINT TTN_FIRST = static_cast<UINT>(-520);
inline constexpr UINT TTN_GETDISPINFOW = TTN_FIRST - 10;
inline constexpr UINT TTN_NEEDTEXTW = TTN_GETDISPINFOW;
inline constexpr UINT TTF_DI_SETITEM = 0x8000;

struct NMTTDISPINFOW {
  NMHDR hdr;
  LPWSTR lpszText;
  WCHAR szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};

struct TOOLINFOW {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPWSTR lpszText;
  LPARAM lParam;
  void* lpReserved;
};

// Class names.
inline constexpr const WCHAR* WC_BUTTON = u"Button";
inline constexpr const WCHAR* WC_EDIT = u"Edit";
inline constexpr const WCHAR* WC_STATIC = u"Static";
inline constexpr const WCHAR* WC_COMBOBOX = u"ComboBox";
inline constexpr const WCHAR* WC_LISTBOX = u"ListBox";
inline constexpr const WCHAR* UPDOWN_CLASS = u"msctls_updown32";
inline constexpr const WCHAR* WC_IPADDRESS = u"SysIPAddress32";
inline constexpr const WCHAR* DATETIMEPICK_CLASS = u"SysDateTimePick32";
inline constexpr const WCHAR* TOOLTIPS_CLASS = u"tooltips_class32";
