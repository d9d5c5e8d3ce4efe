// IDs of the ControlLogix Ethernet driver's own texts (strings.cpp); the framework's texts are
// named in drivers/vallib_3/framework_strings.h.
#pragma once

#include "drivers/ab_pccc/common/slc_texts.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::cipnet::strings {

// The text of an ID of the driver's string table.
inline CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Log messages.
inline constexpr UINT kDebugMessage = 2533;           // function, synopsis
inline constexpr UINT kTagMemoryNotAllocated = 2535;  // address, device
inline constexpr UINT kTagMemoryInvalid = 2554;       // address, device
inline constexpr UINT kTagTypeIllegal = 2555;         // address, device, data type name
inline constexpr UINT kImportFileNotFound = 6002;
inline constexpr UINT kLowMemoryResources = 6036;
inline constexpr UINT kImportFileInvalid = 6037;
inline constexpr UINT kUnknownError = 6038;
inline constexpr UINT kAliasTypeUnknown = 6039;    // target, alias, default type
inline constexpr UINT kMemberTypeNotFound = 6040;  // member type, structure, default type
inline constexpr UINT kImportingNonAliasTags = 6041;
inline constexpr UINT kImportingAliasTags = 6042;
inline constexpr UINT kBuildingProject = 6043;    // entries
inline constexpr UINT kTagTypeNotFound = 6044;    // type, tag
inline constexpr UINT kTooManyPrograms = 6046;    // program slots
inline constexpr UINT kUnresolvedCipType = 6063;  // type code, symbol, default type
inline constexpr UINT kProjectImported = 6065;    // programs, data types, tags
inline constexpr UINT kGeneratingTags = 6066;
inline constexpr UINT kTagRenamed = 6047;           // full name, limit, new name
inline constexpr UINT kArrayTagsRenamed = 6048;     // full name, pattern, limit, new name, pattern
inline constexpr UINT kProgramGroupRenamed = 6049;  // full name, limit, new name
inline constexpr UINT kRetrievalFailed = 6004;
inline constexpr UINT kInternalError = 6005;
inline constexpr UINT kPcccDatabaseRefused = 6050;
inline constexpr UINT kRetrievingProject = 6064;

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;

// The device settings summary: a line end, the rule under a heading, labels and values.
inline constexpr UINT kSlotSummary = 4500;
inline constexpr UINT kLineEnd = 4518;
inline constexpr UINT kRule = 4522;
inline constexpr UINT kSummaryPort = 4530;
inline constexpr UINT kSummaryWatchdog = 4531;
inline constexpr UINT kSummaryBlockSize = 4532;
inline constexpr UINT kSummaryDefaultType = 4533;
inline constexpr UINT kSummaryStatistics = 4534;
inline constexpr UINT kSummaryAddressing = 4535;
inline constexpr UINT kSummaryDatabase = 4536;
inline constexpr UINT kSummaryImportType = 4537;
inline constexpr UINT kSummaryOffline = 4538;
inline constexpr UINT kSummaryFileName = 4539;
inline constexpr UINT kSummaryDescriptions = 4540;
inline constexpr UINT kSummaryOptions = 4541;
inline constexpr UINT kSummaryNameLimit = 4542;
inline constexpr UINT kSummaryHierarchy = 4543;
inline constexpr UINT kSummaryFiltering = 4544;
inline constexpr UINT kSummaryArrayLimit = 4545;
inline constexpr UINT kSummaryElementLimit = 4546;
inline constexpr UINT kSummaryRequestSize = 4547;
inline constexpr UINT kSummaryBlockWrites = 4548;
inline constexpr UINT kYes = 4549;
inline constexpr UINT kNo = 4550;
inline constexpr UINT kImportOnline = 4551;
inline constexpr UINT kImportOffline = 4552;
inline constexpr UINT kHierarchyCondensed = 4553;
inline constexpr UINT kHierarchyExpanded = 4554;
inline constexpr UINT kProtocolSymbolic = 4555;
inline constexpr UINT kProtocolPhysicalNonBlocking = 4556;
inline constexpr UINT kProtocolPhysicalBlocking = 4557;
inline constexpr UINT kTrue = 4558;
inline constexpr UINT kFalse = 4559;

// The pages.
inline constexpr UINT kBlockSizeInUse = 4526;
// A typed Logix address with a blank inside a name: the name.
inline constexpr UINT kBlankInName = 4705;
// What the device ID takes, under the ID field.
inline constexpr UINT kIdHintLogix = 4700;
inline constexpr UINT kIdHintDhPlusGateway = 4701;
inline constexpr UINT kIdHintControlNetGateway = 4702;
inline constexpr UINT kIdHintAddress = 4703;
inline constexpr UINT kIdHintEniLogix = 4704;
inline constexpr UINT kWatchdogInUse = 4527;
inline constexpr UINT kImportFileFilter = 6000;
inline constexpr UINT kImportFileTitle = 6003;

// The SLC slot list: module names at 5500 + the catalogue index.
inline constexpr ab_pccc::SlcTexts kSlcTexts{
    .moduleNames = 5500, .noModule = 10255, .genericModule = 10256, .slotColumn = 4511, .moduleColumn = 4512};

}  // namespace nx::cipnet::strings
