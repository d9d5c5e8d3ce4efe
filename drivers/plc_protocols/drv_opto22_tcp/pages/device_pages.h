// The Opto22 driver's two device pages, in the new-device wizard and on the device's property
// sheet: the communications page (the memory map's protocol and port, the control engine's
// port) and the import page (the browser database file, with a "..." browse). Each applies its
// values through the settings' setters.
#pragma once

#include "platform/win/types.h"

class CDriverPageEntry;

namespace nx::opto22::pages {

inline constexpr UINT kCommunicationsWizard = 5101;
inline constexpr UINT kImportWizard = 5102;
inline constexpr UINT kCommunicationsPage = 5201;
inline constexpr UINT kImportPage = 5202;

// Control IDs.
inline constexpr UINT kImportFileEdit = 1000;
inline constexpr UINT kBrowseButton = 1001;
inline constexpr UINT kIoUnitPortEdit = 1002;
inline constexpr UINT kEnginePortEdit = 1003;
inline constexpr UINT kIoUnitProtocolList = 1004;

// drv_AssignDevicePropSheet: index 0 the communications page, 1 the import page, for an entry
// that carries the device's settings; false (no page) otherwise.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::opto22::pages
