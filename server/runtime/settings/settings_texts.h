// The IDs of the texts of the settings in the resource file.
#pragma once

#include "platform/win/types.h"

namespace nx::settings {

inline constexpr UINT kMsgSettingsAtNextStart = 1863;
inline constexpr UINT kTextEndpointHeading = 1924;
inline constexpr UINT kTextPolicyHeading = 1925;
inline constexpr UINT kTextModeHeading = 1926;
inline constexpr UINT kMsgDefaultProjectMissing = 2113;  // the project's path
inline constexpr UINT kMsgEmptyEndpointUrl = 2890;
inline constexpr UINT kMsgDuplicateEndpointUrl = 2891;  // the URL
inline constexpr UINT kTextProjectFilter = 5137;
inline constexpr UINT kTextSettingsCaption = 5156;
inline constexpr UINT kTextProjectExtension = 5174;
inline constexpr UINT kTextDefaultProjectTitle = 5295;
// The choices of the "Exit Options" list, one text each from here on.
inline constexpr UINT kTextFirstExitOption = 5900;
inline constexpr UINT kTextSecondExitOption = 5901;
inline constexpr UINT kTextThirdExitOption = 5902;
inline constexpr UINT kTextFourthExitOption = 5903;

}  // namespace nx::settings
