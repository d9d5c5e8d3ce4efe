#include "drivers/protocols/melsec/four_c_frames.h"

#include "drivers/protocols/common/byte_stuffing.h"
#include "drivers/protocols/common/checksums.h"

namespace nx::protocols::melsec {
namespace {

constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::uint16_t kModuleIo = 0x03FF;
constexpr std::size_t kHeaderBytes = 14;
constexpr std::size_t kCountAfter = 2;  // an answer's count leaves out the count itself and the ten header bytes
constexpr std::size_t kAnswerCountOverhead = 12;
constexpr std::size_t kLeadBytes = 2;  // DLE STX

int HexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

std::vector<std::uint8_t> FourCRequest(const FourCRequestFields& f) {
  std::vector<std::uint8_t> body;
  Put16(body, 0);  // the count, set below
  body.push_back(kFrameIdF8);
  body.push_back(f.route.station);
  body.push_back(f.route.network);
  body.push_back(f.route.pcNumber);
  Put16(body, kModuleIo);
  body.push_back(0x00);  // the destination module's station
  body.push_back(0x00);  // the self-station
  Put16(body, f.command);
  Put16(body, f.subcommand);
  body.push_back(static_cast<std::uint8_t>(f.headDevice & 0xFF));
  body.push_back(static_cast<std::uint8_t>(f.headDevice >> 8 & 0xFF));
  body.push_back(static_cast<std::uint8_t>(f.headDevice >> 16 & 0xFF));
  body.push_back(f.deviceCode);
  Put16(body, f.points);
  body.insert(body.end(), f.data.begin(), f.data.end());
  const auto count = static_cast<std::uint16_t>(body.size() + kLeadBytes);
  body[0] = static_cast<std::uint8_t>(count & 0xFF);
  body[1] = static_cast<std::uint8_t>(count >> 8);
  const std::uint8_t sum = Sum8(body);

  std::vector<std::uint8_t> frame{kDle, kStx};
  const std::vector<std::uint8_t> doubled = DoubleMarkers(body);
  frame.insert(frame.end(), doubled.begin(), doubled.end());
  frame.push_back(kDle);
  frame.push_back(kEtx);
  constexpr char kDigits[] = "0123456789ABCDEF";
  frame.push_back(static_cast<std::uint8_t>(kDigits[sum >> 4]));
  frame.push_back(static_cast<std::uint8_t>(kDigits[sum & 0x0F]));
  return frame;
}

void FourCAnswerAssembler::Listen() {
  m_state = State::Dle;
  m_kept.clear();
  m_receivedSum = 0;
  m_sumGood = true;
}

bool FourCAnswerAssembler::Take(std::uint8_t byte) {
  switch (m_state) {
    case State::Dle:
      m_state = byte == kDle ? State::Stx : State::Ignore;
      return false;
    case State::Stx:
      m_state = byte == kStx ? State::Body : State::Ignore;
      return false;
    case State::Body:
      if (byte == kDle) {
        m_state = State::BodyDle;
      } else if (m_kept.size() < kMaxKept) {
        m_kept.push_back(byte);
      } else {
        m_state = State::Ignore;
      }
      return false;
    case State::BodyDle:
      if (byte == kEtx) {
        m_state = State::SumHigh;
      } else if (byte == kDle && m_kept.size() < kMaxKept) {
        m_kept.push_back(kDle);
        m_state = State::Body;
      } else {
        m_state = State::Ignore;
      }
      return false;
    case State::SumHigh:
    case State::SumLow: {
      const int value = HexValue(byte);
      if (value < 0) m_sumGood = false;
      const auto nibble = static_cast<std::uint8_t>(value < 0 ? 0 : value);
      if (m_state == State::SumHigh) {
        m_receivedSum = static_cast<std::uint8_t>(nibble << 4);
        m_state = State::SumLow;
        return false;
      }
      m_receivedSum = static_cast<std::uint8_t>(m_receivedSum | nibble);
      m_state = State::Whole;
      return true;
    }
    case State::Ignore:
    case State::Whole:
      return false;
  }
  return false;
}

FourCAnswer JudgeFourCAnswer(const FourCAnswerAssembler& answer, const FourCRoute& route, int dataBytes) {
  FourCAnswer judged;
  const std::span<const std::uint8_t> kept = answer.Kept();
  if (kept.size() < kHeaderBytes || kept[2] != kFrameIdF8 || kept[3] != route.station || kept[4] != route.network ||
      kept[5] != route.pcNumber) {
    return judged;
  }
  judged.endCode = static_cast<std::uint16_t>(kept[12] | kept[13] << 8);
  const bool sumAgrees = answer.SumCharactersGood() && Sum8(kept) == answer.ReceivedSum();
  if (judged.endCode != 0) {
    judged.kind = FourCAnswer::Kind::Error;
    return judged;
  }
  if (!sumAgrees) return judged;
  const std::size_t count = static_cast<std::size_t>(kept[0] | kept[1] << 8);
  judged.data = kept.subspan(kHeaderBytes);
  if (dataBytes >= 0) {
    const bool countAgrees = count >= kAnswerCountOverhead &&
                             count - kAnswerCountOverhead == static_cast<std::size_t>(dataBytes) &&
                             count + kCountAfter == kept.size();
    if (!countAgrees) return judged;
  }
  judged.kind = FourCAnswer::Kind::Done;
  return judged;
}

}  // namespace nx::protocols::melsec
