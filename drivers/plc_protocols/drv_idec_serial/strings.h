// IDs of the Idec driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::idec::strings {

inline constexpr UINT kNotSupportedByModel = 2500;
inline constexpr UINT kRecordNotParsed = 2501;
inline constexpr UINT kDescriptionCut = 2502;
inline constexpr UINT kRecordTooLong = 2503;
inline constexpr UINT kBadFile = 2504;
inline constexpr UINT kLowMemory = 2505;
inline constexpr UINT kNameChanged = 2506;
inline constexpr UINT kImporting = 4515;
inline constexpr UINT kPresetSuffix = 4517;
inline constexpr UINT kOutputSuffix = 4518;
inline constexpr UINT kBadAddress = 1500;
inline constexpr UINT kReadRefused = 1501;
inline constexpr UINT kWriteRefused = 1502;
inline constexpr UINT kNoDeviceResponding = 4505;
inline constexpr UINT kBadChecksum = 4507;
inline constexpr UINT kDriverName = 4509;
inline constexpr UINT kTagFileSummary = 4510;
inline constexpr UINT kDescriptionsShown = 4511;
inline constexpr UINT kDescriptionsHidden = 4512;
inline constexpr UINT kFileFilter = 4513;
inline constexpr UINT kFileTitle = 4514;
inline constexpr UINT kBadReply = 4519;

}  // namespace nx::idec::strings
