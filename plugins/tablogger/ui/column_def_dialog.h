// The dialog that edits one column of a log group's table: its name, SQL type and, for a
// character type, its length. Its title says "Add" for a column without a name and "Modify"
// otherwise; the length is asked only while a character type is chosen.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "plugins/tablogger/config/config_records.h"

namespace nx::tablogger {

class CColumnDefDlg final : public CDialog {
 public:
  static constexpr UINT kTemplate = 1035;
  static constexpr UINT kName = 53170;
  static constexpr UINT kType = 53171;
  static constexpr UINT kLength = 53172;
  static constexpr UINT kLengthSpin = 53173;
  static constexpr UINT kLengthLabel = 53174;
  static constexpr UINT kNote = 53175;
  static constexpr int kMaxName = 256;
  static constexpr int kMinLength = 1;
  static constexpr int kMaxLength = 9999;

  CColumnDefDlg(const CConfigColumnAlias& column, CWnd* parent);

  // The column as edited; the SQL type's name as chosen, as the caller shows it.
  CConfigColumnAlias m_column;
  CString m_typeName;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void ShowLength();

  CComboBox m_types;
};

}  // namespace nx::tablogger
