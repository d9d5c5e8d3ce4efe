// The dialog templates, control IDs, bitmaps, texts and help topics of the user and user
// list dialogs.
#pragma once

#include "platform/win/types.h"

namespace nx::users {

// The user dialog.
inline constexpr UINT kUserDialog = 205;
inline constexpr UINT kUserNameEdit = 1007;
inline constexpr UINT kUserDescriptionEdit = 1027;
inline constexpr UINT kUserPasswordEdit = 9982;
inline constexpr UINT kUserConfirmEdit = 1311;
inline constexpr UINT kUserProjectRightBox = 1046;
inline constexpr UINT kUserSecondRightBox = 1047;
inline constexpr UINT kUserStatusBarRightBox = 1048;
inline constexpr UINT kUserEventLogRightBox = 1094;
inline constexpr int kMaxUserNameChars = 31;
inline constexpr int kMaxPasswordChars = 15;
inline constexpr DWORD kUserHelpTopic = 3015;

// The user list dialog.
inline constexpr UINT kUserListDialog = 203;
inline constexpr UINT kUserList = 1309;
inline constexpr UINT kUserNew = 1020;
inline constexpr UINT kUserProperties = 1310;
inline constexpr UINT kUserDelete = 1262;
inline constexpr DWORD kUserListHelpTopic = 3016;

// Bitmaps: the list's small icons (a user, a fixed user), then the tool buttons' enabled
// and disabled pictures, which the user list shares with the other record lists.
inline constexpr UINT kUserIcons = 434;
inline constexpr UINT kNewBitmap = 421;
inline constexpr UINT kPropertiesBitmap = 422;
inline constexpr UINT kPropertiesDisabledBitmap = 423;
inline constexpr UINT kDeleteBitmap = 424;
inline constexpr UINT kDeleteDisabledBitmap = 425;

// Texts.
inline constexpr UINT kMsgNoUserName = 2840;
inline constexpr UINT kMsgPasswordsDiffer = 2841;
inline constexpr UINT kMsgUserNameTaken = 2842;  // the name
inline constexpr UINT kMsgPasswordRequired = 2856;
inline constexpr UINT kTextUserNameTitle = 5158;
inline constexpr UINT kTextDescriptionTitle = 5185;
inline constexpr UINT kMsgConfirmUserDelete = 5209;

}  // namespace nx::users
