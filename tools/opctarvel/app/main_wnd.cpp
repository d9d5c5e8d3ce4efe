/*
 * Builds the client's main window and carries out its menu commands on the session. A command
 * finds its target through the tree's selected connection or group and the list's selected rows,
 * calls it, and tells the outcome in the event pane. A timer drives Tick, which collects the
 * groups' messages, drops servers that asked to shut down and redraws changed items. The list
 * holds a plain group pointer, so code that removes groups or connections first clears the list
 * and afterwards rebuilds the tree.
 */
#include "tools/opctarvel/app/main_wnd.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>

#include "common/contract/tarvelres_ids.h"
#include "common/xml/file_bytes.h"
#include "platform/files/file_exception.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/frame/app.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "tools/opctarvel/app/client_dialogs.h"
#include "tools/opctarvel/app/client_texts.h"
#include "tools/opctarvel/app/command_ids.h"
#include "tools/opctarvel/core/auto_build.h"
#include "tools/opctarvel/core/value_text.h"

namespace nx::opctarvel {
namespace {

using namespace nx::tarvelres;

struct MenuItem {
  UINT command;  // 0: a separator
  UINT text;
};

// Appending the popup hands it to the bar, and a bar set on a window is destroyed together with
// that window, so neither handle needs to be kept.
void AppendPopup(HMENU bar, UINT title, std::initializer_list<MenuItem> items) {
  HMENU popup = CreatePopupMenu();
  for (const MenuItem& item : items) {
    if (item.command == 0) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(popup, MF_STRING, item.command, Text(item.text));
    }
  }
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Text(title));
}

HMENU BuildMenu() {
  HMENU bar = CreateMenu();
  AppendPopup(bar, kTextMenuFile,
              {{kCmdNewServer, kTextMenuNewServer},
               {0, 0},
               {kCmdOpenLayout, kTextMenuOpenLayout},
               {kCmdSaveLayout, kTextMenuSaveLayout},
               {0, 0},
               {kCmdExit, kTextMenuExit}});
  AppendPopup(bar, kTextMenuEdit,
              {{kCmdNewGroup, kTextMenuNewGroup},
               {kCmdNewItem, kTextMenuNewItem},
               {kCmdRemove, kTextMenuRemove},
               {0, 0},
               {kCmdActivate, kTextMenuActivate},
               {kCmdDeactivate, kTextMenuDeactivate}});
  AppendPopup(bar, kTextMenuTools,
              {{kCmdReadCache, kTextMenuReadCache},
               {kCmdReadDevice, kTextMenuReadDevice},
               {kCmdAsyncReadCache, kTextMenuAsyncReadCache},
               {kCmdAsyncReadDevice, kTextMenuAsyncReadDevice},
               {0, 0},
               {kCmdWrite, kTextMenuWrite},
               {kCmdRefresh, kTextMenuRefresh},
               {0, 0},
               {kCmdAutoBuild, kTextMenuAutoBuild}});
  return bar;
}

// The window's distance from the screen's edges.
constexpr int kScreenMargin = 20;

// Where the window opens: below the menu bar of the program's main window (the server's,
// when the client opens in it), so that the main window's menus stay within reach, across
// the screen and three quarters of its height.
CRect OpeningRect() {
  const CRect screen = nx::ui::ScreenArea();
  const int top = std::max(static_cast<int>(nx::ui::ScreenBelowMainMenuBar().top), kScreenMargin);
  // On a 1920 by 1080 screen at 0,0 with no menu bar to clear, top is 20 and bottom is 20 + 810 =
  // 830. With top at 400 the sum of 1210 is cut to 1060. The last max below keeps the window at
  // least one margin high when top lies near the screen's lower edge.
  const int bottom = std::min(top + screen.Height() * 3 / 4, static_cast<int>(screen.bottom) - kScreenMargin);
  return CRect(screen.left + kScreenMargin, top, screen.right - kScreenMargin, std::max(bottom, top + kScreenMargin));
}

// The file dialog reads the filter as pairs of description and pattern split by bars, and the
// double bar ends the list.
std::u16string LayoutFilter() {
  return std::u16string(std::u16string_view(Text(kTextLayoutFilter))) + u" (*.xml)|*.xml||";
}

}  // namespace

CTarvelMainWnd::CTarvelMainWnd(ClientSession& session, std::function<void()> gone)
    : m_session(session),
      m_gone(std::move(gone)),
      m_tree([this] { OnTreeSelection(); }),
      m_items([this] { OnItemFocus(); }) {
  // The handlers are registered before the window exists, so a command cannot arrive ahead of
  // them.
  HandleCommands();
  if (!CreateEx(WS_EX_WINDOWEDGE, u"FrameWnd", Text(kTextTitle), WS_OVERLAPPEDWINDOW & ~WS_VISIBLE, OpeningRect(),
                nullptr, 0)) {
    return;
  }
  ::SetMenu(m_hWnd, BuildMenu());
  // A missing timer counts as a failure like a missing pane, since without ticks neither messages
  // nor changed values would be shown. The window is shown only after both succeed.
  if (!CreatePanes() || SetTimer(kTickTimer, kTickMs) == 0) {
    DestroyWindow();
    return;
  }
  ShowWindow(SW_SHOWNORMAL);
}

CTarvelMainWnd::~CTarvelMainWnd() {
  // Destroying the window here, while this class's members are still alive, lets OnDestroy use
  // m_items and m_gone.
  if (m_hWnd != nullptr) DestroyWindow();
}

bool CTarvelMainWnd::CreatePanes() {
  CRect client;
  GetClientRect(&client);
  // The tree takes a quarter of the width, and the right side is split into item list, properties
  // and events. A client area of 1200 by 900 gives columns of 300 and 900 and rows of 600, 150 and
  // 150.
  const int left = client.Width() / 4;
  const int right = client.Width() - left;
  const int third = client.Height() / 3;
  if (!m_outer.CreateStatic(this, 1, 2) ||
      !m_right.CreateStatic(&m_outer, 3, 1, WS_CHILD | WS_VISIBLE, m_outer.IdFromRowCol(0, 1)) ||
      !m_outer.CreateView(0, 0, &m_tree, CSize(left, client.Height())) ||
      !m_right.CreateView(0, 0, &m_items, CSize(right, third * 2)) ||
      !m_right.CreateView(1, 0, &m_properties, CSize(right, third / 2)) ||
      !m_right.CreateView(2, 0, &m_events, CSize(right, third / 2))) {
    return false;
  }
  m_outer.SetColumnInfo(0, left, 10);
  m_right.SetRowInfo(0, third * 2, 10);
  m_right.SetRowInfo(1, third / 2, 10);
  // The layouts run from the outside in, because the frame sizes the outer splitter and that one
  // sizes the right splitter. The last row and column have no size set and take what is left.
  RecalcLayout();
  m_outer.RecalcLayout();
  m_right.RecalcLayout();
  SetActiveView(&m_tree);
  return true;
}

void CTarvelMainWnd::HandleCommands() {
  HandleCommand(kCmdNewServer, [this] { NewServer(); });
  HandleCommand(kCmdOpenLayout, [this] { OpenLayout(); });
  HandleCommand(kCmdSaveLayout, [this] { SaveLayout(); });
  // Posting lets this handler return before the window starts to close.
  HandleCommand(kCmdExit, [this] { PostMessage(WM_CLOSE); });
  HandleCommand(kCmdNewGroup, [this] { NewGroup(); });
  HandleCommand(kCmdNewItem, [this] { NewItem(); });
  HandleCommand(kCmdRemove, [this] { Remove(); });
  HandleCommand(kCmdActivate, [this] { SetActive(true); });
  HandleCommand(kCmdDeactivate, [this] { SetActive(false); });
  HandleCommand(kCmdReadCache, [this] { Read(OPC_DS_CACHE, false); });
  HandleCommand(kCmdReadDevice, [this] { Read(OPC_DS_DEVICE, false); });
  HandleCommand(kCmdAsyncReadCache, [this] { Read(OPC_DS_CACHE, true); });
  HandleCommand(kCmdAsyncReadDevice, [this] { Read(OPC_DS_DEVICE, true); });
  HandleCommand(kCmdWrite, [this] { Write(); });
  HandleCommand(kCmdRefresh, [this] { Refresh(); });
  HandleCommand(kCmdAutoBuild, [this] {
    if (ServerConnection* connection = ChosenConnection()) AutoBuild(*connection);
  });
}

// The timer stops first so that no further tick reaches the session, and the list lets go of its
// group. The callback comes last because its receiver may begin to end the client.
void CTarvelMainWnd::OnDestroy() {
  KillTimer(kTickTimer);
  m_items.ShowGroup(nullptr);
  CFrameWnd::OnDestroy();
  if (m_gone) m_gone();
}

void CTarvelMainWnd::OnTimer(UINT_PTR id) {
  if (id != kTickTimer) {
    CFrameWnd::OnTimer(id);
    return;
  }
  Tick();
}

void CTarvelMainWnd::Tick() {
  bool released = false;
  // The index moves on only past a connection that stays. Disconnect takes the entry out of the
  // list, so the next one slides into the same position: after dropping entry 1 of three, the
  // former entry 2 is looked at as entry 1.
  for (std::size_t i = 0; i < m_session.Connections().size();) {
    ServerConnection& connection = *m_session.Connections()[i];
    // Messages are taken before the shutdown check, so the last ones of a closing server are still
    // told.
    for (const auto& group : connection.Groups()) {
      for (const std::u16string& message : group->Items().TakeMessages()) AddEvent(CString(message.c_str()));
    }
    std::u16string reason;
    if (!connection.ShutdownRequested(&reason)) {
      ++i;
      continue;
    }
    // The event needs the connection's ProgID, so it is written before Disconnect releases the
    // connection.
    AddEvent(FormatText(kTextServerShutdown, Arg(connection.ProgId()), Arg(reason)));
    if (m_items.Group() != nullptr) m_items.ShowGroup(nullptr);
    m_session.Disconnect(&connection);
    released = true;
  }
  // One rebuild after the loop serves however many servers went away in this tick.
  if (released) Rebuild();
  m_items.RedrawIfChanged();
}

void CTarvelMainWnd::Rebuild() { m_tree.Rebuild(m_session); }

void CTarvelMainWnd::OnTreeSelection() {
  ClientGroup* group = m_tree.SelectedGroup();
  // An unchanged group is not set again, which spares the list a needless reset; the properties
  // are cleared either way, since they belong to a focused item.
  if (group != m_items.Group()) m_items.ShowGroup(group);
  m_properties.ShowProperties({});
}

void CTarvelMainWnd::OnItemFocus() {
  ItemRecord record;
  ServerConnection* connection = m_tree.SelectedConnection();
  std::vector<ItemProperty> properties;
  // Without a connection or a focused row the vector stays empty, and showing it clears the pane.
  // The item is looked up on the tree's selected connection, so tree and list must refer to the
  // same server.
  if (connection != nullptr && m_items.FocusedRecord(record)) connection->Properties(record.itemId, properties);
  m_properties.ShowProperties(std::move(properties));
}

// Unlike a plain SelectedConnection call, this tells the user when nothing is selected, so callers
// only have to return on null. ChosenGroup does the same for groups.
ServerConnection* CTarvelMainWnd::ChosenConnection() {
  ServerConnection* connection = m_tree.SelectedConnection();
  if (connection == nullptr) AddEvent(Text(kTextNoServer));
  return connection;
}

ClientGroup* CTarvelMainWnd::ChosenGroup() {
  ClientGroup* group = m_tree.SelectedGroup();
  if (group == nullptr) AddEvent(Text(kTextNoGroup));
  return group;
}

// The text must take two strings, the subject and then the reason. A selected connection words the
// error itself; otherwise the general text for the code is used.
void CTarvelMainWnd::TellFailure(UINT text, const std::u16string& subject, HRESULT error) {
  ServerConnection* connection = m_tree.SelectedConnection();
  const std::u16string reason = connection != nullptr ? connection->ErrorText(error) : ErrorCodeText(error);
  AddEvent(FormatText(text, Arg(subject), Arg(reason)));
}

void CTarvelMainWnd::TellItemFailures(const std::vector<ItemOutcome>& failed) {
  ClientGroup* group = m_items.Group();
  for (const ItemOutcome& outcome : failed) {
    ItemRecord record;
    if (group != nullptr) group->Items().Find(outcome.clientHandle, record);
    TellFailure(kTextReadFailed, record.itemId, outcome.error);
  }
}

ServerConnection* CTarvelMainWnd::Connect(const std::u16string& progId) {
  HRESULT error = S_OK;
  ServerConnection* connection = m_session.Connect(progId, error);
  if (connection == nullptr) {
    AddEvent(FormatText(kTextConnectFailed, Arg(progId), Arg(ErrorCodeText(error))));
    return nullptr;
  }
  AddEvent(FormatText(kTextConnected, Arg(progId)));
  Rebuild();
  // Selecting needs the new connection's tree item, which exists only after Rebuild.
  m_tree.Select(connection);
  return connection;
}

void CTarvelMainWnd::AutoBuild(ServerConnection& connection) {
  // The qualifier is needed because the member of the same name hides the namespace's function.
  const AutoBuildReport report = opctarvel::AutoBuild(connection);
  for (const RefusedItem& refused : report.refused) {
    AddEvent(FormatText(kTextItemRefused, Arg(refused.itemId), Arg(connection.ErrorText(refused.error))));
  }
  if (FAILED(report.error)) {
    AddEvent(FormatText(kTextAutoBuildFailed, Arg(connection.ProgId()), Arg(report.failedAt),
                        Arg(connection.ErrorText(report.error))));
  }
  // The totals are told even after a failure, and the tree is rebuilt too, so whatever was built
  // up to that point is shown.
  AddEvent(FormatText(kTextAutoBuilt, Arg(connection.ProgId()), report.groups, report.items, report.skipped));
  Rebuild();
  m_tree.Select(&connection, FirstDeviceGroup(connection));
}

void CTarvelMainWnd::NewServer() {
  CServerDialog dialog(this);
  if (dialog.DoModal() == IDOK) Connect(dialog.ProgId());
}

void CTarvelMainWnd::NewGroup() {
  ServerConnection* connection = ChosenConnection();
  if (connection == nullptr) return;
  CGroupDialog dialog(this);
  if (dialog.DoModal() != IDOK) return;
  HRESULT error = S_OK;
  ClientGroup* group = connection->AddGroup(dialog.Settings(), error);
  if (group == nullptr) {
    AddEvent(FormatText(kTextGroupRefused, Arg(dialog.Settings().name), Arg(connection->ErrorText(error))));
    return;
  }
  Rebuild();
  m_tree.Select(connection, group);
}

void CTarvelMainWnd::NewItem() {
  // The connection is read silently because ChosenGroup already tells the user about a missing
  // selection, which keeps it to one event.
  ServerConnection* connection = m_tree.SelectedConnection();
  ClientGroup* group = ChosenGroup();
  if (connection == nullptr || group == nullptr) return;
  CItemDialog dialog(*connection, this);
  if (dialog.DoModal() != IDOK) return;
  std::vector<AddedItem> added;
  const HRESULT result = group->AddItems({dialog.Item()}, added);
  // The call can succeed as a whole while the item is refused, so the item's own error decides
  // when there is one. If the call returns S_FALSE and the single entry holds a failure code, that
  // code is what gets told.
  const HRESULT error = FAILED(result) || added.empty() ? result : added.front().error;
  if (FAILED(error))
    AddEvent(FormatText(kTextItemRefused, Arg(dialog.Item().itemId), Arg(connection->ErrorText(error))));
  m_items.ShowGroup(group);
}

void CTarvelMainWnd::Remove() {
  ServerConnection* connection = m_tree.SelectedConnection();
  ClientGroup* group = m_tree.SelectedGroup();
  if (connection == nullptr) {
    AddEvent(Text(kTextNoServer));
    return;
  }
  // The narrowest selection wins: selected rows are removed from the group, otherwise the group
  // goes, and with only a server selected the connection is closed.
  const std::vector<OPCHANDLE> items = m_items.SelectedHandles();
  if (group != nullptr && !items.empty()) {
    const HRESULT result = group->RemoveItems(items);
    if (FAILED(result)) TellFailure(kTextCallFailed, group->Settings().name, result);
    m_items.ShowGroup(group);
    return;
  }
  // The list must drop its pointer before the group or its connection is released below.
  m_items.ShowGroup(nullptr);
  if (group != nullptr) {
    connection->RemoveGroup(group);
  } else {
    m_session.Disconnect(connection);
  }
  Rebuild();
}

void CTarvelMainWnd::SetActive(bool active) {
  ClientGroup* group = ChosenGroup();
  if (group == nullptr) return;
  const std::vector<OPCHANDLE> items = m_items.SelectedHandles();
  std::vector<ItemOutcome> failed;
  // With no rows selected the whole group is switched, not each of its items; failed then stays
  // empty.
  const HRESULT result = items.empty() ? group->SetActive(active) : group->SetItemsActive(items, active, failed);
  if (FAILED(result)) TellFailure(kTextCallFailed, group->Settings().name, result);
  TellItemFailures(failed);
}

void CTarvelMainWnd::Read(OPCDATASOURCE source, bool async) {
  ClientGroup* group = ChosenGroup();
  if (group == nullptr) return;
  std::vector<ItemOutcome> failed;
  // No selection means all the group's items here, so a read works without marking rows first.
  const std::vector<OPCHANDLE> items = m_items.SelectedOrAll();
  const HRESULT result = async ? group->ReadAsync(source, items, failed) : group->Read(source, items, failed);
  if (FAILED(result)) TellFailure(kTextCallFailed, group->Settings().name, result);
  TellItemFailures(failed);
  // Values already in the table show at once; those that an asynchronous read brings later are
  // picked up by a tick.
  m_items.RedrawIfChanged();
}

void CTarvelMainWnd::Write() {
  ClientGroup* group = ChosenGroup();
  if (group == nullptr) return;
  ItemRecord record;
  if (!m_items.FocusedRecord(record)) {
    AddEvent(Text(kTextNoItem));
    return;
  }
  // The refusal callback writes to the event pane while the dialog is still open, so the user can
  // correct the text and try again.
  CWriteDialog dialog(
      record.itemId, record.canonicalType, [this](const CString& refusal) { AddEvent(refusal); }, this);
  if (dialog.DoModal() != IDOK) return;
  // The record is a copy taken before the dialog opened, and its client handle names the item
  // regardless of which row has the focus by now.
  const HRESULT result = group->Write(record.clientHandle, dialog.Value());
  if (FAILED(result)) {
    TellFailure(kTextWriteRefused, record.itemId, result);
    return;
  }
  AddEvent(FormatText(kTextWritten, Arg(record.itemId), Arg(ValueText(dialog.Value()))));
}

void CTarvelMainWnd::Refresh() {
  ClientGroup* group = ChosenGroup();
  if (group == nullptr) return;
  const HRESULT result = group->Refresh(OPC_DS_CACHE);
  if (FAILED(result)) TellFailure(kTextCallFailed, group->Settings().name, result);
}

void CTarvelMainWnd::OpenLayout() {
  const std::u16string filter = LayoutFilter();
  CFileDialog dialog(TRUE, u"xml", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), this);
  if (dialog.DoModal() == IDOK) OpenLayoutFile(std::u16string(std::u16string_view(dialog.GetPathName())));
}

void CTarvelMainWnd::SaveLayout() {
  const std::u16string filter = LayoutFilter();
  CFileDialog dialog(FALSE, u"xml", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
  if (dialog.DoModal() == IDOK) SaveLayoutFile(std::u16string(std::u16string_view(dialog.GetPathName())));
}

void CTarvelMainWnd::OpenLayoutFile(const std::u16string& path) {
  std::string problem;
  Layout layout;
  bool read = false;
  try {
    // The file is read and parsed before the session is touched, so an unreadable layout leaves
    // the present connections as they are. A file error and a parse error both end up in problem
    // as UTF-8 and share one event.
    read = ReadLayout(xml::ReadFileBytes(path.c_str()), layout, problem);
  } catch (const CFileException& error) {
    problem = text::Utf16ToUtf8(error.GetErrorMessage());
  }
  if (!read) {
    AddEvent(FormatText(kTextLayoutUnreadable, Arg(path), Arg(text::Utf8ToUtf16(problem))));
    return;
  }
  // The list lets go of its group before OpenLayout changes the session's connections.
  m_items.ShowGroup(nullptr);
  std::vector<std::u16string> messages;
  m_session.OpenLayout(layout, messages);
  for (const std::u16string& message : messages) AddEvent(CString(message.c_str()));
  AddEvent(FormatText(kTextLayoutOpened, Arg(path)));
  Rebuild();
}

void CTarvelMainWnd::SaveLayoutFile(const std::u16string& path) {
  const std::string bytes = WriteLayout(m_session.CurrentLayout());
  std::ofstream file(nx::paths::ToOs(path), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing writes out what is still buffered, so the stream is tested only afterwards; its state
  // then covers a failed open, write or close alike.
  file.close();
  AddEvent(file ? FormatText(kTextLayoutSaved, Arg(path)) : FormatText(kTextLayoutUnwritable, Arg(path)));
}

}  // namespace nx::opctarvel
