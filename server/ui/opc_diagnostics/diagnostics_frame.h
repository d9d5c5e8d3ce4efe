// COpcDiagnosticsFrame: the OPC diagnostics window. A captioned pop-up tool window with the
// menu, accelerators and a tool bar over a splitter of two rows: the captured calls
// (COpcDiagnosticsEventView) above, the lines of the selected one (COpcDiagnosticsDetailView)
// below. It keeps its place, pane height, tool bar and auto-scroll flag in the application's
// profile ("OPC Diagnostics Window") and runs the file, filter, options and help commands; the
// capture commands go to the event view. User-interface thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/frame/control_bars.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/frame/splitter_wnd.h"
#include "server/opc/diagnostics/opc_diagnostics.h"
#include "server/ui/opc_diagnostics/detail_view.h"
#include "server/ui/opc_diagnostics/event_view.h"

namespace nx::opcdiagui {

class COpcDiagnosticsFrame : public CFrameWnd {
 public:
  // Shows a help topic of the program's help.
  using HelpShower = std::function<void(UINT topic)>;

  COpcDiagnosticsFrame(opc::COpcDiagnostics& capture, HelpShower help);
  ~COpcDiagnosticsFrame() override;

  // Makes the window with the title over `parent`'s place (moved by 10 pixels, three quarters
  // of its size), then applies the stored place, pane height, tool bar and auto scroll.
  BOOL Create(LPCWSTR title, CWnd* parent);

  COpcDiagnosticsEventView& EventView() { return m_events; }
  COpcDiagnosticsDetailView& DetailView() { return m_details; }
  CToolBar& ToolBar() { return m_toolBar; }
  bool IsAutoScroll() const { return m_autoScroll; }

 protected:
  void OnDestroy() override;

 private:
  void HandleCommands();
  void HandleUpdates();
  bool CreatePanes(const CRect& client);
  void ApplyStoredPlacement(const CRect& creation);
  void SaveSettings();
  // The file the user picked in the open (or save) dialog, whose folder is stored for the next
  // time; nothing when cancelled.
  std::optional<std::u16string> AskForFile(bool open);
  void WarnAboutFile(UINT text, const std::u16string& path);
  void OnOpen();
  void OnSaveAs();
  void OnFilter();
  void OnOptions();
  void ShowToolBar(bool show);

  opc::COpcDiagnostics& m_capture;
  HelpShower m_help;
  HACCEL m_accelerators = nullptr;
  bool m_autoScroll = true;
  CToolBar m_toolBar;
  CSplitterWnd m_splitter;
  COpcDiagnosticsEventView m_events;
  COpcDiagnosticsDetailView m_details;
};

}  // namespace nx::opcdiagui
