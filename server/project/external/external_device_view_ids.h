// The resources of the external device view: its dialog template, its tree, the pictures of
// its items and the texts of its placeholders.
#pragma once

#include "platform/win/types.h"

namespace nx::project::external {

inline constexpr UINT kExternalDeviceTemplate = 474;
inline constexpr UINT kExternalDeviceTree = 1184;
// Eight 16-pixel images: channel, device, group, open group, stopped channel, idle device,
// root placeholder, channel placeholder.
inline constexpr UINT kExternalDeviceImages = 410;
inline constexpr UINT kTextAddFirstChannel = 5350;
inline constexpr UINT kTextAddFirstDevice = 5351;

}  // namespace nx::project::external
