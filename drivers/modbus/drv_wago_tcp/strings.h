// IDs of the driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h, the channel object's messages in
// drivers/kit/modbus_tcp/modbus_tcp_channel.h, the module names by the catalogue.
#pragma once

#include "platform/win/types.h"

namespace nx::wago::strings {

// Messages.
inline constexpr UINT kStarted = 3500;
inline constexpr UINT kStopped = 3501;

// Settings text.
inline constexpr UINT kBlockSizes = 4501;
inline constexpr UINT kPortNumber = 4511;
inline constexpr UINT kDriverName = 4513;
inline constexpr UINT kConfiguredSlots = 4516;

// Words of generated tag names.
inline constexpr UINT kSlot = 8000;
inline constexpr UINT kDigitalInput = 8004;
inline constexpr UINT kDigitalOutput = 8005;
inline constexpr UINT kAnalogInput = 8006;
inline constexpr UINT kAnalogOutput = 8007;
inline constexpr UINT kOver = 8008;
inline constexpr UINT kCircuit = 8009;
inline constexpr UINT kControlBits = 8010;
inline constexpr UINT kStatusBits = 8011;
inline constexpr UINT kBit = 8012;
inline constexpr UINT kByteIn = 8015;
inline constexpr UINT kByteOut = 8016;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::wago::strings
