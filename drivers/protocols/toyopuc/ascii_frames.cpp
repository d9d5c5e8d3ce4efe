#include "drivers/protocols/toyopuc/ascii_frames.h"

#include <algorithm>

#include "drivers/protocols/common/checksums.h"

namespace nx::toyopuc::ascii {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void PutHex(Text& text, unsigned value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text.push_back(kDigits[(value >> shift) & 0xF]);
}

std::optional<unsigned> HexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return std::nullopt;
}

std::optional<unsigned> HexNumber(std::string_view digits) {
  unsigned value = 0;
  for (const char c : digits) {
    const auto digit = HexValue(c);
    if (!digit) return std::nullopt;
    value = value << 4 | *digit;
  }
  return value;
}

std::uint8_t ChecksumOf(std::string_view text) {
  return protocols::Lrc(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Text AreaWord(std::string_view command, char area, std::uint16_t word) {
  Text text(command);
  text.push_back(area);
  PutHex(text, word, 4);
  return text;
}

}  // namespace

Text StationDigits(int station) {
  const auto value = static_cast<unsigned>(std::clamp(station, 0, kHighestStation));
  return {static_cast<char>('0' + (value >> 3)), static_cast<char>('0' + (value & 7))};
}

Text Frame(int station, unsigned responseTime, std::string_view command) {
  Text summed = StationDigits(station) + "?";
  PutHex(summed, std::min(responseTime, kHighestResponseTime), 1);
  summed += command;
  Text frame = "::" + summed;
  PutHex(frame, ChecksumOf(summed), 2);
  frame.push_back(kEnd);
  return frame;
}

Text BlockRead(char area, std::uint16_t first, std::uint16_t last) {
  Text text = AreaWord("RDR", area, first);
  PutHex(text, last, 4);
  return text;
}

Text BitWrite(char area, std::uint16_t bit, bool on) { return AreaWord("SRR", area, bit) + (on ? "1" : "0"); }

Text ByteWrite(char area, std::uint16_t word, bool high, std::uint8_t value) {
  Text text = AreaWord("SRB", area, word) + (high ? "H00" : "L00");
  PutHex(text, value, 2);
  return text;
}

Text WordWrite(char area, std::uint16_t word, std::uint16_t value) {
  Text text = AreaWord("WDR", area, word);
  PutHex(text, word, 4);  // the first and the last word: the same one
  PutHex(text, value, 4);
  return text;
}

Text DWordWrite(char area, std::uint16_t word, std::uint32_t value) {
  Text text = AreaWord("WDR", area, word);
  PutHex(text, static_cast<std::uint16_t>(word + 1), 4);
  PutHex(text, value & 0xFFFF, 4);
  PutHex(text, value >> 16, 4);
  return text;
}

Text WriteEnable() { return "EWR5"; }

Text MultiPointRegister(std::span<const Point> points) {
  if (points.empty() || points.size() > kMaxPoints) return {};
  Text text = "RDA";
  PutHex(text, static_cast<unsigned>(points.size() - 1), 2);
  for (const Point& point : points) {
    text.push_back(point.area);
    PutHex(text, point.word, 4);
  }
  return text;
}

Text MultiPointRead() { return "RDM"; }

std::size_t BlockReadDataLength(std::size_t words) { return kBlockReadEcho + 4 * words; }

std::size_t MultiPointReadDataLength(std::size_t points) { return 5 + 4 * points; }

std::optional<std::vector<std::uint16_t>> WordsOf(std::string_view data, std::size_t echo) {
  if (data.size() < echo || (data.size() - echo) % 4 != 0) return std::nullopt;
  std::vector<std::uint16_t> words;
  for (std::size_t at = echo; at < data.size(); at += 4) {
    const auto word = HexNumber(data.substr(at, 4));
    if (!word) return std::nullopt;
    words.push_back(static_cast<std::uint16_t>(*word));
  }
  return words;
}

void ResponseReader::Expect(int station, std::size_t dataLength) {
  m_station = StationDigits(station);
  m_dataLength = dataLength;
  m_state = State::Start1;
  m_status = Status::More;
  m_sum = 0;
  m_errorResponse = false;
  m_data.clear();
  m_codeDigits.clear();
  m_checkDigits.clear();
  m_error.reset();
}

ResponseReader::Status ResponseReader::Reject() {
  m_status = Status::Rejected;
  return m_status;
}

ResponseReader::Status ResponseReader::Take(char c) {
  if (m_status != Status::More) return m_status;
  switch (m_state) {
    case State::Start1:
    case State::Start2:
      if (c != ':') return Reject();
      m_state = m_state == State::Start1 ? State::Start2 : State::Station1;
      return m_status;
    case State::Station1:
    case State::Station2: {
      const std::size_t at = m_state == State::Station1 ? 0 : 1;
      if (c != m_station[at]) return Reject();
      Sum(c);
      m_state = at == 0 ? State::Station2 : State::Mark;
      return m_status;
    }
    case State::Mark:
      if (c != '#' && c != '%') return Reject();
      Sum(c);
      m_errorResponse = c == '%';
      m_state = State::Extra;
      return m_status;
    case State::Extra:
      if (c == kEnd) return Reject();
      Sum(c);
      m_state = m_errorResponse ? State::Error1 : m_dataLength == 0 ? State::Check1 : State::Data;
      return m_status;
    case State::Data:
      // A CR among the data: the response is shorter than the request asks for.
      if (c == kEnd) return Reject();
      Sum(c);
      m_data.push_back(c);
      if (m_data.size() == m_dataLength) m_state = State::Check1;
      return m_status;
    case State::Error1:
    case State::Error2:
      if (c == kEnd) return Reject();
      Sum(c);
      m_codeDigits.push_back(c);
      m_state = m_state == State::Error1 ? State::Error2 : State::Check1;
      return m_status;
    case State::Check1:
    case State::Check2:
      if (c == kEnd) return Reject();
      m_checkDigits.push_back(c);
      m_state = m_state == State::Check1 ? State::Check2 : State::End;
      return m_status;
    case State::End: {
      // Anything but CR here: the response is longer than the request asks for.
      if (c != kEnd) return Reject();
      const auto check = HexNumber(m_checkDigits);
      if (!check || static_cast<std::uint8_t>(*check + m_sum) != 0) return Reject();
      if (m_errorResponse) {
        const auto code = HexNumber(m_codeDigits);
        if (!code) return Reject();
        m_error = static_cast<std::uint8_t>(*code);
      }
      m_status = Status::Whole;
      return m_status;
    }
  }
  return Reject();
}

}  // namespace nx::toyopuc::ascii
