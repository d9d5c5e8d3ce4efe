/*
 * Builds recorder commands as strings, from numbers, fixed words or given text. Numeric commands
 * go through a bounded formatter, while fixed and caller-given text is joined directly, so the
 * formatter's buffer does not limit its length. Only the functions that return an optional check
 * their text; QueryCommand appends the line end to whatever it gets.
 */
#include "drivers/protocols/yokogawa/recorder_commands.h"

#include <algorithm>
#include <cstdio>

namespace nx::yokogawa {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The line end is appended after the text has been cut to 63 characters, so a cut cannot lose it.
// A formatting error leaves a bare line end.
template <typename... Args>
std::string Line(const char* format, Args... args) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, format, args...);
  std::string line(text, length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(length), sizeof text - 1));
  return line.append(kLineEnd);
}

bool HoldsLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string MeasuredDataCommand(int firstChannel, int lastChannel) {
  return Line("FD1,%02d,%02d", firstChannel, lastChannel);
}
std::string ChannelInfoCommand(int lastChannel) { return Line("FE1,01,%02d", lastChannel); }
std::string CommDataCommand(int number) { return Line("CM C%02d?", number); }
std::string QueryCommand(std::string_view query) { return std::string(query).append(kLineEnd); }

std::string ByteOrderCommand() { return QueryCommand("BO1"); }
std::string ClockSetCommand(const ClockTime& t) {
  char time[32];
  // The remainders keep each part to two digits, so 5 March 2024, 07:08:09 becomes
  // "24/03/05,07:08:09", the 17 characters the command takes.
  std::snprintf(time, sizeof time, "%02d/%02d/%02d,%02d:%02d:%02d", t.year % 100, t.month % 100, t.day % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  // The result holds two command lines in one string, the clock first.
  return Line("SD%17s", time) + QueryCommand("UD0");
}
std::string MathStartCommand() { return QueryCommand("TL0"); }

std::string AlarmSetpointWrite(int channel, int level, long long units) {
  return Line("SA%02d,%1d,,,%lld", channel, level, units) + QueryCommand("UD0");
}
std::string CommDataWrite(int number, double value) { return Line("CMC%02d,%e", number, value); }
std::string MathControlWrite(int value) { return Line("TL%1d", value); }
std::string AlarmAcknowledgeWrite() { return QueryCommand("AK"); }
std::string PreScreenWrite() { return QueryCommand("UD 0"); }
std::string ExternalChannelWrite(int channel, long long units) { return Line("CE%03d,%lld", channel, units); }
std::string DisplayRateWrite(int value) { return Line("CV%1d", value); }
std::string MessageScreenWrite(int number, int group) {
  // Group 0 stands for all groups and is not sent as a number.
  return group == 0 ? Line("MS%d,ALL", number) : Line("MS%d,GROUP,%d", number, group);
}
std::string OperationModeWrite(int mode) { return Line("QB %d", mode); }

std::optional<std::string> CommandTextWrite(std::string_view text) {
  if (HoldsLineEnd(text) || text.size() > kCommandTextLimit) return std::nullopt;
  return QueryCommand(text);
}

// The limit covers the text alone; the prefix, the number and the line end come on top of it.
std::optional<std::string> MessageWrite(int number, std::string_view text) {
  if (HoldsLineEnd(text) || text.size() > kCommandTextLimit) return std::nullopt;
  return "SG" + std::to_string(number) + "," + QueryCommand(text);
}

std::optional<std::string> BatchWrite(int channel, std::string_view text, int group) {
  if (HoldsLineEnd(text) || text.size() > kCommandTextLimit) return std::nullopt;
  return "BJ" + std::to_string(channel) + "," + std::string(text) + ",GROUP," + std::to_string(group) +
         std::string(kLineEnd);
}

}  // namespace nx::yokogawa
