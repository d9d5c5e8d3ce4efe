// The numbers of the OPC test client's resources in "tarvelres.dll": its texts (the window's
// title, its menus, columns and event messages), its dialog templates and their controls.
// The client loads the module by name from the program folder.
#pragma once

#include "platform/win/types.h"

namespace nx::tarvelres {

inline constexpr const WCHAR* kModuleName = u"tarvelres.dll";

enum Text : UINT {
  kTextTitle = 100,
  // The columns of the item list, the property list and the event pane.
  kTextItemId = 110,
  kTextDataType = 111,
  kTextValue = 112,
  kTextTimestamp = 113,
  kTextQuality = 114,
  kTextUpdateCount = 115,
  kTextProperty = 116,
  kTextPropertyValue = 117,
  kTextEvent = 118,
  // The menus: a popup's title, then its commands' texts.
  kTextMenuFile = 200,
  kTextMenuNewServer = 201,
  kTextMenuOpenLayout = 202,
  kTextMenuSaveLayout = 203,
  kTextMenuExit = 204,
  kTextMenuEdit = 210,
  kTextMenuNewGroup = 211,
  kTextMenuNewItem = 212,
  kTextMenuRemove = 213,
  kTextMenuActivate = 214,
  kTextMenuDeactivate = 215,
  kTextMenuTools = 220,
  kTextMenuReadCache = 221,
  kTextMenuReadDevice = 222,
  kTextMenuAsyncReadCache = 223,
  kTextMenuAsyncReadDevice = 224,
  kTextMenuWrite = 225,
  kTextMenuRefresh = 226,
  kTextMenuAutoBuild = 227,
  // Event messages ("%s" and "%d" as they say).
  kTextConnected = 300,         // ProgID
  kTextConnectFailed = 301,     // ProgID, error
  kTextAutoBuilt = 302,         // ProgID, groups, items, left out
  kTextAutoBuildFailed = 303,   // ProgID, where, error
  kTextItemRefused = 304,       // item ID, error
  kTextGroupRefused = 305,      // group name, error
  kTextWriteRefused = 306,      // item ID, error
  kTextWrongType = 307,         // text, type name
  kTextReadFailed = 308,        // item ID, error
  kTextCallFailed = 309,        // group name, error
  kTextServerShutdown = 310,    // ProgID, reason
  kTextLayoutUnreadable = 311,  // path, reason
  kTextLayoutUnwritable = 312,  // path
  kTextLayoutOpened = 313,      // path
  kTextLayoutSaved = 314,       // path
  kTextNoGroup = 315,
  kTextNoItem = 316,
  kTextWritten = 317,  // item ID, value
  kTextNoServer = 318,
  kTextLayoutFilter = 319,  // the file dialogs' filter description
};

enum Dialog : UINT {
  kDialogServer = 1000,
  kDialogGroup = 1001,
  kDialogItem = 1002,
  kDialogWrite = 1003,
};

// Controls of the dialogs.
enum Control : UINT {
  kControlProgId = 1100,
  kControlGroupName = 1110,
  kControlUpdateRate = 1111,
  kControlDeadband = 1112,
  kControlActive = 1113,
  kControlItemId = 1120,
  kControlBrowseTree = 1121,
  kControlItemActive = 1123,
  kControlWriteItem = 1130,
  kControlWriteType = 1131,
  kControlWriteValue = 1132,
};

}  // namespace nx::tarvelres
