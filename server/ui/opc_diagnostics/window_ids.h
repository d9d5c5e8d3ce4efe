// The resource and command numbers of the OPC diagnostics window: its menu, dialogs,
// controls, texts and commands.
#pragma once

#include "platform/win/types.h"

namespace nx::opcdiagui {

// Resources.
inline constexpr UINT kMenu = 482;
// These values have to match the numbers under which the resource module holds its resources, so a
// change here needs the same change there.
inline constexpr UINT kFindDialog = 483;
inline constexpr UINT kToolBar = 484;
inline constexpr UINT kOptionsDialog = 485;
inline constexpr UINT kFilterDialog = 486;
inline constexpr UINT kFilterStateImages = 489;

// Commands of the frame.
inline constexpr UINT kOpenCommand = 57601;
// CreateWindowAccelerators casts the command numbers it uses to WORD, so they have to stay at or
// below 65535. The value 0 is taken as well, because Popup turns it into a separator.
inline constexpr UINT kSaveAsCommand = 40001;
inline constexpr UINT kCloseCommand = 40002;
inline constexpr UINT kAutoScrollCommand = 40070;
inline constexpr UINT kOptionsCommand = 40071;
// The numbers do not follow the menu's order. That order comes from the lists in CreateWindowMenu,
// so a command can move in the menu without being renumbered.
inline constexpr UINT kFilterCommand = 40068;
inline constexpr UINT kHelpCommand = 57670;
inline constexpr UINT kShowToolBarCommand = 59392;
// No row of kCaptions holds this number, so CommandText returns an empty string for it.
inline constexpr UINT kHelpTopic = 3032;
// Commands of the event view.
inline constexpr UINT kStartCaptureCommand = 40066;
inline constexpr UINT kStopCaptureCommand = 40067;
inline constexpr UINT kClearCommand = 40069;
inline constexpr UINT kFindCommand = 57636;
// The menu item and the F3 accelerator share this number, so both send the same command.
inline constexpr UINT kFindNextCommand = 40065;

// Options dialog controls.
inline constexpr UINT kAutoStartupBox = 1232;
inline constexpr UINT kAutoSaveBox = 1233;
inline constexpr UINT kMaximumEventsEdit = 1234;
inline constexpr UINT kMaximumEventsSpin = 1235;
// Filter dialog controls.
inline constexpr UINT kFilterTree = 1223;
inline constexpr UINT kCheckAllButton = 1224;
inline constexpr UINT kUncheckAllButton = 1225;
// Find dialog controls.
inline constexpr UINT kFindTextEdit = 9986;
inline constexpr UINT kMatchCaseBox = 9987;
inline constexpr UINT kSearchDetailsBox = 9988;
inline constexpr UINT kFindButton = 9989;

// Texts.
inline constexpr UINT kOpenFailedText = 1884;
inline constexpr UINT kSaveFailedText = 1885;
inline constexpr UINT kDateHeader = 5160;
inline constexpr UINT kTimeHeader = 5161;
inline constexpr UINT kEventHeader = 5166;
inline constexpr UINT kDetailHeader = 5249;
inline constexpr UINT kTitleFormat = 5276;
inline constexpr UINT kNoMatchText = 5304;
inline constexpr UINT kOpenFilter = 5305;
inline constexpr UINT kSaveFilter = 5306;
inline constexpr UINT kFileExtension = 5307;
// The captions of the menu's popups and commands.
inline constexpr UINT kFileMenuText = 48200;
// A popup has no command number, so its caption goes to WindowText directly and CommandText cannot
// find it.
inline constexpr UINT kCaptureMenuText = 48201;
inline constexpr UINT kViewMenuText = 48202;
inline constexpr UINT kHelpMenuText = 48203;
// Command captions reach the menu through kCaptions, which pairs 57601 with 48210 for example. A
// new command in the menu therefore needs its number, its text, a row in that table and a place in
// CreateWindowMenu.
inline constexpr UINT kOpenText = 48210;
inline constexpr UINT kSaveAsText = 48211;
inline constexpr UINT kCloseText = 48212;
inline constexpr UINT kStartCaptureText = 48213;
inline constexpr UINT kStopCaptureText = 48214;
inline constexpr UINT kClearText = 48215;
inline constexpr UINT kFindText = 48216;
inline constexpr UINT kFindNextText = 48217;
inline constexpr UINT kFilterText = 48218;
inline constexpr UINT kOptionsText = 48219;
inline constexpr UINT kAutoScrollText = 48220;
inline constexpr UINT kToolBarText = 48221;
inline constexpr UINT kHelpText = 48222;

// Registry sections below the application's key.
inline constexpr const char16_t* kWindowSection = u"OPC Diagnostics Window";
// The doubled backslash is a single character that separates a key from its subkey, so this
// section lies below kWindowSection. The parent's name is spelled out again here and in the
// sections that follow, so they have to be renamed together.
inline constexpr const char16_t* kEventViewSection = u"OPC Diagnostics Window\\Event View";
inline constexpr const char16_t* kPathsSection = u"OPC Diagnostics Window\\Paths";
inline constexpr const char16_t* kFindSection = u"OPC Diagnostics Window\\Find";
inline constexpr const char16_t* kOptionsSection = u"OPC Diagnostics Window\\Options";
inline constexpr const char16_t* kFilterSection = u"OPC Diagnostics Window\\Filter";

}  // namespace nx::opcdiagui
