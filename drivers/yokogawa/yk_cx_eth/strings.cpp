// The CX Ethernet driver's string table, and the texts it shares with the other recorder
// drivers.
#include "drivers/yokogawa/yk_cx_eth/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "drivers/yokogawa/common/recorder/generation_texts.h"
#include "drivers/yokogawa/common/recorder/recorder_texts.h"
#include "drivers/yokogawa/yk_cx_eth/generation_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::yokogawa::yk_cx_eth::strings;
namespace gen = nx::yokogawa::yk_cx_eth::gen_strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"Yokogawa CX"},
    {strings::kValueOutOfRange, u"The value exceeds the allowable range for tag '%s' on device '%s'."},
    {nx::yokogawa::recorder::strings::kRespondedWithCode, u"Device '%s' responded with error '%d' (Tag '%s')"},
};

// The texts of the tags a generation makes of loops, digital points and switches.
constexpr nx::resources::StringEntry kGenerationStrings[] = {
    {gen::kLoopNumber, u"LP%.2d"},
    {gen::kExternalLoopNumber, u"LPE%.2d"},
    {gen::kSpAddress, u"%s.SP"},
    {gen::kOutAddress, u"%s.OUT"},
    {gen::kPidAddress, u"%s.PID"},
    {gen::kPAddress, u"%s.P"},
    {gen::kIAddress, u"%s.I"},
    {gen::kDAddress, u"%s.D"},
    {gen::kRunAddress, u"%s.RUN"},
    {gen::kRemoteAddress, u"%s.Remote"},
    {gen::kModeAddress, u"%s.Mode"},
    {gen::kNumAddress, u"%s.Num"},
    {gen::kInternalPvDescription, u"Process Value of Internal Loop %.2d"},
    {gen::kExternalPvDescription, u"Process Value of External Loop %.2d"},
    {gen::kSpDescription, u"SetPoint Value of Loop %s"},
    {gen::kOutDescription, u"Output Value of Loop %s"},
    {gen::kRunDescription, u"Set Run/Stop for Internal Loop %.2d"},
    {gen::kRemoteDescription, u"Set Remote/Local for Internal Loop %.2d"},
    {gen::kModeDescription, u"Set Auto/Manual/Cascade for Internal Loop %.2d"},
    {gen::kRunName, u"%s_RUN"},
    {gen::kRemoteName, u"%s_Remote"},
    {gen::kModeName, u"%s_Mode"},
    {gen::kLpHighName, u"LP_High"},
    {gen::kLpHighAddress, u"LP.High"},
    {gen::kLpHighDescription, u"Last internal loop"},
    {gen::kLpeHighName, u"LPE_High"},
    {gen::kLpeHighAddress, u"LPE.High"},
    {gen::kLpeHighDescription, u"Last external loop"},
    {gen::kLpLowName, u"LP_Low"},
    {gen::kLpLowAddress, u"LP.Low"},
    {gen::kLpLowDescription, u"First Internal Loop"},
    {gen::kLpeLowName, u"LPE_Low"},
    {gen::kLpeLowAddress, u"LPE.Low"},
    {gen::kLpeLowDescription, u"First External Loop"},
    {gen::kSpName, u"%s_SP"},
    {gen::kOutName, u"%s_OUT"},
    {gen::kPvName, u"%s_PV"},
    {gen::kLoopAlarmDescription, u"Alarm Summary for Loop %s"},
    {gen::kLoopLevelDescription, u"Alarm %d for Loop %s"},
    {gen::kLoopSetpointDescription, u"Alarm Setpoint %d for Loop %s"},
    {gen::kLoopUnitDescription, u"Unit String of Loop %s"},
    {gen::kLoopScaleHiDescription, u"Upper Scale Value of Loop %s"},
    {gen::kLoopScaleLoDescription, u"Lower Scale Value of Loop %s"},
    {gen::kLoopTagDescription, u"Tagname of Loop %s"},
    {gen::kLoopStatusDescription, u"Status of Loop %s"},
    {gen::kLoopPrecisionDescription, u"Decimal point location for Loop %s"},
    {gen::kPidName, u"%s_PID"},
    {gen::kPName, u"%s_P"},
    {gen::kIName, u"%s_I"},
    {gen::kDName, u"%s_D"},
    {gen::kNumberedAddress, u"%s.%d"},
    {gen::kNumberedName, u"%s_%d"},
    {gen::kPDescription, u"Proportional band value of current PID for Loop %s"},
    {gen::kIDescription, u"Integral time value of current PID for Loop %s"},
    {gen::kDDescription, u"Derivative time value of current PID for Loop %s"},
    {gen::kPidParamDescription, u"PID param value of PID %d for Loop %s"},
    {gen::kPidNumDescription, u"Current PID number for Loop %s"},
    {gen::kPidSetpointDescription, u"Setpoint value of PID %d for Loop %s"},
    {gen::kGroupPid, u"PID"},
    {gen::kNumName, u"%s_Num"},
    {gen::kSpNumDescription, u"Current SP number for Loop %s"},
    {gen::kPidAlarmSetpointDescription, u"Alarm Setpoint value of PID %d for Loop %s"},
    {gen::kGroupDigitalInputs, u"Digital Inputs"},
    {gen::kDigitalInput, u"DI%.3d"},
    {gen::kRelayOutput, u"RO%.3d"},
    {gen::kDigitalInputDescription, u"Digital input %d"},
    {gen::kRelayInput, u"RI%.3d"},
    {gen::kRelayInputDescription, u"Expansion module digital input %d"},
    {gen::kRelayOutputDescription, u"Expansion module digital output %d"},
    {gen::kGroupSwitches, u"Internal Switch"},
    {gen::kSwitch, u"SW%.3d"},
    {gen::kSwitchDescription, u"Internal switch %d"},
    {gen::kGroupDigitalOutputs, u"Digital Outputs"},
    {gen::kDigitalOutputDescription, u"Digital output %d"},
    {gen::kDigitalOutput, u"DO%.3d"},
    {gen::kRurName, u"%s_RUR"},
    {gen::kRdrName, u"%s_RDR"},
    {gen::kRurAddress, u"%s.RUR"},
    {gen::kRdrAddress, u"%s.RDR"},
    {gen::kRurDescription, u"Set/Get the Ramp Up Rate of Internal loop.%2d"},
    {gen::kRdrDescription, u"Set/Get the Ramp Down Rate of Internal loop.%d"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};
const nx::resources::StringTableRegistrar kOwnGenerationRegistrar{kGenerationStrings};
const nx::resources::StringTableRegistrar kGenerationRegistrar{nx::yokogawa::recorder::kGenerationTexts};
const nx::resources::StringTableRegistrar kRecorderRegistrar{nx::yokogawa::recorder::kRecorderTexts};

}  // namespace
