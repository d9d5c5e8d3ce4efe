/*
 * Answers C-mode text commands from a map of 16-bit words keyed by area letter and word number.
 * Answer takes the command text from CommandOf, locks, lets Serve log it and choose Read or Write,
 * and frames the end code and data with Answered. Serve, Read, Write and InRange rely on the lock
 * Answer holds and must not take it again.
 */
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_controller.h"

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_line.h"

namespace nx::sim {
namespace {

constexpr std::uint32_t kDefaultHighest = 9999;
constexpr std::size_t kWordDigits = 4;
constexpr char kFlags = 'G';

// Four decimal digits; nothing when they are not.
std::optional<std::uint32_t> Decimal4(const std::string& text, std::size_t at) {
  // Also keeps the loop below inside the text when `at` is at or past its end.
  if (text.size() < at + kWordDigits) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = at; i < at + kWordDigits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  return value;
}

bool IsWordArea(char area) {
  return area == 'R' || area == 'H' || area == 'J' || area == 'L' || area == 'D' || area == 'C' || area == kFlags;
}

}  // namespace

// The highest word is itself still in range.
void HostLinkController::SetHighest(char areaCode, std::uint32_t highest) {
  std::lock_guard lock(m_mutex);
  m_highest[areaCode] = highest;
}

void HostLinkController::SetWord(char areaCode, std::uint32_t word, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_words[{areaCode, word}] = value;
}

std::uint16_t HostLinkController::Word(char areaCode, std::uint32_t word) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_words.find({areaCode, word});
  return found == m_words.end() ? 0 : found->second;
}

void HostLinkController::CountRequestsIn(char areaCode, std::uint32_t word) {
  std::lock_guard lock(m_mutex);
  m_counter = std::pair{areaCode, word};
}

void HostLinkController::SetRunMode(bool run) {
  std::lock_guard lock(m_mutex);
  m_run = run;
}

bool HostLinkController::RunMode() const {
  std::lock_guard lock(m_mutex);
  return m_run;
}

std::vector<std::string> HostLinkController::Commands() const {
  std::lock_guard lock(m_mutex);
  return m_commands;
}

bool HostLinkController::InRange(char area, std::uint32_t first, std::uint32_t count) const {
  const auto highest = m_highest.find(area);
  const std::uint32_t last = highest == m_highest.end() ? kDefaultHighest : highest->second;
  // A count of 0 is refused before count - 1 is used. With the default limit, two words from 9998
  // end at 9999 and pass; three do not.
  return count > 0 && first + count - 1 <= last;
}

std::pair<std::string, std::string> HostLinkController::Read(char area, const std::string& arguments) const {
  const auto first = Decimal4(arguments, 0);
  const auto count = Decimal4(arguments, kWordDigits);
  // Exactly eight digits, first word and count. With D100 holding 1234 and D101 unset, "01000002"
  // reads "04D20000".
  if (!first || !count || arguments.size() != 2 * kWordDigits) return {"14", ""};
  if (!InRange(area, *first, *count)) return {"15", ""};
  std::string data;
  for (std::uint32_t word = *first; word < *first + *count; ++word) {
    const auto found = m_words.find({area, word});
    const std::uint16_t value = found == m_words.end() ? 0 : found->second;
    if (area == kFlags) {
      data += value != 0 ? '1' : '0';
    } else {
      hostlink_line::PutHex(data, static_cast<std::uint8_t>(value >> 8));
      hostlink_line::PutHex(data, static_cast<std::uint8_t>(value & 0xFF));
    }
  }
  return {"00", data};
}

std::pair<std::string, std::string> HostLinkController::Write(char area, const std::string& arguments) {
  const auto first = Decimal4(arguments, 0);
  if (!first) return {"14", ""};
  // Decimal4 has shown that four characters are there, so substr cannot throw; the data may be
  // empty.
  const std::string data = arguments.substr(kWordDigits);
  // The data is decoded here in full before any of it is stored, so a bad character in the last
  // word leaves the memory as it was.
  std::vector<std::uint16_t> words;
  if (area == kFlags) {
    for (const char c : data) {
      if (c != '0' && c != '1') return {"14", ""};
      words.push_back(c == '1' ? 1 : 0);
    }
  } else {
    if (data.size() % kWordDigits != 0) return {"14", ""};
    for (std::size_t i = 0; i < data.size(); i += kWordDigits) {
      std::uint16_t word = 0;
      for (std::size_t j = i; j < i + kWordDigits; ++j) {
        const int digit = hostlink_line::Digit(static_cast<std::uint8_t>(data[j]));
        if (digit < 0) return {"14", ""};
        // Four digits build one word, high digit first: "04D2" gives 0x04D2, which is 1234.
        word = static_cast<std::uint16_t>(word << 4 | digit);
      }
      words.push_back(word);
    }
  }
  // A write without data has a count of 0 and ends here with "15". Format and range come before
  // RUN mode, so "01" is only given to a write that would otherwise succeed.
  if (!InRange(area, *first, static_cast<std::uint32_t>(words.size()))) return {"15", ""};
  if (m_run) return {"01", ""};
  for (std::size_t i = 0; i < words.size(); ++i) m_words[{area, *first + static_cast<std::uint32_t>(i)}] = words[i];
  return {"00", ""};
}

std::pair<std::string, std::string> HostLinkController::Serve(const std::string& command) {
  m_commands.push_back(command);
  // Done before the command is served, so a read of the counter word includes itself.
  if (m_counter) ++m_words[*m_counter];
  if (command == "SC02") {
    m_run = false;
    return {"00", ""};
  }
  // The length test covers commands of one character or none, which fall through to "IC".
  if (command.size() >= 2 && IsWordArea(command[1])) {
    if (command[0] == 'R') return Read(command[1], command.substr(2));
    if (command[0] == 'W') return Write(command[1], command.substr(2));
  }
  return {"IC", ""};
}

Frames HostLinkController::Answer(std::span<const std::uint8_t> request) {
  const auto command = CommandOf(request);
  if (!command) return {};
  std::lock_guard lock(m_mutex);
  const auto [code, data] = Serve(*command);
  // "IC" goes out alone, while other answers repeat the two letters of the command before the end
  // code, as in "RD00" and the data.
  if (code == "IC") return {Answered("IC")};
  return {Answered(command->substr(0, 2) + code + data)};
}

void HostLinkController::Faulted(const std::string& command) {
  // Takes the lock itself, so it must not be called with m_mutex held. The command is logged, but
  // the counter word is left alone.
  std::lock_guard lock(m_mutex);
  m_commands.push_back(command);
}

}  // namespace nx::sim
