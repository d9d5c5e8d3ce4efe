#include "platform/ui/numeric_edit.h"

#include <cstdint>
#include <string>

#include "platform/text/chars.h"
#include "platform/text/format.h"
#include "platform/text/numbers.h"
#include "platform/ui/window_class.h"

namespace {

bool IsHexDigit(WCHAR ch) { return nx::text::IsDigit(ch) || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F'); }

int DigitValue(WCHAR ch) {
  if (nx::text::IsDigit(ch)) return ch - u'0';
  if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
  if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
  return 99;
}

// Octal or hexadecimal text as swscanf reads it with "%o" or "%X": leading spaces, an
// optional sign, for hexadecimal an optional "0x", then digits of the base; the value
// wraps to 32 bits. Nothing readable gives 0.
long ParseInBase(std::u16string_view text, unsigned base) {
  std::size_t at = 0;
  while (at < text.size() && nx::text::IsSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  if (base == 16 && at + 1 < text.size() && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X')) at += 2;
  std::uint32_t value = 0;
  for (; at < text.size() && static_cast<unsigned>(DigitValue(text[at])) < base; ++at) {
    value = value * base + static_cast<unsigned>(DigitValue(text[at]));
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

}  // namespace

// Sets the internal-access flag for its lifetime.
class CNumericEdit::InternalAccess {
 public:
  explicit InternalAccess(CNumericEdit& edit) : m_edit(edit), m_previous(edit.m_internalAccess) {
    edit.m_internalAccess = true;
  }
  ~InternalAccess() { m_edit.m_internalAccess = m_previous; }
  InternalAccess(const InternalAccess&) = delete;
  InternalAccess& operator=(const InternalAccess&) = delete;

 private:
  CNumericEdit& m_edit;
  bool m_previous;
};

void CNumericEdit::SetMode(int mode) {
  if (mode == m_mode) return;
  const long value = GetValue();
  m_mode = mode;
  SetValue(static_cast<unsigned long>(value));
}

void CNumericEdit::SetValue(unsigned long value) {
  const auto v = static_cast<std::uint32_t>(value);
  std::u16string text;
  switch (m_mode) {
    case kSigned:
      text = nx::text::Format(u"%d", static_cast<std::int32_t>(v));
      break;
    case kUnsigned:
      text = nx::text::Format(u"%u", v);
      break;
    case kOctal:
      text = nx::text::Format(u"%o", v);
      break;
    case kHexadecimal:
      text = nx::text::Format(u"%X", v);
      break;
    default:
      break;
  }
  InternalAccess internal(*this);
  CString shown;
  GetWindowText(shown);
  if (std::u16string_view(shown) != text) SetWindowText(text.c_str());
}

long CNumericEdit::GetValue() {
  CString shown;
  {
    InternalAccess internal(*this);
    GetWindowText(shown);
  }
  const std::u16string_view text(shown);
  switch (m_mode) {
    case kOctal:
      return ParseInBase(text, 8);
    case kHexadecimal:
      return ParseInBase(text, 16);
    default:
      return nx::text::ParseLong(text).value;
  }
}

LRESULT CNumericEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETTEXT:
      if (m_internalAccess || IsPristine()) break;
      return AnswerGetText(wParam, lParam);
    case WM_SETTEXT:
      return TakeSetText(message, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;
    default:
      break;
  }
  return CFilterEdit::WindowProc(message, wParam, lParam);
}

LRESULT CNumericEdit::AnswerGetText(WPARAM maxCount, LPARAM buffer) {
  const std::u16string text = nx::text::Format(u"%u", static_cast<std::uint32_t>(GetValue()));
  return nx::ui::CopyText(text, reinterpret_cast<LPWSTR>(buffer), static_cast<int>(maxCount));
}

LRESULT CNumericEdit::TakeSetText(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_internalAccess) {
    SetPristine(false);
    return CFilterEdit::WindowProc(message, wParam, lParam);
  }
  const auto* text = reinterpret_cast<LPCWSTR>(lParam);
  SetValue(static_cast<unsigned long>(nx::text::ParseLong(text ? std::u16string_view(text) : u"").value));
  return TRUE;
}

bool CNumericEdit::IsValidChar(WCHAR ch) const {
  switch (m_mode) {
    case kSigned:
      return nx::text::IsDigit(ch) || ch == u'-';
    case kUnsigned:
      return nx::text::IsDigit(ch);
    case kOctal:
      return ch >= u'0' && ch <= u'7';
    case kHexadecimal:
      return IsHexDigit(ch);
    default:
      return false;
  }
}
