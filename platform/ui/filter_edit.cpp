/*
 * Stands in front of CEdit in the message chain: typed characters and pastes are tested with
 * IsValidChar, and what passes goes on to CEdit unchanged, as does every other message.
 */
#include "platform/ui/filter_edit.h"

#include <algorithm>

#include "platform/ui/beep.h"
#include "platform/ui/clipboard.h"

namespace {

constexpr UINT kSimpleBeep = 0xFFFFFFFF;
constexpr WCHAR kFirstPrintable = 0x20;

}  // namespace

LRESULT CFilterEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      return OnChar(message, wParam, lParam);
    case WM_PASTE:
      return OnPaste(message, wParam, lParam);
    default:
      return CEdit::WindowProc(message, wParam, lParam);
  }
}

bool CFilterEdit::IsValidChar(WCHAR) const { return false; }

LRESULT CFilterEdit::OnChar(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto ch = static_cast<WCHAR>(wParam);
  // Codes below the space, such as Backspace, skip the test and leave m_pristine as it is; Ctrl+V
  // gets its test later, as WM_PASTE.
  if (ch >= kFirstPrintable) {
    if (!IsValidChar(ch)) {
      MessageBeep(kSimpleBeep);
      return 0;
    }
    m_pristine = false;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

LRESULT CFilterEdit::OnPaste(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto text = nx::ui::ReadClipboardText(m_hWnd);
  // One refused character rejects the whole paste. The check for empty text is needed because
  // all_of is true for an empty range.
  const bool acceptable =
      text && !text->empty() && std::all_of(text->begin(), text->end(), [this](WCHAR ch) { return IsValidChar(ch); });
  if (!acceptable) {
    MessageBeep(kSimpleBeep);
    return 0;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}
