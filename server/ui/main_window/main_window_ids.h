// The numbers the configuration window is built from: the messages other parts of the
// server send its main window, the object types it routes, the current user's rights bits,
// the editions that change its shape, and the commands, strings and resources it uses.
#pragma once

#include "platform/win/types.h"
#include "server/model/channel_runtime/tag_generation.h"
#include "server/model/records/object_messages.h"
#include "server/project/editing/main_window_messages.h"

namespace nx::ui::main_window {

// ---- messages of the main window (WPARAM and LPARAM as each says) ----
// The object model's and the project editor's messages, each with the object in LPARAM:
// added, changed, removed (relayed to the view that shows the object's type), select (null:
// nothing), and the bulk-update bracket (WPARAM 1 at its start, 0 at its end).
inline constexpr UINT kObjectAddedMessage = nx::model::kObjectAddedMessage;
inline constexpr UINT kObjectChangedMessage = nx::model::kObjectChangedMessage;
inline constexpr UINT kObjectRemovedMessage = nx::project::editing::kObjectDeletedMessage;
inline constexpr UINT kSelectObjectMessage = nx::project::editing::kSelectObjectMessage;
inline constexpr UINT kBulkUpdateMessage = nx::project::editing::kBatchUpdateMessage;
// LPARAM the CTagDatabaseContainer of the tags a driver generated; sent by the driver's thread.
inline constexpr UINT kAddGeneratedTagsMessage = nx::model::kAddGeneratedTagsMessage;
inline constexpr UINT kUserMessage = 0x0400;
// LPARAM the view that passes the focus on to the next pane.
inline constexpr UINT kActivateNextPaneMessage = kUserMessage + 305;
// WPARAM 1 when a host released its last client on its own, 0 when asked to; posted.
inline constexpr UINT kClientsReleasedMessage = kUserMessage + 311;
// LPARAM the help context to show.
inline constexpr UINT kShowHelpTopicMessage = kUserMessage + 402;

// ---- record types (CTableObj::GetType) ----
inline constexpr short kTypeChannel = 0;
inline constexpr short kTypeDevice = 1;
inline constexpr short kTypeTagGroup = 2;
inline constexpr short kTypeTag = 3;
inline constexpr short kTypeAlias = 4;
inline constexpr short kTypeAdvancedGroup = 8;
inline constexpr short kTypeAdvancedTag = 9;

// ---- bits of the current user's rights word ----
inline constexpr DWORD kRightUserManager = 1u << 0;
inline constexpr DWORD kRightDefaultUser = 1u << 1;
inline constexpr DWORD kRightModifyProject = 1u << 2;
inline constexpr DWORD kRightChangeSettings = 1u << 3;
inline constexpr DWORD kRightStopWithClients = 1u << 4;
inline constexpr DWORD kRightClearEventLog = 1u << 5;

// ---- editions (the resource file's edition code) ----
// Without the configuration panes: the window lives in the notification area.
inline constexpr int kEditionTrayOnly = 21;
// With one help command.
inline constexpr int kEditionSingleHelp = 12;

// ---- commands ----
inline constexpr UINT kCommandSaveAs = 40001;
inline constexpr UINT kCommandEnd = 40002;
inline constexpr UINT kCommandHelpContents = 40003;
inline constexpr UINT kCommandHelpFinder = 40004;
inline constexpr UINT kCommandAbout = 40005;
inline constexpr UINT kCommandDelete = 40006;
inline constexpr UINT kCommandProperties = 40007;
inline constexpr UINT kCommandNewTag = 40010;
inline constexpr UINT kCommandNewChannel = 40019;
inline constexpr UINT kCommandNewDevice = 40021;
inline constexpr UINT kCommandDriverHelp = 40025;
inline constexpr UINT kCommandSupport = 40026;
inline constexpr UINT kCommandNewTagGroup = 40031;
inline constexpr UINT kCommandImportCsv = 40034;
inline constexpr UINT kCommandExportCsv = 40035;
inline constexpr UINT kCommandAliases = 40036;
inline constexpr UINT kCommandSettings = 40039;
inline constexpr UINT kCommandStopRuntime = 40040;
inline constexpr UINT kCommandLogIn = 40041;
inline constexpr UINT kCommandUserManager = 40043;
inline constexpr UINT kCommandLogOut = 40044;
inline constexpr UINT kCommandClearEvents = 40046;
inline constexpr UINT kCommandPrintEvents = 40047;
inline constexpr UINT kCommandEventPrintSettings = 40048;
inline constexpr UINT kCommandEventPrintPreview = 40049;
inline constexpr UINT kCommandDiagnostics = 40052;
inline constexpr UINT kCommandCopyItemIds = 40053;
inline constexpr UINT kCommandAutoScroll = 40055;
inline constexpr UINT kCommandOpcTestClient = 40058;
inline constexpr UINT kCommandShortcut = 40059;
inline constexpr UINT kCommandDcomConfig = 40061;
inline constexpr UINT kCommandShutDown = 40062;
inline constexpr UINT kCommandOpcDiagnostics = 40064;
inline constexpr UINT kCommandExchangeClient = 40072;
inline constexpr UINT kCommandSaveEvents = 40073;
inline constexpr UINT kCommandDataLogger = 40076;
inline constexpr UINT kCommandOracleConnector = 40079;
// The six kinds of new advanced tag.
inline constexpr UINT kNewAdvancedTagCommands[] = {40077, 40078, 40080, 40081, 40082, 40083};
inline constexpr UINT kCommandFileNew = 57600;
inline constexpr UINT kCommandFileOpen = 57601;
inline constexpr UINT kCommandFileSave = 57603;
inline constexpr UINT kCommandUndo = 57643;
inline constexpr UINT kCommandHelp = 57670;
// The focus to the next pane (the tree, the tag view, the event pane, round).
inline constexpr UINT kCommandNextPane = 57680;
inline constexpr UINT kCommandViewToolBar = 59392;
inline constexpr UINT kCommandViewStatusBar = 59393;
inline constexpr UINT kCommandCut = 57635;
inline constexpr UINT kCommandCopy = 57634;
inline constexpr UINT kCommandPaste = 57637;

// ---- resources ----
inline constexpr UINT kMainMenu = 104;
inline constexpr UINT kToolBar = 105;
inline constexpr UINT kTimerStatus = 1;
inline constexpr UINT kTimerStatusMs = 250;

// ---- strings ----
inline constexpr UINT kTextBusy = 1890;
inline constexpr UINT kTextIdle = 1891;
inline constexpr UINT kTextNoDcom = 1892;
inline constexpr UINT kTextUntitled = 5172;
inline constexpr UINT kTextSingleHelp = 5360;

// ---- show states of the saved placement ----
inline constexpr int kStateMinimized = -1;
inline constexpr int kStateNormal = 0;
inline constexpr int kStateMaximized = 1;

}  // namespace nx::ui::main_window
