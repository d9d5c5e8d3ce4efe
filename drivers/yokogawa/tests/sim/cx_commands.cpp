/*
 * Keeps a recorder's channels, loops and outputs in maps and answers text command lines from them.
 * The setters fill the state; Answer gets a line without its line end, tries the binary requests,
 * the listings and then the writes, and returns nullopt for a line none of them takes, so that the
 * recorder can answer it itself. A write of a set point, ramp rate or output changes the state
 * that later reads, LoopOf and Outputs report. One mutex guards it all: the public methods take
 * it, and the private helpers rely on Answer holding it.
 */
#include "drivers/yokogawa/tests/sim/cx_commands.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace nx::sim {
namespace {

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

// Text beyond 159 characters is cut by snprintf. The line end is added after that, so even a cut
// line ends properly.
template <typename... Args>
std::string Line(const char* format, Args... args) {
  char text[160];
  std::snprintf(text, sizeof text, format, args...);
  return std::string(text) + "\r\n";
}

// The data numbers of loop items: internal loops from 101, external from 201, three a loop.
int DataNumber(int loop, int item, bool external) { return (external ? 200 : 100) + 3 * (loop - 1) + item + 1; }

constexpr std::string_view kAccepted = "E0\r\n";

}  // namespace

// Replaces value, width, decimals and tag, but keeps the mode, range and alarms set earlier. A
// call without a tag empties it.
void CxCommands::SetChannel(int channel, std::int32_t raw, int places, std::string tag, bool wide) {
  std::lock_guard lock(m_mutex);
  Channel& entry = m_channels[channel];
  entry.raw = raw;
  entry.wide = wide;
  entry.places = places;
  entry.tag = std::move(tag);
}

void CxCommands::SetRange(int channel, std::string mode, int low, int high) {
  std::lock_guard lock(m_mutex);
  Channel& entry = m_channels[channel];
  entry.mode = std::move(mode);
  entry.low = low;
  entry.high = high;
}

// The level has to be 1 to 4, as it indexes the four alarms directly. An alarm once set stays on
// until CountRequestsIn resets its channel.
void CxCommands::SetAlarm(int channel, int level, int raw) {
  std::lock_guard lock(m_mutex);
  m_channels[channel].alarms[static_cast<std::size_t>(level - 1)] = raw;
}

void CxCommands::SetLoop(int loop, std::array<std::int16_t, 3> raw, int places, std::string tag) {
  std::lock_guard lock(m_mutex);
  Loop& entry = m_loops[loop];
  entry.raw = raw;
  entry.places = places;
  entry.tag = std::move(tag);
  // Stores SP under the loop's current SP number too, so that "GO?" and the measured data agree. A
  // new loop has SP number 1.
  entry.setpoints[static_cast<std::size_t>(entry.spNumber)] = raw[1];
}

// Fills no tag or range, so "GJ?" shows an empty tag and "GHA1,0,0" is the range of loop 1.
void CxCommands::SetExternalLoop(int loop, std::array<std::int16_t, 3> raw, int places) {
  std::lock_guard lock(m_mutex);
  m_external[loop].raw = raw;
  m_external[loop].places = places;
}

// Moves no set point: call it before SetLoop if SP is to be stored under the new number. The SP
// number indexes an array of nine, so it must stay within 0 to 8.
void CxCommands::SetLoopNumbers(int loop, int spNumber, int pidNumber) {
  std::lock_guard lock(m_mutex);
  m_loops[loop].spNumber = spNumber;
  m_loops[loop].pidNumber = pidNumber;
}

void CxCommands::SetDigitalUnits(std::uint8_t units) {
  std::lock_guard lock(m_mutex);
  m_units = units;
}

// Resets the channel to its defaults, tag and range included, so any other setting of it has to
// follow this call. MeasuredData then overwrites its raw value on each request, starting with 1.
void CxCommands::CountRequestsIn(int channel) {
  std::lock_guard lock(m_mutex);
  m_counter = channel;
  m_channels[channel] = {};
}

// Returns a copy made under the lock, so a test can inspect it while requests go on changing the
// loop.
std::optional<CxCommands::Loop> CxCommands::LoopOf(int loop) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_loops.find(loop);
  if (found == m_loops.end()) return std::nullopt;
  return found->second;
}

std::uint8_t CxCommands::Outputs(int unit) const {
  std::lock_guard lock(m_mutex);
  return m_outputs[static_cast<std::size_t>(unit)];
}

// An empty Frames means the line is dealt with and nothing is sent, whereas nullopt hands it back
// to the recorder.
std::optional<Frames> CxCommands::Answer(const std::string& line) {
  // The second line end of a loop's write.
  if (line.empty()) return Frames{};
  int first = 0, last = 0;
  std::lock_guard lock(m_mutex);
  // A range that starts below 1 or runs backwards is not served and ends as nullopt.
  if (std::sscanf(line.c_str(), "FD1,%d,%d", &first, &last) == 2 && first >= 1 && last >= first) {
    return Frames{MeasuredData(first, last)};
  }
  if (line == "FN") return Frames{DigitalStatus()};
  // Listing has to come before Write, whose prefix match would take "SA?" or "HP?" for a write. An
  // empty string from Listing is still a reply, "EA" and "EN" with nothing between them; nullopt
  // means the line is no listing.
  if (std::optional<std::string> reply = Listing(line)) return Frames{Text("EA\r\n" + *reply + "EN\r\n")};
  if (std::optional<std::string> reply = Write(line)) return Frames{Text(*reply)};
  return std::nullopt;
}

std::optional<std::string> CxCommands::Listing(const std::string& line) const {
  std::string reply;
  int number = 0;
  // The rest of the request is not read, so every channel and loop item is listed whatever range
  // was asked for.
  if (line.starts_with("FE1,01,")) {
    const auto info = [&](int data, const char* unit, int places) {
      // The unit is padded to six characters: channel 1 with two decimals gives "N 001V     ,2".
      reply += Line("N %03d%-6s,%d", data, unit, places);
    };
    for (const auto& [channel, entry] : m_channels) info(channel, "V", entry.places);
    for (const auto& [loop, entry] : m_loops) {
      // Loop 2 takes the numbers 104 to 106, and external loop 1 takes 201 to 203. MeasuredData
      // numbers its records with the same function, which keeps the decimals matched to the
      // values.
      for (int item = 0; item < 3; ++item) info(DataNumber(loop, item, false), "%", entry.places);
    }
    for (const auto& [loop, entry] : m_external) {
      for (int item = 0; item < 3; ++item) info(DataNumber(loop, item, true), "%", entry.places);
    }
    return reply;
  }
  if (line == "ST?") {
    for (const auto& [channel, entry] : m_channels) reply += Line("ST%02d,%s", channel, entry.tag.c_str());
    return reply;
  }
  if (line == "SR?") {
    for (const auto& [channel, entry] : m_channels) {
      // Channels to 30 are listed here and those above 30 under "SO?", so each channel shows in
      // one of the two.
      if (channel > 30) continue;
      reply += entry.mode == "Skip" ? Line("SR%02d,Skip", channel)
                                    : Line("SR%02d,%s,2V,%d,%d", channel, entry.mode.c_str(), entry.low, entry.high);
    }
    return reply;
  }
  if (line == "SO?") {
    for (const auto& [channel, entry] : m_channels) {
      if (channel > 30) reply += Line("SO%02d,ON,01+02,%d,%d", channel, entry.low, entry.high);
    }
    return reply;
  }
  if (std::sscanf(line.c_str(), "CM C%d?", &number) == 1) return Line("CMC%02d,%d.5", number, number);
  if (line == "SA?") {
    for (const auto& [channel, entry] : m_channels) {
      for (int level = 1; level <= 4; ++level) {
        // Every channel gives four lines, alarm or not. Level 2 of channel 1 set to 500 reads
        // "SA01,2,ON,H,500".
        const std::optional<int> alarm = entry.alarms[static_cast<std::size_t>(level - 1)];
        reply += alarm ? Line("SA%02d,%d,ON,H,%d", channel, level, *alarm) : Line("SA%02d,%d,OFF", channel, level);
      }
    }
    return reply;
  }
  if (line == "MY?") return Line("MY0,OFF");
  if (line == "HM?") {
    for (const auto& [loop, entry] : m_loops) reply += Line("HM%d,%s", loop, entry.tag.c_str());
    return reply;
  }
  if (line == "GJ?") {
    for (const auto& [loop, entry] : m_external) reply += Line("GJA%d,ON,1,1,1,%s", loop, entry.tag.c_str());
    return reply;
  }
  if (line == "CR?") {
    for (const auto& [loop, entry] : m_loops) reply += Line("CR%d,PVRange,%d,%d", loop, entry.low, entry.high);
    return reply;
  }
  if (line == "GH?") {
    for (const auto& [loop, entry] : m_external) reply += Line("GHA%d,%d,%d", loop, entry.low, entry.high);
    return reply;
  }
  if (line == "AT?") {
    for (const auto& [loop, entry] : m_loops) {
      for (int alarm = 1; alarm <= 4; ++alarm) {
        reply += Line("AT%d,%d,%s", loop, alarm, entry.alarmOn[static_cast<std::size_t>(alarm - 1)] ? "ON" : "OFF");
      }
    }
    return reply;
  }
  if (line == "GO?" || line == "HP?") {
    const bool setpoints = line == "GO?";
    for (const auto& [loop, entry] : m_loops) {
      for (int pid = 1; pid <= 8; ++pid) {
        // The arrays have nine places so that numbers 1 to 8 index them directly; place 0 is not
        // listed.
        const auto at = static_cast<std::size_t>(pid);
        reply += Line(setpoints ? "GO%d,%d,%d" : "HP%d,%d,%d", loop, pid,
                      setpoints ? entry.setpoints[at] : entry.proportional[at]);
      }
    }
    return reply;
  }
  if (line == "HH?") {
    for (const auto& [loop, entry] : m_loops) {
      reply += entry.rampUp ? Line("HH%d,ON,%d", loop, *entry.rampUp) : Line("HH%d,OFF", loop);
    }
    return reply;
  }
  // For a loop that was never set up the result is nullopt, not an error line, and the line goes
  // on to Write and then to the recorder.
  if (std::sscanf(line.c_str(), "FP%d", &number) == 1) {
    const auto loop = m_loops.find(number);
    if (loop == m_loops.end()) return std::nullopt;
    return Line("SPNO %d", loop->second.spNumber) + Line("PIDNO %d", loop->second.pidNumber);
  }
  return std::nullopt;
}

std::optional<std::string> CxCommands::Write(const std::string& line) {
  int loop = 0, number = 0, value = 0;
  if (std::sscanf(line.c_str(), "GO%d,%d,%d", &loop, &number, &value) == 3) {
    const auto found = m_loops.find(loop);
    if (found == m_loops.end() || number < 1 || number > 8) return "E1 21\r\n";
    found->second.setpoints[static_cast<std::size_t>(number)] = value;
    // Writing the set point in use also changes SP in the measured data: with SP number 1,
    // "GO1,1,650" makes the next "FD1" report 650, while "GO1,2,650" shows in "GO?" alone.
    if (number == found->second.spNumber) found->second.raw[1] = static_cast<std::int16_t>(value);
    return std::string(kAccepted);
  }
  // Room for the three letters the scan may store and the terminating zero.
  char state[4] = {};
  // Two fields are enough because "HH1,OFF" carries no value. A state other than "ON" clears the
  // ramp rate.
  if (std::sscanf(line.c_str(), "HH%d,%3[A-Z],%d", &loop, state, &value) >= 2) {
    const auto found = m_loops.find(loop);
    if (found == m_loops.end()) return "E1 21\r\n";
    found->second.rampUp = std::string_view(state) == "ON" ? std::optional<int>(value) : std::nullopt;
    return std::string(kAccepted);
  }
  if (std::sscanf(line.c_str(), "DP DO%d,%d", &number, &value) == 2) {
    // The hundreds are the unit and the rest is the point: "DP DO103,1" is unit 1, point 3, and
    // sets bit 2 (value 4) of m_outputs[1]. The check below keeps the index within the three units
    // and the shift within six bits.
    const int unit = number / 100;
    const int point = number % 100;
    if (unit > 2 || point < 1 || point > 6) return "E1 21\r\n";
    auto& bits = m_outputs[static_cast<std::size_t>(unit)];
    bits = static_cast<std::uint8_t>(value != 0 ? bits | 1 << (point - 1) : bits & ~(1 << (point - 1)));
    return std::string(kAccepted);
  }
  // These are accepted without changing any state. "DP" stands here for lines the digital output
  // pattern above did not match.
  for (const std::string_view write :
       {"SA", "UD", "AK", "CMC", "TL", "SD", "HP", "HI", "HD", "AV", "CA", "OC", "RL", "SN", "HJ", "HL", "DP"}) {
    if (line.starts_with(write)) return std::string(kAccepted);
  }
  return std::nullopt;
}

Bytes CxCommands::MeasuredData(int first, int last) {
  ++m_dataRequests;
  // Set before the records are built, so the reply already counts its own request.
  if (m_counter) m_channels[*m_counter].raw = m_dataRequests;
  Bytes records;
  // A record is a flag byte (128 for a 4-byte value), the number in one byte, four zero bytes and
  // the value, low byte first. Raw -1234 is 0xFB2E in 16 bits and goes out as 2E FB. A value that
  // is not wide keeps just its low 16 bits.
  const auto add = [&](int number, std::int32_t raw, bool wide) {
    if (number < first || number > last) return;
    records.push_back(wide ? 128 : 0);
    records.push_back(static_cast<std::uint8_t>(number));
    records.insert(records.end(), {0, 0, 0, 0});
    for (int byte = 0; byte < (wide ? 4 : 2); ++byte) {
      records.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(raw) >> (8 * byte)));
    }
  };
  for (const auto& [channel, entry] : m_channels) add(channel, entry.raw, entry.wide);
  for (const auto& [loop, entry] : m_loops) {
    for (int item = 0; item < 3; ++item)
      add(DataNumber(loop, item, false), entry.raw[static_cast<std::size_t>(item)], false);
  }
  for (const auto& [loop, entry] : m_external) {
    for (int item = 0; item < 3; ++item)
      add(DataNumber(loop, item, true), entry.raw[static_cast<std::size_t>(item)], false);
  }
  // 20 bytes ahead of the records, the date and time of the data (31 December 2009, 23:59:58) at 10.
  Bytes body(20, 0);
  const std::uint8_t time[] = {9, 12, 31, 23, 59, 58};
  std::copy(std::begin(time), std::end(time), body.begin() + 10);
  body.insert(body.end(), records.begin(), records.end());
  // The length counts the body without these six bytes: one 2-byte channel gives 20 + 8 = 28, sent
  // as 1C 00.
  Bytes reply{
      'E', 'B', '\r', '\n', static_cast<std::uint8_t>(body.size() & 0xFF), static_cast<std::uint8_t>(body.size() >> 8)};
  reply.insert(reply.end(), body.begin(), body.end());
  return reply;
}

Bytes CxCommands::DigitalStatus() const {
  // The CX2000's layout: the units byte at 21, each unit's DO and DI bytes from 22.
  Bytes body(38, 0);
  body[21] = m_units;
  // The outputs go to bytes 22, 24 and 26; the input bytes between them stay 0.
  for (std::size_t unit = 0; unit < 3; ++unit) body[22 + 2 * unit] = m_outputs[unit];
  // The body is 38 bytes long, so the high byte of the length is 0.
  Bytes reply{'E', 'B', '\r', '\n', static_cast<std::uint8_t>(body.size()), 0};
  reply.insert(reply.end(), body.begin(), body.end());
  return reply;
}

}  // namespace nx::sim
