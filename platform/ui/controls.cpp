#include "platform/ui/controls.h"

#include <vector>

namespace {

LPARAM TextArgument(LPCWSTR text) { return reinterpret_cast<LPARAM>(text ? text : u""); }

// Reads an item's text with the length and text messages of a list or combo box.
void ReadItemText(const CWnd& box, UINT lengthMessage, UINT textMessage, int index, CString& text) {
  const LRESULT length = box.SendMessage(lengthMessage, static_cast<WPARAM>(index));
  if (length < 0) {
    text.Empty();
    return;
  }
  std::vector<WCHAR> buffer(static_cast<std::size_t>(length) + 1, 0);
  box.SendMessage(textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  text = buffer.data();
}

}  // namespace

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CStatic::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }

HICON CStatic::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
}

HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }

BOOL CButton::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_BUTTON, text, style, rect, parent, id);
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CButton::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_EDIT, nullptr, style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }

void CEdit::GetSel(int& start, int& end) const {
  DWORD first = 0;
  DWORD last = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  start = static_cast<int>(first);
  end = static_cast<int>(last);
}

void CEdit::ReplaceSel(LPCWSTR text, BOOL canUndo) {
  SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), TextArgument(text));
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_COMBOBOX, nullptr, style, rect, parent, id);
}

int CComboBox::AddString(LPCWSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, TextArgument(text))); }

int CComboBox::InsertString(int index, LPCWSTR text) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), TextArgument(text)));
}

void CComboBox::GetLBText(int index, CString& text) const {
  ReadItemText(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index, text);
}

int CComboBox::FindString(int startAfter, LPCWSTR text) const {
  return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(startAfter), TextArgument(text)));
}

int CComboBox::FindStringExact(int startAfter, LPCWSTR text) const {
  return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), TextArgument(text)));
}

int CComboBox::SelectString(int startAfter, LPCWSTR text) {
  return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), TextArgument(text)));
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_LISTBOX, nullptr, style, rect, parent, id);
}

int CListBox::AddString(LPCWSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, TextArgument(text))); }

int CListBox::InsertString(int index, LPCWSTR text) {
  return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), TextArgument(text)));
}

void CListBox::GetText(int index, CString& text) const { ReadItemText(*this, LB_GETTEXTLEN, LB_GETTEXT, index, text); }

int CListBox::FindString(int startAfter, LPCWSTR text) const {
  return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(startAfter), TextArgument(text)));
}

int CListBox::FindStringExact(int startAfter, LPCWSTR text) const {
  return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), TextArgument(text)));
}

int CListBox::SelectString(int startAfter, LPCWSTR text) {
  return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(startAfter), TextArgument(text)));
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

DWORD_PTR CListBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(UPDOWN_CLASS, nullptr, style, rect, parent, id);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}

int CSpinButtonCtrl::SetPos(int position) {
  return static_cast<SHORT>(
      LOWORD(static_cast<DWORD>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(position), 0)))));
}

int CSpinButtonCtrl::GetPos32(BOOL* error) const {
  return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
}

BOOL CSpinButtonCtrl::SetAccel(int count, UDACCEL* accel) {
  return SendMessage(UDM_SETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel)) ? TRUE : FALSE;
}

UINT CSpinButtonCtrl::GetAccel(int count, UDACCEL* accel) const {
  return static_cast<UINT>(SendMessage(UDM_GETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel)));
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  return CWnd::FromHandle(
      reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy->GetSafeHwnd()))));
}

CWnd* CSpinButtonCtrl::GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, CRect(), parent, 0);
}

int CIPAddressCtrl::GetAddress(BYTE& b1, BYTE& b2, BYTE& b3, BYTE& b4) const {
  DWORD address = 0;
  const int filled = GetAddress(address);
  b1 = FIRST_IPADDRESS(address);
  b2 = SECOND_IPADDRESS(address);
  b3 = THIRD_IPADDRESS(address);
  b4 = FOURTH_IPADDRESS(address);
  return filled;
}

TOOLINFOW CToolTipCtrl::ToolOf(CWnd* window, UINT_PTR id) const {
  TOOLINFOW tool{};
  tool.cbSize = sizeof(TOOLINFOW);
  if (id == 0) {
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = ::GetParent(window->GetSafeHwnd());
    tool.uId = reinterpret_cast<UINT_PTR>(window->GetSafeHwnd());
  } else {
    tool.hwnd = window->GetSafeHwnd();
    tool.uId = id;
  }
  return tool;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCWSTR text, LPCRECT rect, UINT_PTR id) {
  TOOLINFOW tool = ToolOf(window, id);
  tool.uFlags |= TTF_SUBCLASS;
  if (rect) tool.rect = *rect;
  tool.lpszText = const_cast<LPWSTR>(text ? text : u"");
  return SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) ? TRUE : FALSE;
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR id) {
  TOOLINFOW tool = ToolOf(window, id);
  SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* window, UINT_PTR id) {
  TOOLINFOW tool = ToolOf(window, id);
  tool.lpszText = const_cast<LPWSTR>(text ? text : u"");
  SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CToolTipCtrl::GetText(CString& text, CWnd* window, UINT_PTR id) const {
  constexpr int kMaxTipText = 1024;
  std::vector<WCHAR> buffer(kMaxTipText, 0);
  TOOLINFOW tool = ToolOf(window, id);
  tool.lpszText = buffer.data();
  SendMessage(TTM_GETTEXTW, kMaxTipText, reinterpret_cast<LPARAM>(&tool));
  text = buffer.data();
}
