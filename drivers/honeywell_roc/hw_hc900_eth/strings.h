// IDs of the driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h, the channel object's messages in
// drivers/kit/modbus_tcp/modbus_tcp_dialect.h (tcp_message), the pages' texts with the pages.
#pragma once

#include "platform/win/types.h"

namespace nx::hc900::strings {

// Messages.
inline constexpr UINT kStarted = 3500;
inline constexpr UINT kStopped = 3501;

// The driver's names.
inline constexpr UINT kDriverName = 4520;
inline constexpr UINT kFamilyName = 4521;

// Settings text.
inline constexpr UINT kBlockSizes = 4501;
inline constexpr UINT kFirstWordLow = 4504;
inline constexpr UINT kFirstWordHigh = 4505;
inline constexpr UINT kPortNumber = 4511;
inline constexpr UINT kLoops = 4512;
inline constexpr UINT kVariables = 4513;
inline constexpr UINT kSignals = 4514;
inline constexpr UINT kProgrammers = 4515;
inline constexpr UINT kProgrammerSegments = 4516;
inline constexpr UINT kImportFileCount = 4524;
inline constexpr UINT kImportFile = 4525;
inline constexpr UINT kShowDescriptions = 4526;
inline constexpr UINT kHideDescriptions = 4527;
inline constexpr UINT kLegacyNaming = 4530;
inline constexpr UINT kEnhancedNaming = 4531;
inline constexpr UINT kImportNaming = 4532;

// The import file dialog's filter and title.
inline constexpr UINT kImportFileFilter = 4528;
inline constexpr UINT kImportFileTitle = 4529;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::hc900::strings
