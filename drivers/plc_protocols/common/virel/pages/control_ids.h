// Control IDs of the Virel drivers' pages, the same in both drivers.
#pragma once

#include "platform/win/types.h"

namespace nx::virel::pages {

// Ethernet.
inline constexpr UINT kPortEdit = 1000;
// Protocol.
inline constexpr UINT kAsciiRadio = 1001;
inline constexpr UINT kRtuRadio = 1002;
// Data Encoding.
inline constexpr UINT kFirstWordLowCheck = 1005;
inline constexpr UINT kImportFileEdit = 1006;
inline constexpr UINT kImportFileBrowse = 1007;
// Block Sizes.
inline constexpr UINT kOutputEdit = 5001;
inline constexpr UINT kInputEdit = 5002;
inline constexpr UINT kHoldingEdit = 5004;
inline constexpr UINT kOutputSpin = 5005;
inline constexpr UINT kInputSpin = 5006;
inline constexpr UINT kHoldingSpin = 5008;

// A page's wizard and property templates and its help.
struct PageIds {
  UINT wizard;
  UINT property;
  DWORD help;
};

// The texts of the import file's browse dialog (the serial driver's string table).
inline constexpr UINT kImportFileTitle = 4540;
inline constexpr UINT kImportFileFilter = 4541;

}  // namespace nx::virel::pages
