/*
 * Simulates a data acquisition unit that answers one CR LF terminated line at a time from settings
 * made by a test. RequestLength finds the end of a line, then Answer checks refusals, the log-in,
 * fixed replies, listings, data requests and writes, in that order, and falls back to the set
 * command reply or an error. AnswerInstead produces faulty replies, partly by altering what Answer
 * returns. Math channels share one map with the measuring channels, at numbers above kMathBase.
 * The setters, DataRequests and Answer take the mutex; Listing and Data expect it to be held.
 */
#include "drivers/yokogawa/tests/sim/mw_sim.h"

#include <cstdio>
#include <string_view>

namespace nx::sim {
namespace {

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

// Cuts text at 159 characters and adds the line end afterwards, so the line end is never lost.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
  char text[160];
  std::snprintf(text, sizeof text, format, args...);
  return std::string(text) + "\r\n";
}

// Writes the low byte first: 1234 with width 2 becomes D2 04. Signed values are cast to unsigned
// by the caller, which keeps their two's complement bits.
void PutLe(Bytes& bytes, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

void MwSim::SetModule(int slot, std::string model) {
  std::lock_guard lock(m_mutex);
  m_modules[slot] = std::move(model);
}

// While this is off, math channels may be set but stay out of the listings and the data, and "EX0"
// is refused.
void MwSim::SetMath(bool math) {
  std::lock_guard lock(m_mutex);
  m_math = math;
}

void MwSim::SetChannel(int channel, std::int32_t raw, int places, std::string tag) {
  std::lock_guard lock(m_mutex);
  Channel& entry = m_channels[channel];
  entry.raw = raw;
  entry.places = places;
  entry.tag = std::move(tag);
}

// These bytes appear in "FD1" records; "FO1" sends zeros in their place. They are independent of
// the alarms of SetAlarm, which "SA?" lists.
void MwSim::SetAlarmBytes(int channel, std::uint8_t first, std::uint8_t second) {
  std::lock_guard lock(m_mutex);
  m_channels[channel].alarms[0] = first;
  m_channels[channel].alarms[1] = second;
}

// A math channel is given as kMathBase + n here too. The alarm is listed once the channel itself
// exists.
void MwSim::SetAlarm(int channel, int level, std::string type, int raw) {
  std::lock_guard lock(m_mutex);
  m_alarms[{channel, level}] = {std::move(type), raw};
}

void MwSim::SetOutputStates(int slot, std::string states) {
  std::lock_guard lock(m_mutex);
  m_states[slot] = std::move(states);
}

void MwSim::RequireLogin(std::string user, std::string password) {
  std::lock_guard lock(m_mutex);
  m_login = "cc1," + user + "," + password;
  // Asks for the log-in afresh. After a correct one, the flag stays set until the next call of
  // this method.
  m_loggedIn = false;
}

void MwSim::CountRequestsIn(int channel) {
  std::lock_guard lock(m_mutex);
  m_counter = channel;
  // Creates the channel if it is missing and leaves an existing one's tag, unit and ranges alone.
  m_channels[channel];
}

void MwSim::RefuseCommand(std::string prefix, int code) {
  std::lock_guard lock(m_mutex);
  if (code == 0) {
    m_refused.erase(prefix);
  } else {
    m_refused[std::move(prefix)] = code;
  }
}

void MwSim::SetCommandReply(std::string reply) {
  std::lock_guard lock(m_mutex);
  m_commandReply = std::move(reply);
}

int MwSim::DataRequests() const {
  std::lock_guard lock(m_mutex);
  return m_dataRequests;
}

// The length includes the line end: "BO1\r\n" gives 5. With no complete line in the input, or no
// input, it is 0.
std::size_t MwSim::RequestLength(std::span<const std::uint8_t> input) const {
  for (std::size_t i = 1; i < input.size(); ++i) {
    if (input[i - 1] == '\r' && input[i] == '\n') return i + 1;
  }
  return 0;
}

std::optional<std::string> MwSim::Listing(const std::string& line) const {
  std::string reply = "EA\r\n";
  // Runs `take` over the channels in number order and closes the listing. `take` gets the number
  // without kMathBase and returns whole lines, or an empty string to leave a channel out.
  const auto each = [&](auto take) {
    for (const auto& [number, channel] : m_channels) {
      const bool math = number > kMathBase;
      if (math && !m_math) continue;
      reply += take(math, math ? number - kMathBase : number, channel);
    }
    return reply + "EN\r\n";
  };
  if (line == "YD?") return reply + "YDmw100-unit  ,255.255.255.0\r\nEN\r\n";
  if (line == "CF 0") {
    for (const auto& [slot, model] : m_modules) reply += Printed("%d S=%s R1.01", slot, model.c_str());
    return reply + "EN\r\n";
  }
  if (line == "VF 0") {
    for (const auto& [slot, states] : m_states) reply += Printed("%d %s", slot, states.c_str());
    return reply + "EN\r\n";
  }
  if (line == "ST?") {
    return each([](bool math, int n, const Channel& c) {
      return Printed(math ? "STA%03d,%s" : "ST%03d,%s", n, c.tag.c_str());
    });
  }
  if (line == "FE1,001,060") {
    return each([](bool math, int n, const Channel& c) {
      return math ? std::string() : Printed("N %03d %-6s,+%d", n, c.unit.c_str(), c.places);
    });
  }
  // The unit starts at the same column in both listings: "N A001" is as long as "N 001 " with its
  // blank.
  if (line == "FE1,A001,A300") {
    return each([](bool math, int n, const Channel& c) {
      return math ? Printed("N A%03d%-6s,+%d", n, c.unit.c_str(), c.places) : std::string();
    });
  }
  if (line == "SR?") {
    return each([](bool math, int n, const Channel& c) {
      return math ? std::string() : Printed("SR%03d,VOLT,2V,%d,%d", n, c.rangeLow, c.rangeHigh);
    });
  }
  if (line == "SO?") {
    return each([](bool math, int n, const Channel& c) {
      return math ? Printed("SOA%03d,ON,001+002,%d,%d", n, c.rangeLow, c.rangeHigh) : std::string();
    });
  }
  if (line == "AO?") return reply + "EN\r\n";
  if (line == "SA?") {
    return each([&](bool math, int n, const Channel&) {
      std::string lines;
      for (int level = 1; level <= 4; ++level) {
        // Alarms are stored under the full number, so math channel 3 is looked up as 1003 but
        // printed as "A003".
        const auto alarm = m_alarms.find({math ? n + kMathBase : n, level});
        // Printed adds a line end, and substr keeps the three digits without it.
        const std::string channel = (math ? "A" : "") + Printed("%03d", n).substr(0, 3);
        lines += alarm == m_alarms.end() ? Printed("SA%s,%d,OFF", channel.c_str(), level)
                                         : Printed("SA%s,%d,%s,%d", channel.c_str(), level, alarm->second.first.c_str(),
                                                   alarm->second.second);
      }
      return lines;
    });
  }
  return std::nullopt;
}

Frames MwSim::Answer(std::span<const std::uint8_t> request) {
  std::string line(request.begin(), request.end());
  if (line.size() >= 2) line.resize(line.size() - 2);
  std::lock_guard lock(m_mutex);
  // Refusals are checked before the log-in, so they hold for a client that is not logged in, and
  // "cc1," itself can be refused. If several prefixes match, the first in string order decides:
  // "S" wins over "SA".
  for (const auto& [prefix, code] : m_refused) {
    if (!line.starts_with(prefix)) continue;
    if (code == kNoAnswer) return {};
    return {Text("E1 " + std::to_string(code) + "\r\n")};
  }
  if (!m_login.empty() && !m_loggedIn) {
    if (!line.starts_with("cc1,")) return {Text("E1 501\r\n")};
    // A wrong log-in may simply be repeated; until one matches exactly, other lines get code 501.
    m_loggedIn = line == m_login;
    return {Text(m_loggedIn ? "E0\r\n" : "E1 502\r\n")};
  }
  if (line == "BO1" || line.starts_with("cc1,")) return {Text("E0\r\n")};
  if (line == "_C") {
    return {Text(std::string("MODEL:\r\nMW100\r\nCH:\r\n60CH\r\n") + (m_math ? "MATH\r\n" : "") +
                 "OPTION:\r\nVERSION:\r\nR1.01\r\nEND:\r\n")};
  }
  if (line == "*I") return {Text("*IYOKOGAWA,MW100,S5N000123,R1.01\r\n")};
  // Has to come before the writes below, where the prefix "EX" would accept it.
  if (line == "EX0" && !m_math) return {Text("E1 12\r\n")};
  // Comes before the writes, since "SA?" also begins with "SA".
  if (const std::optional<std::string> reply = Listing(line)) return {Text(*reply)};
  int first = 0, last = 0;
  char kind[4] = {};
  // The second pattern takes a range that runs into the math channels: "FD1,001,A300" becomes 1 to
  // 1300, which covers the measuring channels and math channels 1 to 300.
  if (std::sscanf(line.c_str(), "F%1[DO]1,%d,%d", kind, &first, &last) == 3 ||
      std::sscanf(line.c_str(), "F%1[DO]1,%d,A%d", kind, &first, &last) == 3) {
    if (line.find(",A") != std::string::npos) last += kMathBase;
    return {Data(kind[0] == 'D', first, last)};
  }
  if (std::sscanf(line.c_str(), "FD1,A%d,A%d", &first, &last) == 2) {
    return {Data(true, first + kMathBase, last + kMathBase)};
  }
  for (const std::string_view write : {"SA", "CM", "EX", "DS", "AK", "CE", "SD", "SP", "VD"}) {
    if (line.starts_with(write)) return {Text("E0\r\n")};
  }
  // The set reply goes out exactly as given, so it must bring its own line end.
  return {Text(m_commandReply.empty() ? std::string("E1 12\r\n") : m_commandReply)};
}

std::optional<Frames> MwSim::AnswerInstead(int kind, int /*argument*/, std::span<const std::uint8_t> request) {
  if (kind >= 100) return Frames{Text("E1 " + std::to_string(kind) + "\r\n")};
  if ((kind != kBadLength && kind != kShortLength) || request.size() < 3 || request[0] != 'F') return std::nullopt;
  // Answer takes the mutex itself, so it must not be held here. The altered request still counts
  // as a data request.
  Frames frames = Answer(request);
  if (frames.empty() || frames[0].size() < 8) return frames;
  Bytes& reply = frames[0];
  std::uint32_t length = reply[4] | (reply[5] << 8);
  if (kind == kBadLength) {
    // The three extra bytes are both counted and sent, so the reply is complete but its records no
    // longer divide by 8: one channel gives 33 instead of 30.
    length += 3;
    reply.insert(reply.end(), {0, 0, 0});
  } else {
    // The bytes stay as they are and just the stated length shrinks.
    length = 10;
  }
  reply[4] = static_cast<std::uint8_t>(length & 0xFF);
  reply[5] = static_cast<std::uint8_t>(length >> 8);
  return frames;
}

Bytes MwSim::Data(bool measured, int first, int last) {
  ++m_dataRequests;
  if (m_counter) m_channels[*m_counter].raw = m_dataRequests;
  Bytes records;
  for (const auto& [number, channel] : m_channels) {
    // Math channels are sent when the option is on and measured data is asked for, so "FO1" leaves
    // them out.
    if (number < first || number > last || (number > kMathBase && (!m_math || !measured))) continue;
    // In the data, math channel n has the number 100 + n: 1001 is sent as 101.
    PutLe(records, static_cast<std::uint32_t>(number > kMathBase ? number - kMathBase + 100 : number), 2);
    records.push_back(measured ? channel.alarms[0] : 0);
    records.push_back(measured ? channel.alarms[1] : 0);
    PutLe(records, static_cast<std::uint32_t>(channel.raw), 4);
  }
  // The length N counts 22 bytes before the records; N - 2 bytes follow the 8-byte header.
  const auto length = static_cast<std::uint32_t>(22 + records.size());
  // With one channel N is 30, and 28 bytes follow the header, 36 in all.
  Bytes reply{'E', 'B', '\r', '\n'};
  PutLe(reply, length, 4);
  reply.insert(reply.end(), {0, 0, 0, 0});
  // The date and time land at offsets 12 to 17; the zeros after them bring the start of the
  // records to offset 28.
  for (const std::uint8_t b : {9, 12, 31, 8, 30, 15}) reply.push_back(b);
  reply.resize(4 + 24, 0);
  reply.insert(reply.end(), records.begin(), records.end());
  return reply;
}

}  // namespace nx::sim
