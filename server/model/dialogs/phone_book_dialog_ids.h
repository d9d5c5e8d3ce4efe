// The dialog templates, control IDs, bitmaps and help topics of the phone book dialog
// and its entry dialog.
#pragma once

#include "platform/win/types.h"

namespace nx::model {

// The phone book dialog.
inline constexpr UINT kPhoneBookDialog = 418;
inline constexpr UINT kPhoneBookList = 1022;
inline constexpr UINT kPhoneBookNew = 1024;
inline constexpr UINT kPhoneBookProperties = 1025;
inline constexpr UINT kPhoneBookDelete = 1026;
inline constexpr DWORD kPhoneBookHelpTopic = 3009;

// Its bitmaps: the list's small icons, then each tool button's enabled and disabled picture.
inline constexpr UINT kPhoneBookIcons = 420;
inline constexpr UINT kPhoneBookNewBitmap = 421;
inline constexpr UINT kPhoneBookPropertiesBitmap = 422;
inline constexpr UINT kPhoneBookPropertiesDisabledBitmap = 423;
inline constexpr UINT kPhoneBookDeleteBitmap = 424;
inline constexpr UINT kPhoneBookDeleteDisabledBitmap = 425;

// The entry dialog.
inline constexpr UINT kPhoneBookEntryDialog = 419;
inline constexpr UINT kEntryNameEdit = 1007;
inline constexpr UINT kEntryNumberEdit = 1026;
inline constexpr UINT kEntryDescriptionEdit = 1027;
inline constexpr DWORD kPhoneBookEntryHelpTopic = 3010;

}  // namespace nx::model
