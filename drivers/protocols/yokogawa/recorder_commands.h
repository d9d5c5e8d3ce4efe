// The commands the recorders take, each ending with CR LF: the reads of measured data ("FD1"),
// alarm setpoints, channel information, tag names, ranges, communication data, the log-in
// level and the identity, the start-up steps (byte order, clock set, math start) and the
// writes. A text placed in a command (a command written as it stands, a message, a batch
// text) is refused where it holds CR or LF, so that it cannot carry a second command. Pure
// code.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nx::yokogawa {

inline constexpr std::size_t kCommandTextLimit = 1024;

struct ClockTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads.
std::string MeasuredDataCommand(int firstChannel, int lastChannel);  // "FD1,01,12"
std::string ChannelInfoCommand(int lastChannel);                     // "FE1,01,42"
std::string CommDataCommand(int number);                             // "CM C05?"
std::string QueryCommand(std::string_view query);                    // "SA?", "_C", "FU0", ...

// Start-up.
std::string ByteOrderCommand();                   // "BO1"
std::string ClockSetCommand(const ClockTime& t);  // "SD" and 17 time characters, then "UD0"
std::string MathStartCommand();                   // "TL0"

// Writes. `units`: the value in the channel's units times 10 to the power of minus its decimal
// exponent, truncated.
std::string AlarmSetpointWrite(int channel, int level, long long units);  // "SA01,1,,,125", "UD0"
std::string CommDataWrite(int number, double value);                      // "CMC05,1.250000e+01"
std::string MathControlWrite(int value);                                  // "TL1"
std::string AlarmAcknowledgeWrite();                                      // "AK"
std::string PreScreenWrite();                                             // "UD 0"
std::string ExternalChannelWrite(int channel, long long units);           // "CE101,125"
std::string DisplayRateWrite(int value);                                  // "CV2"
std::string MessageScreenWrite(int number, int group);                    // "MS3,ALL", "MS3,GROUP,2"
std::string OperationModeWrite(int mode);                                 // "QB 0"
// Nothing where the text holds CR or LF, or (a command) runs past 1,024 characters.
std::optional<std::string> CommandTextWrite(std::string_view text);
std::optional<std::string> MessageWrite(int number, std::string_view text);  // "SG3,Text"
std::optional<std::string> BatchWrite(int channel, std::string_view text, int group);

}  // namespace nx::yokogawa
