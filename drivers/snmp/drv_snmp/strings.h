// IDs of the driver's own texts (strings.cpp); the framework's texts (2001 to 2016) are its own.
#pragma once

#include "platform/win/types.h"

namespace nx::snmp::strings {

// Messages.
inline constexpr UINT kLowResources = 1512;
// Filled with five values: the two names of the quoted pair, the host, the port as a number and
// the protocol's text.
inline constexpr UINT kSessionNotOpened = 1513;
// Takes no host, unlike kSessionNotOpened: the two names, the port and the protocol.
inline constexpr UINT kNoTrapListener = 1514;
inline constexpr UINT kAnalystNotEnabled = 1515;
inline constexpr UINT kHostNotResolved = 1516;
inline constexpr UINT kAnalystNotSupported = 1517;
inline constexpr UINT kRequestNotSent = 2522;
// The agent's error statuses 1 (tooBig) to 17 (notWritable): 2530 to 2546.
inline constexpr UINT kFirstErrorStatus = 2530;
inline constexpr UINT kTransactionNotSent = 2549;
inline constexpr UINT kNoSuchInstance = 2551;
inline constexpr UINT kNoSuchObject = 2552;
inline constexpr UINT kAnalystCounters = 3501;
inline constexpr UINT kSessionNotValid = 7007;
// IDs from 7005 on are shared by messages, template names and group descriptions that stand in
// different sections here, so look through the whole header before taking a new number.
inline constexpr UINT kModulePresent = 7005;
inline constexpr UINT kImportFailed = 7006;
inline constexpr UINT kPortsOutOfRange = 7022;
inline constexpr UINT kDeviceIdInvalid = 7024;
inline constexpr UINT kModulesNotInstalled = 7025;

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;

// The settings summary.
inline constexpr UINT kSummaryCommunications = 4501;
inline constexpr UINT kSummaryTraps = 4502;
inline constexpr UINT kSummaryAnalyst = 4503;
inline constexpr UINT kSummaryFloor = 4504;
inline constexpr UINT kSummaryNoFloor = 4505;
inline constexpr UINT kSummaryNoTraps = 4506;
// A word fragment, not a sentence: it goes in front of "locked" in kSummaryFloor.
inline constexpr UINT kSummaryUnlocked = 4507;
inline constexpr UINT kSummaryNoAnalyst = 4508;
inline constexpr UINT kSummaryTemplate = 4509;
inline constexpr UINT kTcp = 4603;
inline constexpr UINT kUdp = 4604;
inline constexpr UINT kEnabled = 4607;
inline constexpr UINT kDisabled = 4608;
inline constexpr UINT kVersion1 = 4611;
inline constexpr UINT kVersion2c = 4612;
inline constexpr UINT kVersion3 = 4613;
// TemplateTextId adds a template index to this ID, so 7008 to 7012 must stay together and in index
// order; index 2 gives 7010, the three-phase UPS.
inline constexpr UINT kTemplateSwitch = 7008;
inline constexpr UINT kTemplateSinglePhaseUps = 7009;
inline constexpr UINT kTemplateThreePhaseUps = 7010;
inline constexpr UINT kTemplateOther = 7011;
inline constexpr UINT kTemplateNone = 7012;
// Stands apart from the template names because 7013 to 7019 are taken by the group descriptions.
inline constexpr UINT kTemplatePorts = 7021;
// The descriptions of the profile's MIB groups System to UDP: 7013 to 7019.
inline constexpr UINT kGroupSystem = 7013;

// Tag generation.
inline constexpr UINT kTagsCreated = 3500;
inline constexpr UINT kEventCountDescription = 4700;
inline constexpr UINT kEventDescription = 4701;
inline constexpr UINT kEventFieldCountDescription = 4702;
// Takes the field number first and the event number second.
inline constexpr UINT kEventFieldDescription = 4703;
inline constexpr UINT kSwitchStatusDescription = 4704;
inline constexpr UINT kInboundDescription = 4705;
inline constexpr UINT kInboundAverageDescription = 4706;
inline constexpr UINT kOutboundDescription = 4707;
inline constexpr UINT kOutboundAverageDescription = 4708;
inline constexpr UINT kPortStatusDescription = 4709;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::snmp::strings
