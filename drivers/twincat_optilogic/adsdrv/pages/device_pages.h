// The ADS driver's device pages. The new-device wizard shows four: Communication Parameters
// (the port, proposed by the model: 800 for a BC/BX controller, 801 otherwise), Options (the
// default data type), Import Method (from the device or from a symbol file, with auto-sync
// for a BC/BX controller, which always reads a file) and Compatibility (the OPC options and the
// filter string). The device's sheet shows three: the two symbolic pages are one there,
// Symbolic Settings, whose compatibility options stay locked while the device's tags are in
// use, and whose Apply clears the offline symbol model so that the device thread reads the
// symbol file again.
#pragma once

#include "platform/win/types.h"

class CDriverPageEntry;

namespace nx::adsdrv::pages {

// Makes the page of the entry's index for its mode (the page stores itself in the entry); 0
// for an index without a page.
int AssignDevicePage(CDriverPageEntry* entry);

// What the symbol file edit lets be typed: letters, digits and "_:\.!#$%^()'&@}{~-" (no
// space; a path with one comes from the browse dialog).
bool IsSymbolFileChar(WCHAR ch);

}  // namespace nx::adsdrv::pages
