// Templates and controls of the driver's pages. The wizard and the property form of a page
// share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::s7listen::pages {

// The channel's communication parameters: the port the driver listens on.
inline constexpr UINT kPortWizard = 20311;
inline constexpr UINT kPortProperty = 30311;
inline constexpr UINT kPort = 1000;
inline constexpr int kPortDigits = 5;

// The device's CPU settings: the rack and slot a controller connects to.
inline constexpr UINT kCpuWizard = 5105;
inline constexpr UINT kCpuProperty = 5205;
inline constexpr UINT kRack = 1004;
inline constexpr UINT kSlot = 1005;
inline constexpr UINT kRackSpin = 1012;
inline constexpr UINT kSlotSpin = 1013;

// The pages name no help topic of their own.
inline constexpr DWORD kNoHelp = 0;

}  // namespace nx::s7listen::pages
