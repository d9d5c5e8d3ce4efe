// Template, control and help IDs of the EGD driver's device pages (Name Resolution, then
// Exchange Configuration) and of the four dialogs they open.
#pragma once

#include "platform/win/types.h"

namespace nx::ge::egd::pages {

inline constexpr UINT kNamesWizard = 20532;
inline constexpr UINT kExchangesWizard = 20533;
inline constexpr UINT kNamesSheet = 20534;
inline constexpr UINT kExchangesSheet = 20535;
inline constexpr DWORD kNamesHelp = 3000;
inline constexpr DWORD kExchangesHelp = 3001;
inline constexpr UINT kWizardOrder[] = {kNamesWizard, kExchangesWizard};

inline constexpr UINT kConsumerDialog = 20681;
inline constexpr UINT kProducerDialog = 20682;
inline constexpr UINT kRangeDialog = 20683;
inline constexpr UINT kAliasDialog = 20684;

// Name Resolution.
inline constexpr UINT kAliasList = 5332;
inline constexpr UINT kAddAlias = 5331;
inline constexpr UINT kRemoveAlias = 5306;

// Exchange Configuration.
inline constexpr UINT kExchangeTabs = 5300;
inline constexpr UINT kProducerList = 5301;
inline constexpr UINT kConsumerList = 5302;
inline constexpr UINT kProducerRangeList = 5303;
inline constexpr UINT kConsumerRangeList = 5304;
inline constexpr UINT kAddExchange = 5305;
inline constexpr UINT kDeleteExchange = 5306;
inline constexpr UINT kAddRange = 5309;
inline constexpr UINT kInsertRange = 5310;
inline constexpr UINT kDeleteRange = 5312;

// The dialogs' controls.
inline constexpr UINT kIdEdit = 5336;
inline constexpr UINT kIdSpin = 5337;
inline constexpr UINT kExchangeNumberEdit = 5307;
inline constexpr UINT kExchangeNumberSpin = 5308;
inline constexpr UINT kProducerIdEdit = 5319;
inline constexpr UINT kGroupEdit = 5311;
inline constexpr UINT kGroupSpin = 5313;
inline constexpr UINT kPeriodEdit = 5314;
inline constexpr UINT kPeriodSpin = 5315;
inline constexpr UINT kTimeoutEdit = 5316;
inline constexpr UINT kTimeoutSpin = 5317;
inline constexpr UINT kConsumedTypeList = 5318;
inline constexpr UINT kAddressEdit = 5320;  // the consumed address, and the alias dialog's IP address
inline constexpr UINT kAliasNameList = 20540;
inline constexpr UINT kIntervalEdit = 5322;
inline constexpr UINT kIntervalSpin = 5325;
inline constexpr UINT kReplyRateEdit = 5323;
inline constexpr UINT kReplyRateSpin = 5324;
inline constexpr UINT kReferenceList = 5321;
inline constexpr UINT kLowPointEdit = 5326;
inline constexpr UINT kLowPointSpin = 5327;
inline constexpr UINT kHighPointEdit = 5328;
inline constexpr UINT kHighPointSpin = 5329;
inline constexpr UINT kAliasEdit = 5333;

}  // namespace nx::ge::egd::pages
