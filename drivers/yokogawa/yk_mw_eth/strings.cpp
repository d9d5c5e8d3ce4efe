// The MW100 driver's string table, and the texts it shares with the other recorder drivers.
#include "drivers/yokogawa/yk_mw_eth/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "drivers/yokogawa/common/recorder/generation_strings.h"
#include "drivers/yokogawa/common/recorder/generation_texts.h"
#include "drivers/yokogawa/common/recorder/recorder_texts.h"
#include "drivers/yokogawa/yk_mw_eth/generation_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::yokogawa::yk_mw_eth::strings;

// Placeholders are filled in the order they stand, so a changed text must keep their number, order
// and types: kRespondedWithError takes device, error and tag, all texts, while kValueExceedsRange
// takes a number in the middle. The summary lines carry their own line end, the messages none. The
// two blanks in kSummaryScaling are part of the text that the device page's test looks for.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"Yokogawa MW"},
    {strings::kSummaryScaling, u"PV Value Scaling Method:  %s\r\n"},
    {strings::kSummaryStartMeasuringOn, u"Start measuring when start: On\r\n"},
    {strings::kSummaryStartMeasuringOff, u"Start measuring when start: Off\r\n"},
    {strings::kSummaryStartRecordingOn, u"Start recording when start: On\r\n"},
    {strings::kSummaryStartRecordingOff, u"Start recording when start: Off\r\n"},
    {strings::kScaledValue, u"Scaled value"},
    {strings::kRawValue, u"Raw value"},
    {strings::kMeasuringStartFailed, u"Unable to start measuring for device '%s'."},
    {strings::kRespondedWithError, u"Device '%s' responded with error '%s' (Tag '%s')."},
    {strings::kValueExceedsRange, u"Device '%s' returned error '%d <Value exceeds setting range>'. (Tag %s)"},
    {strings::kMathStarted, u"Math started [Device '%s']."},
    {strings::kClockSet, u"Device clock set [Device '%s']."},
    {strings::kMeasuringStarted, u"Measurement started [Device '%s']."},
    {strings::kAlarmAcknowledged, u"Alarm acknowledged [Device '%s']."},
    {strings::kClockSetToSystem, u"Device clock set to system time [Device '%s']."},
    {strings::kErrorDisplayCleared, u"Error display cleared [Device '%s']."},
    {strings::kMathStopped, u"Math stopped [Device '%s']."},
    {strings::kMeasuringStopped, u"Measurement stopped [Device '%s']."},
};

// The generated tags' texts: the MW100's own, and those of the recorder library it writes with
// three-digit channel numbers (found before the library's, registered after them).
namespace shared = nx::yokogawa::recorder::gen_strings;
namespace own = nx::yokogawa::yk_mw_eth::gen_strings;
// "%.3d" pads to at least three digits: channel 5 gives "CH005", math channel 12 "CHA012". Where a
// text takes two numbers the level comes before the channel, so level 2 of channel 15 reads "Alarm
// 2 for Channel 015". The output and input modules' names and addresses are built on a text
// instead: "CH005" gives the name "CH005_AOVolt" and the address "CH005.AOVolt". The part after
// the period has to match a suffix name in tables.cpp, or the generated address would not be one
// the driver knows.
constexpr nx::resources::StringEntry kGenerationStrings[] = {
    {shared::kChannelNumber, u"CH%.3d"},
    {own::kMathChannelNumber, u"CHA%.3d"},
    {shared::kPvDescription, u"Process Value of Channel %.3d"},
    {own::kMathPvDescription, u"Process Value of Math Channel A%.3d"},
    {shared::kAlarmDescription, u"Alarm Summary for Channel %.3d"},
    {shared::kLevelDescription, u"Alarm %d for Channel %.3d"},
    {shared::kSetpointDescription, u"Alarm Setpoint %d for Channel %.3d"},
    {shared::kUnitDescription, u"Unit String of Channel %.3d"},
    {shared::kScaleHiDescription, u"Upper Scale Value of Channel %.3d"},
    {shared::kScaleLoDescription, u"Lower Scale Value of Channel %.3d"},
    {shared::kTagDescription, u"Tagname of Channel %.3d"},
    {shared::kStatusDescription, u"Status of Channel %.3d"},
    {shared::kPrecisionDescription, u"Decimal point location for Channel %.3d"},
    {shared::kAlarmTypeNumberDescription, u"Alarm Type %d for Channel %.3d (numeric)"},
    {shared::kAlarmTypeTextDescription, u"Alarm Type %d for Channel %.3d (string)"},
    {shared::kMathControlDescription, u"Math control (0 = Start, 1 = Stop, 2 = Reset, 3 = Clear)"},
    {shared::kCommData, u"CD%.3d"},
    {shared::kCommDataDescription, u"Math communication data %.3d"},
    {own::kGroupAo, u"AO"},
    {own::kAoVoltName, u"%s_AOVolt"},
    {own::kAoVoltAddress, u"%s.AOVolt"},
    {own::kAoVoltDescription, u"Analog output (volts) %.3d"},
    {own::kAoMaName, u"%s_AOmA"},
    {own::kAoMaAddress, u"%s.AOmA"},
    {own::kAoMaDescription, u"Analog output (current) %.3d "},
    {own::kPwmName, u"%s_PWM"},
    {own::kPwmAddress, u"%s.PWM"},
    {own::kPwmDescription, u"Pulse width module %.3d"},
    {own::kGroupPwm, u"PWM"},
    {own::kGroupDo, u"DO"},
    {own::kDoName, u"%s_DO"},
    {own::kDoAddress, u"%s.DO"},
    {own::kDoDescription, u"Digital output %.3d"},
    {own::kGroupDi, u"DI"},
    {own::kDiName, u"%s_DI"},
    {own::kDiAddress, u"%s.DI"},
    {own::kDiDescription, u"Digital input %.3d"},
    {own::kOperationCtrl, u"OperationCtrl"},
    {own::kOperationCtrlDescription, u"Operation mode (0 = Measurement, 1 = Setting)"},
    {own::kClearError, u"ClearError"},
    {own::kClearErrorDescription, u"Clear error display"},
};

// Objects of one file are constructed from top to bottom, so the order of these five lines is the
// order of registration. An ID used in two tables is answered by the earlier one, so the IDs of
// the driver's messages and of its generated tags must not overlap.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};
// Has to stay above kGenerationRegistrar: for a shared ID such as kChannelNumber the text with
// three digits must be met before the library's.
const nx::resources::StringTableRegistrar kOwnGenerationRegistrar{kGenerationStrings};
// Supplies the generated tags' texts that the table above does not replace.
const nx::resources::StringTableRegistrar kGenerationRegistrar{nx::yokogawa::recorder::kGenerationTexts};
const nx::resources::StringTableRegistrar kAlarmTypeRegistrar{nx::yokogawa::recorder::kAlarmTypeTexts};
const nx::resources::StringTableRegistrar kRecorderRegistrar{nx::yokogawa::recorder::kRecorderTexts};

}  // namespace
