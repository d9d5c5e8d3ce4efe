#include "drivers/yokogawa/tests/sim/recorder_sim.h"

#include <cstdio>
#include <string_view>

namespace nx::sim {
namespace {

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

constexpr std::string_view kUnknownCommand = "E1 12\r\n";

}  // namespace

void RecorderSim::SetChannel(int channel, std::int16_t raw, int places) {
  std::lock_guard lock(m_mutex);
  m_channels[channel] = {raw, places};
}

void RecorderSim::SetAlarm(int channel, int level, std::string type, int raw) {
  std::lock_guard lock(m_mutex);
  m_alarms[{channel, level}] = {std::move(type), raw};
}

void RecorderSim::RequireLogin(std::string user, std::string password) {
  std::lock_guard lock(m_mutex);
  m_user = std::move(user);
  m_password = std::move(password);
  m_loginRequired = true;
}

void RecorderSim::GreetWithoutLogin() {
  std::lock_guard lock(m_mutex);
  m_loginRequired = false;
}

void RecorderSim::CountRequestsIn(int channel) {
  std::lock_guard lock(m_mutex);
  m_counter = channel;
  m_channels[channel] = {};
}

void RecorderSim::SetUserLevel(char level) {
  std::lock_guard lock(m_mutex);
  m_level = level;
}

void RecorderSim::SetCommandReply(std::string reply) {
  std::lock_guard lock(m_mutex);
  m_commandReply = std::move(reply);
}

int RecorderSim::DataRequests() const {
  std::lock_guard lock(m_mutex);
  return m_dataRequests;
}

std::size_t RecorderSim::RequestLength(std::span<const std::uint8_t> input) const {
  for (std::size_t i = 1; i < input.size(); ++i) {
    if (input[i - 1] == '\r' && input[i] == '\n') return i + 1;
  }
  return 0;
}

Bytes RecorderSim::Greeting() {
  std::lock_guard lock(m_mutex);
  m_awaiting = m_loginRequired ? Login::User : Login::None;
  return Text(m_loginRequired ? "E1 400\r\n" : "E0\r\n");
}

Frames RecorderSim::Answer(std::span<const std::uint8_t> request) {
  std::string line(request.begin(), request.end());
  if (line.size() >= 2) line.resize(line.size() - 2);
  std::lock_guard lock(m_mutex);
  switch (m_awaiting) {
    case Login::User:
      if (line != m_user) return {Text("E1 402\r\n")};
      m_awaiting = Login::Password;
      return {Text("E1 401\r\n")};
    case Login::Password:
      if (line != m_password) {
        m_awaiting = Login::User;
        return {Text("E1 403\r\n")};
      }
      m_awaiting = Login::None;
      return {Text("E0\r\n")};
    case Login::None:
      break;
  }
  if (line == "FU0") return {Text(std::string("EA\r\nFU") + m_level + "\r\nEN\r\n")};
  if (line == "BO1") return {Text("E0\r\n")};
  if (line == "_C") return {Text("MODEL:\r\nDX100\r\nCH:\r\n12CH\r\nOPTION:\r\nVERSION:\r\nR1.01\r\nEND:\r\n")};
  if (line.starts_with("FE1,01,")) {
    std::string reply = "EA\r\n";
    for (const auto& [number, channel] : m_channels) {
      if (number > 60) continue;
      char text[32];
      std::snprintf(text, sizeof text, "N  %02dV     ,%d\r\n", number, channel.places);
      reply += text;
    }
    return {Text(reply + "EN\r\n")};
  }
  if (line == "SA?") {
    std::string reply = "EA\r\n";
    for (const auto& [number, channel] : m_channels) {
      for (int level = 1; level <= 4; ++level) {
        char text[64];
        const auto alarm = m_alarms.find({number, level});
        if (alarm == m_alarms.end()) {
          std::snprintf(text, sizeof text, "SA%02d,%d,OFF\r\n", number, level);
        } else {
          std::snprintf(text, sizeof text, "SA%02d,%d,ON,%s,%d\r\n", number, level, alarm->second.type.c_str(),
                        alarm->second.raw);
        }
        reply += text;
      }
    }
    return {Text(reply + "EN\r\n")};
  }
  int first = 0, last = 0;
  if (std::sscanf(line.c_str(), "FD1,%d,%d", &first, &last) == 2 && first >= 1 && last >= first) {
    return {MeasuredData(first, last)};
  }
  for (const std::string_view write : {"SA", "UD", "AK", "MS", "SG", "CMC", "TL", "QB", "CV", "BJ", "CE"}) {
    if (line.starts_with(write)) return {Text("E0\r\n")};
  }
  return {Text(m_commandReply.empty() ? std::string(kUnknownCommand) : m_commandReply)};
}

std::optional<Frames> RecorderSim::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind >= 100) return Frames{Text("E1 " + std::to_string(kind) + "\r\n")};
  if (kind != kBadLength || request.size() < 3 || request[0] != 'F' || request[1] != 'D') return std::nullopt;
  Frames frames = Answer(request);
  if (frames.empty() || frames[0].size() < 8) return frames;
  const std::size_t count = (frames[0][4] | (frames[0][5] << 8)) + static_cast<std::size_t>(argument);
  frames[0][4] = static_cast<std::uint8_t>(count & 0xFF);
  frames[0][5] = static_cast<std::uint8_t>(count >> 8);
  return frames;
}

Bytes RecorderSim::MeasuredData(int first, int last) {
  ++m_dataRequests;
  if (m_counter) m_channels[*m_counter].raw = static_cast<std::int16_t>(m_dataRequests);
  Bytes records;
  for (const auto& [number, channel] : m_channels) {
    if (number < first || number > last) continue;
    const auto raw = static_cast<std::uint16_t>(channel.raw);
    for (const int b : {number >> 8, number & 0xFF, 0, 0, raw & 0xFF, raw >> 8}) {
      records.push_back(static_cast<std::uint8_t>(b));
    }
  }
  // The count: the header's last 4 bytes, 22 of date and time, the records and 2 closing bytes,
  // less 8.
  const std::size_t count = 20 + records.size();
  Bytes reply{'E', 'B', '\r', '\n', static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8),
              0,   0};
  reply.resize(4 + 12, 0);
  for (const std::uint8_t b : {26, 12, 30, 8, 0, 0}) reply.push_back(b);
  reply.resize(4 + 22, 0);
  reply.insert(reply.end(), records.begin(), records.end());
  reply.insert(reply.end(), {0, 0});
  return reply;
}

}  // namespace nx::sim
