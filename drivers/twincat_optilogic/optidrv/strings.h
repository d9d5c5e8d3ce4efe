// IDs of the OptiLogic driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::optilogic::strings {

inline constexpr UINT kBindFailed = 1503;
inline constexpr UINT kFrameErrors = 2501;
inline constexpr UINT kWriteFrameErrors = 2502;
inline constexpr UINT kPanelNotSupported = 2511;
inline constexpr UINT kModuleNotSupported = 2512;
inline constexpr UINT kBaseNotSupported = 2513;
inline constexpr UINT kNoPanel = 2600;
inline constexpr UINT kNoSlotModule = 2601;
inline constexpr UINT kPanelAddressType = 2603;
inline constexpr UINT kModuleAddressType = 2604;
inline constexpr UINT kModuleOutOfRange = 2605;
inline constexpr UINT kPanelOutOfRange = 2606;
inline constexpr UINT kNoBase = 2607;
inline constexpr UINT kWritePanelAddressType = 2653;
inline constexpr UINT kWriteModuleAddressType = 2654;
inline constexpr UINT kWriteModuleOutOfRange = 2655;
inline constexpr UINT kWritePanelOutOfRange = 2656;
inline constexpr UINT kModuleError = 2700;
inline constexpr UINT kPanelError = 2701;
inline constexpr UINT kPortError = 2702;
inline constexpr UINT kModuleWriteFailed = 2800;
inline constexpr UINT kPanelWriteFailed = 2801;
inline constexpr UINT kPortWriteFailed = 2802;
inline constexpr UINT kMemoryAllocationError = 2900;
inline constexpr UINT kBaseConfigFailed = 2901;
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kDeviceIdHint = 4790;
inline constexpr UINT kNoDescription = 6000;

}  // namespace nx::optilogic::strings
