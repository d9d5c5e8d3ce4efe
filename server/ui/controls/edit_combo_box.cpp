/*
 * Hooks the numeric edit onto the combo box's edit child during subclassing.
 */
#include "server/ui/controls/edit_combo_box.h"

namespace nx::controls {

void CEditComboBox::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  m_edit.SubclassDlgItem(kEditChildId, this);
}

}  // namespace nx::controls
