// IDs of the MW100's generated tags' texts that are its own (strings.cpp; registered before the
// recorder library's, so that where an ID is in both the MW100's text is found): three-digit
// channel numbers, the math channels, the output and input modules' tags and the unit's items.
#pragma once

#include "platform/win/types.h"

namespace nx::yokogawa::yk_mw_eth::gen_strings {

inline constexpr UINT kMathChannelNumber = 2527;
inline constexpr UINT kMathPvDescription = 2555;
inline constexpr UINT kGroupAo = 2635;
inline constexpr UINT kAoVoltName = 2636;
inline constexpr UINT kAoVoltAddress = 2637;
inline constexpr UINT kAoVoltDescription = 2638;
inline constexpr UINT kAoMaName = 2639;
inline constexpr UINT kAoMaAddress = 2640;
inline constexpr UINT kAoMaDescription = 2641;
inline constexpr UINT kPwmName = 2642;
inline constexpr UINT kPwmAddress = 2643;
inline constexpr UINT kPwmDescription = 2644;
inline constexpr UINT kGroupPwm = 2645;
inline constexpr UINT kGroupDo = 2534;
inline constexpr UINT kDoName = 2646;
inline constexpr UINT kDoAddress = 2580;
inline constexpr UINT kDoDescription = 2572;
inline constexpr UINT kGroupDi = 2547;
inline constexpr UINT kDiName = 2571;
inline constexpr UINT kDiAddress = 2548;
inline constexpr UINT kDiDescription = 2570;
inline constexpr UINT kOperationCtrl = 2647;
inline constexpr UINT kOperationCtrlDescription = 2648;
inline constexpr UINT kClearError = 2651;
inline constexpr UINT kClearErrorDescription = 2652;

}  // namespace nx::yokogawa::yk_mw_eth::gen_strings
