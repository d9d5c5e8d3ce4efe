/*
 * Answers ASCII computer-link requests, each ended by a carriage return, from a sparse memory of
 * 16-bit words kept by area letter and word number. Answer checks the frame and its checksum, logs
 * the command and hands its text to Serve, whose outcome Respond turns into a "#" or "%" frame
 * with a fresh checksum. Some commands depend on earlier ones: EWR5 opens writing while protection
 * is on, and RDA stores the points that RDM reads. One mutex guards this state; Serve and Read
 * expect Answer to hold it.
 */
#include "drivers/omron_toyopuc_toshiba/tests/sim/toyopuc_serial_controller.h"

#include <array>

namespace nx::sim {
namespace {

constexpr std::uint8_t kEnd = '\r';
constexpr std::size_t kCommandAt = 6;  // after "::", the station, "?" and the response time
constexpr std::uint8_t kWriteProtected = 0x0E;
constexpr std::uint8_t kBadAddress = 0x3F;
constexpr std::uint8_t kBadCommand = 0x0A;

struct AreaSize {
  char letter;
  std::uint16_t maxWord;
};
// The numbers are the highest word of each area, itself included: P runs from 0 to 0x1F, 32 words.
constexpr std::array<AreaSize, 14> kAreaSizes{{{'P', 0x1F},
                                               {'K', 0x2F},
                                               {'V', 0x0F},
                                               {'T', 0x1F},
                                               {'C', 0x1F},
                                               {'L', 0x7F},
                                               {'X', 0x7F},
                                               {'Y', 0x7F},
                                               {'M', 0x7F},
                                               {'S', 0x3FF},
                                               {'N', 0x1FF},
                                               {'R', 0x7FF},
                                               {'D', 0x2FFF},
                                               {'B', 0x1FFF}}};

constexpr char kHex[] = "0123456789ABCDEF";

std::string Hex(unsigned value, int digits) {
  std::string text;
  // Highest digit first, padded with zeros: 0x3F in four digits is "003F". Anything above the
  // digits asked for is cut off.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text.push_back(kHex[(value >> shift) & 0xF]);
  return text;
}

std::optional<unsigned> HexAt(std::string_view text, std::size_t at, std::size_t digits) {
  if (text.size() < at + digits) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    const char c = text[i];
    // Only capital A to F count as digits; a lowercase letter makes the whole number unreadable.
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<unsigned>(digit);
  }
  return value;
}

std::string StationDigits(int station) {
  // The station is written in octal: 10 becomes "12", and 63 ("77") is the highest that two digits
  // hold.
  return {static_cast<char>('0' + ((station >> 3) & 7)), static_cast<char>('0' + (station & 7))};
}

// The checksum of the characters from the first station digit to the one before the checksum.
std::uint8_t ChecksumOf(std::span<const std::uint8_t> frame) {
  std::uint8_t sum = 0;
  // The last three bytes, checksum and carriage return, stay out of the sum, as do the two colons
  // in front.
  for (std::size_t i = 2; i + 3 < frame.size(); ++i) sum = static_cast<std::uint8_t>(sum + frame[i]);
  // The two's complement of the sum: 0xA5 gives 0x5B, and a sum of 0 gives 0 again through the
  // cast.
  return static_cast<std::uint8_t>(0x100 - sum);
}

void PutChecksum(Bytes& frame) {
  if (frame.size() < 5) return;
  const std::string digits = Hex(ChecksumOf(frame), 2);
  // Overwrites the two characters before the carriage return, so the frame must already have room
  // for them.
  frame[frame.size() - 3] = static_cast<std::uint8_t>(digits[0]);
  frame[frame.size() - 2] = static_cast<std::uint8_t>(digits[1]);
}

}  // namespace

void ToyopucSerialController::SetWord(char area, std::uint16_t word, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_words[{area, word}] = value;
}

std::uint16_t ToyopucSerialController::Word(char area, std::uint16_t word) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_words.find({area, word});
  return found != m_words.end() ? found->second : 0;
}

void ToyopucSerialController::SetWriteProtected(bool on) {
  std::lock_guard lock(m_mutex);
  m_protected = on;
  // Any change of protection also takes back an earlier EWR5, which must then be sent again before
  // a write.
  m_enabled = false;
}

void ToyopucSerialController::CountRequestsAt(char area, std::uint16_t word) {
  std::lock_guard lock(m_mutex);
  m_counter = std::pair{area, word};
}

std::vector<std::string> ToyopucSerialController::Commands() const {
  std::lock_guard lock(m_mutex);
  return m_commands;
}

std::size_t ToyopucSerialController::RequestLength(std::span<const std::uint8_t> input) const {
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == kEnd) return i + 1;
  }
  return 0;
}

bool ToyopucSerialController::Addressed(std::span<const std::uint8_t> request) const {
  const std::string station = StationDigits(m_station);
  // Only the station digits are compared here, and Answer does not look at them itself.
  return request.size() > 4 && request[2] == station[0] && request[3] == station[1];
}

bool ToyopucSerialController::Known(char area, std::uint32_t word) {
  for (const AreaSize& size : kAreaSizes) {
    if (size.letter == area) return word <= size.maxWord;
  }
  return false;
}

ToyopucSerialController::Outcome ToyopucSerialController::Read(char area, std::uint16_t first, std::uint16_t last,
                                                               std::string_view echo) const {
  // Checking the last word is enough for the range, since the first is not above it.
  if (last < first || !Known(area, last)) return {.data = {}, .error = kBadAddress};
  Outcome outcome{.data = std::string(echo), .error = 0};
  for (std::uint32_t word = first; word <= last; ++word) {
    const auto found = m_words.find({area, static_cast<std::uint16_t>(word)});
    outcome.data += Hex(found != m_words.end() ? found->second : 0, 4);
  }
  return outcome;
}

ToyopucSerialController::Outcome ToyopucSerialController::Serve(std::string_view command) {
  const Outcome bad{.data = {}, .error = kBadCommand};
  if (command.size() < 3) return bad;
  const std::string_view name = command.substr(0, 3);
  const bool write = name == "SRR" || name == "SRB" || name == "WDR";
  // This comes before the format checks, so a malformed write is also answered with the protection
  // code. EWR is not among the writes and can still get through.
  if (write && m_protected && !m_enabled) return {.data = {}, .error = kWriteProtected};
  const char area = command.size() > 3 ? command[3] : 0;
  const auto word = HexAt(command, 4, 4);
  if (name == "RDR") {
    const auto last = HexAt(command, 8, 4);
    // Name, area and two four-digit word numbers make exactly 12 characters, and all of them are
    // echoed ahead of the values.
    if (!word || !last || command.size() != 12) return bad;
    return Read(area, static_cast<std::uint16_t>(*word), static_cast<std::uint16_t>(*last), command.substr(0, 12));
  }
  if (name == "SRR") {
    if (!word || command.size() != 9) return bad;
    // The number is a bit address, 16 to a word: 0x0013 is bit 3 of word 1. The area limit applies
    // to the word, not to the bit address.
    const unsigned at = *word / 16;
    if (!Known(area, at)) return {.data = {}, .error = kBadAddress};
    std::uint16_t& value = m_words[{area, static_cast<std::uint16_t>(at)}];
    const auto mask = static_cast<std::uint16_t>(1u << (*word % 16));
    // Only "1" sets the bit; any other character clears it.
    value = static_cast<std::uint16_t>(command[8] == '1' ? value | mask : value & ~mask);
    return {.data = std::string(command.substr(0, 8)), .error = 0};
  }
  if (name == "SRB") {
    const auto byte = HexAt(command, 11, 2);
    // H or L at position 8 picks the half of the word, and the new byte is at 11. The two
    // characters between are echoed but not examined.
    if (!word || !byte || command.size() != 13 || (command[8] != 'H' && command[8] != 'L')) return bad;
    if (!Known(area, *word)) return {.data = {}, .error = kBadAddress};
    std::uint16_t& value = m_words[{area, static_cast<std::uint16_t>(*word)}];
    // The other half is kept: writing AB to 0x1234 gives 0xAB34 for H and 0x12AB for L.
    value = command[8] == 'H' ? static_cast<std::uint16_t>((value & 0x00FF) | *byte << 8)
                              : static_cast<std::uint16_t>((value & 0xFF00) | *byte);
    return {.data = std::string(command.substr(0, 11)), .error = 0};
  }
  if (name == "WDR") {
    const auto last = HexAt(command, 8, 4);
    // Four digits for each word from first to last: 0100 to 0102 is three words, so 12 + 12 = 24
    // characters.
    if (!word || !last || *last < *word || command.size() != 12 + 4 * (*last - *word + 1)) return bad;
    if (!Known(area, *last)) return {.data = {}, .error = kBadAddress};
    for (unsigned at = *word; at <= *last; ++at) {
      m_words[{area, static_cast<std::uint16_t>(at)}] =
          static_cast<std::uint16_t>(*HexAt(command, 12 + 4 * (at - *word), 4));
    }
    return {.data = std::string(command.substr(0, 12)), .error = 0};
  }
  if (command == "EWR5") {
    m_enabled = true;
    return {.data = "EWR", .error = 0};
  }
  if (name == "RDA") {
    const auto count = HexAt(command, 3, 2);
    // The count sent is one less than the number of points: "02" means three points of five
    // characters, 20 in all with the name and count.
    if (!count || command.size() != 5 + 5 * (*count + 1)) return bad;
    // A new RDA replaces the previous list; the points are not added to it.
    m_points.clear();
    for (std::size_t at = 5; at < command.size(); at += 5) {
      const auto point = HexAt(command, at + 1, 4);
      if (!point || !Known(command[at], *point)) return {.data = {}, .error = kBadAddress};
      m_points.emplace_back(command[at], static_cast<std::uint16_t>(*point));
    }
    return {.data = "RDA", .error = 0};
  }
  if (command == "RDM") {
    // Without points from an RDA there is nothing to read, and the command is answered as a bad
    // one.
    if (m_points.empty()) return bad;
    Outcome outcome{.data = "RDM00", .error = 0};
    for (const auto& point : m_points) {
      const auto found = m_words.find(point);
      outcome.data += Hex(found != m_words.end() ? found->second : 0, 4);
    }
    return outcome;
  }
  return bad;
}

Bytes ToyopucSerialController::Respond(const Outcome& outcome) const {
  std::string text =
      "::" + StationDigits(m_station) + (outcome.error != 0 ? "%0" + Hex(outcome.error, 2) : "#0" + outcome.data);
  // Two zeros hold the place of the checksum, which PutChecksum fills in once the frame is
  // complete.
  text += "00\r";
  Bytes frame(text.begin(), text.end());
  PutChecksum(frame);
  return frame;
}

Frames ToyopucSerialController::Answer(std::span<const std::uint8_t> request) {
  // Nine bytes are the six before the command plus checksum and carriage return; the command may
  // then be empty, which Serve turns down by its length.
  if (request.size() < kCommandAt + 3 || request[0] != ':' || request[1] != ':' || request.back() != kEnd) return {};
  const auto sent =
      HexAt(std::string_view(reinterpret_cast<const char*>(request.data()), request.size()), request.size() - 3, 2);
  if (!sent || *sent != ChecksumOf(request)) return {};  // a garbled request goes unanswered
  const std::string command(request.begin() + kCommandAt, request.end() - 3);
  std::lock_guard lock(m_mutex);
  // Logged before it is served, so refused and unknown commands appear too, while garbled requests
  // do not.
  m_commands.push_back(command.substr(0, 3));
  // Done ahead of Serve, so a read of this word includes the request itself.
  if (m_counter) ++m_words[*m_counter];
  return {Respond(Serve(command))};
}

void ToyopucSerialController::FixCheck(Bytes& frame) const { PutChecksum(frame); }

bool ToyopucSerialController::BreakCheck(Bytes& frame) const {
  if (frame.size() < 5) return false;
  std::uint8_t& digit = frame[frame.size() - 2];
  // Whatever the last checksum digit was, it changes: "0" becomes "1", any other becomes "0".
  digit = digit == '0' ? '1' : '0';
  return true;
}

std::optional<Frames> ToyopucSerialController::AnswerInstead(int kind, int argument, std::span<const std::uint8_t>) {
  if (kind != kErrorCodeFault) return std::nullopt;
  return Frames{Respond({.data = {}, .error = static_cast<std::uint8_t>(argument)})};
}

bool ToyopucSerialController::ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t>, Bytes& frame) const {
  // An error answer is 11 bytes long and has "%" at position 4, so it is left alone; the shortest
  // good one, to EWR5, has 12.
  if (frame.size() < 12 || frame[4] != '#') return false;
  if (kind == kWrongEchoFault) {
    // The answer's data starts at the same position as a request's command, so this replaces the
    // first letter of the echo.
    frame[kCommandAt] = static_cast<std::uint8_t>(argument);
  } else if (kind == kShortFault) {
    // Removes the four characters before the checksum, which in a read are the last word's value.
    frame.erase(frame.end() - 7, frame.end() - 3);
  } else {
    return false;
  }
  // The checksum is made to fit the altered text, so the fault shows in the content and not as a
  // checksum error.
  PutChecksum(frame);
  return true;
}

}  // namespace nx::sim
