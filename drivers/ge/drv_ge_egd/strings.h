// IDs of the EGD driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::ge::egd::strings {

// The consumed types as XML, the summary and the pages name them.
inline constexpr UINT kIp = 5516;
inline constexpr UINT kGroupId = 5517;
inline constexpr UINT kName = 5518;
inline constexpr const WCHAR* kIpText = u"IP";
inline constexpr const WCHAR* kGroupIdText = u"Group ID";
inline constexpr const WCHAR* kNameText = u"Name";

// The device summary.
inline constexpr UINT kSummaryNames = 4550;
inline constexpr UINT kSummaryAlias = 4551;
inline constexpr UINT kSummaryConsumer = 4552;
inline constexpr UINT kSummaryProducerId = 4553;
inline constexpr UINT kSummaryGroupId = 4554;
inline constexpr UINT kSummaryConsumedPeriod = 4555;
inline constexpr UINT kSummaryTimeout = 4556;
inline constexpr UINT kSummaryProducer = 4557;
inline constexpr UINT kSummaryConsumedType = 4558;
inline constexpr UINT kSummaryConsumedAddress = 4559;
inline constexpr UINT kSummaryInterval = 4560;
inline constexpr UINT kSummaryRange = 4561;
inline constexpr UINT kSummaryOffset = 4562;
inline constexpr UINT kSummaryReference = 4563;
inline constexpr UINT kSummaryLowPoint = 4564;
inline constexpr UINT kSummaryHighPoint = 4565;

// The groups of generated tags.
inline constexpr UINT kConsumerGroup = 4566;
inline constexpr UINT kProducerGroup = 4567;

// What an XML load refuses.
inline constexpr UINT kAliasNameCharacters = 1502;
inline constexpr UINT kInvalidIpAddress = 6513;
inline constexpr UINT kDuplicateConsumerId = 6514;
inline constexpr UINT kDuplicateConsumerExchange = 6515;
inline constexpr UINT kDuplicateProducerExchange = 6516;
inline constexpr UINT kInvalidProducerId = 6517;
inline constexpr UINT kBitLowPoint = 6518;
inline constexpr UINT kHighBelowLow = 6519;
inline constexpr UINT kBitHighPoint = 6520;

// The pages' tabs and columns.
inline constexpr UINT kConsumerTab = 5500;
inline constexpr UINT kProducerTab = 5501;
inline constexpr UINT kColumnProducerId = 5502;
inline constexpr UINT kColumnType = 5503;
inline constexpr UINT kColumnAddress = 5504;
inline constexpr UINT kColumnInterval = 5505;
inline constexpr UINT kColumnReplyRate = 5506;
inline constexpr UINT kColumnGroupId = 5508;
inline constexpr UINT kColumnPeriod = 5509;
inline constexpr UINT kColumnTimeout = 5510;
inline constexpr UINT kColumnNumber = 5511;
inline constexpr UINT kColumnOffset = 5512;
inline constexpr UINT kColumnReference = 5513;
inline constexpr UINT kColumnLowPoint = 5514;
inline constexpr UINT kColumnHighPoint = 5515;
inline constexpr UINT kColumnIpAddress = 5519;
inline constexpr UINT kColumnAlias = 5520;
inline constexpr UINT kColumnId = 5521;

// What the pages and their dialogs refuse.
inline constexpr UINT kEnterAlias = 6500;
inline constexpr UINT kEnterIpAddress = 6501;
inline constexpr UINT kExchangeNumberInUse = 6502;
inline constexpr UINT kEnterProducerId = 6503;
inline constexpr UINT kEnterConsumedAddress = 6504;
inline constexpr UINT kCannotAddRange = 6505;
inline constexpr UINT kCannotInsertRange = 6506;
inline constexpr UINT kCannotDeleteRange = 6507;
inline constexpr UINT kCannotEditRange = 6508;
inline constexpr UINT kBitLowPointEntry = 6509;
inline constexpr UINT kBitHighPointEntry = 6510;
inline constexpr UINT kHighBelowLowEntry = 6511;
inline constexpr UINT kIdInUse = 6512;
inline constexpr UINT kAliasListFull = 6521;
inline constexpr UINT kExchangeListFull = 6522;

// The driver's names.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;

// The runtime's messages.
inline constexpr UINT kAdapterBindFailed = 1501;
inline constexpr UINT kNonProduction = 2501;
inline constexpr UINT kUnsupportedVersion = 2502;
inline constexpr UINT kNotConfigured = 2503;
inline constexpr UINT kLate = 2504;
inline constexpr UINT kNoProductionData = 2505;
inline constexpr UINT kProducerConfiguration = 2506;
inline constexpr UINT kOutOfDate = 2507;
inline constexpr UINT kConsumerBind = 2511;
inline constexpr UINT kJoinGroup = 2513;
inline constexpr UINT kProducerSocket = 2516;
inline constexpr UINT kProducerMulticastBind = 2517;
inline constexpr UINT kInTime = 3501;
inline constexpr const WCHAR* kConsumerBoundDefault = u"Consumer Socket is bound to the Default Network Adapter";
inline constexpr const WCHAR* kConsumerBoundTo = u"Consumer Socket is bound to IP %s";
inline constexpr const WCHAR* kProducerBoundTo = u"Producer Socket is bound to IP %s";

}  // namespace nx::ge::egd::strings
