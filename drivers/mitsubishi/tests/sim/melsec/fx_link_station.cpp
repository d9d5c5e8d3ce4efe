/*
 * Simulates one PLC station that reads ASCII request frames and answers from maps keyed by device
 * name and number. RequestLength cuts the incoming stream into frames, Parse turns one into a
 * Request or refuses it, InRange checks its last point, Serve reads or writes the maps and Reply
 * frames the result. Answer runs these in that order, and Serve relies on the sizes Parse has
 * checked. A single non-recursive mutex guards the maps, log and counters, so Answer must not hold
 * it while calling InRange or Serve. The fault methods work on finished replies or replace them.
 */
#include "drivers/mitsubishi/tests/sim/melsec/fx_link_station.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "drivers/mitsubishi/tests/sim/melsec/computer_link_text.h"

namespace nx::sim {
namespace {

using namespace computer_link;

constexpr std::uint8_t kIllegalAddress = 0x06;
constexpr std::uint8_t kChatterByte = 0x7F;
constexpr std::uint32_t kBitsPerWord = 16;
// Before the head come ENQ, station (2 characters), FF (2), command (2) and one '0'. The head
// takes five characters, the points two, and any data starts at 15, followed by a two-digit sum.
constexpr std::size_t kHeadAt = 8;
constexpr std::size_t kPointsAt = 13;
constexpr std::size_t kDataAt = 15;
constexpr std::uint32_t kDefaultHighest = 9999;
constexpr std::uint32_t kFirstLongCounter = 200;

bool IsBitDevice(std::string_view device) {
  return device == "X" || device == "Y" || device == "M" || device == "S" || device == "TS" || device == "CS";
}

// Stops at two letters because device names have one or two: D0100 gives 1 and TN010 gives 2.
std::size_t LetterCount(std::span<const std::uint8_t> head) {
  std::size_t letters = 0;
  while (letters < 2 && letters < head.size() && head[letters] >= 'A' && head[letters] <= 'Z') ++letters;
  return letters;
}

bool IsLongCounter(std::string_view device, std::uint32_t number) {
  return device == "CN" && number >= kFirstLongCounter;
}

// The characters a point takes in a word-unit write or read.
std::size_t CharactersPerPoint(std::string_view device, std::uint32_t head) {
  // The head alone sets the width for the whole block. Serve decides in the same way, and the two
  // must agree or the data would be cut at the wrong places.
  return IsLongCounter(device, head) ? 8 : 4;
}

}  // namespace

void FxLinkStation::SetBit(const std::string& device, std::uint32_t number, bool on) {
  const std::lock_guard lock(m_mutex);
  m_bits[{device, number}] = on;
}

bool FxLinkStation::Bit(const std::string& device, std::uint32_t number) const {
  const std::lock_guard lock(m_mutex);
  const auto it = m_bits.find({device, number});
  return it != m_bits.end() && it->second;
}

void FxLinkStation::SetWord(const std::string& device, std::uint32_t number, std::uint32_t value) {
  const std::lock_guard lock(m_mutex);
  m_words[{device, number}] = value;
}

std::uint32_t FxLinkStation::Word(const std::string& device, std::uint32_t number) const {
  const std::lock_guard lock(m_mutex);
  const auto it = m_words.find({device, number});
  return it == m_words.end() ? 0 : it->second;
}

void FxLinkStation::SetHighest(const std::string& device, std::uint32_t number) {
  const std::lock_guard lock(m_mutex);
  m_highest[device] = number;
}

void FxLinkStation::CountRequestsAt(std::uint32_t number) {
  const std::lock_guard lock(m_mutex);
  m_counter = number;
}

std::vector<Bytes> FxLinkStation::Requests() const {
  const std::lock_guard lock(m_mutex);
  return m_requests;
}

// Gives 0 while more bytes are needed. The length of a write depends on its unit, points and
// device, so these are read here before Parse has validated anything.
std::size_t FxLinkStation::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  if (input[0] != kEnq) {
    // The master's ACK or NAK after an answer (or noise): up to the next request.
    for (std::size_t i = 1; i < input.size(); ++i) {
      // Hands over the bytes before the ENQ as a piece of their own, so that the next request
      // begins at the front; Addressed then refuses that piece.
      if (input[i] == kEnq) return i;
    }
    return 0;
  }
  if (input.size() < kDataAt) return 0;
  // The second command letter is R for a read, which carries no data: 15 characters and the sum
  // make 17.
  if (input[6] == 'R') return input.size() >= kDataAt + 2 ? kDataAt + 2 : 0;
  // Unreadable points count as 0, which still ends the frame at 17 characters; Parse refuses it
  // later.
  const auto points = Number(input.subspan(kPointsAt, 2), 16).value_or(0);
  const std::span<const std::uint8_t> head = input.subspan(kHeadAt, 5);
  const std::size_t letters = LetterCount(head);
  const std::string device(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(letters));
  // Decimal will do even for the octal X and Y, since the number only matters here for telling
  // long counters.
  const std::uint32_t number = Number(head.subspan(letters), 10).value_or(0);
  // A WW of 3 points on D has 12 data characters and is 29 long in all; a BW of 3 points has 3 and
  // is 20 long.
  const std::size_t data = input[5] == 'B' ? points : points * CharactersPerPoint(device, number);
  const std::size_t length = kDataAt + data + 2;
  return input.size() >= length ? length : 0;
}

bool FxLinkStation::Addressed(std::span<const std::uint8_t> request) const {
  // Unreadable station digits give an empty optional, which equals no station number.
  return request.size() >= 3 && request[0] == kEnq && Number(request.subspan(1, 2), 16) == m_station;
}

std::optional<FxLinkStation::Request> FxLinkStation::Parse(std::span<const std::uint8_t> r) const {
  if (r.size() < kDataAt + 2 || r[0] != kEnq) return std::nullopt;
  const auto sum = Number(r.subspan(r.size() - 2), 16);
  // The sum covers everything between the ENQ and the two sum digits.
  if (!sum || *sum != Sum(r.subspan(1, r.size() - 3))) return std::nullopt;
  if (Number(r.subspan(3, 2), 16) != 0xFF || r[7] != '0') return std::nullopt;
  const std::string_view command(reinterpret_cast<const char*>(r.data()) + 5, 2);
  if (command != "BR" && command != "WR" && command != "BW" && command != "WW") return std::nullopt;
  const std::span<const std::uint8_t> head = r.subspan(kHeadAt, 5);
  const std::size_t letters = LetterCount(head);
  Request request;
  request.device.assign(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(letters));
  // X and Y are numbered in octal, so X0010 is point 8, and a digit 8 or 9 makes the request
  // invalid.
  const bool octal = request.device == "X" || request.device == "Y";
  const auto number = Number(head.subspan(letters), octal ? 8 : 10);
  const auto points = Number(r.subspan(kPointsAt, 2), 16);
  const bool known =
      IsBitDevice(request.device) || request.device == "TN" || request.device == "CN" || request.device == "D";
  // Refusing zero points also keeps the last-point calculation in InRange from going below the
  // head.
  if (!known || !number || !points || *points == 0) return std::nullopt;
  request.head = *number;
  request.points = *points;
  request.write = command[1] == 'W';
  request.bitUnits = command[0] == 'B';
  if (request.bitUnits && !IsBitDevice(request.device)) return std::nullopt;
  request.data.assign(r.begin() + kDataAt, r.end() - 2);
  // Serve indexes the data by point without checking its length, so the size must match exactly
  // here.
  const std::size_t data = !request.write     ? 0
                           : request.bitUnits ? request.points
                                              : request.points * CharactersPerPoint(request.device, request.head);
  if (request.data.size() != data) return std::nullopt;
  return request;
}

bool FxLinkStation::InRange(const Request& r) const {
  const std::lock_guard lock(m_mutex);
  const auto it = m_highest.find(r.device);
  const std::uint32_t highest = it == m_highest.end() ? kDefaultHighest : it->second;
  // In word units each point of a bit device covers 16 bits: 2 points from M0 span 32, so the last
  // one checked is M31.
  const std::uint32_t span = IsBitDevice(r.device) && !r.bitUnits ? r.points * kBitsPerWord : r.points;
  return r.head + span - 1 <= highest;
}

Bytes FxLinkStation::Serve(const Request& r) {
  const std::lock_guard lock(m_mutex);
  const bool bits = IsBitDevice(r.device);
  const bool wide = IsLongCounter(r.device, r.head);
  Bytes data;
  // Both lambdas read the maps directly under the lock taken above; calling Bit or Word instead
  // would lock the mutex twice.
  const auto bit = [&](std::uint32_t n) {
    const auto it = m_bits.find({r.device, n});
    return it != m_bits.end() && it->second;
  };
  const auto word = [&](std::uint32_t n) -> std::uint32_t {
    if (!bits) {
      const auto it = m_words.find({r.device, n});
      // SetWord can store 32 bits for any device. AppendHex sets only a minimum width, so without
      // the mask a large value would lengthen the field.
      return it == m_words.end() ? 0 : it->second & (wide ? 0xFFFFFFFFu : 0xFFFFu);
    }
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < kBitsPerWord; ++i) value |= bit(n + i) ? 1u << i : 0;
    return value;
  };
  const std::uint32_t step = bits ? kBitsPerWord : 1;
  const std::size_t characters = wide ? 8 : 4;
  for (std::uint32_t i = 0; i < r.points; ++i) {
    // In word units on a bit device, the second point from M100 starts at M116.
    const std::uint32_t n = r.head + i * (r.bitUnits ? 1 : step);
    if (!r.write) {
      if (r.bitUnits) {
        data.push_back(bit(n) ? '1' : '0');
      } else {
        AppendHex(data, word(n), static_cast<int>(characters));
      }
      continue;
    }
    if (r.bitUnits) {
      m_bits[{r.device, n}] = r.data.at(i) == '1';
      continue;
    }
    const std::uint32_t value = Number(std::span(r.data).subspan(i * characters, characters), 16).value_or(0);
    if (!bits) {
      m_words[{r.device, n}] = value;
      continue;
    }
    // The lowest bit goes to the lowest number, the same order in which the word lambda assembles
    // them.
    for (std::uint32_t b = 0; b < kBitsPerWord; ++b) m_bits[{r.device, n + b}] = (value >> b & 1) != 0;
  }
  return data;
}

Bytes FxLinkStation::Reply(std::uint8_t control, std::span<const std::uint8_t> body) const {
  Bytes reply{control};
  AppendHex(reply, m_station, 2);
  AppendHex(reply, 0xFF, 2);
  reply.insert(reply.end(), body.begin(), body.end());
  // Only a data reply carries ETX and a sum, and the sum takes in the ETX but not the STX.
  if (control == kStx) {
    reply.push_back(kEtx);
    AppendHex(reply, Sum(std::span(reply).subspan(1)), 2);
  }
  return reply;
}

Frames FxLinkStation::Answer(std::span<const std::uint8_t> request) {
  {
    const std::lock_guard lock(m_mutex);
    m_requests.emplace_back(request.begin(), request.end());
    // Raised before serving, so a read of this register includes its own request. The count has 16
    // bits and wraps to 0 after 65535.
    if (m_counter) m_words[{"D", *m_counter}] = ++m_served;
  }
  const auto parsed = Parse(request);
  // A malformed request gets no reply at all, not a NAK.
  if (!parsed) return {};
  // Checked before Serve, so a refused write leaves the memory untouched.
  if (!InRange(*parsed)) {
    Bytes code;
    AppendHex(code, kIllegalAddress, 2);
    return {Reply(kNak, code)};
  }
  const Bytes data = Serve(*parsed);
  return {parsed->write ? Reply(kAck, {}) : Reply(kStx, data)};
}

void FxLinkStation::FixCheck(Bytes& frame) const {
  // ACK and NAK replies have no sum, so they are left as they are.
  if (frame.size() < 4 || frame[0] != kStx) return;
  frame.resize(frame.size() - 2);
  AppendHex(frame, Sum(std::span(frame).subspan(1)), 2);
}

bool FxLinkStation::BreakCheck(Bytes& frame) const {
  if (frame.size() < 4 || frame[0] != kStx) return false;
  const auto sum = Number(std::span(frame).subspan(frame.size() - 2), 16).value_or(0);
  frame.resize(frame.size() - 2);
  // The mask keeps the wrong sum at two digits: FF becomes 00.
  AppendHex(frame, (sum + 1) & 0xFF, 2);
  return true;
}

bool FxLinkStation::ToOtherStation(Bytes& frame) const {
  if (frame.size() < 3) return false;
  // Changes the low station digit, so 0A becomes 0F and 0F becomes 00. The sum is then corrected,
  // leaving the station as the only mismatch.
  frame[2] = frame[2] == 'F' ? '0' : 'F';
  FixCheck(frame);
  return true;
}

std::optional<Frames> FxLinkStation::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind != kErrorFault) return std::nullopt;
  {
    const std::lock_guard lock(m_mutex);
    // Logged here because this path bypasses Answer; the served count stays unchanged.
    m_requests.emplace_back(request.begin(), request.end());
  }
  if (!Parse(request)) return Frames{};
  Bytes code;
  AppendHex(code, static_cast<std::uint32_t>(argument & 0xFF), 2);
  return Frames{Reply(kNak, code)};
}

bool FxLinkStation::ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t>, Bytes& frame) const {
  if (kind == kLongAnswer) {
    if (frame.size() < 4 || frame[0] != kStx) return false;
    // Three from the end is the ETX, so the extra character lands behind the last data character
    // and before the ETX and sum.
    frame.insert(frame.end() - 3, '0');
    FixCheck(frame);
    return true;
  }
  if (kind != kChatter) return false;
  // The wrong byte comes first, followed by as many whole copies of the answer as the argument
  // says.
  Bytes chatter{kChatterByte};
  for (int i = 0; i < argument; ++i) chatter.insert(chatter.end(), frame.begin(), frame.end());
  frame = chatter;
  return true;
}

}  // namespace nx::sim
