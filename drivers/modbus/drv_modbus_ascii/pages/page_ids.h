// Templates, controls and help contexts of the driver's device pages: those of the serial
// Modbus drivers, and the block read of strings on the block size page.
#pragma once

#include "drivers/modbus/common/pages/serial_page_ids.h"
#include "platform/win/types.h"

namespace nx::modbus_ascii::pages {

using namespace nx::modbus_serial::pages;

// The information block names the wizard's first page and the import page.
inline constexpr UINT kFirstWizardPage = kDataAccessWizard;
inline constexpr UINT kLastWizardPage = kImportWizard;

inline constexpr UINT kBlockStrings = 1025;

}  // namespace nx::modbus_ascii::pages
