// IDs of the CX driver's own texts of generated tags (strings.cpp holds them): the loops' names,
// addresses and descriptions, the PID group, the digital points and switches; the texts it
// shares with the other recorder drivers are named in recorder/generation_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::yokogawa::yk_cx_eth::gen_strings {

// Each constant is the number under which strings.cpp holds a text, so a value changed here alone
// points the generator at another text or at none. The numbers are not one unbroken run: 2635 and
// 2640, for instance, have no name here, so don't renumber the list or work out an ID from its
// place in it.
inline constexpr UINT kLoopNumber = 2627;
inline constexpr UINT kExternalLoopNumber = 2628;
inline constexpr UINT kSpAddress = 2629;
inline constexpr UINT kOutAddress = 2630;
inline constexpr UINT kPidAddress = 2631;
inline constexpr UINT kPAddress = 2632;
inline constexpr UINT kIAddress = 2633;
inline constexpr UINT kDAddress = 2634;
inline constexpr UINT kRunAddress = 2636;
inline constexpr UINT kRemoteAddress = 2637;
inline constexpr UINT kModeAddress = 2638;
inline constexpr UINT kNumAddress = 2639;
// The process value has one description for internal loops and another for external ones; the set
// point, output, run, remote and mode have a single description each.
inline constexpr UINT kInternalPvDescription = 2641;
inline constexpr UINT kExternalPvDescription = 2642;
inline constexpr UINT kSpDescription = 2643;
inline constexpr UINT kOutDescription = 2644;
inline constexpr UINT kRunDescription = 2645;
inline constexpr UINT kRemoteDescription = 2646;
inline constexpr UINT kModeDescription = 2647;
inline constexpr UINT kRunName = 2648;
inline constexpr UINT kRemoteName = 2649;
inline constexpr UINT kModeName = 2650;
// The kLp and kLpe families each have their own name, address and description, numbered in threes
// with both high sets before both low ones. A low text is therefore six above its high one: 2653 +
// 6 = 2659 for the kLp name, 2656 + 6 = 2662 for the kLpe name.
inline constexpr UINT kLpHighName = 2653;
inline constexpr UINT kLpHighAddress = 2654;
inline constexpr UINT kLpHighDescription = 2655;
inline constexpr UINT kLpeHighName = 2656;
inline constexpr UINT kLpeHighAddress = 2657;
inline constexpr UINT kLpeHighDescription = 2658;
inline constexpr UINT kLpLowName = 2659;
inline constexpr UINT kLpLowAddress = 2660;
inline constexpr UINT kLpLowDescription = 2661;
inline constexpr UINT kLpeLowName = 2662;
inline constexpr UINT kLpeLowAddress = 2663;
inline constexpr UINT kLpeLowDescription = 2664;
inline constexpr UINT kSpName = 2665;
inline constexpr UINT kOutName = 2666;
// PV has a name but no address text beside those of SP and OUT: a loop's value is addressed by the
// loop itself, as the empty item text in hints.cpp shows.
inline constexpr UINT kPvName = 2667;
inline constexpr UINT kLoopAlarmDescription = 2668;
inline constexpr UINT kLoopLevelDescription = 2669;
inline constexpr UINT kLoopSetpointDescription = 2670;
inline constexpr UINT kLoopUnitDescription = 2671;
inline constexpr UINT kLoopScaleHiDescription = 2672;
inline constexpr UINT kLoopScaleLoDescription = 2673;
inline constexpr UINT kLoopTagDescription = 2674;
inline constexpr UINT kLoopStatusDescription = 2675;
inline constexpr UINT kLoopPrecisionDescription = 2676;
inline constexpr UINT kPidName = 2677;
inline constexpr UINT kPName = 2678;
inline constexpr UINT kIName = 2679;
inline constexpr UINT kDName = 2680;
inline constexpr UINT kNumberedAddress = 2681;
inline constexpr UINT kNumberedName = 2682;
inline constexpr UINT kPDescription = 2683;
inline constexpr UINT kIDescription = 2684;
inline constexpr UINT kDDescription = 2685;
inline constexpr UINT kPidParamDescription = 2686;
inline constexpr UINT kPidNumDescription = 2687;
inline constexpr UINT kPidSetpointDescription = 2688;
inline constexpr UINT kGroupPid = 2689;
inline constexpr UINT kNumName = 2690;
inline constexpr UINT kSpNumDescription = 2691;
inline constexpr UINT kPidAlarmSetpointDescription = 2692;
inline constexpr UINT kGroupDigitalInputs = 2693;
// Points and their descriptions are interleaved here, so no fixed step leads from one to the
// other: digital input 2694 to 2696, relay output 2695 to 2699, relay input 2697 to 2698.
inline constexpr UINT kDigitalInput = 2694;
inline constexpr UINT kRelayOutput = 2695;
inline constexpr UINT kDigitalInputDescription = 2696;
inline constexpr UINT kRelayInput = 2697;
inline constexpr UINT kRelayInputDescription = 2698;
inline constexpr UINT kRelayOutputDescription = 2699;
inline constexpr UINT kGroupSwitches = 2700;
// The nested namespace keeps this ID apart from the kSwitch that hints.cpp uses as a row index; a
// using-directive for gen_strings in yk_cx_eth would make the plain name ambiguous.
inline constexpr UINT kSwitch = 2701;
inline constexpr UINT kSwitchDescription = 2702;
// The three digital output IDs lie below the run that starts at 2627, so a check of that run alone
// would pass them by.
inline constexpr UINT kGroupDigitalOutputs = 2534;
inline constexpr UINT kDigitalOutputDescription = 2572;
inline constexpr UINT kDigitalOutput = 2580;
// These alternate in pairs: a name plus 2 is its address and plus 4 its description, as 2709, 2711
// and 2713.
inline constexpr UINT kRurName = 2709;
inline constexpr UINT kRdrName = 2710;
inline constexpr UINT kRurAddress = 2711;
inline constexpr UINT kRdrAddress = 2712;
inline constexpr UINT kRurDescription = 2713;
inline constexpr UINT kRdrDescription = 2714;

}  // namespace nx::yokogawa::yk_cx_eth::gen_strings
