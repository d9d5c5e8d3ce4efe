// Templates, controls, help numbers and texts of the driver's device pages and dialogs. The
// wizard and the property form of a page share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::hc900::pages {

// Templates: property form, wizard form, help number.
inline constexpr UINT kTcpIpProperty = 5105;
inline constexpr UINT kTcpIpWizard = 5205;
inline constexpr DWORD kTcpIpHelp = 2001;
inline constexpr UINT kSettingsProperty = 5106;
inline constexpr UINT kSettingsWizard = 5206;
inline constexpr DWORD kSettingsHelp = 2002;
inline constexpr UINT kBlocksProperty = 5107;
inline constexpr UINT kBlocksWizard = 5207;
inline constexpr DWORD kBlocksHelp = 2003;
inline constexpr UINT kGenerationProperty = 5108;
inline constexpr UINT kGenerationWizard = 5208;
inline constexpr DWORD kGenerationHelp = 2004;
inline constexpr UINT kImportProperty = 5109;
inline constexpr UINT kImportWizard = 5209;
inline constexpr DWORD kImportHelp = 2006;

// Dialogs.
inline constexpr UINT kProgrammersDialog = 5250;
inline constexpr UINT kSegmentsDialog = 5251;
inline constexpr UINT kAddFileDialog = 5252;
inline constexpr UINT kImportOptionsDialog = 5110;
inline constexpr DWORD kProgrammersHelp = 2005;
inline constexpr DWORD kAddFileHelp = 2007;

// TCP/IP.
inline constexpr UINT kPort = 1011;
// Settings.
inline constexpr UINT kFirstWordLow = 1002;
// Blocks.
inline constexpr UINT kOutputCoilsEdit = 1003;
inline constexpr UINT kInputCoilsEdit = 1004;
inline constexpr UINT kInternalRegistersEdit = 1005;
inline constexpr UINT kHoldingRegistersEdit = 1006;
inline constexpr UINT kOutputCoilsSpin = 1007;
inline constexpr UINT kInputCoilsSpin = 1008;
inline constexpr UINT kInternalRegistersSpin = 1009;
inline constexpr UINT kHoldingRegistersSpin = 1010;
// Tag generation.
inline constexpr UINT kLoops = 1033;
inline constexpr UINT kVariables = 1034;
inline constexpr UINT kSignalTags = 1035;
inline constexpr UINT kProgrammers = 1037;
inline constexpr UINT kDetails = 1038;
// Set point programmer details and the segments of one.
inline constexpr UINT kProgrammerList = 1038;
inline constexpr UINT kProgrammersHelpButton = 1040;
inline constexpr UINT kSegments = 1039;
inline constexpr UINT kSegmentsHelpButton = 1049;
// Tag import.
inline constexpr UINT kImportFiles = 1051;
inline constexpr UINT kAddFile = 1052;
inline constexpr UINT kRemoveFile = 1053;
inline constexpr UINT kImportOptions = 1059;
// Add import file.
inline constexpr UINT kFilePath = 1039;
inline constexpr UINT kBrowse = 1054;
inline constexpr UINT kAddFileHelpButton = 1055;
// Tag import options.
inline constexpr UINT kDescriptionsCheck = 1056;
inline constexpr UINT kRegenerate = 1057;
inline constexpr UINT kNamingStyle = 1058;

// Texts.
inline constexpr UINT kProgrammerColumn = 7022;
inline constexpr UINT kSegmentsColumn = 7023;

}  // namespace nx::hc900::pages
