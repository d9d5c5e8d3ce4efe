// The texts every recorder driver shares, which each driver's string table registers beside its
// own (its strings.cpp).
#pragma once

#include "drivers/yokogawa/common/recorder/recorder_strings.h"
#include "platform/resources/string_table.h"

namespace nx::yokogawa::recorder {

inline constexpr nx::resources::StringEntry kRecorderTexts[] = {
    {strings::kFamilyName, u"Yokogawa"},
    {strings::kDeviceIdHint, u"Type the recorder's IP address: 192.168.1.10."},
    {strings::kSummaryPort, u"\r\nPort: %s\r\n"},
    {strings::kSummaryPollInterval, u"Poll Interval: %d\r\n"},
    {strings::kSummaryDataHandling, u"Special Data Handling: %s\r\n"},
    {strings::kSummaryStartMathOn, u"Start math when start: On\r\n"},
    {strings::kSummaryStartMathOff, u"Start math when start: Off\r\n"},
    {strings::kSummaryDateTime, u"\r\nDate & Time: %s\r\n"},
    {strings::kSummaryDateFormat, u"Date Format: %s\r\n"},
    {strings::kSummarySetClockOn, u"Set clock when start: On\r\n"},
    {strings::kSummarySetClockOff, u"Set clock when start: Off\r\n"},
    {strings::kSummaryGenerateUsing, u"\r\nGenerate tag database using: %s\r\n"},
    {strings::kSummaryUserName, u"Login Username: %s\r\n"},
    {strings::kHandlingNone, u"None"},
    {strings::kHandlingPlusInf, u"+INF"},
    {strings::kHandlingMinusInf, u"-INF"},
    {strings::kDeviceTime, u"Device Time"},
    {strings::kSystemTime, u"System Time"},
    {strings::kMonthDayYear, u"MM/DD/YY"},
    {strings::kYearMonthDay, u"YY/MM/DD"},
    {strings::kDayMonthYear, u"DD/MM/YY"},
    {strings::kEthernet, u"Ethernet"},
    {strings::kPhysicalChannelNumber, u"Physical Channel Number"},
    {strings::kDeviceTagname, u"Device Tagname"},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kLoginFailed, u"Device '%s' login failed. Check username and password."},
    {strings::kLoginNotAccepted, u"Device '%s' login not accepted. Choose username of 'admin' or 'user'."},
    {strings::kAdminOnly, u"Write allowed for admin level only (Device '%s' , Tag '%s')."},
    {strings::kMathOnly, u"Write allowed for devices with math option only (Device '%s', Tag '%s')."},
    {strings::kClockSetFailed, u"Unable to set clock for device '%s'."},
    {strings::kMathStartFailed, u"Unable to start math for device '%s'."},
    {strings::kNoMoreLogins, u"Device '%s' login failed.  No more logins at this user level."},
    {strings::kRespondedWith, u"Device '%s' responded with %s\" while executing '%s'."},
    {strings::kClockSetToSystem, u"Device clock set to system time [Device '%s']."},
};

}  // namespace nx::yokogawa::recorder
