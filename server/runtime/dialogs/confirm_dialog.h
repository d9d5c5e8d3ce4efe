// The question asked before an operation on several objects: Yes and No for this object,
// Yes to All for this one and every one after it. Closing the dialog answers IDCANCEL.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"

namespace nx::dialogs {

class CConfirmDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 212;
  static constexpr int kYesToAll = 1312;
  static constexpr int kText = 1331;
  static constexpr int kIcon = 1332;

  explicit CConfirmDlg(const CString& text, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

 private:
  CString m_text;
};

}  // namespace nx::dialogs
