// The MW100 driver's string table, and the texts it shares with the other recorder drivers.
#include "drivers/yokogawa/yk_mw_eth/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "drivers/yokogawa/common/recorder/recorder_texts.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::yokogawa::yk_mw_eth::strings;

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

const nx::resources::StringTableRegistrar kRegistrar{kStrings};
const nx::resources::StringTableRegistrar kRecorderRegistrar{nx::yokogawa::recorder::kRecorderTexts};

}  // namespace
