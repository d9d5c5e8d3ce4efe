// The character picker of the step and data-format dialogs: a combo box of the 256 character
// texts in code order, so that an entry's index is its character code. In an editable picker typing selects: one letter
// selects that letter's code, any other typed text the first entry that contains it (an
// entry with "^" or "<" only when the typed text has one too); when none does, the typed
// text is cut to its last character and the search runs again. Losing the focus clears the
// typed text and selects the remembered entry again.
#pragma once

#include <string>

#include "platform/ui/controls.h"

namespace nx::txnedit {

class CTxnCharacterCombo : public CComboBox {
 public:
  // Takes over the dialog's combo box, fills it with the 256 character texts and selects the
  // value.
  void Attach(CWnd& dialog, UINT id);
  // The character code of the remembered entry.
  int GetValue() const { return m_selected; }
  void SetValue(int code);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnTextTyped();
  void OnFocusLost();
  bool EntryCounts(int index) const;

  std::u16string m_typed;
  int m_selected = 0;
  bool m_selecting = false;
};

}  // namespace nx::txnedit
