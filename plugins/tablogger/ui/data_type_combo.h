// A combo box of the server's data types by VARIANT type: "Default" (0), "Boolean", "Byte",
// "Char", "Short", "Word", "Long", "DWord", "Float", "Double", "Date" and "String", each with
// its type as item data, added in this order (a sorted box shows them alphabetically).
#pragma once

#include <cstdint>

#include "platform/ui/controls.h"

namespace nx::tablogger {

class CDataTypeComboBox : public CComboBox {
 public:
  // Subclasses the dialog's control, fills it and selects its first row.
  BOOL Attach(UINT id, CWnd* dialog);
  // Selects the first row of that type; none leaves the selection as it is.
  void SelectDataType(uint16_t type);
  // The selected row's type; 0 when none is selected.
  uint16_t SelectedDataType() const;
};

}  // namespace nx::tablogger
