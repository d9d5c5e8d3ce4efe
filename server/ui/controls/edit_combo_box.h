// CEditComboBox: a combo box whose edit part takes unsigned decimal numbers only: once the
// combo box is subclassed, a numeric edit takes over its edit child (control ID 1001). The
// owner sets limits and values (CB_LIMITTEXT, the text) as for any combo box.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/numeric_edit.h"

namespace nx::controls {

class CEditComboBox : public CComboBox {
 public:
  static constexpr int kEditChildId = 1001;

  CNumericEdit& GetNumericEdit() { return m_edit; }

 protected:
  void PreSubclassWindow() override;

 private:
  CNumericEdit m_edit{CNumericEdit::kUnsigned};
};

}  // namespace nx::controls
