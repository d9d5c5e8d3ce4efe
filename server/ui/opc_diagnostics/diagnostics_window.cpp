/*
 * Keeps at most one frame and decides on each Open whether to show it again or to build a new one.
 * The frame object stays after the user closes its window, so Frame() judges by the window handle,
 * and the next Open replaces the old object.
 */
#include "server/ui/opc_diagnostics/diagnostics_window.h"

#include <utility>

#include "platform/mfc/cstring.h"
#include "server/ui/opc_diagnostics/window_ids.h"
#include "server/ui/opc_diagnostics/window_text.h"

namespace nx::opcdiagui {

COpcDiagnosticsWindow::COpcDiagnosticsWindow(opc::COpcDiagnostics& capture, COpcDiagnosticsFrame::HelpShower help)
    : m_capture(capture), m_help(std::move(help)) {}

COpcDiagnosticsWindow::~COpcDiagnosticsWindow() {
  if (COpcDiagnosticsFrame* frame = Frame()) frame->DestroyWindow();
}

COpcDiagnosticsFrame* COpcDiagnosticsWindow::Frame() const {
  return m_frame != nullptr && m_frame->m_hWnd != nullptr ? m_frame.get() : nullptr;
}

bool COpcDiagnosticsWindow::Open(const std::u16string& serverName, CWnd* parent) {
  if (COpcDiagnosticsFrame* frame = Frame()) {
    frame->ShowWindow(SW_SHOW);
    // The flags leave out SWP_NOZORDER, so the null handle, which equals HWND_TOP, raises the
    // window.
    frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return true;
  }
  CString title;
  title.Format(WindowText(kTitleFormat).c_str(), serverName.c_str());
  m_frame = std::make_unique<COpcDiagnosticsFrame>(m_capture, m_help);
  if (m_frame->Create(title, parent)) return true;
  // A window made only in part is taken down with its panes.
  if (m_frame->m_hWnd != nullptr) m_frame->DestroyWindow();
  m_frame.reset();
  return false;
}

}  // namespace nx::opcdiagui
