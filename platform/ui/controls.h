// The objects of the standard controls: each operation is a message to the control, so a
// subclass that takes the control over (a numeric edit answering WM_GETTEXT itself) sees
// every use of it. The state lives in the control (window_class.h), not in these objects.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/window.h"

class CStatic : public CWnd {
 public:
  using CWnd::Create;
  // Sits beside the CWnd::Create overloads, which the using-declaration keeps visible; without it
  // this declaration would hide them. The default id is -1 as a 16-bit value, the usual one for a
  // label that no code looks up.
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  // STM_SETIMAGE with IMAGE_BITMAP (an SS_BITMAP static) and STM_SETICON (an SS_ICON one);
  // each returns the image shown before, which the caller still owns.
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
};

class CButton : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
  // The type is a number in the low bits, not a set of flags, so compare the result with ==.
  // BS_AUTORADIOBUTTON is 9 and contains the bit of BS_DEFPUSHBUTTON, 1, so a test with & would
  // take one for the other.
  UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
  // BM_SETIMAGE with IMAGE_BITMAP; returns the bitmap shown before.
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
};

class CEdit : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // A limit of 0 means the control's own maximum, not an edit that takes no text. The limit holds
  // for typing and pasting; text set by the program may be longer.
  void LimitText(int maxChars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars)); }
  void SetLimitText(UINT maxChars) { SendMessage(EM_SETLIMITTEXT, maxChars); }
  UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE);
  BOOL GetModify() const { return SendMessage(EM_GETMODIFY) ? TRUE : FALSE; }
  void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified)); }
  // The result says whether the message succeeded, not what the state was before.
  BOOL SetReadOnly(BOOL readOnly = TRUE) {
    return SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly)) ? TRUE : FALSE;
  }
  void Cut() { SendMessage(WM_CUT); }
  void Copy() { SendMessage(WM_COPY); }
  void Paste() { SendMessage(WM_PASTE); }
  // Deletes the selected text only; with nothing selected the edit keeps its content.
  void Clear() { SendMessage(WM_CLEAR); }
};

class CComboBox : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCWSTR text);
  int InsertString(int index, LPCWSTR text);
  // Returns the number of items left, or CB_ERR for a bad index. Later items move down by one, so
  // a loop that deletes several must run from the last index to the first.
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  // CB_ERR (-1) when no item is selected, so check it before using it as an index.
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  // An index of -1 clears the selection, and the control answers CB_ERR for that too, so a
  // negative result is a failure only when a real index was passed. The parent gets no
  // CBN_SELCHANGE for a selection made this way.
  int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  void GetLBText(int index, CString& text) const;
  // Counts characters without the terminator and gives CB_ERR (-1) for a bad index; test for that
  // before adding one to size a buffer.
  int GetLBTextLen(int index) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
  }
  int FindString(int startAfter, LPCWSTR text) const;
  int FindStringExact(int startAfter, LPCWSTR text) const;
  int SelectString(int startAfter, LPCWSTR text);
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  BOOL LimitText(int maxChars) { return SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(maxChars)) ? TRUE : FALSE; }
};

class CListBox : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCWSTR text);
  int InsertString(int index, LPCWSTR text);
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
  // Meant for single-selection lists, where LB_ERR (-1) means none. A multiple-selection list
  // answers with the item that has the focus, selected or not.
  int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
  int FindString(int startAfter, LPCWSTR text) const;
  int FindStringExact(int startAfter, LPCWSTR text) const;
  int SelectString(int startAfter, LPCWSTR text);
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
};

// An IPv4 address control (WC_IPADDRESS).
class CIPAddressCtrl : public CWnd {
 public:
  void ClearAddress() { SendMessage(IPM_CLEARADDRESS); }
  BOOL IsBlank() const { return SendMessage(IPM_ISBLANK) != 0 ? TRUE : FALSE; }
  // The number of fields that are not blank.
  int GetAddress(DWORD& address) const {
    return static_cast<int>(SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
  }
  int GetAddress(BYTE& b1, BYTE& b2, BYTE& b3, BYTE& b4) const;
  void SetAddress(DWORD address) { SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(address)); }
  void SetAddress(BYTE b1, BYTE b2, BYTE b3, BYTE b4) { SetAddress(MAKEIPADDRESS(b1, b2, b3, b4)); }
  // Fields count from 0 on the left. A number past the last field puts the focus on the first
  // blank field, or on the first field when none is blank.
  void SetFieldFocus(WORD field) { SendMessage(IPM_SETFOCUS, field); }
  void SetFieldRange(int field, BYTE low, BYTE high) {
    // MAKEIPRANGE puts the low bound in the low byte and the high bound in the next: 1 to 223
    // travels as 0xDF01.
    SendMessage(IPM_SETRANGE, static_cast<WPARAM>(field), MAKEIPRANGE(low, high));
  }
};

// A date-time picker (DATETIMEPICK_CLASS).
class CDateTimeCtrl : public CWnd {
 public:
  // A null format returns the picker to the default format of its style.
  BOOL SetFormat(LPCWSTR format) {
    return SendMessage(DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format)) != 0 ? TRUE : FALSE;
  }
  // Success is GDT_VALID, which is 0, so don't test the result as a boolean. A picker with
  // DTS_SHOWNONE that is unchecked answers GDT_NONE, and `time` then holds no date.
  DWORD GetTime(LPSYSTEMTIME time) const {
    return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
  }
  // GDT_VALID is sent each time, so this can set a date but can't put a DTS_SHOWNONE picker into
  // its "no date" state.
  BOOL SetTime(const SYSTEMTIME& time) {
    return SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time)) != 0 ? TRUE : FALSE;
  }
};

class CSpinButtonCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // UDM_SETRANGE: 16-bit bounds.
  void SetRange(short lower, short upper) {
    // The upper bound goes in the low word and the lower bound in the high word. The WORD casts
    // keep a negative bound inside its half: -5 to 100 is sent as 0xFFFB0064.
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
  }
  void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
  void GetRange32(int& lower, int& upper) const;
  // UDM_SETPOS: the low 16 bits of the position; returns the previous position.
  int SetPos(int position);
  int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
  // Returns the previous position. A position outside the range is moved to the nearest bound, so
  // read it back if the exact value matters.
  int SetPos32(int position) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, position)); }
  int GetPos32(BOOL* error = nullptr) const;
  BOOL SetAccel(int count, UDACCEL* accel);
  UINT GetAccel(int count, UDACCEL* accel) const;
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const;
  // The base is 10 or 16; the result is the previous base, or 0 when the new one is not accepted.
  int SetBase(int base) { return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(base))); }
  UINT GetBase() const { return static_cast<UINT>(SendMessage(UDM_GETBASE)); }
};

class CToolTipCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(CWnd* parent, DWORD style = 0);
  // A tool for a window of the parent (TTF_IDISHWND when `id` is 0), with its text.
  BOOL AddTool(CWnd* window, LPCWSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0);
  // A tool is known by its window and id together, so pass the same pair that AddTool was given.
  void DelTool(CWnd* window, UINT_PTR id = 0);
  void UpdateTipText(LPCWSTR text, CWnd* window, UINT_PTR id = 0);
  void GetText(CString& text, CWnd* window, UINT_PTR id = 0) const;
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
  // FALSE only stops the tips from showing; the tools stay registered and work again after TRUE.
  void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }
  // Returns the previous width. Until a width is set, a tip stays on one line; setting one also
  // lets line breaks in the text take effect.
  int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }

 private:
  TOOLINFOW ToolOf(CWnd* window, UINT_PTR id) const;
};
