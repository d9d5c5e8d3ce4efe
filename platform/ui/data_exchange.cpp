/*
 * Carries out one pass of values between a dialog's members and its controls, in either direction.
 * UpdateData creates the exchange, marks the window as locked out and calls DoDataExchange, whose
 * DDX_ calls look up their control through the exchange object. That object remembers the control
 * prepared last, and both Fail and DDV_MaxChars work on it, so a DDV_ call must come right after
 * the DDX_ call for the same value. A failure travels as an exception from Fail up to UpdateData,
 * which turns it into FALSE.
 */
#include "platform/ui/data_exchange.h"

#include <cassert>
#include <limits>
#include <optional>
#include <vector>

#include "platform/text/format.h"
#include "platform/text/numbers.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/strings.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace nx::ui {
namespace {

// Few enough digits that 0.1 shows as 0.1, where 17 would show 0.10000000000000001. The text is
// thus not always the exact value: a third is shown as 0.333333333333333 and read back as that.
constexpr int kDoubleDigits = 15;  // significant digits a double shows
// A float widened to double carries noise past these digits: 0.1f printed with 15 would show
// 0.100000001490116.
constexpr int kFloatDigits = 6;

// The window whose control notifications are held back while it exchanges data.
HWND& LockedOutWindow() {
  // One slot per thread, since a window's messages are handled on the thread that created it. It
  // is handed out by reference so that UpdateData can swap the value and put the old one back.
  thread_local HWND window = nullptr;
  return window;
}

std::u16string TextOf(HWND control) {
  CString text;
  CWnd::FromHandle(control)->GetWindowText(text);
  return static_cast<const WCHAR*>(text);
}

// Writing equal text would still move the caret to the start, drop the undo state and clear the
// edit's modified flag.
void SetTextIfDifferent(HWND control, const std::u16string& text) {
  if (TextOf(control) != text) SetWindowTextW(control, text.c_str());
}

// The result points into the caller's text and must not outlive it. Only spaces and tabs count as
// blanks.
std::u16string_view Trimmed(std::u16string_view text) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Does not return, and callers build on that: they read the parsed value right after the check
// without an else. The box comes before Fail, so the focus is set once the box has closed and ends
// on the refused control.
[[noreturn]] void Refuse(CDataExchange* dx, UINT textId, std::u16string_view first = {},
                         std::u16string_view second = {}) {
  const std::u16string message = LibraryText(textId, first, second);
  AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION, textId);
  dx->Fail();
}

// A whole number: blanks around it, an optional sign, digits, nothing else.
std::optional<long long> ParseWhole(std::u16string_view text) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  // A sign alone is refused here. Eighteen digits at most stay below the limit of long long (about
  // 9.2e18), so the loop needs no overflow check; leading zeros count towards the eighteen.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long value = 0;
  for (char16_t c : text) {
    // Also refuses a second sign or a blank after the sign: " -42 " gives -42, but "- 42" gives
    // nothing.
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return negative ? -value : value;
}

std::optional<double> ParseReal(std::u16string_view text) {
  text = Trimmed(text);
  const auto parsed = text::ParseDouble(text);
  // The number must take up the whole trimmed text: when 3 of the 4 characters of "1.5x" are
  // consumed, the text is refused rather than read as 1.5.
  if (parsed.consumed == 0 || parsed.consumed != text.size() || parsed.overflow) return std::nullopt;
  return parsed.value;
}

template <typename Number>
void ExchangeInteger(CDataExchange* dx, int id, Number& value, const char16_t* format, UINT refusal) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    SetTextIfDifferent(control, text::Format(format, value));
    return;
  }
  const std::optional<long long> parsed = ParseWhole(TextOf(control));
  // The bounds are compared as long long, before narrowing. For a UINT, "-1" is therefore below 0
  // and refused instead of wrapping to 4294967295, while "3000000000" passes for a UINT and fails
  // for an int. On refusal `value` keeps what it had.
  if (!parsed || *parsed < std::numeric_limits<Number>::min() || *parsed > std::numeric_limits<Number>::max()) {
    Refuse(dx, refusal);
  }
  value = static_cast<Number>(*parsed);
}

template <typename Real>
void ExchangeReal(CDataExchange* dx, int id, Real& value, int digits) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    SetTextIfDifferent(control, text::Format(u"%.*g", digits, static_cast<double>(value)));
    return;
  }
  const std::optional<double> parsed = ParseReal(TextOf(control));
  if (!parsed) Refuse(dx, kTextEnterNumber);
  value = static_cast<Real>(*parsed);
}

std::vector<HWND> RadioButtonsFrom(HWND first) {
  std::vector<HWND> radios;
  for (HWND member : GroupOf(first)) {
    // Asks the control itself what it is, so a label or edit within the group is passed over and
    // takes no index: in radio, edit, radio the buttons are 0 and 1.
    if (SendMessageW(member, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) radios.push_back(member);
  }
  return radios;
}

}  // namespace

// The slot is null when no exchange runs, so without the first test a null window would count as
// locked out.
bool NotificationsLockedOut(HWND window) { return window && LockedOutWindow() == window; }

}  // namespace nx::ui

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id);
  assert(control && "data exchange with a control the dialog does not have");
  // With asserts compiled out, this is what stops the exchange from going on with a null handle.
  if (!control) Fail();
  m_lastControl = control;
  m_lastIsEdit = false;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  // Must follow PrepareCtrl, which clears the flag for controls of other kinds.
  m_lastIsEdit = true;
  return control;
}

void CDataExchange::Fail() {
  // A failure while loading leaves the focus where it is.
  if (m_bSaveAndValidate && m_lastControl) {
    ::SetFocus(m_lastControl);
    // 0 to -1 selects the whole text, so the user can type over the refused entry.
    if (m_lastIsEdit) SendMessageW(m_lastControl, EM_SETSEL, 0, -1);
  }
  // An override of DoDataExchange must let this through; a catch-all there would hide the failure,
  // and UpdateData would report success.
  throw nx::ui::DataExchangeFailure{};
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  HWND& lockedOut = nx::ui::LockedOutWindow();
  // The former window is kept because exchanges can nest: if B exchanges data while A does, the
  // slot goes from A to B and back to A. In between, A does not count as locked out.
  const HWND previous = std::exchange(lockedOut, m_hWnd);
  struct Restore {
    HWND& slot;
    HWND value;
    // Runs on success, on a refusal and when some other exception passes through, so the window
    // can't stay locked out.
    ~Restore() { slot = value; }
  } restore{lockedOut, previous};
  try {
    DoDataExchange(&exchange);
    return TRUE;
  } catch (const nx::ui::DataExchangeFailure&) {
    // Nothing is rolled back: members stored by DDX_ calls before the failing one keep their new
    // values.
    return FALSE;
  }
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = nx::ui::TextOf(control).c_str();
  } else {
    nx::ui::SetTextIfDifferent(control, static_cast<const WCHAR*>(value));
  }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  nx::ui::ExchangeInteger(dx, id, value, u"%d", nx::ui::kTextEnterInteger);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  nx::ui::ExchangeInteger(dx, id, value, u"%u", nx::ui::kTextEnterPositiveInteger);
}

void DDX_Text(CDataExchange* dx, int id, double& value) { nx::ui::ExchangeReal(dx, id, value, nx::ui::kDoubleDigits); }

void DDX_Text(CDataExchange* dx, int id, float& value) { nx::ui::ExchangeReal(dx, id, value, nx::ui::kFloatDigits); }

void DDX_IPAddress(CDataExchange* dx, int id, DWORD& address) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    SendMessageW(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
  } else {
    SendMessageW(control, IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
  } else {
    // A value outside the three check states, such as 7, shows as unchecked.
    SendMessageW(control, BM_SETCHECK, value >= 0 && value <= 2 ? static_cast<WPARAM>(value) : 0, 0);
  }
}

void DDX_Check(CDataExchange* dx, int id, bool& value) {
  int check = value ? BST_CHECKED : BST_UNCHECKED;
  DDX_Check(dx, id, check);
  // When loading, this gives back the value that came in. When saving, an indeterminate box (2)
  // becomes false.
  value = check == BST_CHECKED;
}

void DDX_CheckFlag(CDataExchange* dx, int id, DWORD& flag) {
  bool on = flag != 0;
  DDX_Check(dx, id, on);
  // Also runs when loading, so a flag of 5 is already 1 after the box has been filled.
  flag = on ? 1 : 0;
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  const std::vector<HWND> radios = nx::ui::RadioButtonsFrom(dx->PrepareCtrl(id));
  // Stands when the loop finds no checked button. Loading with -1, or an index past the group,
  // clears them all.
  if (dx->m_bSaveAndValidate) value = -1;
  for (int index = 0; index < static_cast<int>(radios.size()); ++index) {
    if (dx->m_bSaveAndValidate) {
      if (SendMessageW(radios[index], BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      // Every button is set, because BM_SETCHECK does not clear the others in the group.
      SendMessageW(radios[index], BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    // No selection gives CB_ERR (-1), and loading -1 clears the selection, so "none" survives a
    // round trip.
    index = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
  } else {
    SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = nx::ui::TextOf(control).c_str();
  } else if (SendMessageW(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(static_cast<const WCHAR*>(value))) == CB_ERR) {
    nx::ui::SetTextIfDifferent(control, static_cast<const WCHAR*>(value));
  }
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = nx::ui::TextOf(control).c_str();
    return;
  }
  // The whole item must match, though case is ignored: "Re" does not find "Red", but "red" does.
  const LRESULT found = SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(static_cast<const WCHAR*>(value)));
  if (found == CB_ERR) {
    nx::ui::SetTextIfDifferent(control, static_cast<const WCHAR*>(value));
  } else {
    SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    index = static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0));
  } else {
    SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    // A list box has no text of its own to fall back on, so with no match the selection stays as
    // it was.
    SendMessageW(control, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(static_cast<const WCHAR*>(value)));
    return;
  }
  // Cleared first, so a list without a selection saves as empty text rather than the old value.
  value.Empty();
  const int selected = static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0));
  if (selected < 0) return;
  // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes: "Red" needs room for 4.
  std::vector<WCHAR> text(
      static_cast<std::size_t>(SendMessageW(control, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0)) + 1, 0);
  SendMessageW(control, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
  value = text.data();
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // DoDataExchange runs for each load and save, but the control is taken over just the first time.
  // Later calls return before PrepareCtrl, so they don't change which control counts as the last
  // one.
  if (control.m_hWnd) return;
  const BOOL taken = control.SubclassWindow(dx->PrepareCtrl(id));
  assert(taken && "the control already has an object");
  if (!taken) dx->Fail();
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (!dx->m_bSaveAndValidate) {
    // The limit holds only for what the user enters; longer text that was loaded stays, which is
    // why saving checks the length again.
    if (dx->LastIsEdit()) SendMessageW(dx->LastControl(), EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    return;
  }
  if (value.GetLength() > maxChars) nx::ui::Refuse(dx, nx::ui::kTextTooManyChars, nx::text::Format(u"%d", maxChars));
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum) {
  // Both bounds are allowed values: with 1 to 10, 10 passes and 11 is refused. Loading checks
  // nothing, so an out-of-range member is still shown.
  if (dx->m_bSaveAndValidate && (value < minimum || value > maximum)) {
    nx::ui::Refuse(dx, nx::ui::kTextIntegerRange, nx::text::Format(u"%d", minimum), nx::text::Format(u"%d", maximum));
  }
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum) {
  if (dx->m_bSaveAndValidate && (value < minimum || value > maximum)) {
    nx::ui::Refuse(dx, nx::ui::kTextIntegerRange, nx::text::Format(u"%u", minimum), nx::text::Format(u"%u", maximum));
  }
}

void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minimum, double maximum) {
  if (dx->m_bSaveAndValidate && (value < minimum || value > maximum)) {
    // The bounds are printed with the digits DDX_Text uses for a double, so they read like the
    // edit's own text.
    nx::ui::Refuse(dx, nx::ui::kTextNumberRange, nx::text::Format(u"%.*g", nx::ui::kDoubleDigits, minimum),
                   nx::text::Format(u"%.*g", nx::ui::kDoubleDigits, maximum));
  }
}
