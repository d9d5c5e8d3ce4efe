// The commands of the client's main window.
#pragma once

#include "platform/win/types.h"

namespace nx::opctarvel {

// Numbers the menu commands, which main_wnd.cpp uses both to build its menu and to register
// handlers; 0 must stay free because it marks a separator there.
enum CommandId : UINT {
  kCmdNewServer = 32800,
  kCmdOpenLayout = 32801,
  kCmdSaveLayout = 32802,
  kCmdExit = 57665,
  kCmdNewGroup = 32810,
  kCmdNewItem = 32811,
  kCmdRemove = 32812,
  kCmdActivate = 32813,
  kCmdDeactivate = 32814,
  kCmdReadCache = 32820,
  kCmdReadDevice = 32821,
  kCmdAsyncReadCache = 32822,
  kCmdAsyncReadDevice = 32823,
  kCmdWrite = 32824,
  kCmdRefresh = 32825,
  kCmdAutoBuild = 32826,
};

}  // namespace nx::opctarvel
