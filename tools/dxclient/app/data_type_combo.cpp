/*
 * Fills the combo box when it is attached to its control and stores each entry's VARTYPE as item
 * data, so the pick is read back without looking at its text.
 */
#include "tools/dxclient/app/data_type_combo.h"

#include "platform/com/variant.h"
#include "tools/dxclient/core/value_names.h"

namespace nx::dxclient {
namespace {

constexpr VARTYPE kOfferedTypes[] = {VT_BOOL, VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_R4, VT_R8, VT_BSTR};

}  // namespace

void CDataTypeCombo::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  ResetContent();
  // The data goes to the index that AddString returns, which is right even where the control sorts
  // its entries.
  SetItemData(AddString(u"None"), VT_EMPTY);
  for (const VARTYPE type : kOfferedTypes) SetItemData(AddString(GetVariantTypeName(type)), type);
  SetCurSel(0);
}

int CDataTypeCombo::GetPickedType() const {
  const int picked = GetCurSel();
  // "None" gives VT_EMPTY (0), which differs from CB_ERR (-1) for no pick.
  return picked == CB_ERR ? CB_ERR : static_cast<int>(GetItemData(picked));
}

}  // namespace nx::dxclient
