// The editor's main window: menu 128, toolbar 128, a status bar with its message pane and a
// splitter with the profile tree on the left and the step list on the right. It rules which
// commands are enabled (one rule for menu, toolbar and accelerators), hands Delete and
// Properties to the active pane, passes the document's hints to both panes, keeps its layout in
// the profile between runs and, at its first activation, reads the profile the driver handed
// over.
#pragma once

#include <memory>

#include "platform/ui/frame/control_bars.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/frame/splitter_wnd.h"
#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/editor/frame_commands.h"
#include "tools/txnedit/views/item_view.h"
#include "tools/txnedit/views/transaction_view.h"

namespace nx::txnedit {

class CMainFrame : public CFrameWnd {
 public:
  CMainFrame(CGADocument& document, TxnEditorGlobals& globals);
  ~CMainFrame() override;

  // The window with its menu, bars and panes; false when any of them cannot be made.
  bool CreateFrame();
  // Once: the stored layout, then the device swap file read (or, when the editor was not
  // started by the driver, 10033 and the window closes).
  void ActivateFrame();

  CItemView& ItemView() { return *m_itemView; }
  CTransactionView& TransactionView() { return *m_transactionView; }
  CToolBar& ToolBar() { return m_toolBar; }
  CStatusBar& StatusBar() { return m_statusBar; }
  commands::CommandContext Context() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool CreateClient();
  void HandleCommands();
  void OnHint(ViewHint hint, CTableObj* object);
  bool TreeActive() const;
  void OnClose();
  void ShowBar(CControlBar& bar, bool shown);
  void RestoreSettings();
  void SaveSettings();

  CGADocument& m_document;
  TxnEditorGlobals& m_globals;
  HACCEL m_accelerators = nullptr;
  CToolBar m_toolBar;
  CStatusBar m_statusBar;
  CSplitterWnd m_splitter;
  std::unique_ptr<CItemView> m_itemView;
  std::unique_ptr<CTransactionView> m_transactionView;
  bool m_activated = false;
};

}  // namespace nx::txnedit
