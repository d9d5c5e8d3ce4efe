/*
 * Turns what a user types into a selected character code. WindowProc sees both the selection
 * messages and the edit's notifications: typed text goes to OnTextTyped, which searches through
 * EntryCounts and selects with SetCurSel, and that selection comes back through WindowProc, where
 * m_selected is recorded. m_selecting is set during that pass, so the text the selection puts into
 * the edit does not start another search.
 */
#include "tools/txnedit/editor/character_combo.h"

#include <utility>

#include "platform/ui/control_messages.h"
#include "platform/ui/window_messages.h"
#include "tools/txnedit/editor/display_texts.h"

namespace nx::txnedit {
namespace {

constexpr int kCodes = 256;

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

void CTxnCharacterCombo::Attach(CWnd& dialog, UINT id) {
  SubclassDlgItem(id, &dialog);
  // Entries left from the dialog template would shift the indexes, and an index has to equal its
  // code.
  ResetContent();
  AddCharacterTexts(*this);
  SetValue(m_selected);
}

void CTxnCharacterCombo::SetValue(int code) {
  if (code < 0 || code >= kCodes) return;
  SetCurSel(code);
}

LRESULT CTxnCharacterCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CB_SETCURSEL) {
    // The edit shows the entry's text: that is no typing.
    const bool was = std::exchange(m_selecting, true);
    const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
    m_selecting = was;
    // CB_ERR also answers a cleared selection (-1); the last valid code is then kept.
    if (result != CB_ERR) m_selected = static_cast<int>(result);
    return result;
  }
  if (message == WM_COMMAND && lParam != 0) {
    const WORD code = HIWORD(static_cast<DWORD>(wParam));
    const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
    if (code == EN_CHANGE && !m_selecting) OnTextTyped();
    if (code == EN_KILLFOCUS) OnFocusLost();
    return result;
  }
  return CComboBox::WindowProc(message, wParam, lParam);
}

void CTxnCharacterCombo::OnTextTyped() {
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) {
    m_typed.clear();
    return;
  }
  m_typed += static_cast<const WCHAR*>(text);
  // The search would miss a lone letter: "A" occurs first in "042   0x2A   *", so the letter's own
  // code, 65, is selected directly.
  if (m_typed.size() == 1 && IsLetter(m_typed[0])) {
    SetCurSel(static_cast<int>(m_typed[0]));
    return;
  }
  while (!m_typed.empty()) {
    for (int index = 0; index < kCodes; ++index) {
      // "6" stops at 36 ("036"); a "5" after it makes "65" and stops at 65.
      if (EntryCounts(index)) {
        SetCurSel(index);
        return;
      }
    }
    // Nothing holds even the last character (one above 127, say): the selection stays.
    if (m_typed.size() == 1) break;
    m_typed.erase(0, m_typed.size() - 1);
  }
  m_typed.clear();
}

bool CTxnCharacterCombo::EntryCounts(int index) const {
  CString entry;
  GetLBText(index, entry);
  const std::u16string text(static_cast<const WCHAR*>(entry));
  if (text.find(m_typed) == std::u16string::npos) return false;
  for (const char16_t special : {u'^', u'<'})
    if (text.find(special) != std::u16string::npos && m_typed.find(special) == std::u16string::npos) return false;
  return true;
}

void CTxnCharacterCombo::OnFocusLost() {
  m_typed.clear();
  SetCurSel(m_selected);
}

}  // namespace nx::txnedit
