// IDs of the serial driver's own texts (strings.cpp); the settings summaries' IDs are the
// family's (common/virel/settings.h), the framework's texts are in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::virel_serial::strings {

// Replies.
inline constexpr UINT kBadBlockAddress = 1501;
inline constexpr UINT kBadArray = 1502;
inline constexpr UINT kBlockLengthMismatch = 2500;
inline constexpr UINT kBlockException = 2501;
inline constexpr UINT kWriteException = 2502;
inline constexpr UINT kReadException = 2503;

// The tag import.
inline constexpr UINT kImportLowMemory = 2504;
inline constexpr UINT kImportFileException = 2505;
inline constexpr UINT kImportFieldError = 2506;
inline constexpr UINT kImportDescriptionCut = 2507;
inline constexpr UINT kImportNameChanged = 2508;
inline constexpr UINT kImportTypeNotSupported = 2509;
inline constexpr UINT kImporting = 3513;

// The driver.
inline constexpr UINT kDriverName = 4503;
inline constexpr UINT kFamilyName = 4504;

}  // namespace nx::virel_serial::strings
