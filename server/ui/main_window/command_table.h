// When each command of the main window is available: one rule per command of the menus and
// the tool bar, from the current user's rights, the connected clients, the active pane and
// its selection, the project's state and the clipboard. The frame gathers what the rules
// read into a CommandContext whenever the framework asks for a command's state; the rules
// themselves touch no window.
#pragma once

#include <functional>

#include "platform/win/types.h"

class CTableObj;

namespace nx::ui::main_window {

// The first command whose state the frame decides; every command from here on is disabled
// while the frame is busy.
inline constexpr UINT kFirstRuledCommand = 1027;
inline constexpr UINT kLastRuledCommand = 65535;
// The recent-project items of the File menu.
inline constexpr UINT kFirstRecentFile = 57616;
inline constexpr UINT kLastRecentFile = 57631;

// The pane whose selection the edit commands act on.
enum class CommandPane {
  kDeviceTree,
  kAdvancedTree,
  kTagView,
  kEventPane,
  kOther,
};

struct CommandContext {
  bool busy = false;
  DWORD rights = 0;
  int clients = 0;
  // The application waits for a driver's generated tags.
  bool autoTagPending = false;
  int edition = 0;
  bool projectModified = false;
  // A new project that was never saved.
  bool projectNew = false;
  bool undoAvailable = false;
  CommandPane pane = CommandPane::kOther;
  // The pane of the trees shows the advanced tree; the tag view lists advanced tags.
  bool advancedTree = false;
  // The configuration object selected in the active pane; null for none.
  CTableObj* selected = nullptr;
  // The device view's selection lies within a device, or within a channel.
  bool treeWithinDevice = false;
  bool treeWithinChannel = false;
  // The advanced tree's selection is an advanced tag group.
  bool advancedGroupSelected = false;
  int selectedEventRows = 0;
  DWORD eventRecords = 0;
  bool eventAutoScroll = false;
  int drivers = 0;
  bool anyChannelWithDevices = false;
  bool anyChannelStarted = false;
  bool testClientPresent = false;
  bool exchangeClientPresent = false;
  bool opcCapturing = false;
  bool dataLoggerReady = false;
  bool oracleHostPresent = false;
  bool toolBarVisible = false;
  bool statusBarVisible = false;
  // Whether the clipboard offers a format.
  std::function<bool(UINT format)> formatAvailable;
};

struct CommandState {
  // False: the table leaves the command to its own handlers.
  bool ruled = false;
  bool enabled = false;
  // -1: no check mark is set; 0 or 1: the check mark.
  int check = -1;
};

CommandState EvaluateCommand(UINT id, const CommandContext& context);

// Whether the selected channel lacks the device that Channel Diagnostics needs: a channel
// starts, and so has frames to show, only once it has a device.
bool DiagnosticsLackADevice(const CommandContext& context);

}  // namespace nx::ui::main_window
