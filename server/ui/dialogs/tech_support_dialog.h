// CTechSupportDlg: shows the text of the technical support file "technicalsupport.rtf" of
// the program folder in its text control, or string 5000 when the file cannot be read. The placeholder
// control 1244 gives the rectangle where the program's icon goes and is removed.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"
#include "platform/ui/geometry.h"

namespace nx::configui {

class CTechSupportDlg : public CDialog {
 public:
  static constexpr const WCHAR* kFileName = u"technicalsupport.rtf";

  explicit CTechSupportDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // Where the icon is drawn, in client coordinates.
  const CRect& GetIconRect() const { return m_iconRect; }

 private:
  CString m_fallback;
  CRect m_iconRect;
};

}  // namespace nx::configui
