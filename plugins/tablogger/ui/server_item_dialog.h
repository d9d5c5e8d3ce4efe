// The dialog in which the Data Map page adds or modifies one of a log group's server items:
// its item ID, access path and data type. Its title says "Add" for an item without an ID and
// "Modify" otherwise; OK refuses an item ID that another item of the group holds already
// (compared without regard to case) and keeps the dialog open.
#pragma once

#include <cstdint>

#include "platform/ui/dialog.h"
#include "plugins/tablogger/ui/data_type_combo.h"

namespace nx::tablogger {

class CLogGroupObj;

class CServerItemDlg final : public CDialog {
 public:
  static constexpr UINT kTemplate = 1007;
  static constexpr UINT kItemId = 53150;
  static constexpr UINT kAccessPath = 53151;
  static constexpr UINT kDataType = 53152;
  static constexpr int kMaxText = 256;

  CServerItemDlg(CLogGroupObj& group, CWnd* parent);

  CString m_itemId;
  CString m_accessPath;
  uint16_t m_dataType = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CLogGroupObj& m_group;
  CString m_initialId;
  CDataTypeComboBox m_types;
};

}  // namespace nx::tablogger
