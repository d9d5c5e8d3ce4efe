/*
 * Simulates a recorder that greets a client, leads it through a log-in dialogue and then answers
 * its command lines. Greeting sets the dialogue back to its first step, and Answer takes lines as
 * log-in answers until the last step is passed. After that a line meets the refusals, the optional
 * RecorderCommands object, the built-in replies and last the fallback reply; the first to take it
 * decides. The setters, Greeting, DataRequests and Answer take the mutex, while ConfigurationReply
 * and MeasuredData run under the one Answer holds.
 */
#include "drivers/yokogawa/tests/sim/recorder_sim.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

namespace nx::sim {
namespace {

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }
std::string Line(std::string_view text) { return std::string(text) + "\r\n"; }

constexpr std::string_view kUnknownCommand = "E1 12\r\n";
// The DX2000's expandable inputs.
constexpr int kFirstExpandable = 201;

// Adds no line end, so callers append one or put it in the format. Text beyond 127 characters is
// cut.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

}  // namespace

// Keeps the range of an existing channel; a call without a tag empties the tag.
void RecorderSim::SetChannel(int channel, std::int16_t raw, int places, std::string tag) {
  std::lock_guard lock(m_mutex);
  Channel& entry = m_channels[channel];
  entry.raw = raw;
  entry.places = places;
  entry.tag = std::move(tag);
}

void RecorderSim::SetRange(int channel, int low, int high) {
  std::lock_guard lock(m_mutex);
  m_channels[channel].rangeLow = low;
  m_channels[channel].rangeHigh = high;
}

// Kept apart from the channels: "SA?" walks the channels, so an alarm shows once its channel
// exists.
void RecorderSim::SetAlarm(int channel, int level, std::string type, int raw) {
  std::lock_guard lock(m_mutex);
  m_alarms[{channel, level}] = {std::move(type), raw};
}

void RecorderSim::SetModel(std::string code, bool math) {
  std::lock_guard lock(m_mutex);
  m_model = std::move(code);
  m_math = math;
}

void RecorderSim::RequireLogin(std::string user, std::string password) {
  // Each step holds the line that asks, the answer expected and the line sent for a wrong answer:
  // here first the user, then the password.
  RequireLogin({{"E1 400", std::move(user), "E1 402"}, {"E1 401", std::move(password), "E1 403"}});
}

void RecorderSim::RequireLogin(std::vector<LoginStep> dialogue) {
  std::lock_guard lock(m_mutex);
  // The position in the dialogue is not touched here; the next Greeting puts it back to the start.
  m_dialogue = std::move(dialogue);
}

void RecorderSim::GreetWithoutLogin() {
  std::lock_guard lock(m_mutex);
  // With no steps the greeting is "E0" and Answer goes straight to the commands.
  m_dialogue.clear();
}

void RecorderSim::CountRequestsIn(int channel) {
  std::lock_guard lock(m_mutex);
  m_counter = channel;
  // Clears the channel's tag, decimals and range, so set those after this call.
  m_channels[channel] = {};
}

void RecorderSim::SetUserLevel(char level) {
  std::lock_guard lock(m_mutex);
  m_level = level;
}

void RecorderSim::RefuseCommand(std::string prefix, int code) {
  std::lock_guard lock(m_mutex);
  // Code 0 lifts the refusal of exactly this prefix; lifting one that was never set does nothing.
  if (code == 0) {
    m_refused.erase(prefix);
  } else {
    m_refused[std::move(prefix)] = code;
  }
}

void RecorderSim::SetCommandReply(std::string reply) {
  std::lock_guard lock(m_mutex);
  m_commandReply = std::move(reply);
}

int RecorderSim::DataRequests() const {
  std::lock_guard lock(m_mutex);
  return m_dataRequests;
}

// Just the pointer is kept, so the object must live as long as requests may arrive. Null returns
// to the built-in replies alone.
void RecorderSim::UseCommands(RecorderCommands* commands) {
  std::lock_guard lock(m_mutex);
  m_commands = commands;
}

// Counts the line end in, so "FU0\r\n" gives 5; 0 means that no whole line has arrived yet.
std::size_t RecorderSim::RequestLength(std::span<const std::uint8_t> input) const {
  for (std::size_t i = 1; i < input.size(); ++i) {
    if (input[i - 1] == '\r' && input[i] == '\n') return i + 1;
  }
  return 0;
}

Bytes RecorderSim::Greeting() {
  std::lock_guard lock(m_mutex);
  m_awaiting = 0;
  return Text(Line(m_dialogue.empty() ? "E0" : m_dialogue.front().ask));
}

std::optional<std::string> RecorderSim::ConfigurationReply(const std::string& line) const {
  std::string reply = "EA\r\n";
  // Builds one line for each channel in number order and leaves out those for which `each` returns
  // an empty string. That is how the listings below pick their channels.
  const auto listing = [&](auto each) {
    for (const auto& [number, channel] : m_channels) {
      const std::string text = each(number, channel);
      if (!text.empty()) reply += Line(text);
    }
    return reply + "EN\r\n";
  };
  // Channels above this number are listed as math channels: from 101 on a large model, from 31 on
  // the others.
  const int mathBase = Large() ? 100 : 30;
  if (line == "FU0") return reply + Line(std::string("FU") + m_level) + "EN\r\n";
  if (line == "_C") {
    return "MODEL:\r\n" + Line(m_model) + "CH:\r\n12CH\r\n" + (m_math ? "MATH\r\n" : "") +
           "OPTION:\r\nVERSION:\r\nR1.01\r\nEND:\r\n";
  }
  if (line == "YN?") return reply + "YN0,255.255.255.0,0.0.0.0,recorder1  \r\nEN\r\n";
  if (line == "YB?") return reply + "YBrecorder1,,\r\nEN\r\n";
  if (line == "*I") return reply + "*IYOKOGAWA,RECORDER,S5N123456,R1.01\r\nEN\r\n";
  if (line == "QA?") return reply + "QA1\r\nEN\r\n";
  if (line == "ST?") {
    return listing(
        [](int number, const Channel& channel) { return Printed("ST%02d,%s", number, channel.tag.c_str()); });
  }
  int last = 0;
  if (std::sscanf(line.c_str(), "FE1,01,%d", &last) == 1) {
    const bool large = Large();
    return listing([&](int number, const Channel& channel) {
      if (number > last) return std::string();
      // Both forms put the unit at the same column: "N 003V" and "N  03V" are equally long.
      return large ? Printed("N %03dV     ,%d", number, channel.places)
                   : Printed("N  %02dV     ,%d", number, channel.places);
    });
  }
  if (line == "SR?") {
    return listing([&](int number, const Channel& channel) {
      // The limit is 60 on a large model and 30 on the others.
      if (number > std::min(mathBase, 60)) return std::string();
      return Printed("SR%02d,VOLT,2V,%d,%d", number, channel.rangeLow, channel.rangeHigh);
    });
  }
  if (line == "ER?") {
    return listing([&](int number, const Channel& channel) {
      if (number < kFirstExpandable) return std::string();
      return Printed("ER%03d,VOLT,%d,%d,%d,mV", number, channel.rangeLow, channel.rangeHigh, channel.places);
    });
  }
  if (line == "SO?") {
    return listing([&](int number, const Channel& channel) {
      // Takes what lies between the two other range listings: from mathBase + 1 to 200.
      if (number <= mathBase || number >= kFirstExpandable) return std::string();
      return Printed("SO%02d,ON,01+02,%d,%d", number, channel.rangeLow, channel.rangeHigh);
    });
  }
  int item = 0;
  if (std::sscanf(line.c_str(), "CM C%d?", &item) == 1)
    return reply + Printed("CMC%02d,%d.5\r\n", item, item) + "EN\r\n";
  return std::nullopt;
}

Frames RecorderSim::Answer(std::span<const std::uint8_t> request) {
  std::string line(request.begin(), request.end());
  if (line.size() >= 2) line.resize(line.size() - 2);
  std::lock_guard lock(m_mutex);
  // During the log-in every line counts as an answer, even a data request. A wrong one sends the
  // step's refusal and starts the dialogue over, so after a wrong password the user is expected
  // again.
  if (m_awaiting < m_dialogue.size()) {
    const LoginStep& step = m_dialogue[m_awaiting];
    if (line != step.answer) {
      m_awaiting = 0;
      return {Text(Line(step.refusal))};
    }
    ++m_awaiting;
    // The reply to a right answer is the next question: the user gets "E1 401", and the password,
    // as the last step, "E0".
    return {Text(Line(m_awaiting < m_dialogue.size() ? m_dialogue[m_awaiting].ask : "E0"))};
  }
  // Checked after the log-in, so a refusal cannot disturb the dialogue. The map is in string
  // order, so of several matching prefixes the shortest is used.
  for (const auto& [prefix, code] : m_refused) {
    if (!line.starts_with(prefix)) continue;
    if (code == kNoAnswer) return {};
    return {Text("E1 " + std::to_string(code) + "\r\n")};
  }
  if (m_commands != nullptr) {
    // The attached table comes before the built-in replies and can replace them; nullopt lets the
    // line go on, and an empty Frames sends nothing. The call runs with this mutex held, so the
    // table must not call back into a method that locks it.
    if (std::optional<Frames> frames = m_commands->Answer(line)) return std::move(*frames);
  }
  if (line == "BO1") return {Text("E0\r\n")};
  if (const std::optional<std::string> reply = ConfigurationReply(line)) return {Text(*reply)};
  // Has to stand before the writes, whose prefix "SA" would answer it with "E0".
  if (line == "SA?") {
    std::string reply = "EA\r\n";
    for (const auto& [number, channel] : m_channels) {
      for (int level = 1; level <= 4; ++level) {
        const auto alarm = m_alarms.find({number, level});
        reply += alarm == m_alarms.end()
                     ? Printed("SA%02d,%d,OFF\r\n", number, level)
                     : Printed("SA%02d,%d,ON,%s,%d\r\n", number, level, alarm->second.type.c_str(), alarm->second.raw);
      }
    }
    return {Text(reply + "EN\r\n")};
  }
  int first = 0, last = 0;
  // A range that starts below 1 or runs backwards falls through to the last reply.
  if (std::sscanf(line.c_str(), "FD1,%d,%d", &first, &last) == 2 && first >= 1 && last >= first) {
    return {MeasuredData(first, last)};
  }
  for (const std::string_view write : {"SA", "UD", "AK", "MS", "SG", "CMC", "TL", "QB", "CV", "BJ", "CE", "SD"}) {
    if (line.starts_with(write)) return {Text("E0\r\n")};
  }
  // A set reply is sent unchanged and has to include its line end.
  return {Text(m_commandReply.empty() ? std::string(kUnknownCommand) : m_commandReply)};
}

std::optional<Frames> RecorderSim::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind >= 100) return Frames{Text("E1 " + std::to_string(kind) + "\r\n")};
  if (kind != kBadLength || request.size() < 3 || request[0] != 'F' || request[1] != 'D') return std::nullopt;
  // Answer locks for itself, so the mutex must be free here. The log-in and the request count
  // apply as usual.
  Frames frames = Answer(request);
  if (frames.empty() || frames[0].size() < 8) return frames;
  // Alters the stated count and not the bytes sent: with one record and an argument of 4, it says
  // 30 while 26 follow. A negative argument lowers the count through unsigned wrap-around.
  const std::size_t count = (frames[0][4] | (frames[0][5] << 8)) + static_cast<std::size_t>(argument);
  frames[0][4] = static_cast<std::uint8_t>(count & 0xFF);
  frames[0][5] = static_cast<std::uint8_t>(count >> 8);
  return frames;
}

Bytes RecorderSim::MeasuredData(int first, int last) {
  ++m_dataRequests;
  // The counter channel is 16 bits wide like the others, so 32767 is the highest count it can
  // show.
  if (m_counter) m_channels[*m_counter].raw = static_cast<std::int16_t>(m_dataRequests);
  Bytes records;
  for (const auto& [number, channel] : m_channels) {
    if (number < first || number > last) continue;
    const auto raw = static_cast<std::uint16_t>(channel.raw);
    // The channel number goes high byte first but the value low byte first: channel 1 at -1234 is
    // 00 01 00 00 2E FB.
    for (const int b : {number >> 8, number & 0xFF, 0, 0, raw & 0xFF, raw >> 8}) {
      records.push_back(static_cast<std::uint8_t>(b));
    }
  }
  // The count: the header's last 4 bytes, 22 of date and time, the records and 2 closing bytes,
  // less 8.
  const std::size_t count = 20 + records.size();
  // One record gives a count of 26, which is what follows these first 8 bytes in a reply of 34.
  Bytes reply{'E', 'B', '\r', '\n', static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8),
              0,   0};
  // Zeros up to offset 16, where the date and time begin; the second resize fills up to offset 26,
  // where the records start.
  reply.resize(4 + 12, 0);
  for (const std::uint8_t b : {26, 12, 30, 8, 0, 0}) reply.push_back(b);
  reply.resize(4 + 22, 0);
  reply.insert(reply.end(), records.begin(), records.end());
  // The count above already includes these two bytes, so dropping them would leave a client
  // waiting for more.
  reply.insert(reply.end(), {0, 0});
  return reply;
}

}  // namespace nx::sim
