// The texts of the application object, by ID (their wording is in the resource file).
#pragma once

#include "platform/win/types.h"

namespace nx::app {

enum AppTextId : UINT {
  kEvtNoDrivers = 1801,
  kEvtStopTimedOut = 1802,  // seconds
  kEvtCloseAfterFailedSave = 1804,
  kMsgUserTableNotLoaded = 1834,
  kEvtProjectClosing = 3806,      // project path
  kEvtUserLoggedIn = 3840,        // user name
  kEvtUserLoggedOut = 3841,       // user name
  kEvtUnsavedChangesLost = 2881,  // project path
  kMsgDdeClientsConnected = 3843,
  kEvtReady = 3844,  // the configuration page's address
  kTextUntitled = 5172,
  kMsgSaveChanges = 5173,
  kTextDefaultAdapter = 5152,
  kMsgDisconnectClients = 5180,        // client count
  kTextAdapterAddress = 5283,          // address
  kTextAdapterWithDescription = 5284,  // interface description, address
  kTextOpenFilter = 5137,
  kTextProjectExtension = 5174,
  kTextSaveFilter = 5206,
  kMsgSaveAsLegacy = 5207,
  kMsgClearEventLog = 5223,
  kMsgShortcutCreated = 5277,           // project path
  kMsgShortcutNotCreated = 5278,        // project path
  kMsgDisconnectFastDdeClients = 5286,  // client count
  kTextApplicationName = 20002,
  kTextProgramBaseName = 20003,
  kTextClsid = 20007,
  kTextMutexName = 20008,
  kTextShortcutName = 20012,
  kEvtServerStarting = 20013,  // program version
  kTextOracleProgId = 20014,
};

// What a later start asks of the running server over the instance lock's socket.
inline constexpr const char* kShowRequest = "show";
inline constexpr const char* kForegroundRequest = "foreground";

}  // namespace nx::app
