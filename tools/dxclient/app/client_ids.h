// The numbers the client's windows share: the texts of its text module, its commands, the
// notifications its panes receive and the messages between its windows.
#pragma once

#include "platform/sync/message_queue.h"
#include "platform/win/types.h"

namespace nx::dxclient {

// Texts of "dxclient_text.dll".
enum AppTextId : UINT {
  kTextNoSupportFile = 5008,      // the technical support dialog without its file
  kTextConfigurationView = 5040,  // the caption's name of the configuration view
  kTextMonitorView = 5041,        // and of the monitor view
  kTextRegistryKey = 20000,       // the registry key of the profile settings
  kTextAppTitle = 20001,          // application name, profile name and main window title
  kTextAboutFirst = 20003,        // three texts of the about box
  kTextAboutSecond = 20004,
  kTextAboutThird = 20005,
  kTextInstanceName = 20007,  // names the lock that marks a running instance
  kTextWindowClass = 20008,   // the main window's class name
  kTextPageAddress = 20009,   // "%s": the address of the page that shows the windows
};

// Commands.
enum CommandId : UINT {
  kCmdAddMachine = 40001,
  kCmdHelpContents = 40007,
  kCmdHelpFinder = 40008,
  kCmdAbout = 40009,
  kCmdTechnicalSupport = 40010,
  kCmdProperties = 40012,
  kCmdRemove = 40013,
  kCmdDeleteRecord = 40015,
  kCmdConfigurationView = 40016,
  kCmdEditRecord = 40017,
  kCmdMonitorView = 40018,
};

// The pane notification (WM_USER+1): wParam a code, lParam its argument.
inline constexpr UINT kNotifyPanesMessage = WM_USER + 1;
inline constexpr UINT kActivateNextPaneMessage = WM_USER + 3;
inline constexpr UINT kDropPairMessage = WM_USER + 4;

enum NotifyCode : WPARAM {
  kNotifyRepaint = 1000,
  kNotifyRepaintToo = 1001,
  kNotifyRecordsChanged = 1003,
  kNotifyDisable = 1004,
  kNotifySelected = 1005,
  kNotifyMachineAdded = 1006,
  kNotifyMachineRemoved = 1007,
  kNotifyViewMode = 1008,
};

// Help context numbers.
inline constexpr DWORD kHelpConnectionDialog = 1000;
inline constexpr DWORD kHelpMachineNameDialog = 1002;

}  // namespace nx::dxclient
