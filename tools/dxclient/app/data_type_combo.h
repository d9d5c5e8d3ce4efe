// CDataTypeCombo: the combo box in which the user picks the value type (a VARTYPE) of a value
// typed into the DX connection dialog. Attached to its dialog control, it fills itself with
// "None" and the ten types the client offers and selects "None".
#pragma once

#include "platform/ui/controls.h"

namespace nx::dxclient {

class CDataTypeCombo : public CComboBox {
 public:
  // The VARTYPE of the picked entry; CB_ERR when none is picked.
  int GetPickedType() const;

 protected:
  void PreSubclassWindow() override;
};

}  // namespace nx::dxclient
