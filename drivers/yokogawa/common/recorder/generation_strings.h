// IDs of the texts of generated tags: group names, the formats of tag names, addresses and
// descriptions, and the failure of a generation (generation_texts.h holds them). The alarm
// types' are the DX family's only: the DXP's table gives those IDs other texts.
#pragma once

#include "platform/win/types.h"

namespace nx::yokogawa::recorder::gen_strings {

inline constexpr UINT kChannelNumber = 2526;
inline constexpr UINT kGroupPv = 2528;
inline constexpr UINT kGroupAlarms = 2529;
inline constexpr UINT kGroupScales = 2530;
inline constexpr UINT kGroupUnits = 2531;
inline constexpr UINT kGroupTags = 2532;
inline constexpr UINT kGroupStatus = 2533;
inline constexpr UINT kGroupPrecision = 2612;
inline constexpr UINT kGroupMessages = 2648;
inline constexpr UINT kPvDescription = 2554;
inline constexpr UINT kAlarmName = 2559;
inline constexpr UINT kAlarmAddress = 2568;
inline constexpr UINT kAlarmDescription = 2567;
inline constexpr UINT kLevelName = 2557;
inline constexpr UINT kLevelAddress = 2535;
inline constexpr UINT kLevelDescription = 2569;
inline constexpr UINT kSetpointName = 2558;
inline constexpr UINT kSetpointAddress = 2536;
inline constexpr UINT kSetpointDescription = 2579;
inline constexpr UINT kUnitName = 2560;
inline constexpr UINT kUnitAddress = 2539;
inline constexpr UINT kUnitDescription = 2578;
inline constexpr UINT kScaleHiName = 2562;
inline constexpr UINT kScaleHiAddress = 2537;
inline constexpr UINT kScaleHiDescription = 2582;
inline constexpr UINT kScaleLoName = 2563;
inline constexpr UINT kScaleLoAddress = 2538;
inline constexpr UINT kScaleLoDescription = 2583;
inline constexpr UINT kTagName = 2561;
inline constexpr UINT kTagAddress = 2546;
inline constexpr UINT kTagDescription = 2584;
inline constexpr UINT kStatusName = 2564;
inline constexpr UINT kStatusAddress = 2540;
inline constexpr UINT kStatusDescription = 2585;
inline constexpr UINT kPrecisionName = 2615;
inline constexpr UINT kPrecisionAddress = 2613;
inline constexpr UINT kPrecisionDescription = 2614;
inline constexpr UINT kDate = 2541;
inline constexpr UINT kDateDescription = 2573;
inline constexpr UINT kTime = 2542;
inline constexpr UINT kTimeDescription = 2581;
inline constexpr UINT kModel = 2543;
inline constexpr UINT kModelDescription = 2574;
inline constexpr UINT kHostname = 2616;
inline constexpr UINT kHostnameDescription = 2617;
inline constexpr UINT kIp = 2618;
inline constexpr UINT kIpDescription = 2619;
inline constexpr UINT kSerialNumber = 2620;
inline constexpr UINT kSerialNumberDescription = 2621;
inline constexpr UINT kChHighName = 2586;
inline constexpr UINT kChHighAddress = 2587;
inline constexpr UINT kChHighDescription = 2588;
inline constexpr UINT kChLowName = 2589;
inline constexpr UINT kChLowAddress = 2590;
inline constexpr UINT kChLowDescription = 2591;
inline constexpr UINT kChaHighName = 2592;
inline constexpr UINT kChaHighAddress = 2593;
inline constexpr UINT kChaHighDescription = 2594;
inline constexpr UINT kChaLowName = 2595;
inline constexpr UINT kChaLowAddress = 2596;
inline constexpr UINT kChaLowDescription = 2597;
inline constexpr UINT kMathControl = 2550;
inline constexpr UINT kMathControlDescription = 2598;
inline constexpr UINT kCommData = 2549;
inline constexpr UINT kCommDataDescription = 2599;
inline constexpr UINT kCheHighName = 2636;
inline constexpr UINT kCheHighAddress = 2635;
inline constexpr UINT kCheHighDescription = 2637;
inline constexpr UINT kCheLowName = 2639;
inline constexpr UINT kCheLowAddress = 2638;
inline constexpr UINT kCheLowDescription = 2640;
inline constexpr UINT kSetMessage = 2649;
inline constexpr UINT kSetMessageDescription = 2652;
inline constexpr UINT kWriteMessage = 2651;
inline constexpr UINT kWriteMessageDescription = 2654;
inline constexpr UINT kBatchMessage = 2650;
inline constexpr UINT kBatchMessageDescription = 2653;
inline constexpr UINT kAlarmReset = 2551;
inline constexpr UINT kAlarmResetDescription = 2575;
inline constexpr UINT kAdmin = 2608;
inline constexpr UINT kAdminDescription = 2609;
inline constexpr UINT kPreScreen = 2610;
inline constexpr UINT kPreScreenDescription = 2611;
inline constexpr UINT kCommand = 2552;
inline constexpr UINT kCommandDescription = 2576;
inline constexpr UINT kReset = 2553;
inline constexpr UINT kResetDescription = 2577;
inline constexpr UINT kOpmodeNormal = 2655;
inline constexpr UINT kOpmodeNormalDescription = 2656;
inline constexpr UINT kOpmodeFreeze = 2657;
inline constexpr UINT kOpmodeFreezeDescription = 2658;
inline constexpr UINT kOpmodeClear = 2659;
inline constexpr UINT kOpmodeClearDescription = 2660;
inline constexpr UINT kSetTime = 2624;
inline constexpr UINT kSetTimeDescription = 2625;
inline constexpr UINT kRespondedWithError = 2513;
inline constexpr UINT kAlarmTypeName = 2629;
inline constexpr UINT kAlarmTypeAddress = 2630;
inline constexpr UINT kAlarmTypeNumber = 2634;
inline constexpr UINT kAlarmTypeText = 2633;
inline constexpr UINT kAlarmTypeNumberDescription = 2631;
inline constexpr UINT kAlarmTypeTextDescription = 2632;

}  // namespace nx::yokogawa::recorder::gen_strings
