/*
 * Builds the window from menu, bars and two panes and ties commands, document hints and the stored
 * layout together. The constructor makes the pane objects and registers the command handlers,
 * CreateFrame then makes the windows, and ActivateFrame restores the layout and reads the swap
 * file. Whether a command is enabled is decided from a CommandContext, a fresh picture of active
 * pane, selection, clipboard and shown transaction. Closing asks the document first and stores the
 * layout while the windows still exist.
 */
#include "tools/txnedit/program/main_frame.h"

#include "platform/ui/cmd_ui.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/message_box.h"
#include "tools/txnedit/dialogs/objects/init_buffers_dialog.h"
#include "tools/txnedit/editor/editor_strings.h"
#include "tools/txnedit/editor/frame_layout.h"
#include "tools/txnedit/model/global_profile.h"
#include "tools/txnedit/program/main_menu.h"

namespace nx::txnedit {
namespace {

using namespace commands;

constexpr int kLeastPaneWidth = 10;
constexpr UINT kIndicators[] = {ID_SEPARATOR};

}  // namespace

CMainFrame::CMainFrame(CGADocument& document, TxnEditorGlobals& globals)
    : m_document(document),
      m_globals(globals),
      m_itemView(std::make_unique<CItemView>(document)),
      m_transactionView(std::make_unique<CTransactionView>(document)) {
  m_itemView->SetTransactionView(m_transactionView.get());
  m_itemView->SetCommandWindow(this);
  m_transactionView->SetCommandWindow(this);
  HandleCommands();
}

// The window goes first, while the bars and panes it holds are still alive as members; the
// accelerator table is freed after it.
CMainFrame::~CMainFrame() {
  if (m_hWnd != nullptr) DestroyWindow();
  if (m_accelerators != nullptr) DestroyAcceleratorTable(m_accelerators);
}

bool CMainFrame::CreateFrame() {
  HMENU menu = BuildEditorMenu();
  if (!CreateEx(0, u"FrameWnd", u"User Configurable Driver", WS_OVERLAPPEDWINDOW, CRect(10, 10, 410, 310), nullptr,
                0)) {
    // No window has taken the menu yet, so it must be freed here. Once SetMenu has attached it,
    // destroying the window frees it too.
    DestroyMenu(menu);
    return false;
  }
  ::SetMenu(m_hWnd, menu);
  const std::span<const ACCEL> accelerators = Accelerators();
  m_accelerators = CreateAcceleratorTableW(accelerators.data(), static_cast<int>(accelerators.size()));
  SetAccelerators(m_accelerators);
  if (!CreateClient()) {
    DestroyWindow();
    return false;
  }
  // Set last, because a hint goes straight to both panes, and they have their windows only after
  // CreateClient has succeeded.
  m_document.SetViewUpdate([this](ViewHint hint, CTableObj* object) { OnHint(hint, object); });
  return true;
}

bool CMainFrame::CreateClient() {
  const std::span<const UINT> buttons = ToolBarButtons();
  if (!m_toolBar.Create(this) || !m_toolBar.SetButtons(buttons.data(), static_cast<int>(buttons.size())) ||
      !m_toolBar.LoadBitmap(kToolBarBitmap) || !m_statusBar.Create(this) ||
      !m_statusBar.SetIndicators(kIndicators, 1) || !m_splitter.CreateStatic(this, 1, 2)) {
    return false;
  }
  CRect client;
  GetClientRect(&client);
  // The tree gets a quarter of the client width and the step list three quarters, so 400 pixels
  // split into 100 and 300. RestoreSettings later puts the stored tree width in its place.
  if (!m_splitter.CreateView(0, 0, m_itemView.get(), CSize(client.Width() / 4, client.Height())) ||
      !m_splitter.CreateView(0, 1, m_transactionView.get(), CSize(client.Width() * 3 / 4, client.Height()))) {
    return false;
  }
  m_itemView->OnInitialUpdate();
  m_transactionView->OnInitialUpdate();
  SetActiveView(m_itemView.get());
  RecalcLayout();
  return true;
}

void CMainFrame::HandleCommands() {
  HandleCommand(kNewTagDatabase, [this] { m_document.OnNewTagDatabase(); });
  HandleCommand(kNewGlobalData, [this] { m_document.OnNewGlobalData(); });
  HandleCommand(kUpdateServer, [this] {
    // The close is posted, not sent, so this handler returns before the window is destroyed. It
    // still passes through OnClose, where the document can refuse it.
    if (m_document.OnUpdateServer()) PostMessage(WM_CLOSE);
  });
  HandleCommand(kExit, [this] { PostMessage(WM_CLOSE); });
  HandleCommand(kDelete, [this] {
    if (TreeActive()) {
      m_itemView->DeleteSelected(true);
    } else {
      m_transactionView->DeleteSelectedSteps(true);
    }
  });
  HandleCommand(kProperties, [this] {
    if (TreeActive()) {
      m_itemView->OpenProperties();
    } else {
      m_transactionView->EditSelectedStep();
    }
  });
  HandleCommand(kInitializeBuffers, [this] { CTxnInitBuffersDlg(m_document, this).DoModal(); });
  HandleCommand(kVerbose, [this] { m_transactionView->SetVerbose(!m_transactionView->IsVerbose()); });
  HandleCommand(AFX_IDW_TOOLBAR, [this] { ShowBar(m_toolBar, !m_toolBar.IsWindowVisible()); });
  HandleCommand(AFX_IDW_STATUS_BAR, [this] { ShowBar(m_statusBar, !m_statusBar.IsWindowVisible()); });
  for (const UINT command : MenuCommands()) {
    // The id comes from the CCmdUI, so the same lambda serves each command in the list. The
    // context is built again at each call and cannot be stale.
    HandleUpdateCommandUI(command, [this](CCmdUI* ui) {
      // The two bars return early: they get a check mark from their visibility and are not put
      // through the enabling rule.
      if (ui->m_nID == AFX_IDW_TOOLBAR || ui->m_nID == AFX_IDW_STATUS_BAR) {
        const CControlBar& bar = ui->m_nID == AFX_IDW_TOOLBAR ? static_cast<CControlBar&>(m_toolBar) : m_statusBar;
        ui->SetCheck(bar.IsWindowVisible() ? 1 : 0);
        return;
      }
      ui->Enable(IsCommandEnabled(ui->m_nID, Context()) ? TRUE : FALSE);
      if (ui->m_nID == kVerbose) ui->SetCheck(m_transactionView->IsVerbose() ? 1 : 0);
    });
  }
}

// Tests for "not the step list" rather than for the tree, so the tree's commands also apply while
// no view is active.
bool CMainFrame::TreeActive() const { return GetActiveView() != m_transactionView.get(); }

// Both panes hear every hint; the step list counts its rows again for a new step.
void CMainFrame::OnHint(ViewHint hint, CTableObj* object) {
  m_itemView->OnHint(hint, object);
  m_transactionView->OnHint(hint);
}

CommandContext CMainFrame::Context() const {
  CommandContext context;
  context.treeActive = TreeActive();
  context.selection = m_itemView->GetSelectedType();
  // With no transaction shown, kind and step count keep the defaults of CommandContext.
  if (const txn::CTxnTransaction* shown = m_transactionView->GetTransaction()) {
    context.transactionKind = shown->GetKind();
    context.transactionSteps = shown->GetCommandCount();
  }
  context.clipboardKind = static_cast<int>(m_document.ClipboardKind());
  context.selectedRows = static_cast<int>(m_transactionView->GetListCtrl().GetSelectedCount());
  context.functionBlocks = m_globals.Profile().GetFunctionBlocks().GetCount();
  context.verbose = m_transactionView->IsVerbose();
  return context;
}

void CMainFrame::ShowBar(CControlBar& bar, bool shown) {
  bar.ShowWindow(shown ? SW_SHOW : SW_HIDE);
  RecalcLayout();
}

void CMainFrame::ActivateFrame() {
  if (m_activated) return;
  RestoreSettings();
  if (m_document.OpenSwapFile()) {
    m_document.ReloadFromSwapFile();
    // Set only once the swap file has been opened and read; from then on further activations
    // return at the top.
    m_activated = true;
  } else {
    AfxMessageBox(strings::kNotFromServer, MB_ICONINFORMATION);
    PostMessage(WM_CLOSE);
  }
}

void CMainFrame::RestoreSettings() {
  const FrameLayout layout = ReadFrameLayout(nx::ui::ScreenArea().Size());
  m_splitter.SetColumnInfo(0, layout.treeWidth, kLeastPaneWidth);
  m_transactionView->SetVerbose(layout.verbose);
  m_toolBar.ShowWindow(layout.toolbar ? SW_SHOW : SW_HIDE);
  m_statusBar.ShowWindow(layout.statusBar ? SW_SHOW : SW_HIDE);
  m_transactionView->SetColumnWidths(layout.columnWidths);
  CRect place = layout.window;
  CRect shared;
  // A window that would lie wholly off the screen is moved, size kept, so that its corner is at
  // (10, 10). On a screen 1920 wide, a stored window from 2000 to 2600 is shifted by -1990 and
  // runs from 10 to 610.
  if (!shared.IntersectRect(place, nx::ui::ScreenArea())) place.OffsetRect(10 - place.left, 10 - place.top);
  MoveWindow(place);
  RecalcLayout();
  m_splitter.RecalcLayout();
  ShowWindow(layout.state == ShowState::kMinimized   ? SW_SHOWMINIMIZED
             : layout.state == ShowState::kMaximized ? SW_SHOWMAXIMIZED
                                                     : SW_SHOWNORMAL);
}

void CMainFrame::SaveSettings() {
  FrameLayout layout;
  layout.state = IsIconic() ? ShowState::kMinimized : IsZoomed() ? ShowState::kMaximized : ShowState::kNormal;
  GetWindowRect(&layout.window);
  // GetColumnInfo returns the least width as well; it is dropped, since RestoreSettings applies
  // kLeastPaneWidth itself.
  int least = 0;
  m_splitter.GetColumnInfo(0, layout.treeWidth, least);
  layout.verbose = m_transactionView->IsVerbose();
  layout.toolbar = m_toolBar.IsWindowVisible() != FALSE;
  layout.statusBar = m_statusBar.IsWindowVisible() != FALSE;
  layout.columnWidths = m_transactionView->GetColumnWidths();
  WriteFrameLayout(layout);
}

void CMainFrame::OnClose() {
  if (!m_document.CanClose()) return;
  // The layout is read from live windows, so it must be saved before DestroyWindow, and only after
  // the document has agreed to close.
  SaveSettings();
  m_document.OnCloseDocument();
  DestroyWindow();
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY: {
      // The base class handles the message before the quit message is posted that ends the message
      // loop.
      const LRESULT result = CFrameWnd::WindowProc(message, wParam, lParam);
      PostQuitMessage(0);
      return result;
    }
    default:
      return CFrameWnd::WindowProc(message, wParam, lParam);
  }
}

}  // namespace nx::txnedit
