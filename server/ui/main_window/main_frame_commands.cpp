// The main window's commands: the state of every command from the command table, with what
// that needs gathered from the panes, the project and the application, and the handlers of
// the commands the frame runs itself.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/help.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "server/computed/ui/advanced_view.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_strings.h"
#include "server/project/editing/project_editor.h"
#include "server/project/project.h"
#include "server/runtime/event_log/event_log.h"
#include "server/runtime/event_log/event_view.h"
#include "server/ui/main_window/client_module.h"
#include "server/ui/main_window/command_table.h"
#include "server/ui/main_window/device_view.h"
#include "server/ui/main_window/main_frame.h"
#include "server/ui/main_window/main_frame_host.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/object_owner.h"
#include "server/ui/main_window/tab_view.h"
#include "server/ui/main_window/tag_view.h"

namespace nx::ui::main_window {
namespace {

// Texts 5219 and 5222 are used as format strings that take the user name, so each needs one
// placeholder for a wide string. Texts 5215 and 5225 are shown as they stand.
constexpr UINT kTextLogOut = 5215;
constexpr UINT kTextLogOutUser = 5219;
constexpr UINT kTextSettingsNeedRight = 5222;
constexpr UINT kTextDiagnosticsNeedDevice = 5225;

// Why a grey item is grey, for the items that say it: the settings name the user in effect and
// how to get the right; channel diagnostics ask for a device on the selected channel.
CString GreyItemTip(UINT id, const CommandContext& context, const CString& userName) {
  // The tip stays empty for every other command, and also for diagnostics that are grey for a
  // reason other than a missing device.
  CString tip;
  if (id == kCommandSettings) {
    tip.Format(nx::model::host::ServerText(kTextSettingsNeedRight), static_cast<const WCHAR*>(userName));
  } else if (id == kCommandDiagnostics && DiagnosticsLackADevice(context)) {
    tip = nx::model::host::ServerText(kTextDiagnosticsNeedDevice);
  }
  return tip;
}

}  // namespace

// Registers the handlers. The lambdas run later and capture the frame itself, so the frame must
// outlive them. They look up the selection, the views and the client modules when the command
// runs, never at registration.
void CAppMainFrame::HandleCommands() {
  HandleUpdateCommandUIRange(kFirstRuledCommand, kLastRuledCommand, [this](CCmdUI* ui) { OnUpdateCommand(ui); });
  HandleCommand(kCommandEnd, [this] {
    // OnClose reads this flag to tell a requested end from the close button. After an interactive
    // start it is true, so connected clients no longer turn the close into a mere hide. It must be
    // set before the message is posted.
    m_closeRequested = m_host.IsInteractiveStart();
    PostMessage(WM_CLOSE);
  });
  HandleCommand(kCommandShutDown, [this] { RequestClose(); });
  HandleCommand(kCommandHelpContents, [this] { m_host.WinHelp(0, HELP_INDEX); });
  HandleCommand(kCommandHelpFinder, [this] { m_host.WinHelp(0, HELP_FINDER); });
  HandleCommand(kCommandUndo, [this] { m_editor.Undo(); });
  HandleCommand(kCommandProperties, [this] {
    // With nothing selected, or with the event pane active, there is no object and the command
    // does nothing.
    if (CTableObj* object = GetSelectedObject()) m_editor.EditObject(object, this);
  });
  HandleCommand(kCommandNewChannel, [this] { GetDeviceView()->NewChannel(); });
  HandleCommand(kCommandNewDevice, [this] { GetDeviceView()->NewDevice(); });
  HandleCommand(kCommandNewTagGroup, [this] {
    // The tab page in front decides, not the active pane, so the choice also holds while the tag
    // view has the focus.
    if (m_tabView->IsAdvancedTabActive())
      m_tabView->GetAdvancedView().NewGroup();
    else
      GetDeviceView()->NewTagGroup();
  });
  // The new advanced tag commands, in kind order: complex, derived, cumulative, minimum,
  // maximum, average.
  static constexpr std::pair<UINT, int> kNewAdvancedTags[] = {{40077, 0}, {40078, 1}, {40080, 2},
                                                              {40081, 5}, {40082, 4}, {40083, 3}};
  for (const auto& [command, kind] : kNewAdvancedTags) {
    // The init-capture gives each handler its own copy of the kind: the handler of 40080, for
    // example, keeps 2 after the loop has moved on.
    HandleCommand(command, [this, kind = kind] {
      m_editor.NewAdvancedTag(kind, m_tabView->GetAdvancedView().GetSelectedGroup(), this);
    });
  }
  HandleCommand(kCommandNewTag, [this] { m_tagView->NewTag(); });
  HandleCommand(kCommandAliases, [this] { m_editor.EditAliases(this); });
  HandleCommand(kCommandDiagnostics, [this] { ToggleDiagnostics(); });
  HandleCommand(kCommandOpcDiagnostics, [this] { m_host.OpenOpcDiagnosticsWindow(); });
  HandleCommand(kCommandSettings, [this] { m_host.ShowSettings(); });
  HandleCommand(kCommandAbout, [this] { m_host.ShowAbout(this); });
  HandleCommand(kCommandDriverHelp, [this] { m_host.ShowDriverHelp(this); });
  HandleCommand(kCommandSupport, [this] { m_host.ShowTechSupport(this); });
  HandleCommand(kCommandDcomConfig,
                [] { AfxMessageBox(nx::model::host::ServerText(kTextNoDcom), MB_OK | MB_ICONINFORMATION); });
  HandleCommand(kCommandExchangeClient, [this] {
    if (CClientModule* client = m_host.GetExchangeClient()) client->Open();
  });
  HandleCommand(kCommandOpcTestClient, [this] {
    // The quotes go around the ProgID so that it stays one value within the argument.
    if (CClientModule* client = m_host.GetTestClient()) client->Open({u"-autobuild=\"" + m_host.GetProgId() + u"\""});
  });
  HandleCommand(kCommandDataLogger, [this] { m_host.ConfigureDataLogger(m_hWnd); });
  HandleCommand(kCommandOracleConnector, [this] { m_host.ConfigureOracleConnector(m_hWnd); });
  HandleCommand(kCommandExportCsv, [this] { TransferCsv(true); });
  HandleCommand(kCommandImportCsv, [this] { TransferCsv(false); });
  HandleCommand(kCommandAutoScroll, [this] {
    // The cast gives null when the pane is missing or holds another kind of view; the command then
    // does nothing.
    if (auto* events = dynamic_cast<nx::eventlog::CEventView*>(m_eventView.get())) events->ToggleAutoScroll();
  });
  // ActivateNextPane takes the pane to leave as a message parameter, hence the cast. The focus
  // goes from tree to tag view to event pane and back to the tree.
  HandleCommand(kCommandNextPane, [this] { ActivateNextPane(reinterpret_cast<LPARAM>(GetActiveView())); });
  HandleCommand(kCommandViewToolBar, [this] { ToggleBar(m_toolBar); });
  HandleCommand(kCommandViewStatusBar, [this] { ToggleBar(m_statusBar); });
}

// The bar's own visibility is the only state kept: the menu's check mark and SavePlacement both
// read it back. The layout is computed again so that the panes take or give up the bar's room.
void CAppMainFrame::ToggleBar(CWnd& bar) {
  bar.ShowWindow(bar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
  RecalcLayout();
}

// Opens or closes the diagnostics window of the channel the selection lies in. The tray
// edition, which has no tree, has no selection to follow.
void CAppMainFrame::ToggleDiagnostics() {
  CTableObj* object = GetSelectedObject();
  while (object != nullptr && object->GetType() != kTypeChannel) object = OwnerOf(object);
  // The walk up the owners ended without meeting a channel, or nothing was selected. Past this
  // point the object's type is kTypeChannel, which the cast below relies on.
  if (object == nullptr) return;
  auto* channel = static_cast<CChannel*>(object);
  if (channel->AreDiagnosticsActive()) {
    channel->HideDiagnostics();
  } else {
    channel->ShowDiagnostics();
  }
}

// Focus in the tab view or in either of its trees gives the tab view's selection; the tag view
// gives just the first of its selected objects. Any other active pane gives null, which callers
// must expect.
CTableObj* CAppMainFrame::GetSelectedObject() const {
  CView* active = GetActiveView();
  if (active == GetDeviceView() || active == m_tabView.get() || active == &m_tabView->GetAdvancedView()) {
    return m_tabView->GetSelectedObject();
  }
  if (active == m_tagView.get()) return m_tagView->GetFirstSelectedObject();
  return nullptr;
}

// Gathers a snapshot for EvaluateCommand. OnUpdateCommand builds it anew for every item it
// updates, so what is added here should be cheap and change nothing.
CommandContext CAppMainFrame::CurrentCommandContext() {
  CommandContext context;
  context.busy = m_busy;
  context.rights = m_host.GetUserRights();
  context.clients = m_host.GetConnectedClientCount();
  context.autoTagPending = m_host.IsAutoTagCreatePending();
  context.edition = m_host.GetEditionCode();
  context.projectModified = m_project.IsModified();
  context.projectNew = (m_project.GetFlags() & CProject::kFlagNew) != 0;
  context.undoAvailable = m_editor.CanUndo();
  CView* active = GetActiveView();
  auto* events = dynamic_cast<nx::eventlog::CEventView*>(m_eventView.get());
  context.advancedTree = m_tabView->IsAdvancedTabActive();
  if (active == GetDeviceView() || active == m_tabView.get() || active == &m_tabView->GetAdvancedView()) {
    context.pane = context.advancedTree ? CommandPane::kAdvancedTree : CommandPane::kDeviceTree;
  } else if (active == m_tagView.get()) {
    context.pane = CommandPane::kTagView;
  } else if (active != nullptr && active == m_eventView.get()) {
    // Without the null test, a missing active view would equal a missing event view and count as
    // the event pane.
    context.pane = CommandPane::kEventPane;
  }
  context.selected = GetSelectedObject();
  // A group still selected in the advanced tree does not count while the other tab is in front.
  context.advancedGroupSelected = context.advancedTree && m_tabView->GetAdvancedView().GetSelectedGroup() != nullptr;
  // These two follow the device tree's selection whichever pane is active.
  context.treeWithinDevice = GetDeviceView()->GetSelectedDevice() != nullptr;
  context.treeWithinChannel = GetDeviceView()->GetSelectedChannel() != nullptr;
  // Without an event view the row count and the scroll state keep their initial values.
  if (events != nullptr) {
    context.selectedEventRows = events->GetSelectedCount();
    context.eventAutoScroll = events->IsAutoScroll();
  }
  if (nx::eventlog::CEventLog* log = m_host.GetEventLog()) context.eventRecords = log->GetRecordCount();
  CDriverTable* drivers = nx::model::host::App().GetDriverTable();
  context.drivers = drivers != nullptr ? drivers->GetCount() : 0;
  CChannelTable& channels = m_project.GetChannelTable();
  for (int i = 0; i < channels.GetCount(); ++i) {
    auto* channel = static_cast<CChannel*>(channels.GetAt(i));
    // Once true, a flag stays true and the remaining channels are not asked. With 0, 2 and 0
    // devices, the second channel sets it and the third is skipped. The loop still runs on, as the
    // other flag may be undecided.
    context.anyChannelWithDevices = context.anyChannelWithDevices || channel->GetDeviceTable()->GetCount() > 0;
    context.anyChannelStarted = context.anyChannelStarted || channel->IsStarted();
  }
  context.opcCapturing = m_host.IsOpcCapturing();
  context.dataLoggerReady = m_host.IsDataLoggerReady();
  context.oracleHostPresent = m_host.HasOracleHost();
  const CClientModule* exchangeClient = m_host.GetExchangeClient();
  context.exchangeClientPresent = exchangeClient != nullptr && exchangeClient->IsPresent();
  const CClientModule* testClient = m_host.GetTestClient();
  context.testClientPresent = testClient != nullptr && testClient->IsPresent();
  context.toolBarVisible = m_toolBar.IsWindowVisible() != FALSE;
  context.statusBarVisible = m_statusBar.IsWindowVisible() != FALSE;
  // Handed over as a function, so the clipboard is asked only about a format that a rule wants to
  // know.
  context.formatAvailable = [](UINT format) { return IsClipboardFormatAvailable(format) != FALSE; };
  return context;
}

void CAppMainFrame::OnUpdateCommand(CCmdUI* ui) {
  const CommandContext context = CurrentCommandContext();
  const CommandState state = EvaluateCommand(ui->m_nID, context);
  if (!state.ruled) {
    // The table has no rule for this command, so it passes on to the next handler with its state
    // untouched.
    ui->ContinueRouting();
    return;
  }
  ui->Enable(state.enabled ? TRUE : FALSE);
  // A negative check means that the command has no check mark to set.
  if (state.check >= 0) ui->SetCheck(state.check);
  // Only a menu item has a menu pointer, so toolbar buttons with the same command keep their text.
  if (ui->m_nID == kCommandLogOut && ui->m_pMenu != nullptr) {
    // The default user gets the plain text; any other user is named in it.
    if ((m_host.GetUserRights() & kRightDefaultUser) != 0) {
      ui->SetText(nx::model::host::ServerText(kTextLogOut));
    } else {
      CString text;
      text.Format(nx::model::host::ServerText(kTextLogOutUser), static_cast<const WCHAR*>(m_host.GetCurrentUserName()));
      ui->SetText(text);
    }
  }
  // The items that say why they are grey; the tip goes once the item is enabled.
  if ((ui->m_nID == kCommandSettings || ui->m_nID == kCommandDiagnostics) && ui->m_pMenu != nullptr) {
    // The tip is drawn from the same snapshot that greyed the item, so the reason and the state
    // agree.
    const CString tip = state.enabled ? CString() : GreyItemTip(ui->m_nID, context, m_host.GetCurrentUserName());
    nx::ui::SetMenuItemTip(*ui->m_pMenu, ui->m_nID, MF_BYCOMMAND, static_cast<const WCHAR*>(tip));
  }
}

}  // namespace nx::ui::main_window
