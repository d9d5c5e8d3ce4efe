/*
 * Serves requests out of two maps, one of words and one of bytes, both keyed by area character and
 * element. RequestLength cuts the input, Addressed checks the ID, and Answer logs the frame and
 * passes it on: ENQ frames go whole to ServeEnq, while echo characters gather in m_line until a CR
 * sends the line to ServeEcho, which tries ServeEchoRead and then ServeEchoWrite. One mutex, not
 * recursive, guards the maps and the link state; Answer lets go of it before it calls ServeEnq or
 * ServeEcho, which take it themselves. FixCheck, BreakCheck, ToOtherStation and AnswerInstead
 * shape faulty replies.
 */
#include "drivers/plc_protocols/tests/sim/idec/idec_controller.h"

#include <string_view>

#include "drivers/protocols/idec_link/digits.h"
#include "drivers/protocols/idec_link/echo_link.h"
#include "drivers/protocols/idec_link/enq_link.h"

namespace nx::sim {
namespace {

using idec::Digits;

constexpr char kEnq = 0x05;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kCr = 0x0D;

std::string AsText(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }
Bytes AsBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Gives -1 for text that ReadDigits rejects, so a bad field fails a test for a negative value and
// can't equal an XOR of 0 to 255.
int Number(std::string_view text, Digits digits) {
  const auto value = idec::ReadDigits(text, digits);
  return value ? static_cast<int>(*value) : -1;
}
// Takes decimal digits only, no sign or blank. Empty text gives -1 and not 0, so a missing element
// isn't taken for element 0.
int Decimal(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return text.empty() ? -1 : value;
}
// Writes `count` digits, whatever the name says: 2 for a check or a byte, 4 for a word.
std::string Digits2(std::uint32_t value, std::size_t count, Digits digits) {
  std::string text;
  idec::AppendDigits(text, value, count, digits);
  return text;
}
std::uint8_t Xor(std::string_view text) {
  std::uint8_t x = 0;
  for (const char c : text) x ^= static_cast<std::uint8_t>(c);
  return x;
}
// The XOR takes in the leading control character as well: ACK and "010" give 06 ^ 30 ^ 31 ^ 30 =
// 37 in hex, so the frame ends in "37" and CR.
std::string WithBcc(const std::string& text) { return text + Digits2(Xor(text), 2, Digits::Hex) + kCr; }

bool HexCount(char op) { return op == 'c' || op == 'C' || op == 't' || op == 'T' || op == 'D' || op == 'A'; }
// The step between the words of an operand, in element addresses.
int WordStep(char op) {
  // X, Y and M have eight bits to each ten numbers, so 16 bits span 20 numbers and the word after
  // M0 is at M20. R numbers its bits without gaps.
  if (op == 'X' || op == 'Y' || op == 'M') return 20;
  return op == 'R' ? 16 : 1;
}
// Eight bits to the ten become a plain bit index: 25 is 2 * 8 + 5 = 21.
int BitIndexOf(int number) { return number / 10 * 8 + number % 10; }

// The bit write function characters: the area and whether the bit goes on.
std::optional<std::pair<char, bool>> BitFunction(char f) {
  // The function that sets a bit is the one that clears it plus 8 in character code: '1' clears
  // and '9' sets in area '1', '4' clears and '<' sets in area '>'.
  switch (f) {
    case '9':
      return std::pair{'1', true};
    case '1':
      return std::pair{'1', false};
    case '<':
      return std::pair{'>', true};
    case '4':
      return std::pair{'>', false};
    case ':':
      return std::pair{'2', true};
    case '2':
      return std::pair{'2', false};
    case '=':
      return std::pair{'?', true};
    case '5':
      return std::pair{'?', false};
    case ';':
      return std::pair{'3', true};
    case '3':
      return std::pair{'3', false};
    default:
      return std::nullopt;
  }
}

// The long form's operand codes: their words or bytes as kept here.
std::optional<std::pair<char, bool>> LongArea(std::string_view code) {
  // True means the area is kept in m_words and a read takes two bytes from an element; false means
  // m_bytes, one byte to an element.
  if (code == "44") return std::pair{'D', true};
  if (code == "42") return std::pair{'c', true};
  if (code == "41") return std::pair{'t', true};
  if (code == "4=") return std::pair{'m', false};
  if (code == "52") return std::pair{'r', false};
  return std::nullopt;
}

}  // namespace

IdecController::IdecController(Link link, int station) : m_link(link), m_station(station) {}

void IdecController::SetWord(char area, int element, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_words[{area, element}] = value;
}
std::uint16_t IdecController::Word(char area, int element) const {
  std::lock_guard lock(m_mutex);
  // A word that was never set reads as 0, and find leaves the map as it is, where operator[] would
  // insert an entry.
  const auto it = m_words.find({area, element});
  return it != m_words.end() ? it->second : 0;
}
void IdecController::SetByte(char area, int element, std::uint8_t value) {
  std::lock_guard lock(m_mutex);
  m_bytes[{area, element}] = value;
}
std::uint8_t IdecController::Byte(char area, int element) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_bytes.find({area, element});
  return it != m_bytes.end() ? it->second : 0;
}
void IdecController::CountRequestsAt(char area, int element) {
  std::lock_guard lock(m_mutex);
  // m_served goes up only while a counter is set, so requests before this call aren't counted. It
  // has 16 bits and wraps to 0 after 65535.
  m_counter = std::pair{area, element};
}
std::vector<std::string> IdecController::Frames() const {
  std::lock_guard lock(m_mutex);
  return m_frames;
}

std::size_t IdecController::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  // An echo link takes one character at a time, since each is echoed before its frame is whole. On
  // the ENQ link a byte other than ENQ is taken alone, so noise ahead of a request doesn't swallow
  // the request.
  if (m_link == Link::Echo || input[0] != kEnq) return 1;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == kCr) return i + 1;
  }
  return 0;
}

bool IdecController::Addressed(std::span<const std::uint8_t> request) const {
  // Echo characters name no station by themselves; ServeEcho keeps track of the selection.
  if (m_link == Link::Echo) return true;
  return request.size() > 3 && request[0] == kEnq && Number(AsText(request.subspan(1, 2)), Digits::Hex) == m_station;
}

sim::Frames IdecController::Answer(std::span<const std::uint8_t> request) {
  const std::string text = AsText(request);
  if (m_link == Link::Enq) {
    if (text.empty() || text[0] != kEnq) return {};
    {
      std::lock_guard lock(m_mutex);
      // Logged before the BCC is checked, so Frames() also shows requests that get no answer. The
      // scope frees the mutex here because ServeEnq locks it again and would otherwise deadlock.
      m_frames.push_back(text);
    }
    const auto reply = ServeEnq(text);
    return reply ? sim::Frames{AsBytes(*reply)} : sim::Frames{};
  }
  // The echo is the first frame of the reply and goes out even when the finished line turns out to
  // be bad.
  sim::Frames frames{Bytes(request.begin(), request.end())};
  std::string frame;
  {
    std::lock_guard lock(m_mutex);
    for (const char c : text) {
      // m_line outlives the call, because RequestLength hands over single characters. The CR ends
      // the line and isn't kept in it.
      if (c != kCr) {
        m_line.push_back(c);
        continue;
      }
      frame = m_line;
      m_line.clear();
      m_frames.push_back(frame);
    }
  }
  if (text.empty() || text.back() != kCr) return frames;
  if (const auto reply = ServeEcho(frame)) frames.push_back(AsBytes(*reply));
  return frames;
}

std::optional<std::string> IdecController::ServeEnq(const std::string& request) {
  // ENQ, ID, "0", command, operand, element: at least 10 characters before the BCC and CR.
  if (request.size() < 13) return std::nullopt;
  // The BCC covers everything from ENQ to the end of the data, so its two digits and the CR come
  // off.
  const std::string_view body = std::string_view(request).substr(0, request.size() - 3);
  if (Number(std::string_view(request).substr(request.size() - 3, 2), Digits::Hex) != Xor(body)) return std::nullopt;
  const std::string head = std::string(1, kAck) + request.substr(1, 2) + "0";
  const char command = request[4];
  char op = request[5];
  // In a write, a lower-case operand means one bit in a word of the upper-case operand. A read
  // looks up the character as it stands.
  const bool bit = op >= 'a' && op <= 'z';
  const char upper = bit ? static_cast<char>(op - 'a' + 'A') : op;
  const bool hexElement = upper == 'A' || upper == 'U';
  const int element = hexElement ? Number(body.substr(6, 4), Digits::Hex) : Decimal(body.substr(6, 4));
  if (element < 0) return std::nullopt;
  std::string_view rest = body.substr(10);
  std::lock_guard lock(m_mutex);
  // Counted before the command is served, so a read of this word gets a number that includes the
  // read itself.
  if (m_counter) m_words[*m_counter] = ++m_served;
  if (command == 'R') {
    std::string data;
    if (op == 'U') {
      // Two words and nine zeros make 17 characters; this operand takes no count from the request.
      data = Digits2(m_words[{'U', element}], 4, Digits::Hex) + Digits2(m_words[{'U', element + 1}], 4, Digits::Hex) +
             std::string(9, '0');
    } else {
      const int count = Number(rest, HexCount(op) ? Digits::Hex : Digits::Nibble);
      if (count <= 0) return std::nullopt;
      // The count is in bytes: 3 takes two words, eight digits, and the resize cuts them to six.
      for (int i = 0; i < (count + 1) / 2; ++i) {
        data += Digits2(m_words[{op, element + i * WordStep(op)}], 4, Digits::Hex);
      }
      data.resize(static_cast<std::size_t>(count) * 2);
    }
    return WithBcc(head + data);
  }
  if (command != 'W') return std::nullopt;
  if (bit) {
    if (rest.size() != 1) return std::nullopt;
    const bool on = rest[0] == '1';
    // M25 has bit index 21, so its word is at 21 / 16 * 20 = 20 and the mask is bit 5. R37 has its
    // word at 37 / 16 * 16 = 32, again bit 5. Reads that step by WordStep from 0 meet the same
    // keys.
    const int bitIndex = upper == 'R' ? element : BitIndexOf(element);
    const int word = upper == 'R' ? element / 16 * 16 : bitIndex / 16 * 20;
    const auto mask = static_cast<std::uint16_t>(1u << (bitIndex % 16));
    auto& value = m_words[{upper, word}];
    value = static_cast<std::uint16_t>(on ? value | mask : value & ~mask);
    return WithBcc(head);
  }
  if (rest.size() < 2) return std::nullopt;
  const int count = Number(rest.substr(0, 2), HexCount(op) ? Digits::Hex : Digits::Nibble);
  const auto bytes = idec::ReadBytes(rest.substr(2), Digits::Hex);
  if (count <= 0 || !bytes || bytes->size() != static_cast<std::size_t>(count)) return std::nullopt;
  // Two bytes make a word, high byte first: 04 and D2 in hex become 1234.
  for (std::size_t i = 0; i + 1 < bytes->size(); i += 2) {
    m_words[{op, element + static_cast<int>(i / 2) * WordStep(op)}] =
        static_cast<std::uint16_t>((*bytes)[i] << 8 | (*bytes)[i + 1]);
  }
  return WithBcc(head);
}

std::string IdecController::EchoReply(const std::string& data) const {
  // Station 0 means a link without selection or check, just data and CR. Otherwise the sum covers
  // the data alone, so callers put a "c00" header in front only after this.
  if (m_station == 0) return data + kCr;
  return data + Digits2(idec::LinkSum(data), 2, Digits::Nibble) + kCr;
}

std::optional<std::string> IdecController::ServeEcho(const std::string& frame) {
  if (frame.empty()) return std::nullopt;
  std::lock_guard lock(m_mutex);
  // A selection is "`", two digits of station and two of their sum. Another station's number
  // clears m_selected without an answer, and the controller stays quiet until it is selected
  // again.
  if (frame[0] == '`') {
    if (frame.size() != 5 || Number(frame.substr(3, 2), Digits::Nibble) != idec::LinkSum(frame.substr(1, 2))) {
      return std::nullopt;
    }
    m_selected = Number(frame.substr(1, 2), Digits::Nibble) == m_station;
    return m_selected ? std::optional<std::string>("c00\r") : std::nullopt;
  }
  std::string body = frame.substr(1);
  if (m_station != 0) {
    if (!m_selected || frame.size() < 3) return std::nullopt;
    // The last two characters are the sum; it leaves out the command character as well.
    body = frame.substr(1, frame.size() - 3);
    if (Number(frame.substr(frame.size() - 2), Digits::Nibble) != idec::LinkSum(body)) return std::nullopt;
  }
  if (m_counter) m_words[*m_counter] = ++m_served;
  // The read and write command characters don't overlap, so a malformed read matches nothing on
  // the write side either and gets no answer.
  if (auto reply = ServeEchoRead(frame[0], body)) return reply;
  return ServeEchoWrite(frame[0], body);
}

std::optional<std::string> IdecController::ServeEchoRead(char command, const std::string& body) {
  const bool station = m_station != 0;
  std::string data;
  // A command has one character with a station number and another without, and only the one that
  // fits m_station is accepted.
  if (command == (station ? 'R' : 'B')) {
    if (body.size() != 3) return std::nullopt;
    const char area = body[0];
    const int element = Number(body.substr(1), Digits::Nibble);
    if (area == '4' || area == '5') {
      data = Digits2(m_words[{area, element}], 4, Digits::Nibble);
    } else {
      data = Digits2(m_bytes[{area, element}], 2, Digits::Nibble);
    }
    return EchoReply(data);
  }
  if (command == (station ? 'Z' : 'J') || command == (station ? 'Y' : 'I')) {
    // ServeEchoWrite uses the same keys, so a word written with 'T' is read back with 'Z'.
    const char area = command == 'Z' || command == 'J' ? 'J' : 'I';
    if (body.size() != 2) return std::nullopt;
    return EchoReply(Digits2(m_words[{area, Number(body, Digits::Nibble)}], 4, Digits::Nibble));
  }
  if (command != (station ? ']' : 'M') || body.empty()) return std::nullopt;
  const std::string header = station ? "c00\r" : "";
  if (body[0] == '4') {
    if (body.size() != 11) return std::nullopt;
    const auto area = LongArea(body.substr(1, 2));
    const int element = Number(body.substr(3, 4), Digits::Nibble);
    const int count = Number(body.substr(7, 4), Digits::Nibble);
    if (!area || element < 0 || count <= 0) return std::nullopt;
    // The count is in bytes. In a word area, element 10 and count 3 give both bytes of word 10,
    // high byte first, and the high byte of word 11.
    for (int i = 0; i < count; ++i) {
      data += area->second ? Digits2(m_words[{area->first, element + i / 2}], 4, Digits::Nibble).substr(i % 2 * 2, 2)
                           : Digits2(m_bytes[{area->first, element + i}], 2, Digits::Nibble);
    }
    return header + EchoReply(data);
  }
  if (body.size() != 7 || body[0] != '1') return std::nullopt;
  const char area = body[2];
  const int address = Number(body.substr(3, 2), Digits::Nibble);
  const int count = Number(body.substr(5, 2), Digits::Nibble);
  if (address < 0 || count <= 0) return std::nullopt;
  // The address counts bytes, and each area character past '2' adds 128 registers: area '3',
  // address 10 starts at D 128 + 5 = 133.
  for (int i = 0; i < (count + 1) / 2; ++i) {
    const int word = address / 2 + i;
    data += area == ':' ? Digits2(m_words[{':', word}], 4, Digits::Nibble)
                        : Digits2(m_words[{'D', (area - '2') * 128 + word}], 4, Digits::Nibble);
  }
  data.resize(static_cast<std::size_t>(count) * 2);
  return header + EchoReply(data);
}

std::optional<std::string> IdecController::ServeEchoWrite(char command, const std::string& body) {
  const bool station = m_station != 0;
  if (command == (station ? '[' : 'K')) {
    const auto function = body.size() == 3 ? BitFunction(body[0]) : std::nullopt;
    const int address = Number(body.substr(1), Digits::Nibble);
    if (!function || address < 0) return std::nullopt;
    // A byte is kept at the address of its first bit: address 13 changes bit 5 of the byte at 8.
    auto& byte = m_bytes[{function->first, address / 8 * 8}];
    const auto mask = static_cast<std::uint8_t>(1u << (address % 8));
    byte = static_cast<std::uint8_t>(function->second ? byte | mask : byte & ~mask);
    return EchoReply("");
  }
  if (command == (station ? 'T' : 'D') || command == (station ? 'S' : 'C')) {
    const char area = command == 'T' || command == 'D' ? 'J' : 'I';
    const int element = Number(body.substr(0, 2), Digits::Nibble);
    // A body of the wrong length becomes -1, so the test below refuses it along with bad digits.
    const int value = body.size() == 6 ? Number(body.substr(2), Digits::Nibble) : -1;
    if (element < 0 || value < 0) return std::nullopt;
    m_words[{area, element}] = static_cast<std::uint16_t>(value);
    return EchoReply("");
  }
  if (command == (station ? '\\' : 'L')) {
    if (body.size() != 8 || body[0] != '2') return std::nullopt;
    const int element = Number(body.substr(2, 2), Digits::Nibble);
    const int value = Number(body.substr(4), Digits::Nibble);
    if (element < 0 || value < 0) return std::nullopt;
    // The element counts words here, not bytes as in the short read: area '3', element 5 writes D
    // 133, which that read finds at address 10.
    m_words[{'D', (body[1] - '2') * 128 + element}] = static_cast<std::uint16_t>(value);
    return EchoReply("");
  }
  return std::nullopt;
}

void IdecController::FixCheck(Bytes& frame) const {
  if (frame.size() < 3 || frame.back() != kCr) return;
  std::string text = AsText(frame);
  if (m_link == Link::Enq) {
    frame = AsBytes(WithBcc(text.substr(0, text.size() - 3)));
    return;
  }
  if (m_station == 0) return;
  // The sum doesn't cover the "c00" header, so the header is set aside and put back unchanged.
  const std::size_t start = text.starts_with("c00\r") ? 4 : 0;
  const std::string data = text.substr(start, text.size() - 3 - start);
  frame = AsBytes(text.substr(0, start) + EchoReply(data));
}

bool IdecController::BreakCheck(Bytes& frame) const {
  if (frame.size() < 3 || frame.back() != kCr || (m_link == Link::Echo && m_station == 0)) return false;
  std::uint8_t& c = frame[frame.size() - 2];
  // The new digit differs from the old one in either case, while the frame's length and CR stay as
  // they were.
  c = c == '0' ? '1' : '0';
  return true;
}

bool IdecController::ToOtherStation(Bytes& frame) const {
  // The shortest reply has 7 characters: control character, two of ID, "0", two of BCC and CR.
  if (m_link != Link::Enq || frame.size() < 7) return false;
  const std::string other = Digits2(static_cast<std::uint32_t>(m_station + 1) & 0xFF, 2, Digits::Hex);
  frame[1] = static_cast<std::uint8_t>(other[0]);
  frame[2] = static_cast<std::uint8_t>(other[1]);
  // The BCC covers the ID; left as it was, the reply would fail on its check and not on its
  // station.
  FixCheck(frame);
  return true;
}

std::optional<sim::Frames> IdecController::AnswerInstead(int kind, int argument,
                                                         std::span<const std::uint8_t> request) {
  if (m_link != Link::Enq || request.size() < 3) return std::nullopt;
  const std::string id = AsText(request.subspan(1, 2));
  if (kind == kNakFault) {
    // The ID is the request's own, so the reply is refused for its content alone. An argument of 2
    // is sent as "02".
    return sim::Frames{AsBytes(
        WithBcc(std::string(1, kNak) + id + "0" + Digits2(static_cast<std::uint32_t>(argument), 2, Digits::Hex)))};
  }
  // An ACK with "1" where ServeEnq puts "0", and no data after it.
  if (kind == kBadAddressFault) return sim::Frames{AsBytes(WithBcc(std::string(1, kAck) + id + "1"))};
  return std::nullopt;
}

}  // namespace nx::sim
