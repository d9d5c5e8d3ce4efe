// COpcDiagnosticsOptionsDlg: the capture options (auto startup, auto save, maximum events).
// OK is enabled only after a change; on OK the maximum is clamped to 1000..30000, the
// options are stored and the capture takes the maximum and the autosave flag.
#pragma once

#include "platform/ui/dialog.h"
#include "server/opc/diagnostics/opc_diagnostics.h"

namespace nx::opcdiagui {

class COpcDiagnosticsOptionsDlg : public CDialog {
 public:
  static constexpr int kSpinStep = 1000;

  explicit COpcDiagnosticsOptionsDlg(opc::COpcDiagnostics& capture, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  // The number in the edit; a run of digits too long for one counts as the highest maximum.
  DWORD EnteredMaximum() const;

  opc::COpcDiagnostics& m_capture;
};

}  // namespace nx::opcdiagui
