// CVersionDlg: the installed drivers and plug-ins with the versions of their files, in two
// lists whose column widths are kept in the profile section "Version Dialog".
#pragma once

#include "platform/ui/dialog.h"

class CDriverTable;
class CPlugInManager;

namespace nx::configui {

class CVersionDlg : public CDialog {
 public:
  static constexpr const WCHAR* kSection = u"Version Dialog";

  // Either list may be null: it then stays empty.
  CVersionDlg(CDriverTable* drivers, CPlugInManager* plugIns, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

 protected:
  void OnDestroy() override;

 private:
  void FillDrivers();
  void FillPlugIns();

  CDriverTable* m_drivers;
  CPlugInManager* m_plugIns;
};

}  // namespace nx::configui
