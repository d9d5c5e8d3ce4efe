// The resource numbers of the device property sheet, the new-device wizard and their pages:
// dialog templates (sheet and wizard forms), control IDs, help topics and texts, all in the
// server's resource file; and the driver flag bits that only these sheets read.
#pragma once

#include "platform/win/types.h"

namespace nx::ui::devices {

// Dialog templates.
enum : UINT {
  kTimingProperty = 107,
  kNumericIdProperty = 115,
  kStringIdProperty = 116,
  kNameWizard = 117,
  kModelWizard = 118,
  kNumericIdWizard = 119,
  kStringIdWizard = 120,
  kSummaryWizard = 121,
  kTimingWizard = 122,
  kBackRouteWizard = 129,
  kDatabaseProperty = 134,
  kDatabaseWizard = 135,
  kAutoDemotionProperty = 143,
  kAutoDemotionWizard = 144,
  kEncapsulationProperty = 467,
  kEncapsulationWizard = 468,
};

// Controls.
enum : UINT {
  kRequestTimeout = 1001,
  kAttempts = 1003,
  kConnectTimeoutSpin = 1004,
  kRequestTimeoutSpin = 1005,
  kAttemptsSpin = 1006,
  kNameEdit = 1007,
  kDriverName = 1008,
  kIdEdit = 1009,
  kIdSpin = 1010,
  kEncapsulationIp = 1011,
  kEncapsulationPort = 1012,
  kIdFormat = 1059,
  kEncapsulationProtocol = 1061,
  kEnabled = 1122,
  kDatabaseStartup = 1153,
  kDatabaseAction = 1154,
  kGenerateNow = 1155,
  kDatabaseGroup = 1156,
  kSimulated = 1157,
  kAllowSubgroups = 1231,
  kConnectTimeout = 1269,
  kChannelName = 1270,
  kDemotionEnabled = 1271,
  kDemotionCount = 1272,
  kDemotionCountSpin = 1273,
  kDemotionPeriod = 1274,
  kDemotionPeriodSpin = 1275,
  kDiscardWrites = 1276,
  kInterRequestDelaySpin = 1277,
  kInterRequestDelay = 1278,
  kIdWizardButton = 1280,
  kIdHint = 1283,  // under the ID: the driver's words for a string ID, a numeric ID's range
  kModelList = 2104,
  kSummaryText = 4601,
};

// Bitmaps of the device-ID wizard button.
enum : UINT {
  kIdWizardBitmap = 499,
  kIdWizardDisabledBitmap = 500,
};

// Help topics (the identification pages' and the wizard's own; the default page is 0).
enum : DWORD {
  kHelpDeviceWizardName = 1007,
  kHelpDeviceWizardModel = 1008,
  kHelpDeviceWizardId = 1009,
  kHelpTiming = 1010,
  kHelpDeviceWizardSummary = 1011,
  kHelpDeviceIdentification = 1012,
  kHelpDatabase = 1013,
  kHelpEncapsulation = 1014,
  kHelpAutoDemotion = 1019,
};

// Texts. The names of the ID formats and of the tag generation choices are the server's
// own (they are stored in XML projects); the others are in the resource file.
enum : UINT {
  kTextFormatDecimal = 1898,
  kTextFormatOctal = 1899,
  kTextFormatHex = 1900,
  kMsgNameEmpty = 2801,
  kMsgNameTaken = 2802,  // name
  kMsgNameLeadingUnderscore = 2822,
  kMsgModelRefused = 2829,
  kCaptionDeviceSheet = 5102,
  // device, model, ID, encapsulation, timing, auto-demotion, tag database, driver settings,
  // channel, driver, driver file
  kTextSummary = 5103,
  kTextNoDeviceId = 5110,
  kTextNewDeviceName = 5114,
  kTextSummaryTimingConnect = 5258,  // connect time-out, request time-out, attempts
  kTextSummaryTiming = 5259,         // request time-out, attempts
  kTextSummaryStartup = 5264,        // start-up mode name
  kTextSummaryAction = 5265,         // action name
  kTextSummaryGroup = 5266,          // group name
  kTextActionDeleteOnCreate = 5267,
  kTextActionOverwrite = 5268,
  kTextActionNoOverwrite = 5269,
  kTextActionNoOverwriteLog = 5270,
  kTextStartupNever = 5271,
  kTextStartupAlways = 5272,
  kTextStartupFirstTime = 5273,
  kMsgInvalidIpAddress = 5281,
  kTextSummaryEncapsulation = 5282,  // IP address, port, protocol
  kTextSummaryDelay = 5308,          // inter-request delay
  kTextSubgroupsAllowed = 5366,
  kTextSubgroupsRefused = 5367,
  kTextSummaryDemotionDiscard = 5368,  // failures, period
  kTextSummaryDemotion = 5369,         // failures, period
  kTextSummaryNoDemotion = 5370,
  kTextIdTarget = 5380,  // where requests go, how to type another ID
  kTextIdRange = 5381,   // lowest, highest, format name, example
};

}  // namespace nx::ui::devices
