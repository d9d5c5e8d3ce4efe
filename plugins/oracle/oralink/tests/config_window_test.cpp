// The configuration window driven headless by control ID over a connector with a host that
// knows a few tags: the window's placement in the server's profile, minimising with the
// server's window, the About box, the enabling of its commands and its context menus, the
// tree and list views with their clipboard, and the connection and item dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/beep.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_icon.h"
#include "platform/ui/window_messages.h"
#include "plugins/oracle/oralink/config/clipboard.h"
#include "plugins/oracle/oralink/config/dialogs.h"
#include "plugins/oracle/oralink/config/main_wnd.h"
#include "plugins/oracle/oralink/config/resources.h"
#include "plugins/oracle/oralink/config/views.h"
#include "plugins/oracle/oralink/layer.h"
#include "plugins/oracle/oralink/messages.h"
#include "plugins/oracle/oralink/oracle_plugin.h"
#include "plugins/oracle/oralink/tests/fake_host.h"
#include "plugins/oracle/oralink/time_zones.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace nx::oralink::config {
namespace {

using nx::ui::user::Click;
using nx::ui::user::ReplaceText;

// A host that knows tags by type, answers the browse button with a scripted reference and
// records help requests.
class WindowHost final : public IOracleHostCallback {
 public:
  // An empty browseAnswer plays a user who cancels the browser: the call returns FALSE and leaves
  // itemId as it was. With an answer set, the reference is copied out and the call succeeds.
  BOOL BrowseItem(HWND, CString* itemId) override {
    if (!browseAnswer) return FALSE;
    *itemId = browseAnswer->c_str();
    return TRUE;
  }
  // An unknown tag is reported by the FALSE result alone: unavailable is cleared in either case
  // and type stays unwritten. The lookup compares the reference exactly, so a test has to register
  // a tag with the same spelling it types into a dialog.
  BOOL GetItemInfo(const WCHAR* itemId, VARTYPE* type, BOOL* unavailable) override {
    *unavailable = FALSE;
    const auto found = tags.find(itemId);
    if (found == tags.end()) return FALSE;
    *type = found->second;
    return TRUE;
  }
  // The item calls from here to IsComputedTagItem and GetComplexTagElements give fixed answers and
  // record nothing.
  BOOL AddItem(CItem*, const WCHAR*, VARTYPE*, DWORD*, BOOL*, CString*) override { return FALSE; }
  BOOL ReleaseItem(CItem*) override { return TRUE; }
  BOOL ActivateItem(CItem*, BOOL) override { return TRUE; }
  BOOL IsComputedTagItem(CItem*) override { return FALSE; }
  BOOL GetComplexTagElements(CItem*, CStringArray*) override { return FALSE; }
  // Requests are kept in call order, and the tests compare the whole list, so one help request too
  // many fails them just as a missing one does.
  void ShowHelp(HWND, UINT command, DWORD data) override { helps.emplace_back(command, data); }
  void LogEvent(int, const WCHAR*) override {}

  // The type decides how an item dialog judges a reference. The fixture fills in three tags, and a
  // test may add more at any time before the dialog asks.
  std::map<std::u16string, VARTYPE> tags;
  std::optional<std::u16string> browseAnswer;
  std::vector<std::pair<UINT, DWORD>> helps;
};

// Tells a dialog script whether the OK it just pressed was accepted. A refused OK leaves no end
// result, and the script then has to cancel the dialog itself. The cast requires that the window
// really is a CDialog.
bool Ended(CWnd& dialog) { return static_cast<CDialog&>(dialog).EndResult().has_value(); }
std::u16string Text(const CString& text) { return static_cast<const WCHAR*>(text); }

// Gives each test an initialised plugin, its own settings store, an empty clipboard and a window
// standing in for the server's. The configuration window isn't opened here, so that a test can
// first write a placement or add connections.
class ConfigWindowTest : public ::testing::Test {
 protected:
  // The store is redirected first, so that settings read or written afterwards go to the temporary
  // folder. The plugins folder and the module path are in place before Initialize runs.
  ConfigWindowTest() {
    nx::registry::UseStoreFile(folder.Wide("registry.reg"));
    std::filesystem::create_directories(folder.Os("plugins"));
    plugin.SetModulePath(folder.Wide("plugins/oralink.dll"));
    EXPECT_EQ(plugin.Initialize(&host, u"\\\\PC\\Server\\"), 1);
    host.tags = {{u"Sim.Ramp", VT_R8}, {u"Sim.Array", static_cast<VARTYPE>(VT_R8 | VT_ARRAY)}, {u"Sim.Level", VT_I4}};
    // The clipboard outlives a single test, and a block left by an earlier one would enable Paste
    // where a test expects it disabled.
    EmptyTheClipboard();
  }
  // Many tests leave the window open, so it is closed here while the plugin is still initialised.
  // The server's window is then enabled again if it still exists, and only after that is the
  // plugin shut down.
  ~ConfigWindowTest() override {
    if (CMainWnd* window = ConfigurationWindow()) window->SendMessage(WM_CLOSE);
    if (::IsWindow(server.m_hWnd)) ::EnableWindow(server.m_hWnd, TRUE);
    plugin.Uninitialize();
    EmptyTheClipboard();
  }
  static void EmptyTheClipboard() {
    // A failed ASSERT returns from this helper only, not from its caller. That is also why the
    // check sits in a void function: a constructor or destructor can't hold a fatal assertion.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }

  // Also called while the window is open, by Names for instance, and the tests go on using the
  // reference they got earlier. Opening must therefore leave an existing window in place and not
  // replace it.
  CMainWnd& Open() {
    OpenConfigurationWindow(server.m_hWnd);
    CMainWnd* window = ConfigurationWindow();
    EXPECT_NE(window, nullptr);
    return *window;
  }
  // The connection is added with no parent, and its items follow with the connection as their
  // parent, so this order can't be turned round. The returned pointer is for looking at the
  // object; the tests don't delete it.
  CHubConnection* AddMoc(const CString& name, std::initializer_list<const char16_t*> references = {}) {
    auto* connection = new CHubConnection;
    connection->SetName(name);
    EXPECT_EQ(plugin.AddObject(nullptr, connection, true), 1);
    for (const char16_t* reference : references) AddItem(connection, new CHubItem, reference);
    return connection;
  }
  // Works as AddMoc does, but creates items of the MES kind. The kinds must match, because
  // dialogs, clipboard formats and pasting all depend on them.
  CMesConnection* AddMes(const CString& name, std::initializer_list<const char16_t*> references = {}) {
    auto* connection = new CMesConnection;
    connection->SetName(name);
    EXPECT_EQ(plugin.AddObject(nullptr, connection, true), 1);
    for (const char16_t* reference : references) AddItem(connection, new CMesItem, reference);
    return connection;
  }
  // An item's name is its reference, which is why SetName receives the tag here. Taking a finished
  // item lets a test set other values, such as the expire rate, before the plugin gets it.
  void AddItem(COracleConnection* connection, COracleItem* item, const char16_t* reference) {
    item->SetName(reference);
    EXPECT_EQ(plugin.AddObject(connection, item, true), 1);
  }
  // Reads the names under one branch in the order the tree shows them, so it checks sorting as
  // well as content. It opens the window if need be, and a branch without children gives an empty
  // list.
  std::vector<std::u16string> Names(Kind kind) {
    std::vector<std::u16string> names;
    COracleConnectionView& tree = *Open().GetConnectionView();
    CTreeCtrl& control = tree.GetTreeCtrl();
    for (HTREEITEM item = control.GetChildItem(tree.Branch(kind)); item != nullptr;
         item = control.GetNextSiblingItem(item)) {
      names.emplace_back(static_cast<const WCHAR*>(tree.ItemText(item)));
    }
    return names;
  }
  // Reads what the list displays, while References reads the connection's own collection. Tests
  // compare both to catch a list that has fallen out of step with its data.
  static std::vector<std::u16string> Rows(COracleItemView& list) {
    std::vector<std::u16string> rows;
    for (int row = 0; row < list.GetListCtrl().GetItemCount(); ++row)
      rows.emplace_back(static_cast<const WCHAR*>(list.RowText(row)));
    return rows;
  }
  static std::vector<std::u16string> References(COracleConnection* connection) {
    std::vector<std::u16string> references;
    for (int i = 0; i < connection->Items().GetCount(); ++i)
      references.emplace_back(connection->Items().GetAt(i)->GetName());
    return references;
  }
  // Selects the connection in the tree, as a click does.
  void Select(CMainWnd& window, COracleConnection* connection) {
    COracleConnectionView& tree = *window.GetConnectionView();
    ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, tree.ItemOf(connection)));
    // Commands and their enabling follow the active view. Making the tree active here ensures that
    // the next command acts on this connection and not on rows left selected in the list.
    window.SetActiveView(&tree);
  }
  // Adds to the selection and doesn't clear it: calling with {0, 2} and then {1} would leave three
  // rows selected. An empty list of rows just makes the item view active.
  static void SelectRows(CMainWnd& window, std::initializer_list<int> rows) {
    COracleItemView& list = *window.GetItemView();
    window.SetActiveView(&list);
    for (int row : rows) list.GetListCtrl().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  static bool Enabled(CMainWnd& window, UINT command) { return nx::ui::IsCommandEnabled(window, command); }
  // Sends the command straight to the window without asking Enabled first, so a test can also
  // check what a disabled command does when it arrives anyway.
  static void Command(CMainWnd& window, UINT command) { window.SendMessage(WM_COMMAND, command, 0); }
  static CRect Rect(const CWnd& window) {
    CRect rect;
    window.GetWindowRect(&rect);
    return rect;
  }
  // A missing entry reads as -1, which keeps it apart from a stored 0 such as that of a hidden
  // toolbar.
  static int Stored(const char16_t* entry) { return nx::ui::GetAppProfileInt(kWindowSection, entry, -1); }
  // Separators appear as 0 in the result, so an expected list of IDs checks the grouping of a menu
  // along with its order.
  static std::vector<UINT> Ids(const std::vector<nx::ui::ShownMenuItem>& items) {
    std::vector<UINT> ids;
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
  }

  // The order of these members matters, since they are destroyed in reverse. The plugin goes
  // before the host whose address it was given and before the layer scope, and the temporary
  // folder with the settings file goes last.
  TempFolder folder;
  WindowHost host;
  test::RecordingLayer layer;
  ScopedLayer layerScope{layer};
  COraclePlugin plugin{nullptr};
  nx::ui::testing::RecordingWindow server;
};

// The window and its placement.

TEST_F(ConfigWindowTest, FirstOpeningTakesTheDefaultPlacementAndClosingInTheNormalStateStoresIt) {
  CMainWnd& window = Open();
  EXPECT_FALSE(::IsWindowEnabled(server.m_hWnd)) << "the server's window is disabled while the window is open";
  // The store is empty, so the size comes from the screen: 1280 * 4 / 5 = 1024 and 1024 * 4 / 5 =
  // 819 after rounding down. Starting at (10, 10), the corner lies at 10 + 1024 = 1034 and 10 +
  // 819 = 829.
  EXPECT_EQ(Rect(window), CRect(10, 10, 1034, 829)) << "four fifths of the 1280 by 1024 screen";
  int tree = 0;
  int least = 0;
  window.GetSplitter().GetColumnInfo(0, tree, least);
  EXPECT_EQ(tree, 256);
  EXPECT_TRUE(window.GetToolBar().IsWindowVisible());
  EXPECT_EQ(window.GetActiveView(), window.GetConnectionView());
  CString title;
  window.GetWindowText(title);
  EXPECT_EQ(std::u16string(title), u"Oracle Brivant");

  // The toolbar starts visible, so this command hides it, and the close has a state to store that
  // differs from the default.
  Command(window, kCmdToolBar);
  window.MoveWindow(40, 30, 700, 500);
  Command(window, kCmdExit);
  // Draining the queue lets anything the exit command posted take effect before the checks look
  // for the window.
  nx::ui::PumpMessages();
  EXPECT_EQ(ConfigurationWindow(), nullptr);
  EXPECT_TRUE(::IsWindowEnabled(server.m_hWnd));
  EXPECT_EQ(Stored(u"x"), 40);
  EXPECT_EQ(Stored(u"y"), 30);
  // Width and height are stored, not the right and bottom edges. The reopened window therefore
  // spans 40 + 700 = 740 and 30 + 500 = 530.
  EXPECT_EQ(Stored(u"cx"), 700);
  EXPECT_EQ(Stored(u"cy"), 500);
  EXPECT_EQ(Stored(u"Toolbar"), 0);
  EXPECT_EQ(Stored(u"Tree"), 256);
  // The item view keeps its settings in a section of its own, and they are written by the same
  // close. The default of -1 shows that the entry really was stored.
  EXPECT_EQ(nx::ui::GetAppProfileInt(kItemViewSection, u"0", -1), 250);

  CMainWnd& again = Open();
  EXPECT_EQ(Rect(again), CRect(40, 30, 740, 530));
  EXPECT_FALSE(again.GetToolBar().IsWindowVisible());
}

// Only the position is replaced when it lies off the desktop. The stored size of 600 by 400
// survives, giving 10 + 600 = 610 and 10 + 400 = 410, and a tree width of 3 is raised to the least
// width.
TEST_F(ConfigWindowTest, APlacementOffTheDesktopComesBackAtTenTenAndAMaximisedOrMinimisedCloseKeepsTheStoredOne) {
  nx::ui::WriteAppProfileInt(kWindowSection, u"x", 5000);
  nx::ui::WriteAppProfileInt(kWindowSection, u"y", -3000);
  nx::ui::WriteAppProfileInt(kWindowSection, u"cx", 600);
  nx::ui::WriteAppProfileInt(kWindowSection, u"cy", 400);
  nx::ui::WriteAppProfileInt(kWindowSection, u"Tree", 3);
  CMainWnd& window = Open();
  EXPECT_EQ(Rect(window), CRect(10, 10, 610, 410));
  int tree = 0;
  int least = 0;
  window.GetSplitter().GetColumnInfo(0, tree, least);
  EXPECT_EQ(tree, CMainWnd::kLeastTreeWidth);

  // The first pass takes the window that is already open, and the second opens a new one after the
  // close. The window really stands at x = 10, so an unwanted write would show up as a stored
  // value other than 5000.
  for (int state : {SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED}) {
    CMainWnd& shown = Open();
    shown.ShowWindow(state);
    shown.SendMessage(WM_CLOSE);
    EXPECT_EQ(Stored(u"x"), 5000) << state;
    EXPECT_EQ(Stored(u"cx"), 600) << state;
  }
}

TEST_F(ConfigWindowTest, MinimisingTheWindowMinimisesTheServersWindowAndRestoringRestoresIt) {
  CMainWnd& window = Open();
  // The system command is sent, as the caption button does, because this is the path that carries
  // the server's window along. Minimising also enables that window and restoring disables it
  // again, so both halves have to be changed together.
  window.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(server.IsIconic());
  EXPECT_TRUE(::IsWindowEnabled(server.m_hWnd));
  window.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(server.IsIconic());
  EXPECT_FALSE(::IsWindowEnabled(server.m_hWnd));
}

// The toolbar's, tree's and list's image lists cut their bitmaps into images of the sizes the
// window gives, one per button or kind, and every image holds a drawn picture on the colour
// its list leaves out (none blank, none cut across two pictures).
TEST_F(ConfigWindowTest, TheToolbarTreeAndListShowADrawnPictureInEveryImage) {
  CMainWnd& window = Open();
  // The size is that of one image. The whole strip must be size.cx * count wide: 18 * 9 = 162 for
  // the toolbar, 18 * 3 = 54 for the tree and 14 * 2 = 28 for the list.
  struct Case {
    const char* name;
    HIMAGELIST images;
    SIZE size;
    int count;
  };
  const auto tree = window.GetConnectionView()->m_hWnd;
  const auto list = window.GetItemView()->m_hWnd;
  const Case cases[] = {
      {"toolbar", reinterpret_cast<HIMAGELIST>(window.GetToolBar().SendMessage(TB_GETIMAGELIST)), {18, 16}, 9},
      {"tree", reinterpret_cast<HIMAGELIST>(::SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0)), {18, 16}, 3},
      {"list", reinterpret_cast<HIMAGELIST>(::SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), {14, 14}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<nx::ui::ImageListSource> source = nx::ui::ImageListSourceOf(c.images);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->imageSize.cx, c.size.cx);
    EXPECT_EQ(source->imageSize.cy, c.size.cy);
    // This is fatal because the loop below and the expected strip width both use the count.
    ASSERT_EQ(source->ImageCount(), c.count);
    for (int image = 0; image < c.count; ++image) {
      // Translates an index in the image list into the bitmap that holds the image and its column
      // there, so the pixels can be checked at their source.
      const std::optional<nx::ui::ImagePlace> place = nx::ui::FindImage(*source, image);
      ASSERT_TRUE(place);
      const std::optional<nx::ui::BitmapPixels> drawn =
          nx::ui::DeclaredBitmapPixels(place->bitmap.bitmap.module, place->bitmap.bitmap.id);
      ASSERT_TRUE(drawn) << "image " << image << " is not drawn";
      // A strip of any other width would put column borders through the pictures. The check is
      // also fatal because the pixel index below relies on these dimensions.
      ASSERT_EQ(drawn->size.cx, c.size.cx * c.count);
      ASSERT_EQ(drawn->size.cy, c.size.cy);
      bool pictured = false;
      for (LONG y = 0; y < c.size.cy; ++y) {
        // Scans the part of the strip that belongs to one column. In the toolbar, column 2 covers
        // x from 36 to 53, and its first pixel in row 1 has index 1 * 162 + 36 = 198. A single
        // pixel that isn't the transparent colour is enough.
        for (LONG x = place->column * c.size.cx; x < (place->column + 1) * c.size.cx; ++x)
          pictured =
              pictured || drawn->pixels[static_cast<std::size_t>(y * drawn->size.cx + x)] != place->bitmap.transparent;
      }
      EXPECT_TRUE(pictured) << "image " << image << " is blank";
    }
  }
}

TEST_F(ConfigWindowTest, TheWindowsLargeIconIsTheModulesDrawnIcon) {
  CMainWnd& window = Open();
  const auto icon = reinterpret_cast<HICON>(window.SendMessage(WM_GETICON, ICON_BIG));
  // The handle is traced back to the module and resource ID it was loaded from, which proves where
  // the picture comes from, not merely that some icon is set.
  const std::optional<nx::ui::BitmapSource> source = nx::ui::IconSourceOf(icon);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->module, ResourceInstance());
  EXPECT_EQ(source->id, kIcon);
  const std::optional<nx::ui::BitmapPixels> drawn = nx::ui::DeclaredBitmapPixels(source->module, source->id);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->size.cx, 32);
  EXPECT_EQ(drawn->size.cy, 32);
}

TEST_F(ConfigWindowTest, TheAboutBoxShowsTheWindowsIconAndTheFileVersionAndHelpGoesToTheHost) {
  CMainWnd& window = Open();
  std::u16string version;
  HICON shown = nullptr;
  // The script runs inside the command while the box is open. What it finds is copied into the
  // outer variables, because the dialog's controls can't be asked once the box has closed.
  nx::ui::ScriptedDialogs dialogs{[&version, &shown](CWnd& dialog) {
    CString text;
    dialog.GetDlgItemText(static_cast<int>(kAboutVersionControl), text);
    version = static_cast<const WCHAR*>(text);
    shown = reinterpret_cast<HICON>(dialog.SendDlgItemMessage(static_cast<int>(kAboutIconControl), STM_GETICON));
    EXPECT_TRUE(Click(dialog, IDOK));
  }};
  Command(window, kCmdAbout);
  EXPECT_EQ(dialogs.Shown(), (std::vector<std::u16string>{u"About Oracle Brivant"}));
  const auto icon = reinterpret_cast<HICON>(window.SendMessage(WM_GETICON, ICON_BIG));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(shown, icon) << "the icon control shows the window's icon";
  EXPECT_TRUE(nx::ui::IconSourceOf(icon)) << "closing the box leaves the window its icon";
#ifdef NDEBUG
  // The version text ends differently in a debug build, and NDEBUG selects the expectation, so
  // this test and the plugin must be built with the same setting.
  EXPECT_EQ(version, u"V1.0.0.0 - U");
#else
  EXPECT_EQ(version, u"V1.0.0.0 - U (Debug)");
#endif

  Command(window, kCmdHelpContents);
  Command(window, kCmdHelpSearch);
  EXPECT_EQ(host.helps, (std::vector<std::pair<UINT, DWORD>>{{HELP_INDEX, 0}, {HELP_FINDER, 0}}));
}

// Commands and context menus.

TEST_F(ConfigWindowTest, CommandsAreEnabledByTheActiveViewsSelectionAndTheClipboard) {
  CHubConnection* moc = AddMoc(u"Line", {u"Sim.A", u"Sim.B", u"Sim.C"});
  CMainWnd& window = Open();
  // These commands depend on what is selected in the active view, unlike creating a connection,
  // which stays available with nothing selected.
  const UINT selectionCommands[] = {kCmdDelete, kCmdCut, kCmdCopy, kCmdProperties};
  // Nothing selected in the tree.
  for (UINT command : selectionCommands) EXPECT_FALSE(Enabled(window, command)) << command;
  EXPECT_FALSE(Enabled(window, kCmdNewMocItem));
  EXPECT_TRUE(Enabled(window, kCmdNewMocConnection));

  Select(window, moc);
  for (UINT command : selectionCommands) EXPECT_TRUE(Enabled(window, command)) << command;
  EXPECT_TRUE(Enabled(window, kCmdNewMocItem));
  EXPECT_FALSE(Enabled(window, kCmdNewMesItem));
  EXPECT_FALSE(Enabled(window, kCmdPaste)) << "an empty clipboard";

  // The connection is still selected in the tree, but the list is now active and has no selected
  // rows. The commands must go by the active view alone.
  SelectRows(window, {});
  for (UINT command : selectionCommands) EXPECT_FALSE(Enabled(window, command)) << "no rows " << command;
  EXPECT_FALSE(Enabled(window, kCmdPaste)) << "an empty clipboard";
  SelectRows(window, {0, 2});
  // Properties applies to a single item, so two rows disable it, while deleting, cutting and
  // copying work on several rows at once.
  EXPECT_FALSE(Enabled(window, kCmdProperties));
  for (UINT command : {kCmdDelete, kCmdCut, kCmdCopy}) EXPECT_TRUE(Enabled(window, command)) << command;
  SelectRows(window, {});
  // SelectRows only adds rows, so rows 0 and 2 are cleared by hand to leave row 1 as the single
  // selection.
  window.GetItemView()->GetListCtrl().SetItemState(0, 0, LVIS_SELECTED);
  window.GetItemView()->GetListCtrl().SetItemState(2, 0, LVIS_SELECTED);
  SelectRows(window, {1});
  EXPECT_TRUE(Enabled(window, kCmdProperties));

  // Items on the clipboard: Paste in the list of their kind, and on the tree.
  Command(window, kCmdCopy);
  EXPECT_TRUE(Enabled(window, kCmdPaste));
  Select(window, moc);
  EXPECT_TRUE(Enabled(window, kCmdPaste));
}

TEST_F(ConfigWindowTest, ContextMenusHoldTheEntriesOfWhatWasClicked) {
  CHubConnection* moc = AddMoc(u"Line", {u"Sim.A", u"Sim.B"});
  CMainWnd& window = Open();
  COracleConnectionView& tree = *window.GetConnectionView();
  COracleItemView& list = *window.GetItemView();
  // Must exist before the first right click, as it records each popup menu in place of a user
  // answering it.
  nx::ui::ScriptedPopupMenus menus;

  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(tree.m_hWnd, tree.ItemOf(moc)));
  EXPECT_EQ(tree.GetSelectedConnection(), moc) << "a right click selects";
  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(tree.m_hWnd, tree.Branch(kKindMoc)));
  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(tree.m_hWnd, tree.Branch(kKindMes)));
  // Right-clicking the MES branch moved the selection there, which empties the list. Selecting the
  // connection again brings back rows 0 and 1 for the next two clicks.
  Select(window, moc);
  ASSERT_TRUE(nx::ui::user::RightClickListItem(list.m_hWnd, 0));
  ASSERT_TRUE(nx::ui::user::RightClickListItem(list.m_hWnd, 1));

  const auto shown = menus.Shown();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(Ids(shown[0]), (std::vector<UINT>{kCmdNewMocItem, 0, kCmdCut, kCmdCopy, kCmdDelete, 0, kCmdProperties}));
  EXPECT_EQ(shown[0][0].text, u"New &Item");
  EXPECT_EQ(Ids(shown[1]), (std::vector<UINT>{kCmdNewMocConnection}));
  EXPECT_EQ(Ids(shown[2]), (std::vector<UINT>{kCmdNewMesConnection}));
  EXPECT_EQ(Ids(shown[3]), (std::vector<UINT>{kCmdNewMocItem, 0, kCmdCut, kCmdCopy, kCmdDelete, 0, kCmdProperties}));
  // Index 2 is the Cut entry, because the separator at index 1 counts as an entry too.
  EXPECT_EQ(shown[3][2].text, u"C&ut\tCtrl+X");
}

TEST_F(ConfigWindowTest, ContextMenusOfferPasteOnlyForWhatTheClipboardHoldsOfTheirKind) {
  CHubConnection* moc = AddMoc(u"Line", {u"Sim.A"});
  CMainWnd& window = Open();
  COracleConnectionView& tree = *window.GetConnectionView();
  Select(window, moc);
  Command(window, kCmdCopy);  // the connection
  nx::ui::ScriptedPopupMenus menus;
  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(tree.m_hWnd, tree.Branch(kKindMoc)));
  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(tree.m_hWnd, tree.Branch(kKindMes)));
  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(tree.m_hWnd, tree.ItemOf(moc)));
  const auto shown = menus.Shown();
  ASSERT_EQ(shown.size(), 3u);
  // A copied MOC connection can be pasted on the MOC branch but not on the MES branch. The
  // connection's own menu doesn't offer it either, since what goes into a connection is items.
  EXPECT_EQ(Ids(shown[0]), (std::vector<UINT>{kCmdNewMocConnection, 0, kCmdPaste}));
  EXPECT_EQ(Ids(shown[1]), (std::vector<UINT>{kCmdNewMesConnection}));
  EXPECT_EQ(Ids(shown[2]), (std::vector<UINT>{kCmdNewMocItem, 0, kCmdCut, kCmdCopy, kCmdDelete, 0, kCmdProperties}));
}

// Views and clipboard.

TEST_F(ConfigWindowTest, ACopiedConnectionPastedOnTheTreeBecomesASecondOneWithANumberedNameAndTheSameItems) {
  CHubConnection* moc = AddMoc(u"Line", {u"Sim.A", u"Sim.B"});
  moc->SetPassword(u"secret");
  CMainWnd& window = Open();
  Select(window, moc);
  Command(window, kCmdCopy);
  // A connection is still selected, yet the pasted one becomes its neighbour and not its child.
  // The name Line is taken, so a number is appended, giving Line1.
  Command(window, kCmdPaste);
  EXPECT_EQ(Names(kKindMoc), (std::vector<std::u16string>{u"Line", u"Line1"}));
  auto* pasted = static_cast<CHubConnection*>(plugin.Connections().Find(u"Line1"));
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(References(pasted), (std::vector<std::u16string>{u"Sim.A", u"Sim.B"}));
  EXPECT_EQ(std::u16string(pasted->GetPassword()), u"secret");
  EXPECT_EQ(window.GetConnectionView()->GetSelectedConnection(), pasted) << "the pasted connection is selected";
  // The clipboard is opened and closed inside the lambda, so a failing assertion afterwards can't
  // leave it open for the rest of the tests.
  const auto block = [] {
    OpenClipboard(nullptr);
    auto bytes = nx::ui::GetClipboardBytes(Formats().mocConnection);
    CloseClipboard();
    return bytes;
  }();
  ASSERT_TRUE(block.has_value());
  EXPECT_EQ(std::u16string(block->begin(), block->end()).find(u"secret"), std::u16string::npos)
      << "the password is sealed on the clipboard";

  // Cut takes it away; pasting brings it back.
  Select(window, pasted);
  // Cutting frees the name Line1, so the paste that follows gives the connection back under that
  // name and not under a further number.
  Command(window, kCmdCut);
  EXPECT_EQ(Names(kKindMoc), (std::vector<std::u16string>{u"Line"}));
  Command(window, kCmdPaste);
  EXPECT_EQ(Names(kKindMoc), (std::vector<std::u16string>{u"Line", u"Line1"}));
}

TEST_F(ConfigWindowTest, ItemsOfTheOtherKindAreRefusedOneByOne) {
  CHubConnection* moc = AddMoc(u"Hub", {u"Sim.A"});
  CMesConnection* mes = AddMes(u"Mes", {u"Sim.X", u"Sim.Y"});
  CMainWnd& window = Open();
  Select(window, mes);
  SelectRows(window, {0, 1});
  Command(window, kCmdCopy);

  // On the tree with a MOC connection selected nothing applies.
  Select(window, moc);
  EXPECT_FALSE(Enabled(window, kCmdPaste));
  // The disabled command is sent all the same, to show that the handler itself changes nothing
  // when the clipboard doesn't suit the selected connection.
  Command(window, kCmdPaste);
  // In its list each item is offered and refused.
  SelectRows(window, {});
  Command(window, kCmdPaste);
  EXPECT_EQ(References(moc), (std::vector<std::u16string>{u"Sim.A"}));
  EXPECT_EQ(Rows(*window.GetItemView()), (std::vector<std::u16string>{u"Sim.A"}));

  // Into an MES connection they go, replacing those of the same reference.
  Select(window, mes);
  SelectRows(window, {});
  // The copied items go back into the connection they came from. Replacing by reference keeps the
  // count at two, where plain adding would give four.
  Command(window, kCmdPaste);
  EXPECT_EQ(References(mes), (std::vector<std::u16string>{u"Sim.X", u"Sim.Y"}));
  EXPECT_EQ(Rows(*window.GetItemView()), (std::vector<std::u16string>{u"Sim.X", u"Sim.Y"}));
}

TEST_F(ConfigWindowTest, APastedConnectionKeepsOnlyTheItemsOfItsKind) {
  // A connection with one item of each kind, built outside the plugin. It reaches the plugin only
  // through its clipboard block, so the paste has to do the sorting out.
  CMesConnection source;
  source.SetName(u"Mixed");
  for (COracleItem* item : {static_cast<COracleItem*>(new CHubItem), static_cast<COracleItem*>(new CMesItem)}) {
    item->SetName(item->GetKind() == kKindMoc ? u"Sim.Moc" : u"Sim.Mes");
    ASSERT_GE(source.Items().Add(item), 0);
  }
  const auto bytes = ConnectionBytes(source);
  ASSERT_TRUE(bytes.has_value());
  ASSERT_TRUE(PutOnClipboard(Formats().mesConnection, *bytes));
  CMainWnd& window = Open();
  // No selection is needed first: the tree is the active view of a newly opened window, and a
  // connection can be pasted there without a target.
  Command(window, kCmdPaste);
  auto* pasted = static_cast<COracleConnection*>(plugin.Connections().Find(u"Mixed"));
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(References(pasted), (std::vector<std::u16string>{u"Sim.Mes"}));
}

TEST_F(ConfigWindowTest, SelectedItemsAreDeletedInRowOrderAndTheListShrinksAtOnce) {
  CHubConnection* moc = AddMoc(u"Line", {u"Sim.A", u"Sim.B", u"Sim.C", u"Sim.D", u"Sim.E"});
  CMainWnd& window = Open();
  Select(window, moc);
  COracleItemView& list = *window.GetItemView();
  EXPECT_EQ(list.GetListCtrl().GetItemCount(), 5);
  // These rows hold Sim.B, Sim.C and Sim.E. Each removal shifts the rows behind it: once Sim.B is
  // gone, Sim.C stands at row 1 and Sim.E at row 3. Deleting by the original numbers without
  // allowing for this would hit the wrong items.
  SelectRows(window, {1, 2, 4});
  Command(window, kCmdDelete);
  EXPECT_EQ(list.GetListCtrl().GetItemCount(), 2);
  EXPECT_EQ(Rows(list), (std::vector<std::u16string>{u"Sim.A", u"Sim.D"}));
  EXPECT_EQ(list.GetListCtrl().GetSelectedCount(), 0u);
  EXPECT_EQ(References(moc), (std::vector<std::u16string>{u"Sim.A", u"Sim.D"}));
}

TEST_F(ConfigWindowTest, SelectingABranchEmptiesTheListAndARenamedConnectionMovesToItsPlaceAndStaysSelected) {
  CHubConnection* alpha = AddMoc(u"Alpha", {u"Sim.A"});
  AddMoc(u"Beta");
  AddMoc(u"Gamma");
  CMainWnd& window = Open();
  EXPECT_EQ(Names(kKindMoc), (std::vector<std::u16string>{u"Alpha", u"Beta", u"Gamma"}));
  Select(window, alpha);
  EXPECT_EQ(window.GetItemView()->GetListCtrl().GetItemCount(), 1);
  COracleConnectionView& tree = *window.GetConnectionView();
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, tree.Branch(kKindMoc)));
  EXPECT_EQ(window.GetItemView()->GetListCtrl().GetItemCount(), 0);
  // The list must let go of the connection as well as empty its rows, otherwise later item
  // commands could still reach a connection that is no longer selected.
  EXPECT_EQ(window.GetItemView()->GetShownConnection(), nullptr);

  Select(window, alpha);
  // Delta sorts between Beta and Gamma, so the renamed entry has to move from first to second
  // place. The pointer comparison below shows that the same object was edited and that the
  // selection followed it.
  nx::ui::ScriptedDialogs dialogs{[](CWnd& dialog) {
    EXPECT_TRUE(ReplaceText(dialog, static_cast<int>(kNameControl), u"Delta"));
    EXPECT_TRUE(Click(dialog, IDOK));
  }};
  Command(window, kCmdProperties);
  EXPECT_EQ(Names(kKindMoc), (std::vector<std::u16string>{u"Beta", u"Delta", u"Gamma"}));
  EXPECT_EQ(tree.GetSelectedConnection(), alpha);
  EXPECT_EQ(std::u16string(alpha->GetName()), u"Delta");
  EXPECT_EQ(window.GetItemView()->GetListCtrl().GetItemCount(), 1);
}

TEST_F(ConfigWindowTest, ADoubleClickOnAConnectionOpensItsPropertiesAndOnABranchLeavesItOpen) {
  CMesConnection* mes = AddMes(u"Mes");
  CMainWnd& window = Open();
  COracleConnectionView& tree = *window.GetConnectionView();
  const auto cancel = [](CWnd& dialog) { EXPECT_TRUE(Click(dialog, IDCANCEL)); };
  // One answer is scripted, for the one dialog expected. The count is checked again after the
  // double click on the branch.
  nx::ui::ScriptedDialogs dialogs{cancel};
  ASSERT_TRUE(nx::ui::user::DoubleClickTreeItem(tree.m_hWnd, tree.ItemOf(mes)));
  EXPECT_EQ(dialogs.Shown(), (std::vector<std::u16string>{u"Oracle MES Connection"}));
  ASSERT_TRUE(nx::ui::user::DoubleClickTreeItem(tree.m_hWnd, tree.Branch(kKindMes)));
  // Queued messages are handled before the state is read, so a delayed toggle of the branch would
  // be seen. A tree control normally expands or collapses an item on a double click, which the
  // view has to prevent here.
  nx::ui::PumpMessages();
  EXPECT_NE(tree.GetTreeCtrl().GetItemState(tree.Branch(kKindMes), TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
  EXPECT_EQ(dialogs.Shown().size(), 1u) << "a branch has no properties";
  // The tree's own toggling still works by its button.
  ASSERT_TRUE(nx::ui::user::ClickTreeButton(tree.m_hWnd, tree.Branch(kKindMes)));
  EXPECT_EQ(tree.GetTreeCtrl().GetItemState(tree.Branch(kKindMes), TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
}

TEST_F(ConfigWindowTest, APastedConnectionWhoseNameBreaksTheNameRulesIsRefused) {
  CMainWnd& window = Open();
  struct Case {
    const char16_t* name;
    bool accepted;
  };
  // A leading underscore, a period, a quotation mark and an empty name are refused. An underscore
  // further in is allowed, as the last case shows.
  for (const Case& c :
       {Case{u"_x", false}, Case{u"a.b", false}, Case{u"say\"hi", false}, Case{u"", false}, Case{u"fine_name", true}}) {
    // The bad name is set directly on an object the plugin doesn't know, bypassing the checks of
    // the dialog, so that the paste itself has to apply the rules.
    CHubConnection source;
    source.SetName(c.name);
    const auto bytes = ConnectionBytes(source);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_TRUE(PutOnClipboard(Formats().mocConnection, *bytes));
    window.SetActiveView(window.GetConnectionView());
    Command(window, kCmdPaste);
    EXPECT_EQ(plugin.Connections().Find(c.name) != nullptr, c.accepted);
  }
  EXPECT_EQ(Names(kKindMoc), (std::vector<std::u16string>{u"fine_name"}));
}

// Dialogs.

TEST_F(ConfigWindowTest, AnUntouchedOkChangesAndCreatesNothing) {
  CHubConnection* moc = AddMoc(u"Line", {u"Sim.Ramp"});
  CMainWnd& window = Open();
  Select(window, moc);
  // Adding the objects may have marked them as modified, so the flags of the connection, its item
  // and the item collection are all cleared. The assertion below confirms a clean start; without
  // it, the final check would prove nothing.
  moc->SetModified(false);
  moc->Items().GetAt(0)->SetModified(false);
  moc->Items().SetModified(false);
  ASSERT_FALSE(moc->IsModified());
  const auto pressOk = [](CWnd& dialog) { EXPECT_TRUE(Click(dialog, IDOK)); };
  // One answer for each of the four commands below. The dialogs for new objects are confirmed with
  // nothing entered and must close without creating a thing.
  nx::ui::ScriptedDialogs dialogs{pressOk, pressOk, pressOk, pressOk};
  Command(window, kCmdNewMocConnection);
  Command(window, kCmdNewMesConnection);
  Command(window, kCmdProperties);
  Command(window, kCmdNewMocItem);
  EXPECT_EQ(dialogs.Shown().size(), 4u);
  EXPECT_EQ(plugin.Connections().GetCount(), 1);
  EXPECT_EQ(References(moc), (std::vector<std::u16string>{u"Sim.Ramp"}));
  EXPECT_FALSE(moc->IsModified());
}

TEST_F(ConfigWindowTest, ConnectionNamesFollowTheRulesAndKeepingItsOwnNameIsNoDuplicate) {
  AddMes(u"Taken");
  CMesConnection* own = AddMes(u"Own");
  CMainWnd& window = Open();
  nx::ui::ScriptedMessageBoxes boxes;
  nx::ui::BeepRecorder beeps;
  std::u16string typed;
  nx::ui::ScriptedDialogs dialogs;
  // A leading underscore, then a name that is taken, then a period typed and pasted.
  dialogs.Then([&](CWnd& dialog) {
    EXPECT_TRUE(ReplaceText(dialog, static_cast<int>(kNameControl), u"_hidden"));
    EXPECT_TRUE(Click(dialog, IDOK));
    EXPECT_FALSE(Ended(dialog)) << "the dialog stays open";
    // Differs from the existing name Taken only in case, so this shows that duplicates are found
    // without regard to case.
    EXPECT_TRUE(ReplaceText(dialog, static_cast<int>(kNameControl), u"TAKEN"));
    EXPECT_TRUE(Click(dialog, IDOK));
    const std::size_t before = beeps.Count();
    // The text is entered character by character: the period and the quotation mark are each
    // refused with a beep, and the rest arrives as abc.
    EXPECT_TRUE(ReplaceText(dialog, static_cast<int>(kNameControl), u"a.b\"c"));
    EXPECT_EQ(beeps.Count(), before + 2) << "the period and the quotation mark";
    EXPECT_TRUE(nx::ui::WriteClipboardText(nullptr, u"x.y"));
    HWND name = dialog.GetDlgItem(static_cast<int>(kNameControl))->m_hWnd;
    // Pasted text has to pass the same check as typed text. The whole of x.y is refused with one
    // beep, and the field still reads abc afterwards.
    EXPECT_TRUE(nx::ui::user::Paste(name));
    EXPECT_EQ(beeps.Count(), before + 3);
    CString text;
    dialog.GetDlgItemText(static_cast<int>(kNameControl), text);
    typed = static_cast<const WCHAR*>(text);
    EXPECT_TRUE(Click(dialog, IDCANCEL));
  });
  Command(window, kCmdNewMesConnection);
  EXPECT_EQ(typed, u"abc");
  const auto shown = boxes.Boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, Text(MessageText(kMsgBadName)));
  EXPECT_EQ(shown[1].text, u"A connection with the name 'TAKEN' already exists.");
  EXPECT_EQ(plugin.Connections().GetCount(), 2);

  // Editing with its own name (in another case) and another field is accepted.
  Select(window, own);
  // The duplicate check must leave out the connection being edited, or no connection could be
  // saved under its present name. The changed user ID shows that the other fields are taken over
  // as well.
  dialogs.Then([](CWnd& dialog) {
    EXPECT_TRUE(ReplaceText(dialog, static_cast<int>(kNameControl), u"OWN"));
    EXPECT_TRUE(ReplaceText(dialog, static_cast<int>(kApplicationUserControl), u"mesuser"));
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  Command(window, kCmdProperties);
  // Still the two boxes from the first dialog, so this edit raised no message.
  EXPECT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(std::u16string(own->GetName()), u"OWN");
  EXPECT_EQ(std::u16string(own->GetApplicationUserId()), u"mesuser");
}

TEST_F(ConfigWindowTest, ANewMocConnectionTakesTheCurrentTimeZoneUnlessAnotherIsChosen) {
  // Set before the dialog opens, because the dialog picks its initial zone from the current one.
  // The guard puts the variable back when the test ends.
  const nx::test::ScopedEnvironment tz("TZ", "Asia/Tokyo");
  CString tokyo;
  ASSERT_TRUE(GetTimeZoneDisplayName(u"Asia/Tokyo", tokyo));
  CMainWnd& window = Open();
  std::vector<std::u16string> offered;
  std::u16string selected;
  nx::ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
    auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(kTimeZoneControl)));
    for (int i = 0; i < list->GetCount(); ++i) {
      CString text;
      list->GetLBText(i, text);
      offered.emplace_back(static_cast<const WCHAR*>(text));
    }
    CString text;
    list->GetLBText(list->GetCurSel(), text);
    selected = static_cast<const WCHAR*>(text);
    EXPECT_TRUE(ReplaceText(dialog, static_cast<int>(kNameControl), u"Plant"));
    // The second choice in this list turns off the restriction to good updates, which
    // GetGoodUpdatesOnly confirms below.
    EXPECT_TRUE(nx::ui::user::ChooseItem(dialog, static_cast<int>(kDataUpdatesControl), 1));
    EXPECT_TRUE(Click(dialog, IDOK));
  }};
  Command(window, kCmdNewMocConnection);
  CStringArray keys;
  CString current;
  ASSERT_TRUE(EnumTimeZones(keys, current));
  // The list must offer one entry for each zone that EnumTimeZones finds, so none is dropped or
  // added on the way.
  EXPECT_EQ(offered.size(), static_cast<std::size_t>(keys.GetSize()));
  EXPECT_EQ(selected, std::u16string(tokyo));
  auto* plant = static_cast<CHubConnection*>(plugin.Connections().Find(u"Plant"));
  ASSERT_NE(plant, nullptr);
  // The list shows display names, but the connection stores the zone's key.
  EXPECT_EQ(std::u16string(plant->GetTimeZone()), u"Asia/Tokyo");
  EXPECT_FALSE(plant->GetGoodUpdatesOnly());
  EXPECT_TRUE(plant->IsEnabled());
  EXPECT_EQ(Names(kKindMoc), (std::vector<std::u16string>{u"Plant"}));
}

TEST_F(ConfigWindowTest, AnMesItemOnAnArrayTagIsRefusedWhileAMocItemOnItIsAccepted) {
  CHubConnection* moc = AddMoc(u"Hub");
  CMesConnection* mes = AddMes(u"Mes");
  host.tags[u"Sim.Complex"] = VT_UNKNOWN;
  CMainWnd& window = Open();
  nx::ui::ScriptedMessageBoxes boxes;
  // Makes a script that enters one reference and presses OK. If the reference is refused the
  // dialog stays open, and the script cancels it so that the next command can run.
  const auto enter = [](const char16_t* reference) {
    return [reference](CWnd& dialog) {
      EXPECT_TRUE(ReplaceText(dialog, static_cast<int>(kReferenceControl), reference));
      EXPECT_TRUE(Click(dialog, IDOK));
      if (!Ended(dialog)) {
        EXPECT_TRUE(Click(dialog, IDCANCEL));
      }
    };
  };
  // The scripts are used up in order, three by the MES connection and three by the MOC connection.
  // The fourth is the only one accepted, which leaves five messages. The last repeats the fourth
  // and is refused as a duplicate.
  nx::ui::ScriptedDialogs dialogs{enter(u"Sim.Array"), enter(u"Sim.Complex"), enter(u"Sim.Missing"),
                                  enter(u"Sim.Array"), enter(u"Sim.Missing"), enter(u"Sim.Array")};
  Select(window, mes);
  Command(window, kCmdNewMesItem);
  Command(window, kCmdNewMesItem);
  Command(window, kCmdNewMesItem);
  Select(window, moc);
  Command(window, kCmdNewMocItem);
  Command(window, kCmdNewMocItem);
  Command(window, kCmdNewMocItem);
  const auto shown = boxes.Boxes();
  ASSERT_EQ(shown.size(), 5u);
  // The MES connection gives this message for the array, for the complex tag and also for the
  // missing one, while the MOC connection has a separate message for a tag that doesn't exist.
  for (int i = 0; i < 3; ++i) EXPECT_NE(shown[i].text.find(u"complex or array reference"), std::u16string::npos) << i;
  EXPECT_EQ(shown[0].text.find(u"Tag 'Sim.Array'"), 0u);
  EXPECT_EQ(shown[3].text.find(u"Tag 'Sim.Missing' does not exist"), 0u);
  EXPECT_EQ(shown[4].text, u"An item with the reference 'Sim.Array' already exists.");
  EXPECT_TRUE(References(mes).empty());
  EXPECT_EQ(References(moc), (std::vector<std::u16string>{u"Sim.Array"}));
  EXPECT_EQ(Rows(*window.GetItemView()), (std::vector<std::u16string>{u"Sim.Array"}));
}

TEST_F(ConfigWindowTest, TheExpireRateMustLieBetweenTenMillisecondsAndFortyNineDays) {
  CMesConnection* mes = AddMes(u"Mes");
  CMainWnd& window = Open();
  Select(window, mes);
  struct Case {
    const char16_t* rate;
    int unit;
    bool accepted;
  };
  // The cases lie on both sides of each limit. 49 days are 4,233,600,000 ms, which fits in 32 bits
  // (up to 4,294,967,295), while 50 days are 4,320,000,000 ms and don't. Zero is refused in either
  // unit, and so is an empty field.
  const Case cases[] = {{u"0", CRate::kMilliseconds, false}, {u"0", CRate::kDays, false},
                        {u"9", CRate::kMilliseconds, false}, {u"10", CRate::kMilliseconds, true},
                        {u"49", CRate::kDays, true},         {u"50", CRate::kDays, false},
                        {u"", CRate::kSeconds, false}};
  int accepted = 0;
  for (const Case& c : cases) {
    // Created anew for each case, so the number of boxes counts only the messages of that case.
    nx::ui::ScriptedMessageBoxes boxes;
    // The letter moves on only after an accepted case: the first four cases use Sim.ItemA, the
    // next uses Sim.ItemB and the last two use Sim.ItemC. No reference is entered again once it
    // exists, so the only message possible is about the rate.
    const std::u16string reference = u"Sim.Item" + std::u16string(1, static_cast<char16_t>(u'A' + accepted));
    host.tags[reference] = VT_R8;
    nx::ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
      EXPECT_TRUE(ReplaceText(dialog, static_cast<int>(kReferenceControl), reference));
      EXPECT_TRUE(ReplaceText(dialog, static_cast<int>(kExpireRateControl), c.rate));
      EXPECT_TRUE(nx::ui::user::ChooseItem(dialog, static_cast<int>(kExpireUnitControl), c.unit));
      EXPECT_TRUE(Click(dialog, IDOK));
      if (!Ended(dialog)) {
        EXPECT_TRUE(Click(dialog, IDCANCEL));
      }
    }};
    Command(window, kCmdNewMesItem);
    const auto shown = boxes.Boxes();
    EXPECT_EQ(shown.size(), c.accepted ? 0u : 1u) << std::u16string(c.rate).size() << " " << c.unit;
    if (!shown.empty()) {
      EXPECT_EQ(shown[0].text, Text(MessageText(kMsgBadExpireRate)));
    }
    if (c.accepted) {
      auto* item = static_cast<CMesItem*>(mes->Items().Find(reference.c_str()));
      ASSERT_NE(item, nullptr);
      // The unit was chosen by its position in the list, so this also checks that the list's order
      // matches the values of the CRate units.
      EXPECT_EQ(item->GetExpireRate().resolution, static_cast<DWORD>(c.unit));
      ++accepted;
    }
  }
  EXPECT_EQ(mes->Items().GetCount(), 2);
}

TEST_F(ConfigWindowTest, TheBrowseButtonFillsTheReferenceAndTheDialogOpensOnTheItemsValues) {
  CMesConnection* mes = AddMes(u"Mes");
  auto* item = new CMesItem;
  // Set before the item is added, with a rate and unit that the dialog has to show when it opens.
  item->SetExpireRate(3, CRate::kHours);
  AddItem(mes, item, u"Sim.Level");
  CMainWnd& window = Open();
  Select(window, mes);
  SelectRows(window, {0});
  host.browseAnswer = u"Sim.Ramp";
  std::u16string rate;
  int unit = -1;
  nx::ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
    CString text;
    dialog.GetDlgItemText(static_cast<int>(kExpireRateControl), text);
    rate = static_cast<const WCHAR*>(text);
    unit = static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(kExpireUnitControl)))->GetCurSel();
    // Asking for help must leave the dialog open, since the same script goes on to browse and
    // confirm. The request carries the help context of this dialog.
    EXPECT_TRUE(Click(dialog, kHelpButton));
    EXPECT_TRUE(Click(dialog, static_cast<int>(kBrowseControl)));
    EXPECT_TRUE(Click(dialog, IDOK));
  }};
  ASSERT_TRUE(nx::ui::user::DoubleClickListItem(window.GetItemView()->m_hWnd, 0));
  EXPECT_EQ(rate, u"3");
  EXPECT_EQ(unit, static_cast<int>(CRate::kHours));
  EXPECT_EQ(host.helps, (std::vector<std::pair<UINT, DWORD>>{{HELP_CONTEXT, 1003}}));
  // The item created at the start is edited in place: its reference changes from Sim.Level to
  // Sim.Ramp, while the untouched expire rate is kept.
  EXPECT_EQ(std::u16string(item->GetReference()), u"Sim.Ramp");
  EXPECT_EQ(item->GetExpireRate().rate, 3u);
  EXPECT_EQ(Rows(*window.GetItemView()), (std::vector<std::u16string>{u"Sim.Ramp"}));
}

}  // namespace
}  // namespace nx::oralink::config
