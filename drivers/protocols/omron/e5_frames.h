// The commands of Omron E5 temperature controllers in Host Link frames (hostlink_frame.h): the
// set-up commands "MA01" and "RU01", a parameter read "R" and a write "W" with the parameter's
// letter, "0" and the channel digit ("2" for alarm 2, else "1"), the write's four data
// characters, and the commands auto-tune ("AS01" / "AP01"), RAM backup ("MW01") and output mode
// shift ("OM01" / "OS01"). Values are four characters, most significant first; a leading "F"
// is minus the three digits after it, a leading "A" minus one thousand and them. Pure code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::omron {

// The parameter numbers the frames use (0-36).
namespace e5 {
inline constexpr int kAlarm1 = 0;
inline constexpr int kAlarm2 = 1;
inline constexpr int kInputShift = 2;
inline constexpr int kProportionalBand = 3;
inline constexpr int kResetTime = 4;
inline constexpr int kRateTime = 5;
inline constexpr int kSpLimitLow = 6;
inline constexpr int kSpLimitHigh = 7;
inline constexpr int kOutput = 8;
inline constexpr int kInputType = 9;
inline constexpr int kProcessValue = 10;
inline constexpr int kSetValue = 11;
inline constexpr int kAutoTune = 12;
inline constexpr int kAlarm1Mode = 13;
inline constexpr int kAlarm2Mode = 14;
inline constexpr int kFirstSetupBit = 15;  // 15-20: settings bits of "RU"
inline constexpr int kLastSetupBit = 20;
inline constexpr int kFirstStatusBit = 21;  // 21-28: status bits of "RX"
inline constexpr int kBackup = 27;
inline constexpr int kOutputModeShift = 28;
inline constexpr int kHeaterBurnout = 29;
inline constexpr int kHeaterCurrent = 30;
inline constexpr int kCoolingCoefficient = 31;
inline constexpr int kDeadBand = 32;
inline constexpr int kFuzzyIntensity = 33;
inline constexpr int kFuzzyScale1 = 34;
inline constexpr int kFuzzyScale2 = 35;
inline constexpr int kInitialStatus = 36;
inline constexpr int kParameterCount = 37;
}  // namespace e5

std::string E5SetupFrame(unsigned unit);     // MA01
std::string E5SettingsFrame(unsigned unit);  // RU01
// The read of a parameter; empty for a number without one.
std::string E5ReadFrame(unsigned unit, int parameter);
// The write of a parameter with its four data characters (none for the commands of auto-tune,
// RAM backup and output mode shift, which `on` chooses); empty for a read-only parameter.
std::string E5WriteFrame(unsigned unit, int parameter, std::string_view data, bool on = false);

// The data characters an answer with end code "00" carries to an "R" command of `letter`.
std::size_t E5ReadCharacters(char letter);

// A value's four characters; nothing outside the form's range. The one-decimal form holds
// -199.9 to 999.9, the integer form -1999 to 9999; an integer parameter 0 to 9999.
std::optional<std::string> EncodeE5Real(double value, bool oneDecimal);
std::optional<std::string> EncodeE5Integer(long value);
// The number four characters hold (before any scaling); nothing when they are no such number.
std::optional<int> DecodeE5Number(std::string_view four);

}  // namespace nx::omron
