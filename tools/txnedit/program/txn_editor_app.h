// The editor's application object: started by the driver with the device swap path and the
// server instance (`txnedit <device swap path> <server instance>`), it opens the global swap
// file beside the device swap file, makes the document and the main window, serves the
// window on a page of its own (the "Web" section of "txnedit.ini" beside the program,
// loopback and a free port unless it names one) and prints the page's address as its first
// line, which the driver reads. Help goes to the help display of the user interface.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/ui/frame/app.h"
#include "platform/ui_web/page_display.h"
#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/program/main_frame.h"

namespace nx::txnedit {

class CTxnEditorApp final : public CWinApp {
 public:
  explicit CTxnEditorApp(std::span<char* const> arguments);
  ~CTxnEditorApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  // A help request of the program: ".hlp" help as such, ".chm" help at the context (command
  // HELP_CONTEXT) or at its default topic; without a help file a beep.
  void WinHelp(ULONG_PTR data, UINT command);
  const std::u16string& HelpPath() const { return m_helpPath; }

  CGADocument* GetDocument() { return m_document.get(); }
  TxnEditorGlobals* GetGlobals() { return m_globals.get(); }
  CMainFrame* GetFrame() { return m_frame.get(); }

 private:
  nx::sync::NamedObjectScope m_scope;
  std::u16string m_deviceSwapPath;
  // "../help/txndrv.chm" from the program's folder where it exists, else the ".hlp" beside.
  const std::u16string m_helpPath;
  std::unique_ptr<TxnEditorGlobals> m_globals;
  std::unique_ptr<CTxnEditorLink> m_link;
  std::unique_ptr<CGADocument> m_document;
  std::unique_ptr<CMainFrame> m_frame;
  std::unique_ptr<nx::ui::web::PageDisplay> m_display;
};

}  // namespace nx::txnedit
