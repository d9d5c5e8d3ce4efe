// IDs of the E5 driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h. The parameters' descriptions are 4602-4656
// (catalogue.cpp).
#pragma once

#include "platform/win/types.h"

namespace nx::omron::e5ser::strings {

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4502;
// End codes "0D" and "10" to "15", in that order.
inline constexpr UINT kLocalMode = 2500;
inline constexpr UINT kFirstCommunicationsError = 2501;
// The process value.
inline constexpr UINT kRamError = 1500;
inline constexpr UINT kConverterError = 1501;
inline constexpr UINT kSensorError = 1502;
inline constexpr UINT kOverflow = 2507;
inline constexpr UINT kUnderflow = 2508;

}  // namespace nx::omron::e5ser::strings
