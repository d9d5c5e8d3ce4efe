// Templates, controls and help contexts of the driver's device pages. The wizard and the
// property form of a page share their control IDs.
#pragma once

#include "drivers/modbus/common/pages/serial_page_ids.h"
#include "platform/win/types.h"

namespace nx::modbus_rtu::pages {

// The serial drivers' pages (data access and encoding, block sizes, variable import), and:
using namespace nx::modbus_serial::pages;

// Templates: wizard form, property form.
inline constexpr UINT kFramingWizard = 5154;
inline constexpr UINT kFramingProperty = 5153;
inline constexpr UINT kErrorHandlingWizard = 5156;
inline constexpr UINT kErrorHandlingProperty = 5155;

// Help contexts.
inline constexpr DWORD kFramingHelp = 2004;
inline constexpr DWORD kErrorHandlingHelp = 2005;

// Framing.
inline constexpr UINT kTcpFraming = 1011;
inline constexpr UINT kLeadingBytes = 1014;
inline constexpr UINT kTrailingBytes = 1015;
// Error handling.
inline constexpr UINT kDeactivateOnIllegalAddress = 1012;
inline constexpr UINT kRejectRepeated = 1016;

}  // namespace nx::modbus_rtu::pages
