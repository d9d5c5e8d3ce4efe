#include "drivers/siemens/tests/sim/s5/partner_3964r.h"

#include <algorithm>

#include "drivers/protocols/common/byte_stuffing.h"
#include "drivers/protocols/common/checksums.h"

namespace nx::sim {
namespace {

namespace proto = protocols::s5;
constexpr std::uint8_t kDle = protocols::kDle;
constexpr std::uint8_t kStx = proto::kStx;
constexpr std::uint8_t kNak = proto::kNak;
constexpr std::uint8_t kMissingError = 0x14;
constexpr std::uint8_t kNakFollows = 0x36;

// Filled in place: GCC's bounds check misreads an insert after a braced list.
Bytes ReplyPayload(std::uint8_t error, const std::vector<std::uint8_t>& data) {
  Bytes out(4 + data.size(), 0x00);
  out[3] = error;
  std::copy(data.begin(), data.end(), out.begin() + 4);
  return out;
}

// A telegram frame: ends with DLE ETX and, with a block check, one byte more.
bool IsTelegram(const Bytes& frame, proto::BlockCheck check) {
  const std::size_t trailer = check == proto::BlockCheck::Bcc ? 3 : 2;
  return frame.size() > trailer && frame[frame.size() - trailer] == kDle &&
         frame[frame.size() - trailer + 1] == proto::kEtx;
}

}  // namespace

Partner3964R::Partner3964R(S5MemoryImage& memory, proto::BlockCheck check) : m_memory(memory), m_check(check) {}

std::vector<Bytes> Partner3964R::Telegrams() const {
  const std::lock_guard lock(m_mutex);
  return m_telegrams;
}

int Partner3964R::Reactions() const {
  const std::lock_guard lock(m_mutex);
  return m_reactions;
}

// Up to DLE ETX (an undoubled DLE before ETX) and the block check.
std::size_t Partner3964R::TelegramLength(std::span<const std::uint8_t> input) const {
  for (std::size_t i = 0; i + 1 < input.size(); ++i) {
    if (input[i] != kDle) continue;
    if (input[i + 1] == kDle) {
      ++i;
      continue;
    }
    const std::size_t length = i + 2 + (m_check == proto::BlockCheck::Bcc ? 1 : 0);
    return input.size() >= length ? length : 0;
  }
  return 0;
}

std::size_t Partner3964R::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  const std::lock_guard lock(m_mutex);
  const bool telegram = m_state == State::Telegram || m_state == State::Reaction;
  // A partner that gave up starts again with STX or says NAK: one byte.
  if (!telegram || input[0] == kStx || input[0] == kNak) return 1;
  return TelegramLength(input);
}

std::optional<Bytes> Partner3964R::Checked(std::span<const std::uint8_t> framed) const {
  return proto::UnframeTelegram(framed, m_check);
}

// The reply to a good request, carried out.
Bytes Partner3964R::Carry(std::span<const std::uint8_t> t) {
  if (t.size() < 10 || t[0] != 0 || t[1] != 0) return ReplyPayload(kMissingError, {});
  const char area = static_cast<char>(t[3]);
  const std::uint8_t block = t[4];
  const std::uint16_t start = t[5];
  const auto length = static_cast<std::uint16_t>(t[6] << 8 | t[7]);
  if (t[2] == 'E') {
    const auto data = m_memory.Fetch(area, block, start, length);
    return data ? ReplyPayload(0, *data) : ReplyPayload(kMissingError, {});
  }
  const bool toDx = t[2] == 'O';
  if ((t[2] != 'A' && !toDx) || area != (toDx ? S5MemoryImage::kDx : S5MemoryImage::kDb)) {
    return ReplyPayload(kMissingError, {});
  }
  const std::vector<std::uint8_t> data(t.begin() + 10, t.end());
  if (data.size() != 2u * length) return ReplyPayload(kMissingError, {});
  return ReplyPayload(m_memory.Store(area, block, start, data) ? 0 : kMissingError, {});
}

// A fetch job of the controller's own: 'E' in its third byte.
Bytes Partner3964R::OwnJob() const {
  const Bytes job{0x00, 0x00, 'E', 'D', 0x10, 0x00, 0x00, 0x01, 0xFF, 0xFF};
  return proto::FrameTelegram(job, m_check);
}

Frames Partner3964R::Answer(std::span<const std::uint8_t> request) {
  const std::lock_guard lock(m_mutex);
  if (request.size() == 1 && request[0] == kNak) {
    m_state = State::Idle;
    return {};
  }
  if (request.size() == 1 && request[0] == kStx && m_state != State::JobStx) {
    m_state = State::Telegram;
    return {{kDle}};
  }
  switch (m_state) {
    case State::Idle:
      return {};
    case State::Telegram: {
      const auto telegram = Checked(request);
      if (!telegram) {
        m_state = State::Idle;
        return {{kNak}};
      }
      m_telegrams.push_back(*telegram);
      m_reply = proto::FrameTelegram(Carry(*telegram), m_check);
      m_nakAfterAck = false;
      m_state = State::ReplyStartAck;
      return {{kDle}, {kStx}};
    }
    case State::ReplyStartAck:
      if (request[0] != kDle) break;
      m_state = State::ReplyAck;
      return {m_reply};
    case State::ReplyAck:
      if (request[0] != kDle) break;
      m_state = State::Idle;
      if (m_nakAfterAck) return {{kNak}};
      return {};
    case State::JobAck:
      if (request[0] != kDle) break;
      m_state = State::JobStx;
      return {OwnJob()};
    case State::JobStx:
      // The partner's DLE to the job, then its STX opening the reaction.
      if (request[0] == kDle) return {};
      if (request[0] != kStx) break;
      m_state = State::Reaction;
      return {{kDle}};
    case State::Reaction: {
      const auto reaction = Checked(request);
      if (!reaction || reaction->size() != 4 || (*reaction)[3] != 0) break;
      ++m_reactions;
      if (m_replyAfterJob) {
        m_replyAfterJob = false;
        m_state = State::ReplyStartAck;
        return {{kDle}, {kStx}};
      }
      m_state = State::Idle;
      return {{kDle}};
    }
  }
  m_state = State::Idle;
  return {{kNak}};
}

void Partner3964R::FixCheck(Bytes& frame) const {
  if (m_check == proto::BlockCheck::Bcc && IsTelegram(frame, m_check)) {
    frame.back() = protocols::Bcc(std::span(frame).first(frame.size() - 1));
  }
}

bool Partner3964R::BreakCheck(Bytes& frame) const {
  if (m_check != proto::BlockCheck::Bcc || !IsTelegram(frame, m_check)) return false;
  frame.back() ^= 0x5A;
  return true;
}

std::optional<Frames> Partner3964R::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  const bool stx = request.size() == 1 && request[0] == kStx;
  const std::lock_guard lock(m_mutex);
  if (kind == kNakFault && stx) {
    m_state = State::Idle;
    return Frames{{kNak}};
  }
  if (kind == kConflictFault && stx && m_state != State::JobStx) {
    m_state = State::JobAck;
    m_replyAfterJob = false;
    return Frames{{kStx}};
  }
  const bool replyDue = m_state == State::ReplyStartAck && request.size() == 1 && request[0] == kDle;
  if (kind == kErrorFault && replyDue) {
    m_state = State::ReplyAck;
    m_nakAfterAck = argument == kNakFollows;
    const Bytes refused{0x00, 0x00, 0x00, static_cast<std::uint8_t>(argument)};
    return Frames{proto::FrameTelegram(refused, m_check)};
  }
  if (kind == kOwnJobFault && replyDue) {
    m_state = State::JobStx;
    m_replyAfterJob = true;
    return Frames{OwnJob()};
  }
  return std::nullopt;
}

}  // namespace nx::sim
