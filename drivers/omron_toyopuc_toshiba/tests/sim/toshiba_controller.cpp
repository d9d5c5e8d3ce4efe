/*
 * Simulates a Toshiba controller whose registers are read with "DR" and written with "DW" in
 * checksummed text frames ending in CR. Answer has Parse turn the text into a Request, Serve carry
 * it out on the stored words and Respond frame the result. The model decides the register limits,
 * the header form and the length of error codes. Registers, contacts, write status, request
 * counter and command record are shared under one mutex, so a test can use them while requests are
 * served.
 */
#include "drivers/omron_toyopuc_toshiba/tests/sim/toshiba_controller.h"

#include <cstdio>

namespace nx::sim {
namespace {

constexpr std::uint8_t kEnd = '\r';
constexpr char kHex[] = "0123456789ABCDEF";

// One row of limits for a register name. Known uses `ex` when Ex() holds, `sSeries` for the S3 and
// `tSeries` otherwise.
struct Size {
  const char* name;
  std::uint16_t tSeries;  // T3
  std::uint16_t sSeries;  // S3
  std::uint16_t ex;
};
// The highest number of every register a read names (0: none).
constexpr Size kSizes[] = {{"C", 511, 0, 95},   {"T", 999, 0, 127},    {"D", 8191, 4095, 1535}, {"F", 8191, 0, 0},
                           {"W", 2047, 0, 0},   {"XW", 511, 5119, 63}, {"YW", 511, 5119, 63},   {"RW", 999, 4095, 63},
                           {"SW", 255, 511, 0}, {"LW", 255, 0, 0},     {"ZW", 0, 0, 31}};

// Writes the highest digit first and drops whatever doesn't fit: 0x0115 in two digits gives "15".
std::string Hex(unsigned value, int digits) {
  std::string text;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text.push_back(kHex[(value >> shift) & 0xF]);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The sum wraps modulo 256, so it fits the two checksum digits.
std::uint8_t SumOf(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (const std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

// The checksum digits of a frame ending "&hh)\r", from "(" through "&".
void PutChecksum(Bytes& frame) {
  // A frame without "&" five characters from its end is left as it is.
  if (frame.size() < 5 || frame[frame.size() - 5] != '&') return;
  const std::string digits = Hex(SumOf({frame.data(), frame.size() - 4}), 2);
  frame[frame.size() - 4] = static_cast<std::uint8_t>(digits[0]);
  frame[frame.size() - 3] = static_cast<std::uint8_t>(digits[1]);
}

bool IsBitLetter(char c) { return std::string_view("XYRSLZ").find(c) != std::string_view::npos; }

}  // namespace

ToshibaController::ToshibaController(Model model, int station) : m_model(model), m_station(station) {}

// The number isn't checked against the limits: a word outside them is stored, but a request for it
// is still refused.
void ToshibaController::SetWord(const std::string& name, std::uint16_t number, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_words[{name, number}] = value;
}

std::uint16_t ToshibaController::Word(const std::string& name, std::uint16_t number) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_words.find({name, number});
  // A register that was never set reads as 0.
  return found == m_words.end() ? 0 : found->second;
}

void ToshibaController::SetContact(const std::string& name, std::uint16_t number, bool on) {
  std::lock_guard lock(m_mutex);
  m_contacts[{name, number}] = on;
}

void ToshibaController::SetWriteStatus(std::uint16_t status) {
  std::lock_guard lock(m_mutex);
  m_status = status;
}

void ToshibaController::CountRequestsAt(const std::string& name, std::uint16_t number) {
  std::lock_guard lock(m_mutex);
  // A later call replaces the register chosen before.
  m_counter.emplace(name, number);
}

std::vector<std::string> ToshibaController::Commands() const {
  std::lock_guard lock(m_mutex);
  return m_commands;
}

std::size_t ToshibaController::RequestLength(std::span<const std::uint8_t> input) const {
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == kEnd) return i + 1;
  }
  return 0;
}

// Reads the decimal number after "(" or "(A" and stops at the first other character: "(A01DR"
// gives 1.
std::optional<int> ToshibaController::StationOf(std::string_view text) const {
  if (text.empty() || text[0] != '(') return std::nullopt;
  std::size_t at = 1;
  if (at < text.size() && text[at] == 'A') ++at;
  int station = 0;
  std::size_t digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    station = station * 10 + (text[at++] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return station;
}

bool ToshibaController::Addressed(std::span<const std::uint8_t> request) const {
  const std::string_view text(reinterpret_cast<const char*>(request.data()), request.size());
  // An empty optional equals no number, so a text without a station is not addressed to this
  // controller.
  return StationOf(text) == m_station;
}

bool ToshibaController::Known(const std::string& name, std::uint32_t number) const {
  for (const Size& size : kSizes) {
    if (name != size.name) continue;
    const std::uint16_t max = Ex() ? size.ex : m_model == Model::S3 ? size.sSeries : size.tSeries;
    // A limit of 0 refuses even number 0. D4096 is known to a T3 (up to 8191) but not to an S3 (up
    // to 4095).
    return max != 0 && number <= max;
  }
  return false;
}

// Reads from left to right after checking the trailer; anything malformed gives nothing.
// "(A01DRD0100,02&", its checksum, ")" and CR become command "DR", name "D", number 100 and count
// 2.
std::optional<ToshibaController::Request> ToshibaController::Parse(std::string_view text) const {
  // The trailer: "&", the sum of everything before it and the "&", ")" and CR.
  if (text.size() < 10 || text.substr(text.size() - 5, 1) != "&" || text.substr(text.size() - 2) != ")\r") {
    return std::nullopt;
  }
  // Index of the first checksum digit; the characters before it, "&" included, are what the
  // checksum covers.
  const std::size_t body = text.size() - 4;
  const int high = HexDigit(text[body]);
  const int low = HexDigit(text[body + 1]);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  if (high < 0 || low < 0 || (high << 4 | low) != SumOf({bytes, body})) return std::nullopt;
  std::size_t at = 1;
  if (text[at] == 'A') ++at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  Request request;
  request.command = std::string(text.substr(at, 2));
  at += 2;
  while (at < body && text[at] >= 'A' && text[at] <= 'Z') request.name.push_back(text[at++]);
  std::string digits;
  while (at < body && text[at] != ',' && text[at] != '&') digits.push_back(text[at++]);
  // In a write to a bit register the last digit is the bit in hexadecimal and the rest is the word
  // in decimal: "X012F" is bit 15 of XW12. Two digits are needed so that a word number remains.
  const bool bitWrite = request.command == "DW" && request.name.size() == 1 && IsBitLetter(request.name[0]);
  if (digits.empty() || (bitWrite && digits.size() < 2)) return std::nullopt;
  if (bitWrite) {
    request.bit = HexDigit(digits.back());
    // Must go before the loop below, which accepts decimal digits only and would refuse a bit from
    // A to F.
    digits.pop_back();
    if (request.bit < 0) return std::nullopt;
  }
  unsigned number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  request.number = static_cast<std::uint16_t>(number);
  // A request that names no register means D.
  if (request.name.empty()) request.name = "D";
  // The register a read or write names: bit registers by their word.
  if (bitWrite) request.name = request.name == "Z" ? (Ex() ? "ZW" : "W") : request.name + "W";
  // ",nn" (a read's count) or ",n,hhhh,..." (a write's words, ",00" after a T-series timer).
  std::vector<std::string> fields;
  std::string field;
  if (at >= body || text[at] != ',') return std::nullopt;
  // Runs on to `body` itself so that the last field is stored too; the "&" just before it is
  // skipped. ",2,0001,000A&" gives "2", "0001" and "000A".
  for (++at; at <= body; ++at) {
    if (at == body || text[at] == ',') {
      fields.push_back(field);
      field.clear();
    } else if (text[at] != '&') {
      field.push_back(text[at]);
    }
  }
  if (fields.empty()) return std::nullopt;
  // An empty first field leaves 0, which reads and writes both refuse below.
  unsigned count = 0;
  for (const char c : fields[0]) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + static_cast<unsigned>(c - '0');
  }
  request.count = static_cast<std::uint16_t>(count);
  if (request.command == "DR") return fields.size() == 1 && count > 0 ? std::optional(request) : std::nullopt;
  if (request.command != "DW") return std::nullopt;
  for (std::size_t i = 1; i < fields.size(); ++i) {
    // A two-character field is accepted only at the very end, right after the announced words:
    // with a count of 2 it must be field 3. Its value isn't looked at.
    if (fields[i].size() == 2 && i == fields.size() - 1 && i == count + 1) break;  // ",00"
    if (fields[i].size() != 4) return std::nullopt;
    unsigned word = 0;
    for (const char c : fields[i]) {
      const int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      word = word << 4 | static_cast<unsigned>(digit);
    }
    request.words.push_back(static_cast<std::uint16_t>(word));
  }
  // Guarantees Serve at least one word, which it relies on for a bit write.
  if (request.words.size() != count || count == 0) return std::nullopt;
  return request;
}

// The EX200 and EX500 take two-digit codes, the other models four. For a bad address `code` is
// ignored.
std::string ToshibaController::ErrorData(bool badAddress, unsigned code) const {
  const bool shortCodes = m_model == Model::Ex200 || m_model == Model::Ex500;
  if (badAddress) return shortCodes ? "09" : "0115";
  return Hex(code, shortCodes ? 2 : 4);
}

// Returns the two letters of the response followed by its data, which Answer splits again. The
// lock is held throughout, so a request sees and changes its registers in one step.
std::string ToshibaController::Serve(const Request& request) {
  std::lock_guard lock(m_mutex);
  m_commands.push_back(request.command);
  // Counted before the address check and the read, so refused requests count too and a read of the
  // counter includes itself.
  if (m_counter) ++m_words[*m_counter];
  // Kept in 32 bits so that a range past 65535 doesn't wrap to a low number. Parse ensures a count
  // of at least 1. As the numbers run from 0 without gaps, checking both ends is enough: three
  // words from D8190 end at 8192, past a T3's 8191.
  const std::uint32_t last = request.number + (request.command == "DR" ? request.count : request.words.size()) - 1u;
  if (!Known(request.name, request.number) || !Known(request.name, last)) return "EE" + ErrorData(true, 0);
  if (request.command == "DW") {
    if (request.bit >= 0) {
      std::uint16_t& word = m_words[{request.name, request.number}];
      const auto mask = static_cast<std::uint16_t>(1u << request.bit);
      // Any value but 0 sets the bit, 0 clears it, and the other 15 bits stay.
      word = request.words[0] != 0 ? static_cast<std::uint16_t>(word | mask) : static_cast<std::uint16_t>(word & ~mask);
    } else {
      for (std::size_t i = 0; i < request.words.size(); ++i) {
        m_words[{request.name, static_cast<std::uint16_t>(request.number + i)}] = request.words[i];
      }
    }
    return "ST" + Hex(m_status, 4);
  }
  std::string data;
  const bool elements = Contacts() && (request.name == "C" || request.name == "T");
  for (std::uint16_t i = 0; i < request.count; ++i) {
    // Looked up with find, so reading an unset register doesn't create it.
    const auto found = m_words.find({request.name, static_cast<std::uint16_t>(request.number + i)});
    data += Hex(found == m_words.end() ? 0 : found->second, 4);
  }
  // The contacts follow after all the words, two characters each: two timers give 8 + 4 = 12
  // characters.
  if (elements) {
    for (std::uint16_t i = 0; i < request.count; ++i) {
      const auto found = m_contacts.find({request.name, static_cast<std::uint16_t>(request.number + i)});
      data += found != m_contacts.end() && found->second ? "01" : "00";
    }
  }
  return "DR" + data;
}

Bytes ToshibaController::Respond(std::string_view command, std::string_view data) const {
  const bool shortHeader = m_model == Model::Ex200 || m_model == Model::Ex500;
  char head[8];
  std::snprintf(head, sizeof head, shortHeader ? "(%01d" : "(A%02d", m_station);
  // The "00" only holds the place of the checksum, which PutChecksum fills in once the frame is
  // complete.
  std::string text = std::string(head) + std::string(command) + std::string(data) + "&00)\r";
  Bytes frame(text.begin(), text.end());
  PutChecksum(frame);
  return frame;
}

Frames ToshibaController::Answer(std::span<const std::uint8_t> request) {
  const std::string_view text(reinterpret_cast<const char*>(request.data()), request.size());
  const auto parsed = Parse(text);
  // A request that can't be parsed is neither recorded nor counted, and gets no answer.
  if (!parsed) return {};
  const std::string answer = Serve(*parsed);
  return {Respond(answer.substr(0, 2), answer.substr(2))};
}

void ToshibaController::FixCheck(Bytes& frame) const { PutChecksum(frame); }

bool ToshibaController::BreakCheck(Bytes& frame) const {
  if (frame.size() < 5) return false;
  // The second checksum digit; the swap changes it whatever it was.
  std::uint8_t& digit = frame[frame.size() - 3];
  digit = digit == '0' ? '1' : '0';
  return true;
}

// The request is parsed but not served, so registers, counter and command record stay untouched.
std::optional<Frames> ToshibaController::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  const std::string_view text(reinterpret_cast<const char*>(request.data()), request.size());
  const auto parsed = Parse(text);
  if (!parsed) return std::nullopt;
  switch (kind) {
    case kErrorCodeFault:
      return Frames{Respond("EE", ErrorData(false, static_cast<unsigned>(argument)))};
    case kBadAddressFault:
      return Frames{Respond("EE", ErrorData(true, 0))};
    case kStatusFault:
      // Only a write is answered with a status, so this fault doesn't apply to a read.
      if (parsed->command != "DW") return std::nullopt;
      // The argument becomes the high byte of the status: 0x12 is sent as "1200".
      return Frames{Respond("ST", Hex(static_cast<unsigned>(argument) << 8, 4))};
    default:
      return std::nullopt;
  }
}

bool ToshibaController::ApplyOwnFault(int kind, int, std::span<const std::uint8_t>, Bytes& frame) const {
  if (frame.size() < 12) return false;
  if (kind == kShortFault) {
    // Removes the four characters before "&hh)" and CR, as many as one word takes. The checksum is
    // then renewed, so only the length of the data shows the loss.
    frame.erase(frame.end() - 9, frame.end() - 5);
    PutChecksum(frame);
    return true;
  }
  if (kind == kNoEndFault) {
    // Drops the CR and leaves the checksum valid, so the frame merely never ends.
    frame.pop_back();
    return true;
  }
  return false;
}

}  // namespace nx::sim
