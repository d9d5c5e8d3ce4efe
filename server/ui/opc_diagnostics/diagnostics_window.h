// COpcDiagnosticsWindow: opens the one OPC diagnostics window of a capture. Opening while it
// is open brings it to the front. The window goes when the user closes it, or at the latest
// with this object; the capture outlives both.
#pragma once

#include <memory>
#include <string>

#include "server/ui/opc_diagnostics/diagnostics_frame.h"

namespace nx::opcdiagui {

class COpcDiagnosticsWindow {
 public:
  COpcDiagnosticsWindow(opc::COpcDiagnostics& capture, COpcDiagnosticsFrame::HelpShower help = {});
  ~COpcDiagnosticsWindow();
  COpcDiagnosticsWindow(const COpcDiagnosticsWindow&) = delete;
  COpcDiagnosticsWindow& operator=(const COpcDiagnosticsWindow&) = delete;

  // The window titled with the server's name (string 5276), over `parent`; false when it
  // could not be made.
  bool Open(const std::u16string& serverName, CWnd* parent);
  // The open window, null when none.
  COpcDiagnosticsFrame* Frame() const;

 private:
  opc::COpcDiagnostics& m_capture;
  COpcDiagnosticsFrame::HelpShower m_help;
  std::unique_ptr<COpcDiagnosticsFrame> m_frame;
};

}  // namespace nx::opcdiagui
