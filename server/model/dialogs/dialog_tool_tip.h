// The tooltip control of a configuration dialog: its tools are the dialog's picture buttons,
// each showing the first line of the button's caption.
#pragma once

#include "platform/ui/controls.h"

class CDialogToolTipCtrl : public CToolTipCtrl {
 public:
  // A tool for the button (identified by its window, belonging to the button's parent)
  // whose text is the caption up to its first line feed; the whole caption when it has
  // none or begins with one. The add message's result.
  BOOL AddToolTip(CWnd* button);
};
