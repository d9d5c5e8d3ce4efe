// CStringListDlg: offers a list of strings and returns the one chosen. OK is enabled only
// while a string is selected; a double click on one chooses it.
#pragma once

#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"

namespace nx::configui {

class CStringListDlg : public CDialog {
 public:
  // Control 1360 is shown only with `showExtraControl`.
  CStringListDlg(const CString& title, std::vector<CString> strings, bool showExtraControl, CWnd* parent = nullptr);

  // The chosen string after IDOK; empty before.
  const CString& GetChosen() const { return m_chosen; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  bool HasSelection() const;

  CString m_chosen;
  CString m_title;
  std::vector<CString> m_strings;
  bool m_showExtraControl;
};

}  // namespace nx::configui
