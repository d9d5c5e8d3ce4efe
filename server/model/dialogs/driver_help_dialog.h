// The driver help dialog: lists the server's drivers (the driver table from its last driver
// to its first, the first entry selected) for the user to pick one; OK or a double click on
// an entry opens that driver's help file at its contents and closes the dialog.
#pragma once

#include "platform/ui/dialog.h"

class CDriverHelpDlg : public CDialog {
 public:
  explicit CDriverHelpDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Opens the help of the selected driver (none selected: no help), then ends with IDOK.
  void OnOK() override;

 private:
  void ListDrivers();
  void ShowSelectedDriverHelp();
};
