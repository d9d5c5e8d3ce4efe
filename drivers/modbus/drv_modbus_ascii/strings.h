// IDs of the driver's own texts (strings.cpp); the framework's texts are its own.
#pragma once

#include "drivers/modbus/common/serial_texts.h"
#include "platform/win/types.h"

namespace nx::modbus_ascii::strings {

// Messages.
inline constexpr UINT kBadBlockAddress = 1501;
inline constexpr UINT kBadArray = 1502;
inline constexpr UINT kBlockLengthMismatch = 2500;
inline constexpr UINT kBlockException = 2501;
inline constexpr UINT kWriteException = 2502;
inline constexpr UINT kReadException = 2503;
// The tag import's, the settings summary's and the pages' texts are those of the serial drivers
// (serial_texts.h); the summary numbers its function 05 lines itself.
using namespace nx::modbus_serial::strings;

// The information block.
inline constexpr UINT kDriverName = 4503;
inline constexpr UINT kFamilyName = 4504;

// The summary's function 05 lines.
inline constexpr UINT kFunction05 = 4530;
inline constexpr UINT kFunction15Only = 4531;

}  // namespace nx::modbus_ascii::strings
