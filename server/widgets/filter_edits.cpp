/*
 * Tests one character at a time, so whether the whole text makes a valid number is not settled
 * here.
 */
#include "server/widgets/filter_edits.h"

#include <cwctype>

#include "platform/text/chars.h"
#include "platform/ui/window_messages.h"

namespace nx::widgets {

bool CIdentifierEdit::IsValidChar(WCHAR ch) const { return std::iswalnum(static_cast<wint_t>(ch)) || ch == u'_'; }

bool CRealNumberEdit::IsValidChar(WCHAR ch) const {
  return nx::text::IsDigit(ch) || ch == u'.' || ch == u'E' || ch == u'e' || ch == u'-';
}

LRESULT CAllKeysEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Replaces the base class's answer instead of adding to it; other messages take the usual path.
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  return CNameEdit::WindowProc(message, wParam, lParam);
}

}  // namespace nx::widgets
