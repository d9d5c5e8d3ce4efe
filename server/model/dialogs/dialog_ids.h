// The dialog templates, control IDs and help topics of the object model's
// dialogs.
#pragma once

#include "platform/win/types.h"

namespace nx::model {

// The tag group name dialog.
inline constexpr UINT kTagGroupNameDialog = 415;
inline constexpr UINT kGroupNameEdit = 1007;
inline constexpr UINT kGroupLocalTagCount = 1013;  // its text formats the group's own tag count
inline constexpr UINT kGroupTotalTagCount = 1014;  // its text formats the tags with the sub-groups'
inline constexpr DWORD kTagGroupNameHelpTopic = 3012;

// The address hint dialog.
inline constexpr UINT kAddressHintDialog = 443;
inline constexpr UINT kAddressHintList = 1095;
inline constexpr UINT kAddressHintType = 1096;  // the data types the list shows
inline constexpr UINT kAddressHintNote = 1097;  // says when the driver has no help

// The driver help dialog.
inline constexpr UINT kDriverHelpDialog = 452;
inline constexpr UINT kDriverHelpList = 1061;
// The help command the dialog asks a driver for: its help file's contents.
inline constexpr UINT kDriverHelpContentsCommand = 3;

}  // namespace nx::model
