// COpcDiagnosticsFilterDlg: which kinds of OPC calls are captured, as a tree of check boxes:
// one parent per interface, one child per method. Checking a parent checks all its methods;
// two buttons check or uncheck every item. On OK every kind's filter key is stored (1
// checked, 0 not) and the capture leaves out the unchecked kinds at once.
#pragma once

#include <map>

#include "platform/ui/dialog.h"
#include "server/opc/diagnostics/opc_diagnostics.h"
#include "server/ui/controls/tri_state_tree.h"

namespace nx::opcdiagui {

class COpcDiagnosticsFilterDlg : public CDialog {
 public:
  explicit COpcDiagnosticsFilterDlg(opc::COpcDiagnostics& capture, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // Parents are keyed from here on; methods by their kind.
  static constexpr DWORD_PTR kFirstInterfaceKey = 1000;

 private:
  void OnCheckChanged(const nx::controls::NMTRISTATECHANGE& change);
  void SetAll(int state);

  opc::COpcDiagnostics& m_capture;
  nx::controls::CTriStateTreeCtrl m_tree;
  CImageList m_stateImages;
};

}  // namespace nx::opcdiagui
