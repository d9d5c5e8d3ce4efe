// The IDs of the texts the Modbus Plus network layer logs and the channel settings show; each
// driver on the layer carries them in its string table.
#pragma once

#include "platform/win/types.h"

namespace mbplus::messages {

inline constexpr UINT kNoLibrary = 1504;    // "Unable to detect card or start Modbus Plus Services. ..."
inline constexpr UINT kNoResources = 1505;  // "Unable to create system resources required to run this driver."
inline constexpr UINT kChannelNotInitialised = 1507;  // "Unable to initialize channel '%s'."
inline constexpr UINT kOneChannelPerCard = 1509;    // "Unable to load channel '%s'.  Only 1 channel is allowed per ..."
inline constexpr UINT kAdapterNumber = 4501;        // "Adapter Number: %d"
inline constexpr UINT kAdapterNotOpened = 2512;     // "Unable to open adapter %d."
inline constexpr UINT kNoGlobalData = 2503;         // "Global data not available from device '%s'"
inline constexpr UINT kGlobalDataReadError = 2504;  // "Error reading global data from device '%s'"
inline constexpr UINT kGlobalDataDisabled = 2511;   // "Warning: Global Data Disabled, access requires ..."

}  // namespace mbplus::messages
