#include "drivers/protocols/toshiba/answer.h"

namespace nx::toshiba {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<unsigned> HexOf(std::string_view text) {
  unsigned value = 0;
  for (const char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<unsigned>(digit);
  }
  return value;
}

}  // namespace

void AnswerReader::Expect(const Dialect& dialect, int station) {
  m_header = dialect.answer;
  m_station = station;
  m_state = State::Open;
  m_status = Status::More;
  m_data.clear();
  m_commandLength = 0;
}

AnswerReader::Status AnswerReader::Reject() {
  m_status = Status::Rejected;
  return m_status;
}

AnswerReader::Status AnswerReader::Take(char c) {
  if (m_status != Status::More) return m_status;
  const State before = m_state;
  const Status status = Step(c);
  m_endedPart = status == Status::More && m_state != before && before != State::Open;
  return status;
}

AnswerReader::Status AnswerReader::Step(char c) {
  if (m_state != State::Checksum && m_state != State::End) m_sum = static_cast<std::uint8_t>(m_sum + c);
  switch (m_state) {
    case State::Open:
      if (c != '(') return Reject();
      m_sum = static_cast<std::uint8_t>(c);
      m_data.clear();
      m_commandLength = 0;
      m_stationRead = 0;
      m_stationDigits = 0;
      m_state = m_header.a ? State::A : State::Station;
      return m_status;
    case State::A:
      if (c != 'A') return Reject();
      m_state = State::Station;
      return m_status;
    case State::Station:
      if (c < '0' || c > '9') return Reject();
      m_stationRead = m_stationRead * 10 + (c - '0');
      if (++m_stationDigits < m_header.stationDigits) return m_status;
      if (m_stationRead != m_station) return Reject();
      m_state = State::Command;
      return m_status;
    case State::Command:
      if (c < 'A' || c > 'Z') return Reject();
      m_command[m_commandLength++] = c;
      if (m_commandLength == 2) m_state = State::Data;
      return m_status;
    case State::Data:
      if (c == '&') {
        m_checksum = 0;
        m_checksumDigits = 0;
        m_state = State::Checksum;
        return m_status;
      }
      if (HexDigit(c) < 0 || m_data.size() == kMaxAnswerData) return Reject();
      m_data.push_back(c);
      return m_status;
    case State::Checksum: {
      const int digit = HexDigit(c);
      if (digit < 0) return Reject();
      m_checksum = m_checksum << 4 | static_cast<unsigned>(digit);
      if (++m_checksumDigits < 2) return m_status;
      if (m_checksum != m_sum) return Reject();
      m_state = State::Close;
      return m_status;
    }
    case State::Close:
      if (c != ')') return Reject();
      m_state = State::End;
      return m_status;
    case State::End:
      if (c != kEnd) return Reject();
      m_status = Status::Whole;
      return m_status;
  }
  return Reject();
}

Judgement Judge(std::string_view command, std::string_view data, const Expectation& expected) {
  if (command == "EE") {
    if (data.size() < expected.errorCodeDigits) return {};
    const auto code = HexOf(data.substr(0, expected.errorCodeDigits));
    if (!code) return {};
    const unsigned bad = expected.errorCodeDigits == 2 ? kBadAddressShortCode : kBadAddressCode;
    return {.outcome = *code == bad ? Outcome::BadAddress : Outcome::DeviceError,
            .code = static_cast<std::uint16_t>(*code)};
  }
  if (expected.write) {
    if (command != "ST" || data.size() < 4) return {};
    const auto status = HexOf(data.substr(0, 4));
    if (!status) return {};
    if ((*status & kWriteRefusedMask) == kWriteRefusedMask) {
      return {.outcome = Outcome::WriteRefused, .code = kWriteRefusedMask};
    }
    return {.outcome = Outcome::WriteDone};
  }
  if (command != "DR") return {};
  const bool fits = expected.exactLength ? data.size() == expected.dataLength : data.size() >= expected.dataLength;
  return {.outcome = fits ? Outcome::ReadData : Outcome::NotAccepted};
}

}  // namespace nx::toshiba
