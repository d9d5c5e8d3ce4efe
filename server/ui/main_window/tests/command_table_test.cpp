// The command table: every enable and check rule, paste by the formats on the clipboard, and
// the frame that asks the table whenever a menu or a tool bar needs a command's state.
#include "server/ui/main_window/command_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/user_input.h"
#include "server/computed/computed_tag_group.h"
#include "server/model/channel_runtime/channel_diagnostics_window.h"
#include "server/model/channel_runtime/channel_runtime_services.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/ui/main_window/device_view.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tests/main_frame_test_support.h"

namespace nx::ui::main_window::test {
namespace {

// Checks command states at two levels. Most tests fill a CommandContext by hand, starting from
// Base(), and compare what EvaluateCommand returns; the others open the main frame on the
// fixture's project and send it real commands. A result has three parts: whether the table rules
// the command at all, whether it is enabled, and its check mark. The clipboard, the channel and
// the device are real objects that keep their state between rows, so the tests set them back where
// a later row or test depends on it.
constexpr DWORD kModify = kRightModifyProject;

// Puts one empty block of each format on the process's clipboard (none: empties it).
void OfferFormats(const std::vector<UINT>& formats) {
  // A failed assertion leaves this helper only, not the test that called it.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The block is a single zero byte: the paste rule is tested on which formats are present, and
  // nothing here reads the content.
  for (UINT format : formats) nx::ui::SetClipboardBytes(format, {0});
  CloseClipboard();
}

// A user who may change the project, with no clients, in the device tree.
CommandContext Base() {
  CommandContext context;
  context.rights = kModify;
  context.pane = CommandPane::kDeviceTree;
  // Asks the real clipboard at the time of evaluation, so what OfferFormats put there last decides
  // the paste rule.
  context.formatAvailable = [](UINT format) { return IsClipboardFormatAvailable(format) != FALSE; };
  return context;
}

// Supplies one object of each kind the rules tell apart: a channel, a device in it, a tag group, a
// tag and an advanced sub-group. A test puts one of these pointers in a context to stand for the
// selection; the project holds the objects.
class CommandTableTest : public MainFrameTest {
 protected:
  CommandTableTest() {
    BuildProject();
    channel = static_cast<CChannel*>(Find(u"Channel1", kTypeChannel));
    // Find is given the qualified name and the type code, and the cast relies on that code:
    // kTypeDevice goes with CDevice.
    device = static_cast<CDevice*>(Find(u"Channel1.Device1", kTypeDevice));
    group = Find(u"Channel1.Device1.G1", kTypeTagGroup);
    tag = Find(u"Channel1.Device1.Counter", kTypeTag);
    // Made here because the rules treat a sub-group unlike the advanced root: cut and copy are
    // open to the first and closed to the second. The fixture keeps the pointer for selecting and
    // does not delete it.
    subGroup = new CAdvancedTagGroup();
    subGroup->SetName(u"Sub");
    project.GetAdvancedTagRoot().AddTagGroup(subGroup);
  }
  // Empties the clipboard so that formats offered by one test are not found by the next.
  ~CommandTableTest() override { OfferFormats({}); }

  CChannel* channel = nullptr;
  CDevice* device = nullptr;
  CTableObj* group = nullptr;
  CTableObj* tag = nullptr;
  CAdvancedTagGroup* subGroup = nullptr;
};

// One row of a rule table: set changes the base context, and enabled and check are the expected
// results. A null set means the base context is evaluated as it stands.
struct Rule {
  const char* name;
  UINT id;
  std::function<void(CommandContext&)> set;
  bool enabled;
  // -1 stands for a command without a check mark; 0 and 1 are unchecked and checked. Rows that
  // leave it out therefore also assert that no check state is given.
  int check = -1;
};

void ExpectRules(const std::vector<Rule>& rules) {
  for (const Rule& rule : rules) {
    // The context is built anew for each row, so changes to it do not add up. Changes a row makes
    // to a project object do last.
    CommandContext context = Base();
    if (rule.set) rule.set(context);
    const CommandState state = EvaluateCommand(rule.id, context);
    // Tested apart from enabled, because an unruled command is left to other handlers and must not
    // pass here as merely greyed.
    EXPECT_TRUE(state.ruled) << rule.name;
    EXPECT_EQ(state.enabled, rule.enabled) << rule.name;
    EXPECT_EQ(state.check, rule.check) << rule.name;
  }
}

TEST_F(CommandTableTest, EveryCommandFollowsItsRule) {
  // Replaces the whole mask instead of adding to it: rights(kRightStopWithClients) also takes away
  // the modify right that Base() gave.
  auto rights = [](DWORD r) { return [r](CommandContext& c) { c.rights = r; }; };
  auto select = [](CTableObj* object) { return [object](CommandContext& c) { c.selected = object; }; };
  CAdvancedTagGroup* root = &project.GetAdvancedTagRoot();
  // Rows for a command mostly pair a context that meets its rule with ones that miss a single
  // condition. For the data logger, dataLoggerReady with the base modify right gives enabled, and
  // the same flag with rights 0 gives disabled. The last row takes an ID without a rule of its
  // own: while busy is set, it too comes back as ruled and disabled.
  const std::vector<Rule> rules = {
      {"save as: modify right", kCommandSaveAs, nullptr, true},
      {"save as: modified project", kCommandSaveAs, [](CommandContext& c) { c.rights = 0, c.projectModified = true; },
       true},
      {"save: neither", kCommandFileSave, rights(0), false},
      {"new: no clients", kCommandFileNew, nullptr, true},
      {"open: clients without stop right", kCommandFileOpen, [](CommandContext& c) { c.clients = 2; }, false},
      {"open: clients with stop right", kCommandFileOpen,
       [](CommandContext& c) { c.clients = 2, c.rights = kRightStopWithClients; }, true},
      {"end: tags pending", kCommandEnd, [](CommandContext& c) { c.autoTagPending = true; }, false},
      {"shut down: clients", kCommandShutDown, [](CommandContext& c) { c.clients = 1; }, false},
      {"help contents", kCommandHelpContents, rights(0), true},
      {"help finder", kCommandHelpFinder, rights(0), true},
      {"about", kCommandAbout, rights(0), true},
      {"support", kCommandSupport, rights(0), true},
      {"dcom configuration", kCommandDcomConfig, rights(0), true},
      {"help", kCommandHelp, rights(0), true},
      {"delete: nothing selected", kCommandDelete, nullptr, false},
      {"delete: a device", kCommandDelete, select(device), true},
      {"delete: without right", kCommandDelete, [&](CommandContext& c) { c.selected = device, c.rights = 0; }, false},
      {"delete: a device awaiting generated tags", kCommandDelete,
       [&](CommandContext& c) {
         // This changes the device itself, not the context, so it outlasts the row.
         device->SetAutoTagCreatePending(true);
         c.selected = device;
       },
       false},
      {"cut: a channel", kCommandCut,
       [&](CommandContext& c) {
         // Undoes the flag set by the row before, so the two rows have to stay in this order.
         // Later rows select the same device, and the import row expects it to be enabled.
         device->SetAutoTagCreatePending(false);
         c.selected = channel;
       },
       true},
      {"cut: the advanced root", kCommandCut, select(root), false},
      {"cut: an advanced sub-group", kCommandCut, select(subGroup), true},
      {"copy: a tag", kCommandCopy, select(tag), true},
      {"copy: the advanced root", kCommandCopy, select(root), false},
      {"copy: without right", kCommandCopy, [&](CommandContext& c) { c.selected = tag, c.rights = 0; }, false},
      {"copy: event rows", kCommandCopy,
       [](CommandContext& c) { c.pane = CommandPane::kEventPane, c.rights = 0, c.selectedEventRows = 1; }, true},
      {"copy: no event rows", kCommandCopy, [&](CommandContext& c) { c.pane = CommandPane::kEventPane; }, false},
      {"undo", kCommandUndo, [](CommandContext& c) { c.undoAvailable = true; }, true},
      {"undo: nothing to undo", kCommandUndo, nullptr, false},
      {"undo: without right", kCommandUndo, [](CommandContext& c) { c.undoAvailable = true, c.rights = 0; }, false},
      {"properties: a tag group", kCommandProperties, select(group), true},
      {"properties: in the event pane", kCommandProperties,
       [&](CommandContext& c) { c.selected = group, c.pane = CommandPane::kEventPane; }, false},
      {"properties: the advanced root", kCommandProperties, select(root), false},
      {"new tag: within a device", kCommandNewTag, [](CommandContext& c) { c.treeWithinDevice = true; }, true},
      {"new tag: advanced tree", kCommandNewTag,
       [](CommandContext& c) { c.treeWithinDevice = true, c.advancedTree = true; }, false},
      {"new advanced tag", kNewAdvancedTagCommands[0],
       [](CommandContext& c) { c.advancedTree = true, c.advancedGroupSelected = true; }, true},
      {"new advanced tag: device tree", kNewAdvancedTagCommands[5],
       [](CommandContext& c) { c.advancedGroupSelected = true; }, false},
      {"new channel: drivers", kCommandNewChannel, [](CommandContext& c) { c.drivers = 2; }, true},
      {"new channel: no driver", kCommandNewChannel, nullptr, false},
      {"new device: within a channel", kCommandNewDevice, [](CommandContext& c) { c.treeWithinChannel = true; }, true},
      {"new device: nothing", kCommandNewDevice, nullptr, false},
      {"new group: within a device", kCommandNewTagGroup, [](CommandContext& c) { c.treeWithinDevice = true; }, true},
      {"new group: advanced group", kCommandNewTagGroup,
       [](CommandContext& c) { c.advancedTree = true, c.advancedGroupSelected = true; }, true},
      {"new group: advanced tree, device selection", kCommandNewTagGroup,
       [](CommandContext& c) { c.advancedTree = true, c.treeWithinDevice = true; }, false},
      {"driver help", kCommandDriverHelp, [](CommandContext& c) { c.drivers = 1, c.rights = 0; }, true},
      {"driver help: no driver", kCommandDriverHelp, nullptr, false},
      {"import: a device", kCommandImportCsv, select(device), true},
      {"import: a channel", kCommandImportCsv, select(channel), false},
      {"import: without right", kCommandImportCsv, [&](CommandContext& c) { c.selected = group, c.rights = 0; }, false},
      {"export: a group without right", kCommandExportCsv, [&](CommandContext& c) { c.selected = group, c.rights = 0; },
       true},
      {"export: a tag", kCommandExportCsv, select(tag), false},
      {"aliases", kCommandAliases, [](CommandContext& c) { c.anyChannelWithDevices = true; }, true},
      {"aliases: no device", kCommandAliases, nullptr, false},
      {"settings", kCommandSettings, rights(kRightChangeSettings), true},
      {"settings: no right", kCommandSettings, nullptr, false},
      {"stop runtime", kCommandStopRuntime, [](CommandContext& c) { c.clients = 1, c.rights = kRightStopWithClients; },
       true},
      {"stop runtime: no clients", kCommandStopRuntime, rights(kRightStopWithClients), false},
      {"log in: default user", kCommandLogIn, rights(kRightDefaultUser), true},
      {"log in: a user", kCommandLogIn, nullptr, false},
      {"user manager", kCommandUserManager, rights(kRightUserManager), true},
      {"user manager: no right", kCommandUserManager, nullptr, false},
      {"log out: a user", kCommandLogOut, nullptr, true},
      {"log out: default user", kCommandLogOut, rights(kRightDefaultUser), false},
      {"clear events", kCommandClearEvents,
       [](CommandContext& c) { c.rights = kRightClearEventLog, c.eventRecords = 3; }, true},
      {"clear events: empty log", kCommandClearEvents, rights(kRightClearEventLog), false},
      {"clear events: no right", kCommandClearEvents, [](CommandContext& c) { c.eventRecords = 3; }, false},
      {"print events", kCommandPrintEvents, [](CommandContext& c) { c.eventRecords = 1; }, true},
      {"print settings: empty log", kCommandEventPrintSettings, nullptr, false},
      {"print preview", kCommandEventPrintPreview, [](CommandContext& c) { c.eventRecords = 1; }, true},
      {"save events: empty log", kCommandSaveEvents, nullptr, false},
      {"auto scroll on", kCommandAutoScroll, [](CommandContext& c) { c.eventAutoScroll = true; }, true, 1},
      {"auto scroll off", kCommandAutoScroll, nullptr, true, 0},
      {"copy item IDs: tag view", kCommandCopyItemIds,
       [&](CommandContext& c) { c.selected = tag, c.pane = CommandPane::kTagView, c.rights = 0; }, true},
      {"copy item IDs: tree", kCommandCopyItemIds, select(device), false},
      {"test client present", kCommandOpcTestClient, [](CommandContext& c) { c.testClientPresent = true; }, true},
      {"test client absent", kCommandOpcTestClient, nullptr, false},
      {"exchange client present", kCommandExchangeClient, [](CommandContext& c) { c.exchangeClientPresent = true; },
       true},
      {"exchange client absent", kCommandExchangeClient, nullptr, false},
      {"shortcut: saved project", kCommandShortcut, nullptr, true},
      {"shortcut: new project", kCommandShortcut, [](CommandContext& c) { c.projectNew = true; }, false},
      {"OPC diagnostics capturing", kCommandOpcDiagnostics, [](CommandContext& c) { c.opcCapturing = true; }, true, 1},
      {"OPC diagnostics idle", kCommandOpcDiagnostics, rights(0), true, 0},
      {"data logger", kCommandDataLogger, [](CommandContext& c) { c.dataLoggerReady = true; }, true},
      {"data logger: no right", kCommandDataLogger, [](CommandContext& c) { c.dataLoggerReady = true, c.rights = 0; },
       false},
      {"oracle connector", kCommandOracleConnector, [](CommandContext& c) { c.oracleHostPresent = true; }, true},
      {"oracle connector: no host", kCommandOracleConnector, nullptr, false},
      {"tool bar shown", kCommandViewToolBar, [](CommandContext& c) { c.toolBarVisible = true; }, true, 1},
      {"status bar hidden", kCommandViewStatusBar, nullptr, true, 0},
      {"busy: help too", kCommandHelp, [](CommandContext& c) { c.busy = true; }, false},
      {"busy: an unlisted command", 40090, [](CommandContext& c) { c.busy = true; }, false},
  };
  ExpectRules(rules);
}

// In the normal edition the state depends on the selected object; in the tray edition it comes
// from anyChannelStarted, with no selection at all.
TEST_F(CommandTableTest, DiagnosticsFollowTheSelectedChannelOrInTheTrayEditionAnyStartedChannel) {
  channel->Start();
  ASSERT_TRUE(channel->IsStarted());
  auto select = [](CTableObj* object) { return [object](CommandContext& c) { c.selected = object; }; };
  channel->EnableDiagnostics(false);
  // A selected channel gets check 0 even while the command is greyed. The rows below without a
  // selected channel expect -1, no check state.
  ExpectRules({{"a channel without diagnostics", kCommandDiagnostics, select(channel), false, 0}});
  // The same channel is used with only this switch changed, which shows that the switch decides
  // whether the command is enabled.
  channel->EnableDiagnostics(true);
  ExpectRules({
      {"no selection", kCommandDiagnostics, nullptr, false},
      {"a device", kCommandDiagnostics, select(device), false},
      {"a channel with diagnostics", kCommandDiagnostics, select(channel), true, 0},
      {"tray edition, a started channel", kCommandDiagnostics,
       [](CommandContext& c) { c.edition = kEditionTrayOnly, c.anyChannelStarted = true; }, true},
      {"tray edition, none started", kCommandDiagnostics, [](CommandContext& c) { c.edition = kEditionTrayOnly; },
       false},
  });
  channel->EnableDiagnostics(false);
}

// Only a selected channel without devices lacks one; the tray edition selects nothing.
TEST_F(CommandTableTest, DiagnosticsLackADeviceOnASelectedChannelWithout) {
  // Never added to the project, so it has no devices; the fixture's channel, which has Device1, is
  // the counterpart.
  CChannel empty;
  struct Case {
    const char* name;
    CTableObj* selected;
    int edition;
    bool lacking;
  };
  // The last case selects the same empty channel as the first and differs in the edition alone,
  // which turns the answer from true to false.
  for (const Case& c :
       {Case{"a channel without devices", &empty, 0, true}, Case{"a channel with a device", channel, 0, false},
        Case{"a device", device, 0, false}, Case{"tray edition", &empty, kEditionTrayOnly, false}}) {
    CommandContext context = Base();
    context.selected = c.selected;
    context.edition = c.edition;
    EXPECT_EQ(DiagnosticsLackADevice(context), c.lacking) << c.name;
  }
}

// A diagnostics window that only counts its closing.
class CountedWindow final : public model::ChannelDiagnosticsWindow {
 public:
  // Holds a reference to the counter, so the counter has to outlive the window.
  explicit CountedWindow(int& destroyed) : m_destroyed(destroyed) {}
  void OnTxFrame(const BYTE*, DWORD) override {}
  void OnRxFrame(const BYTE*, DWORD) override {}
  void Destroy() override {
    ++m_destroyed;
    // The window ends itself, so it must be created with new and not be touched after Destroy.
    delete this;
  }

 private:
  int& m_destroyed;
};

// Stands in for the channel services and counts the windows made and closed. The counters live
// here rather than in the windows, since a window is gone by the time its closing is checked. The
// wizard and property calls are stubs that report no result.
class DiagnosticsWindows final : public model::ChannelServices {
 public:
  model::ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel*) override {
    ++made;
    // Returned as a bare pointer; the window frees itself in Destroy.
    return new CountedWindow(destroyed);
  }
  CChannel* RunNewChannelWizard(CChannelTable*, CWnd*, CDriver*) override { return nullptr; }
  bool RunNewChannelProperties(CChannelTable*, CChannel*, CWnd*) override { return false; }
  void EditChannel(CChannelTable*, CChannel*, CWnd*) override {}
  void Pause(DWORD) override {}
  int made = 0;
  int destroyed = 0;
};

TEST_F(CommandTableTest, TheDiagnosticsCommandOpensAndClosesTheSelectedChannelsWindow) {
  DiagnosticsWindows windows;
  // Declared after windows and so destroyed before it, which means the installed pointer does not
  // outlast the object it refers to.
  model::ScopedChannelServices installed{&windows};
  channel->Start();
  channel->EnableDiagnostics(true);
  // Set before the frame is opened, because the command is enabled only for a user with the rights
  // and state its rule asks for.
  host.rights = kModify;
  CAppMainFrame& main = Open();
  main.OnProjectOpened();
  main.GetDeviceView()->SelectObject(channel);
  // The test stops here if the command is greyed, so a failure below points at the handler and not
  // at the rule.
  ASSERT_TRUE(nx::ui::IsCommandEnabled(main, kCommandDiagnostics));
  // SendMessage returns once the command has been handled, so the counter can be checked on the
  // next line without pumping messages.
  main.SendMessage(WM_COMMAND, kCommandDiagnostics);
  EXPECT_EQ(windows.made, 1);
  EXPECT_TRUE(channel->AreDiagnosticsActive());
  // The same command closes the window when it is open. This also has to happen before the test
  // ends: the window writes to a counter in windows, which is local to the test.
  main.SendMessage(WM_COMMAND, kCommandDiagnostics);
  EXPECT_EQ(windows.destroyed, 1);
  EXPECT_FALSE(channel->AreDiagnosticsActive());
  channel->EnableDiagnostics(false);
}

// The commands that open what the application owns hand the main window to the application.
TEST_F(CommandTableTest, TheToolsCommandsAskTheApplicationToOpenWhatItOwns) {
  // The modify right is for the data logger and the settings right for the settings command; each
  // is greyed without its own.
  host.rights = kModify | kRightChangeSettings;
  host.dataLoggerReady = true;
  host.oracleHost = true;
  CAppMainFrame& main = Open();
  main.OnProjectOpened();
  for (const UINT command : {kCommandOpcDiagnostics, kCommandDataLogger, kCommandOracleConnector}) {
    main.SendMessage(WM_COMMAND, command);
  }
  // Compares the whole list, so a command that opened something twice, or in another order than
  // the loop sent them, would fail.
  EXPECT_EQ(host.opened, (std::vector<std::u16string>{u"OPC diagnostics", u"data logger", u"Oracle"}));
  // Goes through the menu like a user, and the choice takes effect when messages are pumped. Only
  // the last entry is compared, since the three earlier ones are still in the list.
  ASSERT_TRUE(nx::ui::user::ChooseMenuCommand(main.m_hWnd, kCommandSettings));
  nx::ui::PumpMessages();
  EXPECT_EQ(host.opened.back(), u"settings");
}

TEST_F(CommandTableTest, TheHelpMenusDialogsOpenOverTheMainWindow) {
  CAppMainFrame& main = Open();
  main.OnProjectOpened();
  for (const UINT command : {kCommandAbout, kCommandDriverHelp, kCommandSupport}) {
    ASSERT_TRUE(nx::ui::user::ChooseMenuCommand(main.m_hWnd, command)) << command;
    // Pumped after each choice, so the first command is carried out before the next is chosen and
    // the order in host.opened is fixed.
    nx::ui::PumpMessages();
  }
  EXPECT_EQ(host.opened, (std::vector<std::u16string>{u"About", u"Driver help", u"Technical support"}));
}

TEST_F(CommandTableTest, PasteIsEnabledByTheFormatsTheSelectionTakes) {
  // The selection and the pane decide which formats count. The three flags at the end have
  // defaults, so tree cases can leave them out.
  struct Case {
    const char* name;
    CommandPane pane;
    CTableObj* selected;
    std::vector<UINT> formats;
    bool enabled;
    // The flags are given by position after enabled. A row ending in true, false, true therefore
    // reads as enabled, not the advanced tree, within a device.
    bool advanced = false;
    bool withinDevice = false;
    bool advancedGroup = false;
  };
  // The rows show that a format counts by place. A channel block can be pasted with nothing
  // selected or on a channel, but not on a tag group; a tag block is taken in the tag view within
  // a device, and refused there outside one or when the advanced tree is shown.
  const std::vector<Case> cases = {
      {"tree, nothing: a channel", CommandPane::kDeviceTree, nullptr, {g_cfChannel}, true},
      {"tree, nothing: a device", CommandPane::kDeviceTree, nullptr, {g_cfDevice}, false},
      {"tree, channel: a device", CommandPane::kDeviceTree, channel, {g_cfDevice}, true},
      {"tree, channel: a channel", CommandPane::kDeviceTree, channel, {g_cfChannel}, true},
      {"tree, channel: only a tag", CommandPane::kDeviceTree, channel, {g_cfTag}, false},
      {"tree, device: a tag", CommandPane::kDeviceTree, device, {g_cfTag}, true},
      {"tree, group: a group", CommandPane::kDeviceTree, group, {g_cfTagGroup}, true},
      {"tree, group: a channel", CommandPane::kDeviceTree, group, {g_cfChannel}, false},
      {"advanced, nothing: a group", CommandPane::kAdvancedTree, nullptr, {g_cfAdvancedTagGroup}, true},
      {"advanced, nothing: a tag", CommandPane::kAdvancedTree, nullptr, {g_cfAdvancedTag}, false},
      {"advanced, group: a tag", CommandPane::kAdvancedTree, subGroup, {g_cfAdvancedTag}, true},
      {"tag view within a device: a tag", CommandPane::kTagView, tag, {g_cfTag}, true, false, true},
      {"tag view outside a device: a tag", CommandPane::kTagView, nullptr, {g_cfTag}, false},
      {"tag view within a device: a group", CommandPane::kTagView, nullptr, {g_cfTagGroup}, false, false, true},
      {"advanced tag view: an advanced tag",
       CommandPane::kTagView,
       nullptr,
       {g_cfAdvancedTag},
       true,
       true,
       false,
       true},
      {"advanced tag view: a tag", CommandPane::kTagView, nullptr, {g_cfTag}, false, true, false, true},
      {"event pane", CommandPane::kEventPane, nullptr, {g_cfChannel}, false},
  };
  for (const Case& c : cases) {
    // Replaces what the previous case offered, so exactly this case's formats are on the clipboard
    // when the rule asks.
    OfferFormats(c.formats);
    CommandContext context = Base();
    context.pane = c.pane;
    context.selected = c.selected;
    context.advancedTree = c.advanced;
    context.treeWithinDevice = c.withinDevice;
    context.advancedGroupSelected = c.advancedGroup;
    const CommandState state = EvaluateCommand(kCommandPaste, context);
    EXPECT_TRUE(state.ruled && state.enabled == c.enabled) << c.name;
    // The same context is evaluated again with only the rights removed. For the cases that were
    // enabled this shows that paste needs a right as well as a fitting format.
    context.rights = 0;
    EXPECT_FALSE(EvaluateCommand(kCommandPaste, context).enabled) << c.name << " without right";
  }
  // A tag in the device tree is a tag view's object: its own handlers decide.
  CommandContext context = Base();
  // Base() has the device tree as its pane, and it is this pairing with a tag that is left
  // unruled. The tag view case above selects the same tag and is ruled.
  context.selected = tag;
  EXPECT_FALSE(EvaluateCommand(kCommandPaste, context).ruled);
}

// Shows the two answers for these commands: without clients the table has no say, and with one
// client it rules them and disables them. The context has the modify right but no right to stop
// with clients.
TEST_F(CommandTableTest, RecentProjectsAreGreyedOnlyWhileClientsKeepTheProject) {
  CommandContext context = Base();
  // The range includes both ends, so the last recent file entry is tested too.
  for (UINT id = kFirstRecentFile; id <= kLastRecentFile; ++id) EXPECT_FALSE(EvaluateCommand(id, context).ruled);
  context.clients = 1;
  for (UINT id = kFirstRecentFile; id <= kLastRecentFile; ++id) {
    const CommandState state = EvaluateCommand(id, context);
    EXPECT_TRUE(state.ruled && !state.enabled) << id;
  }
  // The ID just below the first ruled one stays unruled even though a client is still set in the
  // context, so the client rule does not reach beyond the table's range.
  EXPECT_FALSE(EvaluateCommand(kFirstRuledCommand - 1, context).ruled);
}

TEST_F(CommandTableTest, TheFrameAsksTheTableAndNamesTheLoggedInUserInItsMenu) {
  host.rights = kModify;
  CAppMainFrame& main = Open();
  main.OnProjectOpened();
  EXPECT_TRUE(nx::ui::IsCommandEnabled(main, kCommandNewChannel));
  // Nothing is selected yet, so there is no channel to hold a device. Selecting one below is the
  // single change that enables the command.
  EXPECT_FALSE(nx::ui::IsCommandEnabled(main, kCommandNewDevice));
  main.GetDeviceView()->SelectObject(channel);
  EXPECT_TRUE(nx::ui::IsCommandEnabled(main, kCommandNewDevice));
  EXPECT_TRUE(nx::ui::IsCommandEnabled(main, kCommandDelete));
  // Being busy overrides the selection that had just enabled this command. It is switched off
  // again before the menu texts are read.
  main.SetBusy(true);
  EXPECT_FALSE(nx::ui::IsCommandEnabled(main, kCommandNewDevice));
  main.SetBusy(false);

  // Positions count from 0, so this is the fourth menu of the bar. Moving a menu in front of it
  // would make the lookup below miss the command.
  CMenu* users = CMenu::FromHandle(::GetMenu(main.m_hWnd))->GetSubMenu(3);
  // The item's text is written while the menu's command states are updated, so the update has to
  // run before each reading; without it the text would still be that of the previous user.
  auto logOutText = [&] {
    nx::ui::UpdateMenuCommandUI(*users, main, true);
    CString text;
    users->GetMenuString(kCommandLogOut, text, MF_BYCOMMAND);
    return std::u16string(text);
  };
  host.userName = u"ann";
  // The name is added after the command's own text, whose ampersand marks the access key.
  EXPECT_EQ(logOutText(), u"Log &Out ann");
  host.rights = kRightDefaultUser;
  // The user name is still "ann" here. The default user right alone brings back the plain text, so
  // the name shows only for a user who has logged in.
  EXPECT_EQ(logOutText(), nx::test::ServerMessage(5215));
}

}  // namespace
}  // namespace nx::ui::main_window::test
