// IDs of the serial driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::serlink::strings {

// Read failures: of a data file, its O and I files by octal word or by slot, a function file.
inline constexpr UINT kReadStatus = 2501;
inline constexpr UINT kReadStatusOctal = 2503;
inline constexpr UINT kReadStatusSlot = 2523;
inline constexpr UINT kReadFunctionFileStatus = 2505;
inline constexpr UINT kReadFraming = 2507;
inline constexpr UINT kReadFunctionFileFraming = 2508;
inline constexpr UINT kReadChecksum = 2509;
inline constexpr UINT kReadFunctionFileChecksum = 2510;
inline constexpr UINT kReadSinkFull = 2511;
inline constexpr UINT kReadFunctionFileSinkFull = 2512;
inline constexpr UINT kReadSourceEmpty = 2513;
inline constexpr UINT kReadFunctionFileSourceEmpty = 2514;

// Write failures.
inline constexpr UINT kWriteStatus = 2515;
inline constexpr UINT kWriteFraming = 2516;
inline constexpr UINT kWriteChecksum = 2517;
inline constexpr UINT kWriteSinkFull = 2518;
inline constexpr UINT kWriteSourceEmpty = 2519;
inline constexpr UINT kWriteTimeout = 2520;

// The information block and the device checks.
inline constexpr UINT kDriverName = 4502;
inline constexpr UINT kFamilyName = 4506;
inline constexpr UINT kDeviceIdConflict = 4517;

}  // namespace nx::serlink::strings
