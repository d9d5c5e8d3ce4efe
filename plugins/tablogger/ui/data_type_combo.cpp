/*
 * Fills a combo box with data types and finds them again by item data rather than by row, so the
 * lookup works whether or not the box sorts its rows.
 */
#include "plugins/tablogger/ui/data_type_combo.h"

#include "plugins/tablogger/runtime/column_info.h"

namespace nx::tablogger {
namespace {

constexpr uint16_t kListedTypes[] = {0, 11, 17, 16, 2, 18, 3, 19, 4, 5, 7, 8};

}  // namespace

BOOL CDataTypeComboBox::Attach(UINT id, CWnd* dialog) {
  // A box that already has its window is not subclassed again, so a repeated call just refills the
  // list.
  if (m_hWnd == nullptr && !SubclassDlgItem(id, dialog)) return FALSE;
  ResetContent();
  for (uint16_t type : kListedTypes) {
    const int row = AddString(DataTypeName(type));
    if (row >= 0) SetItemData(row, type);
  }
  SetCurSel(0);
  return TRUE;
}

void CDataTypeComboBox::SelectDataType(uint16_t type) {
  for (int row = 0; row < GetCount(); ++row) {
    if (static_cast<uint16_t>(GetItemData(row)) == type) {
      SetCurSel(row);
      return;
    }
  }
}

uint16_t CDataTypeComboBox::SelectedDataType() const {
  const int row = GetCurSel();
  // A result of 0 can mean either no selection or the listed type 0.
  return row < 0 ? 0 : static_cast<uint16_t>(GetItemData(row));
}

}  // namespace nx::tablogger
