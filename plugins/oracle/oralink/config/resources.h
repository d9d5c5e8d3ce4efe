// The configuration window's resources: its command, dialog, control, bitmap and string IDs,
// and the menu and accelerators it is built from. The texts, dialog templates, bitmaps and
// the module's version record are registered for the module in resources.cpp.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/geometry.h"
#include "platform/ui/keyboard.h"
#include "platform/win/types.h"

namespace nx::oralink::config {

// Menu, accelerators, toolbar and window title.
inline constexpr UINT kMainResource = 30000;
inline constexpr UINT kIcon = 30003;
inline constexpr UINT kTreeImages = 30001;
inline constexpr UINT kItemImages = 30005;
// The images the toolbar, tree and list cut from their bitmaps.
inline constexpr SIZE kToolBarImageSize{18, 16};
inline constexpr SIZE kTreeImageSize{18, 16};
inline constexpr SIZE kItemImageSize{14, 14};

// Commands.
inline constexpr UINT kCmdExit = 51000;
inline constexpr UINT kCmdNewMocConnection = 51001;
inline constexpr UINT kCmdNewMesConnection = 51002;
inline constexpr UINT kCmdNewMocItem = 51003;
inline constexpr UINT kCmdDelete = 51004;
inline constexpr UINT kCmdProperties = 51005;
inline constexpr UINT kCmdHelpContents = 51006;
inline constexpr UINT kCmdHelpSearch = 51007;
inline constexpr UINT kCmdAbout = 51008;
inline constexpr UINT kCmdNewMesItem = 51009;
inline constexpr UINT kCmdCut = 51010;
inline constexpr UINT kCmdCopy = 51011;
inline constexpr UINT kCmdPaste = 51012;
inline constexpr UINT kCmdToolBar = 59392;

// Dialogs.
inline constexpr UINT kMocConnectionDialog = 30002;
inline constexpr UINT kMesConnectionDialog = 30004;
inline constexpr UINT kMocItemDialog = 30008;
inline constexpr UINT kMesItemDialog = 30009;
inline constexpr UINT kAboutDialog = 30015;

// Controls.
inline constexpr UINT kUserNameControl = 32000;
inline constexpr UINT kPasswordControl = 32001;
inline constexpr UINT kConnectStringControl = 32002;
inline constexpr UINT kEnabledControl = 32003;
inline constexpr UINT kNameControl = 32004;
inline constexpr UINT kApplicationUserControl = 32005;
inline constexpr UINT kTimeZoneControl = 32006;
inline constexpr UINT kExpireRateControl = 32010;
inline constexpr UINT kExpireUnitControl = 32011;
inline constexpr UINT kReferenceControl = 32012;
inline constexpr UINT kDataUpdatesControl = 32013;
inline constexpr UINT kBrowseControl = 32014;
inline constexpr UINT kAboutIconControl = 32015;
inline constexpr UINT kAboutVersionControl = 32016;
inline constexpr UINT kHelpButton = 9;

// Strings.
inline constexpr UINT kTextTitle = 30000;
inline constexpr UINT kTextMocBranch = 52500;
inline constexpr UINT kTextMesBranch = 52502;
inline constexpr UINT kTextReferenceColumn = 52506;

// Profile sections.
inline constexpr const char16_t* kWindowSection = u"Oracle Brivant\\Main Window";
inline constexpr const char16_t* kItemViewSection = u"Oracle Brivant\\Item View";

// The string of the module's table; empty when it has none.
CString ResourceText(UINT id);

// The window's menu bar and its accelerator table, made anew for each window.
HMENU BuildMainMenu();
HACCEL BuildAccelerators();

// The module whose resources the window uses.
HINSTANCE ResourceInstance();

}  // namespace nx::oralink::config
