/*
 * Plays a serial PLC in two dialects chosen by m_series: text requests that start with ENQ for the
 * A series, binary frames between DLE STX and DLE ETX for the Q series. RequestLength cuts the
 * line into pieces, Answer records each piece and parses it with ParseComputerLink or ParseFourC
 * into the same Request, Serve runs that on the memory, and ComputerLinkAnswer or FourCAnswer
 * builds the reply. What does not parse gets silence, not an error. Words and bits are kept in two
 * maps keyed by station, device code and number, guarded by m_mutex; Serve takes the lock itself,
 * so Answer lets go of it first.
 */
#include "drivers/mitsubishi/tests/sim/melsec/serial_plc.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "drivers/mitsubishi/tests/sim/melsec/computer_link_text.h"

namespace nx::sim {
namespace {

using namespace computer_link;

constexpr std::uint8_t kDle = 0x10;
constexpr std::uint16_t kIllegalAddressNak = 0x06;
constexpr std::uint16_t kIllegalAddressEnd = 0x4031;
constexpr std::uint16_t kPcNumberEnd = 0x4B00;
constexpr std::uint16_t kNetworkEnd = 0x7164;
constexpr std::uint32_t kBitsPerWord = 16;

// The devices: ASCII code, binary code, bit device, hexadecimal number, highest address of the
// A series (-1: none) and of the Q series.
struct Device {
  const char* ascii;
  std::uint8_t code;
  bool bits;
  // Whether the number in an ASCII request is written in hexadecimal; binary requests do not need
  // it.
  bool hex;
  // -1 rejects the device on the A series, in ParseComputerLink already.
  std::int32_t highestA;
  std::int32_t highestQ;
};

constexpr Device kDevices[] = {
    {"X", 0x9C, true, true, 8191, 16383},   {"Y", 0x9D, true, true, 8191, 16383},
    {"M", 0x90, true, false, 9255, 16383},  {"L", 0x92, true, false, 8191, 16383},
    {"S", 0x98, true, false, 8191, 16383},  {"B", 0xA0, true, true, 8191, 16383},
    {"F", 0x93, true, false, 2047, 2047},   {"TS", 0xC1, true, false, 2047, 2047},
    {"TC", 0xC0, true, false, 2047, 2047},  {"CS", 0xC4, true, false, 1023, 1023},
    {"CC", 0xC3, true, false, 1023, 1023},  {"TN", 0xC2, false, false, 2047, 2047},
    {"CN", 0xC5, false, false, 1023, 1023}, {"D", 0xA8, false, false, 9255, 12287},
    {"W", 0xB4, false, true, 8191, 16383},  {"R", 0xAF, false, false, 8191, 32767},
    {"SM", 0x91, true, false, -1, 2047},    {"SD", 0xA9, false, false, -1, 2047},
    {"V", 0x94, true, false, -1, 2047},     {"SS", 0xC7, true, false, -1, 2047},
    {"SC", 0xC6, true, false, -1, 2047},    {"SN", 0xC8, false, false, -1, 2047},
    {"SB", 0xA1, true, true, -1, 2047},     {"SW", 0xB5, false, true, -1, 2047},
    {"DX", 0xA2, true, true, -1, 16383},    {"DY", 0xA3, true, true, -1, 16383},
    {"Z", 0xCC, false, false, -1, 15},
};

const Device* ByAscii(std::string_view code) {
  for (const Device& d : kDevices) {
    // The whole code has to match, so T alone does not find TS, TC or TN.
    if (code == d.ascii) return &d;
  }
  return nullptr;
}

const Device* ByCode(std::uint8_t code) {
  for (const Device& d : kDevices) {
    if (code == d.code) return &d;
  }
  return nullptr;
}

// Commands that start with Q or J have a device field of seven characters instead of five.
// RequestLength and ParseComputerLink both depend on this to find the points.
bool Extended(std::string_view command) { return command[0] == 'Q' || command[0] == 'J'; }

// The end of a 4C frame: the DLE ETX that is no doubled DLE, and two sum characters.
std::size_t FourCLength(std::span<const std::uint8_t> input) {
  // Starts behind DLE STX. In 10 02 41 10 10 10 03 and two sum characters, the pair at 3 is data
  // and is skipped whole, the DLE at 5 ends the frame, and the length is 9. Without skipping the
  // pair, its second DLE could be taken for the start of DLE ETX. A DLE that is the last byte so
  // far waits for its successor.
  for (std::size_t i = 2; i + 1 < input.size(); ++i) {
    if (input[i] != kDle) continue;
    if (input[i + 1] == kDle) {
      ++i;
      continue;
    }
    if (input[i + 1] == kEtx) return i + 4 <= input.size() ? i + 4 : 0;
    return i + 2;  // a stray DLE: the frame ends there (and is answered with silence)
  }
  return 0;
}

Bytes Undoubled(std::span<const std::uint8_t> bytes) {
  Bytes plain;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    plain.push_back(bytes[i]);
    // Drops the second DLE of a pair; a DLE that stands alone is kept.
    if (bytes[i] == kDle && i + 1 < bytes.size() && bytes[i + 1] == kDle) ++i;
  }
  return plain;
}

Bytes FourCFrame(std::span<const std::uint8_t> body) {
  Bytes frame{kDle, kStx};
  for (const std::uint8_t b : body) {
    frame.push_back(b);
    if (b == kDle) frame.push_back(kDle);
  }
  frame.push_back(kDle);
  frame.push_back(kEtx);
  // The sum is taken over the body before doubling, as ParseFourC checks it after undoubling.
  AppendHex(frame, Sum(body), 2);
  return frame;
}

}  // namespace

void MelsecSerialPlc::SetWord(std::uint8_t station, std::uint8_t code, std::uint32_t number, std::uint16_t value) {
  const std::lock_guard lock(m_mutex);
  const Device* d = ByCode(code);
  // A bit device takes the value as sixteen bits from number up, lowest first: 5 sets number and
  // number + 2 and clears the other fourteen.
  if (d != nullptr && d->bits) {
    for (std::uint32_t i = 0; i < kBitsPerWord; ++i) m_bits[{station, code, number + i}] = (value >> i & 1) != 0;
    return;
  }
  m_words[{station, code, number}] = value;
}

std::uint16_t MelsecSerialPlc::Word(std::uint8_t station, std::uint8_t code, std::uint32_t number) const {
  const std::lock_guard lock(m_mutex);
  // Searches the word map only; what SetWord spread over a bit device is read back with Bit.
  // Numbers never written read as 0 and are not inserted.
  const auto it = m_words.find({station, code, number});
  return it == m_words.end() ? 0 : it->second;
}

void MelsecSerialPlc::SetBit(std::uint8_t station, std::uint8_t code, std::uint32_t number, bool on) {
  const std::lock_guard lock(m_mutex);
  m_bits[{station, code, number}] = on;
}

bool MelsecSerialPlc::Bit(std::uint8_t station, std::uint8_t code, std::uint32_t number) const {
  const std::lock_guard lock(m_mutex);
  const auto it = m_bits.find({station, code, number});
  return it != m_bits.end() && it->second;
}

// Used for Q series requests alone: Answer compares both values with the route in the frame.
void MelsecSerialPlc::SetRoute(std::uint8_t network, std::uint8_t pc) {
  const std::lock_guard lock(m_mutex);
  m_network = network;
  m_pc = pc;
}

// Needs a word device, as the count goes into m_words, where reads of bit devices do not look.
void MelsecSerialPlc::CountRequestsAt(std::uint8_t station, std::uint8_t code, std::uint32_t number) {
  const std::lock_guard lock(m_mutex);
  m_counter = std::make_tuple(station, code, number);
}

std::vector<Bytes> MelsecSerialPlc::Requests() const {
  const std::lock_guard lock(m_mutex);
  return m_requests;
}

std::size_t MelsecSerialPlc::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  if (m_series == Series::Q) {
    // Noise is cut off as a piece of its own, so the frame behind it starts at its DLE. As long as
    // no DLE has come, the bytes stay waiting.
    if (input[0] != kDle) {
      // Bytes before a frame: up to the next DLE.
      for (std::size_t i = 1; i < input.size(); ++i) {
        if (input[i] == kDle) return i;
      }
      return 0;
    }
    return input.size() < 2 ? 0 : FourCLength(input);
  }
  if (input[0] != kEnq) {
    // The master's ACK or NAK after an answer (or noise): up to the next request.
    for (std::size_t i = 1; i < input.size(); ++i) {
      if (input[i] == kEnq) return i;
    }
    return 0;
  }
  // Eight characters come before the device: ENQ, two of station, two of PC number, two of command
  // and one more.
  if (input.size() < 8) return 0;
  const std::string_view command(reinterpret_cast<const char*>(input.data()) + 5, 2);
  const std::size_t head = Extended(command) ? 7 : 5;
  const std::size_t pointsAt = 8 + head;
  // A read ends after two characters of points and two of sum: 8 + 5 + 4 = 17 for BR and WR, 19
  // for QR and JR.
  if (command[1] == 'R') return input.size() >= pointsAt + 4 ? pointsAt + 4 : 0;
  if (input.size() < pointsAt + 2) return 0;
  const auto points = Number(input.subspan(pointsAt, 2), 16).value_or(0);
  // Bit commands carry one character a point, word commands four: WW with three points is 13 + 2 +
  // 12 + 2 = 29 characters long.
  const std::size_t data = command[0] == 'B' || command[0] == 'J' ? points : points * 4;
  const std::size_t length = pointsAt + 2 + data + 2;
  return input.size() >= length ? length : 0;
}

bool MelsecSerialPlc::Addressed(std::span<const std::uint8_t> request) const {
  // Tells a request from other pieces by its first byte alone; the rest may still fail to parse.
  return !request.empty() && request[0] == (m_series == Series::A ? kEnq : kDle);
}

std::optional<MelsecSerialPlc::Request> MelsecSerialPlc::ParseComputerLink(std::span<const std::uint8_t> r) const {
  if (r.size() < 17 || r[0] != kEnq) return std::nullopt;
  const auto sum = Number(r.subspan(r.size() - 2), 16);
  // The sum covers everything between ENQ and the sum characters, both excluded.
  if (!sum || *sum != Sum(r.subspan(1, r.size() - 3))) return std::nullopt;
  Request request;
  request.station = static_cast<std::uint8_t>(Number(r.subspan(1, 2), 16).value_or(0xFF));
  const std::string_view command(reinterpret_cast<const char*>(r.data()) + 5, 2);
  const std::size_t headLength = Extended(command) ? 7 : 5;
  const std::span<const std::uint8_t> head = r.subspan(8, headLength);
  // The device name is the leading letters, two at most, and the rest is its number: TN100 splits
  // into TN and 100.
  std::size_t letters = 0;
  while (letters < 2 && head[letters] >= 'A' && head[letters] <= 'Z') ++letters;
  const Device* d = ByAscii(std::string_view(reinterpret_cast<const char*>(head.data()), letters));
  if (d == nullptr || d->highestA < 0) return std::nullopt;
  // The same digits differ by device: X0010 is number 16, M0010 is number 10.
  const auto number = Number(head.subspan(letters), d->hex ? 16 : 10);
  const auto points = Number(r.subspan(8 + headLength, 2), 16);
  if (!number || !points) return std::nullopt;
  request.code = d->code;
  request.bitDevice = d->bits;
  request.head = *number;
  request.points = *points;
  // The second letter gives the direction, R or W; the first gives the units, with B and J for
  // bits.
  request.write = command[1] == 'W';
  request.bitUnits = command[0] == 'B' || command[0] == 'J';
  const std::size_t dataAt = 10 + headLength;
  // What lies between the points and the sum; empty for a read.
  request.data.assign(r.begin() + static_cast<std::ptrdiff_t>(dataAt), r.end() - 2);
  return request;
}

std::optional<MelsecSerialPlc::Request> MelsecSerialPlc::ParseFourC(std::span<const std::uint8_t> r,
                                                                    Bytes& body) const {
  const std::size_t length = FourCLength(r);
  // The frame must fill the whole request and end in DLE ETX and two sum characters. The ETX test
  // also turns away a piece that FourCLength ended at a stray DLE.
  if (length < 6 || length != r.size() || r[0] != kDle || r[1] != kStx || r[length - 3] != kEtx) return std::nullopt;
  // Leaves out DLE STX in front and DLE ETX with the sum behind, six bytes together. Undoubling
  // has to come before the fixed offsets below, since a doubled DLE would shift them.
  body = Undoubled(r.subspan(2, length - 6));
  const auto sum = Number(r.subspan(length - 2), 16);
  // Twenty bytes reach to the end of the points, so the fields below can be read without further
  // checks.
  if (body.size() < 20 || !sum || *sum != Sum(body)) return std::nullopt;
  if (static_cast<std::size_t>(body[0] | body[1] << 8) != body.size() + 2 || body[2] != 0xF8) return std::nullopt;
  const Device* d = ByCode(body[17]);
  if (d == nullptr) return std::nullopt;
  Request request;
  request.station = body[3];
  request.code = d->code;
  request.bitDevice = d->bits;
  const std::uint16_t command = static_cast<std::uint16_t>(body[10] | body[11] << 8);
  if (command != 0x0401 && command != 0x1401) return std::nullopt;
  request.write = command == 0x1401;
  request.bitUnits = body[12] == 1;
  request.head = static_cast<std::uint32_t>(body[14] | body[15] << 8 | body[16] << 16);
  request.points = static_cast<std::uint32_t>(body[18] | body[19] << 8);
  request.data.assign(body.begin() + 20, body.end());
  return request;
}

bool MelsecSerialPlc::InRange(const Request& request) const {
  // Both parsers take the code from a table row, so the lookup finds it.
  const Device* d = ByCode(request.code);
  const std::int32_t highest = m_series == Series::A ? d->highestA : d->highestQ;
  const std::uint32_t span = request.bitDevice && !request.bitUnits ? request.points * kBitsPerWord : request.points;
  // An empty span is refused before the subtraction below, which would wrap at head 0.
  if (highest < 0 || span == 0) return false;
  const std::uint32_t last = request.head + span - 1;
  // On the A series, M and D have a gap from 8192 to 8999: D8190 with three points ends at 8192
  // and is refused, though the highest address is 9255. From 9000 on only the upper limit counts.
  if (m_series == Series::A && (request.code == 0x90 || request.code == 0xA8) && request.head < 9000 && last > 8191) {
    return false;
  }
  return last <= static_cast<std::uint32_t>(highest);
}

MelsecSerialPlc::Outcome MelsecSerialPlc::Serve(const Request& r) {
  Outcome outcome;
  // The range is checked ahead of any access, so a refused write changes nothing.
  if (!InRange(r)) {
    outcome.error = m_series == Series::A ? kIllegalAddressNak : kIllegalAddressEnd;
    return outcome;
  }
  const bool ascii = m_series == Series::A;
  const std::lock_guard lock(m_mutex);
  // This and the two lambdas below rely on the lock taken above and must not lock again.
  const auto bit = [&](std::uint32_t n) {
    const auto it = m_bits.find({r.station, r.code, n});
    return it != m_bits.end() && it->second;
  };
  const auto word = [&](std::uint32_t n) -> std::uint16_t {
    if (!r.bitDevice) {
      const auto it = m_words.find({r.station, r.code, n});
      return it == m_words.end() ? 0 : it->second;
    }
    std::uint16_t value = 0;
    for (std::uint32_t i = 0; i < kBitsPerWord; ++i)
      value = static_cast<std::uint16_t>(value | (bit(n + i) ? 1 << i : 0));
    return value;
  };
  const auto setWord = [&](std::uint32_t n, std::uint16_t value) {
    if (!r.bitDevice) {
      m_words[{r.station, r.code, n}] = value;
      return;
    }
    for (std::uint32_t i = 0; i < kBitsPerWord; ++i) m_bits[{r.station, r.code, n + i}] = (value >> i & 1) != 0;
  };
  // Word units on a bit device advance sixteen numbers at a time: the second word from M100 starts
  // at M116.
  const std::uint32_t step = r.bitDevice ? kBitsPerWord : 1;
  if (!r.write) {
    for (std::uint32_t i = 0; i < r.points; ++i) {
      if (r.bitUnits) {
        outcome.data.push_back(bit(r.head + i) ? '1' : '0');
      } else if (ascii) {
        // 1234 goes out as the characters 04D2 on the A series, and as the bytes D2 04 on the Q
        // series.
        AppendHex(outcome.data, word(r.head + i * step), 4);
      } else {
        const std::uint16_t w = word(r.head + i * step);
        outcome.data.push_back(static_cast<std::uint8_t>(w & 0xFF));
        outcome.data.push_back(static_cast<std::uint8_t>(w >> 8));
      }
    }
    return outcome;
  }
  for (std::uint32_t i = 0; i < r.points; ++i) {
    if (r.bitUnits) {
      const bool on = ascii ? r.data.at(i) == '1' : r.data.at(i) == 0x10;
      m_bits[{r.station, r.code, r.head + i}] = on;
    } else if (ascii) {
      // Each word is four characters; if they are no number, 0 is stored.
      setWord(r.head + i * step,
              static_cast<std::uint16_t>(Number(std::span(r.data).subspan(i * 4, 4), 16).value_or(0)));
    } else {
      setWord(r.head + i * step, static_cast<std::uint16_t>(r.data.at(2 * i) | r.data.at(2 * i + 1) << 8));
    }
  }
  return outcome;
}

Bytes MelsecSerialPlc::ComputerLinkAnswer(const Request& request, const Outcome& outcome) const {
  Bytes answer;
  // Every answer names the requested station and PC number FF, whatever PC number the request had:
  // 00FF for station 0.
  const auto route = [&](Bytes& bytes) {
    AppendHex(bytes, request.station, 2);
    AppendHex(bytes, 0xFF, 2);
  };
  if (outcome.error != 0) {
    answer.push_back(kNak);
    route(answer);
    AppendHex(answer, outcome.error, 2);
    // NAK and ACK answers end without ETX or sum, which is why FixCheck and BreakCheck pass them
    // by.
    return answer;
  }
  if (request.write) {
    answer.push_back(kAck);
    route(answer);
    return answer;
  }
  answer.push_back(kStx);
  route(answer);
  answer.insert(answer.end(), outcome.data.begin(), outcome.data.end());
  answer.push_back(kEtx);
  AppendHex(answer, Sum(std::span(answer).subspan(1)), 2);
  return answer;
}

Bytes MelsecSerialPlc::FourCAnswer(std::span<const std::uint8_t> body, const Outcome& outcome) const {
  // Starts from the request's first fourteen bytes, so station and route come back as sent.
  // ParseFourC has made sure of at least twenty.
  Bytes answer(body.begin(), body.begin() + 14);
  // The end code replaces the subcommand, low byte first: 4031h is sent as 31 40. Without an error
  // it is 0.
  answer[12] = static_cast<std::uint8_t>(outcome.error & 0xFF);
  answer[13] = static_cast<std::uint8_t>(outcome.error >> 8);
  answer.insert(answer.end(), outcome.data.begin(), outcome.data.end());
  // Counts the bytes behind the count itself: fourteen bytes and two words of data make 18, so 16.
  // It must be set after the data is in.
  const auto count = static_cast<std::uint16_t>(answer.size() - 2);
  answer[0] = static_cast<std::uint8_t>(count & 0xFF);
  answer[1] = static_cast<std::uint8_t>(count >> 8);
  return FourCFrame(answer);
}

Frames MelsecSerialPlc::Answer(std::span<const std::uint8_t> request) {
  {
    const std::lock_guard lock(m_mutex);
    m_requests.emplace_back(request.begin(), request.end());
    // Every piece received counts, also one that then gets silence. The new count is stored before
    // serving, so a read of it includes the request itself.
    if (m_counter) m_words[*m_counter] = ++m_served;
  }
  if (m_series == Series::A) {
    const auto parsed = ParseComputerLink(request);
    if (!parsed) return {};
    return {ComputerLinkAnswer(*parsed, Serve(*parsed))};
  }
  Bytes body;
  const auto parsed = ParseFourC(request, body);
  if (!parsed) return {};
  Outcome outcome;
  // The PC number goes first: when both parts of the route are wrong, the answer is 4B00h. Neither
  // case reaches the memory.
  if (body[5] != m_pc) {
    outcome.error = kPcNumberEnd;
  } else if (body[4] != m_network) {
    outcome.error = kNetworkEnd;
  } else {
    outcome = Serve(*parsed);
  }
  if (outcome.error != 0) outcome.data.clear();
  return {FourCAnswer(body, outcome)};
}

void MelsecSerialPlc::FixCheck(Bytes& frame) const {
  if (frame.size() < 4) return;
  if (m_series == Series::A) {
    if (frame[0] != kStx) return;
    frame.resize(frame.size() - 2);
    AppendHex(frame, Sum(std::span(frame).subspan(1)), 2);
    return;
  }
  if (frame[0] != kDle) return;
  // The frame is taken apart and built again, so that the sum is over plain bytes and each DLE is
  // doubled once.
  const Bytes body = Undoubled(std::span(frame).subspan(2, frame.size() - 6));
  frame = FourCFrame(body);
}

bool MelsecSerialPlc::BreakCheck(Bytes& frame) const {
  const bool summed =
      m_series == Series::Q ? frame.size() > 4 && frame[0] == kDle : frame.size() > 4 && frame[0] == kStx;
  if (!summed) return false;
  const auto sum = Number(std::span(frame).subspan(frame.size() - 2), 16).value_or(0);
  frame.resize(frame.size() - 2);
  // Off by one and still two characters, as the mask turns FF + 1 into 00.
  AppendHex(frame, (sum + 1) & 0xFF, 2);
  return true;
}

bool MelsecSerialPlc::ToOtherStation(Bytes& frame) const {
  if (m_series == Series::A) {
    if (frame.size() < 3) return false;
    // Changes the first station character, 00 to F0 or F0 to 00, so the station is different in
    // each case. The new sum leaves it as the only thing wrong.
    frame[1] = frame[1] == 'F' ? '0' : 'F';
    FixCheck(frame);
    return true;
  }
  if (frame.size() < 12 || frame[0] != kDle) return false;
  Bytes body = Undoubled(std::span(frame).subspan(2, frame.size() - 6));
  if (body.size() < 4) return false;
  // Flips five bits, so the station always changes. Station 0F becomes 10, which is a DLE, so the
  // frame has to be rebuilt with doubling and not patched in place.
  body[3] = static_cast<std::uint8_t>(body[3] ^ 0x1F);
  frame = FourCFrame(body);
  return true;
}

std::optional<Frames> MelsecSerialPlc::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind != kErrorFault) return std::nullopt;
  {
    const std::lock_guard lock(m_mutex);
    // Recorded as in Answer, but the request counter does not move.
    m_requests.emplace_back(request.begin(), request.end());
  }
  if (m_series == Series::A) {
    const auto parsed = ParseComputerLink(request);
    // An error answer needs the station from the request, so a request that does not parse gets
    // silence here too.
    if (!parsed) return Frames{};
    return Frames{ComputerLinkAnswer(*parsed, {.error = static_cast<std::uint16_t>(argument & 0xFF), .data = {}})};
  }
  Bytes body;
  if (!ParseFourC(request, body)) return Frames{};
  // On the Q series the argument picks an entry of kEndCodes, and the remainder keeps it inside
  // the table; on the A series it is the NAK code itself.
  const auto index = static_cast<std::size_t>(argument) % std::size(kEndCodes);
  return Frames{FourCAnswer(body, {.error = kEndCodes[index], .data = {}})};
}

}  // namespace nx::sim
