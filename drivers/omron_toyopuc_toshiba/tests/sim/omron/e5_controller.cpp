/*
 * Plays the controller's end of a Host Link line for tests. Answer unwraps a request, Serve turns
 * its command into the reply's text, and the codec base wraps that again. Values are held as text
 * under a key of letter and channel, such as X1, which the test's setters and the line's commands
 * share. One mutex guards this state; Serve doesn't take it and relies on Answer holding it.
 */
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/e5_controller.h"

#include <cstdio>
#include <cstdlib>

namespace nx::sim {
namespace {

constexpr std::size_t kValueCharacters = 4;

// Four decimal digits of `value` modulo 10000.
std::string Digits(long value) {
  // 9999 + 1 wraps to "0000". Eight characters also hold a negative remainder, "-9999" with its
  // terminator.
  char text[8] = {};
  std::snprintf(text, sizeof text, "%04ld", value % 10000);
  return text;
}

}  // namespace

E5Controller::E5Controller(std::uint8_t unit) : HostLinkCodec(unit) {}

void E5Controller::SetSettings(const std::string& settings) {
  std::lock_guard lock(m_mutex);
  m_settings = settings;
}

void E5Controller::SetParameter(const std::string& letterAndChannel, const std::string& data) {
  std::lock_guard lock(m_mutex);
  m_parameters[letterAndChannel] = data;
}

std::string E5Controller::Parameter(const std::string& letterAndChannel) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_parameters.find(letterAndChannel);
  return found == m_parameters.end() ? std::string() : found->second;
}

// Value and status lie side by side under one key, since a read of X returns eight characters.
// SetParameter takes the lock.
void E5Controller::SetProcessValue(const std::string& value, const std::string& status) {
  SetParameter("X1", value + status);
}

// An empty name turns the counting off.
void E5Controller::CountRequestsIn(const std::string& letterAndChannel) {
  std::lock_guard lock(m_mutex);
  m_counter = letterAndChannel;
}

std::vector<std::string> E5Controller::Commands() const {
  std::lock_guard lock(m_mutex);
  return m_commands;
}

// Adds the command to the record without serving it: parameters and counter stay as they are.
void E5Controller::Faulted(const std::string& command) {
  std::lock_guard lock(m_mutex);
  m_commands.push_back(command);
}

// The answer's text after the unit.
std::string E5Controller::Serve(const std::string& command) {
  m_commands.push_back(command);
  if (!m_counter.empty()) {
    // Counted before the command is served, so a read of the counter includes itself. A missing
    // entry is created empty and becomes "0001".
    std::string& counter = m_parameters[m_counter];
    counter = Digits(std::atol(counter.c_str()) + 1);
  }
  if (command == "MA01" || command == "AS01" || command == "AP01" || command == "MW01" || command == "OM01" ||
      command == "OS01")
    return command.substr(0, 2) + "00";
  // Must stand before the general read below, whose pattern RU01 fits too.
  if (command == "RU01") return "RU00" + m_settings;
  if (command.size() == 4 && command[0] == 'R' && command[2] == '0') {
    // RX01 gives the key X1. The braces matter: in parentheses the two characters would be taken
    // as a count and a fill character.
    const std::string key{command[1], command[3]};
    const std::size_t characters = command[1] == 'L' || command[1] == 'X' || command[1] == 'Z' ? 8 : kValueCharacters;
    std::string data = m_parameters.count(key) != 0 ? m_parameters[key] : std::string();
    // Short data is filled with zeros at the right, "12" becoming "1200", and longer data is cut.
    data.resize(characters, '0');
    return command.substr(0, 2) + "00" + data;
  }
  if (command.size() == 4 + kValueCharacters && command[0] == 'W' && command[2] == '0') {
    m_parameters[std::string{command[1], command[3]}] = command.substr(4);
    return command.substr(0, 2) + "00";
  }
  return "IC";
}

Frames E5Controller::Answer(std::span<const std::uint8_t> request) {
  // A request without a readable command gets silence, not an error reply.
  const auto command = CommandOf(request);
  if (!command) return {};
  std::lock_guard lock(m_mutex);
  return {Answered(Serve(*command))};
}

}  // namespace nx::sim
