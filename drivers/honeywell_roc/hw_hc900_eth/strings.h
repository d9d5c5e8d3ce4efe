// IDs of the driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h, the channel object's messages in
// drivers/kit/modbus_tcp/modbus_tcp_dialect.h (tcp_message), the pages' texts with the pages.
#pragma once

#include "platform/win/types.h"

namespace nx::hc900::strings {

// Messages.
inline constexpr UINT kStarted = 3500;
inline constexpr UINT kStopped = 3501;

// Messages of the tag import from export files: (path); (record); none; (field, record);
// (name as read, field, record[, new name]).
inline constexpr UINT kImportNoResources = 1509;
inline constexpr UINT kImporting = 3502;
inline constexpr UINT kImportFileException = 2503;
inline constexpr UINT kImportLineTooLong = 2504;
inline constexpr UINT kImportUnsupportedFile = 2505;
inline constexpr UINT kImportMissingField = 2506;
inline constexpr UINT kImportBadDecimalAddress = 2507;
inline constexpr UINT kImportBadTagName = 2508;
inline constexpr UINT kImportTagNameChanged = 2509;
inline constexpr UINT kImportBadDataType = 2510;
inline constexpr UINT kImportBadAccess = 2511;
inline constexpr UINT kImportBadType = 2512;
inline constexpr UINT kImportBadTagType = 2513;
inline constexpr UINT kImportNoBlock = 2514;
inline constexpr UINT kImportBadBlockName = 2515;
inline constexpr UINT kImportBlockNameChanged = 2516;
// An export file that cannot be opened: (path, reason).
inline constexpr UINT kImportCannotOpen = 2517;

// Names of generated tags and their groups.
inline constexpr UINT kVariableName = 5100;
inline constexpr UINT kSignalName = 5200;
inline constexpr UINT kVariableAnalog = 6100;
inline constexpr UINT kVariableDigital = 6101;
inline constexpr UINT kSignalAnalog = 6200;
inline constexpr UINT kSignalDigital = 6201;
inline constexpr UINT kLoopGroup = 7000;
inline constexpr UINT kVariablesGroup = 7001;
inline constexpr UINT kSignalTagsGroup = 7002;
inline constexpr UINT kProgrammerGroup = 7003;
inline constexpr UINT kParametersGroup = 7004;
inline constexpr UINT kAdditionalParametersGroup = 7005;
inline constexpr UINT kSegmentGroup = 7006;
inline constexpr UINT kUserVariablesGroup = 7007;
inline constexpr UINT kUserSignalTagsGroup = 7008;
inline constexpr UINT kInfoVariablesGroup = 7009;
inline constexpr UINT kInfoSignalTagsGroup = 7010;

// The driver's names.
inline constexpr UINT kDriverName = 4520;
inline constexpr UINT kFamilyName = 4521;

// Settings text.
inline constexpr UINT kBlockSizes = 4501;
inline constexpr UINT kFirstWordLow = 4504;
inline constexpr UINT kFirstWordHigh = 4505;
inline constexpr UINT kPortNumber = 4511;
inline constexpr UINT kLoops = 4512;
inline constexpr UINT kVariables = 4513;
inline constexpr UINT kSignals = 4514;
inline constexpr UINT kProgrammers = 4515;
inline constexpr UINT kProgrammerSegments = 4516;
inline constexpr UINT kImportFileCount = 4524;
inline constexpr UINT kImportFile = 4525;
inline constexpr UINT kShowDescriptions = 4526;
inline constexpr UINT kHideDescriptions = 4527;
inline constexpr UINT kLegacyNaming = 4530;
inline constexpr UINT kEnhancedNaming = 4531;
inline constexpr UINT kImportNaming = 4532;

// The import file dialog's filter and title.
inline constexpr UINT kImportFileFilter = 4528;
inline constexpr UINT kImportFileTitle = 4529;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::hc900::strings
