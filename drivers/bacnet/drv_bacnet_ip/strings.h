// IDs of the driver's own texts (strings.cpp); the framework's texts (2001 to 2016) are its own.
#pragma once

#include "platform/win/types.h"

namespace nx::bacnet::strings {

// The driver's and its family's names.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;

// Messages.
inline constexpr UINT kBindFailed = 1504;
inline constexpr UINT kTagReadError = 2500;
inline constexpr UINT kObjectListReadError = 2501;
inline constexpr UINT kPropertyListReadError = 2502;
inline constexpr UINT kDefaultPropertyTags = 2503;
inline constexpr UINT kRequestRejected = 2505;
inline constexpr UINT kRequestAborted = 2506;
inline constexpr UINT kCovSubscriptionFailed = 2507;
inline constexpr UINT kTagWriteError = 2508;
inline constexpr UINT kNoWantedObjects = 2509;
inline constexpr UINT kCovPolling = 2510;
inline constexpr UINT kClientNotInitialized = 2511;
inline constexpr UINT kDuplicateEndpoint = 2512;
inline constexpr UINT kDuplicateDeviceId = 2513;
inline constexpr UINT kDuplicateGroupName = 2514;
inline constexpr UINT kNoIAm = 2520;
inline constexpr UINT kNoSegmentationRead = 2521;
inline constexpr UINT kNoMaxApduRead = 2522;
inline constexpr UINT kNoServicesRead = 2523;
inline constexpr UINT kNoForeignRegistration = 2524;
inline constexpr UINT kGroupNameCleaned = 2550;
inline constexpr UINT kCsvFileException = 2551;
inline constexpr UINT kCsvDeviceNotFound = 2552;
inline constexpr UINT kCsvRecordNotParsed = 2553;
inline constexpr UINT kImportIncomplete = 2554;
inline constexpr UINT kImportNotDiscovered = 2555;
inline constexpr UINT kNotResponding = 2556;
inline constexpr UINT kImportingFile = 3500;
// Reject reasons 0 to 9: 4901 to 4910, others 4900; abort reasons 0 to 4: 5001 to 5005, others 5000.
inline constexpr UINT kRejectReasonUnknown = 4900;
inline constexpr UINT kAbortReasonUnknown = 5000;

// The text of a Reject's (`reject`) or an Abort's reason.
constexpr UINT RefusalReasonText(bool reject, unsigned reason) {
  if (reject) return reason <= 9 ? kRejectReasonUnknown + 1 + reason : kRejectReasonUnknown;
  return reason <= 4 ? kAbortReasonUnknown + 1 + reason : kAbortReasonUnknown;
}

// BACnet error classes 0 to 6: 4701 to 4707, others 4700; error codes 0 to 32: 4801 to 4833,
// 34 to 46: 4834 to 4846, others (33 among them) 4800.
inline constexpr UINT kErrorClassUnknown = 4700;
inline constexpr UINT kErrorCodeUnknown = 4800;

constexpr UINT ErrorClassText(int errorClass) {
  return errorClass >= 0 && errorClass <= 6 ? kErrorClassUnknown + 1 + static_cast<UINT>(errorClass)
                                            : kErrorClassUnknown;
}
constexpr UINT ErrorCodeText(int code) {
  if (code >= 0 && code <= 32) return kErrorCodeUnknown + 1 + static_cast<UINT>(code);
  if (code >= 34 && code <= 46) return kErrorCodeUnknown + static_cast<UINT>(code);
  return kErrorCodeUnknown;
}

// The channel summary.
inline constexpr UINT kSummaryPort = 4500;
inline constexpr UINT kSummaryNetworkNumber = 4501;
inline constexpr UINT kSummaryForeignYes = 4553;
inline constexpr UINT kSummaryForeignNo = 4554;
inline constexpr UINT kSummaryBbmdAddress = 4555;
inline constexpr UINT kSummaryTimeToLive = 4556;

// The device summary.
inline constexpr UINT kSummaryMaxSegments = 4502;
inline constexpr UINT kSummaryMaxWindow = 4503;
inline constexpr UINT kSummaryMaxApdu = 4504;
inline constexpr UINT kSummaryMaxItems = 4505;
inline constexpr UINT kSummaryCommandPriority = 4506;
inline constexpr UINT kSummaryCovMode = 4507;
inline constexpr UINT kCovUnacknowledged = 4508;
inline constexpr UINT kCovAcknowledged = 4509;
inline constexpr UINT kCovNone = 4510;
inline constexpr UINT kSummaryCancelCov = 4511;
inline constexpr UINT kSummaryKeepCov = 4512;
inline constexpr UINT kSummaryResubscription = 4513;
inline constexpr UINT kSummaryImportObjects = 4514;
// The object-type lines of the summary, 4515 to 4537 (see ImportObjectLines in settings_summary.cpp).
inline constexpr UINT kSummaryFirstObjectType = 4515;
inline constexpr UINT kSummaryRequiredOnly = 4538;
inline constexpr UINT kSummaryAllProperties = 4539;
inline constexpr UINT kSummaryReadWrite = 4540;
inline constexpr UINT kSummaryDefaultAccess = 4541;
inline constexpr UINT kSummaryObjectNames = 4542;
inline constexpr UINT kSummaryGenericNames = 4543;
inline constexpr UINT kSummaryDiscoverYes = 4544;
inline constexpr UINT kSummaryDiscoverNo = 4545;
inline constexpr UINT kSummaryDeviceAddress = 4546;
inline constexpr UINT kSummaryScope = 4549;
inline constexpr UINT kSummaryImportDevice = 4550;
inline constexpr UINT kSummaryImportFile = 4551;
inline constexpr UINT kSummaryImportFileName = 4552;

// The pages' lists: command priorities 1 to 16 (4100 to 4115), max APDU lengths, codes 0 to 5
// (4130 to 4135), import methods Device and CSV file (4153, 4154); the import file dialog's
// filter and title.
inline constexpr UINT kPriorityFirst = 4100;
inline constexpr UINT kMaxApduFirst = 4130;
inline constexpr UINT kImportMethodFirst = 4153;
inline constexpr UINT kImportFileFilter = 4155;
inline constexpr UINT kImportFileTitle = 4156;
// Max segments accepted, codes 0 to 7: 4120 to 4127.
inline constexpr UINT kMaxSegmentsFirst = 4120;
// Discovery scopes Local, Global, Remote: 4150 to 4152.
inline constexpr UINT kScopeFirst = 4150;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::bacnet::strings
