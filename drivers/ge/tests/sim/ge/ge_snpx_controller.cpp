/*
 * Answers SNP-X requests, which carry the target ID in each X message and need no attach to one
 * controller. A broadcast with a valid check opens the session; until then Answer stays silent. A
 * read, or a write with its data in the message, is carried out at once, while a longer write gets
 * an intermediate reply and waits for its text buffer. That buffer has no ID, so m_awaitingText
 * tells Addressed whose it is.
 */
#include "drivers/ge/tests/sim/ge/ge_snpx_controller.h"

#include <algorithm>
#include <array>

#include "drivers/protocols/ge/snp_frames.h"
#include "drivers/protocols/ge/snpx_frames.h"

namespace nx::sim {
namespace {

namespace ge = protocols::ge;

constexpr std::uint8_t kReadReply = 0x81;
constexpr std::uint8_t kWriteReply = 0x82;
// Counts the ETB and the four zero bytes after it.
constexpr std::size_t kTrailerBytes = 5;  // between the data and the check code

std::uint16_t WordAt(std::span<const std::uint8_t> at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

bool IsXMessage(std::span<const std::uint8_t> frame) {
  return frame.size() == ge::kSnpxMessageBytes && frame[0] == ge::kSnpEsc && frame[1] == 'X';
}

bool IsBroadcast(std::span<const std::uint8_t> frame) {
  return IsXMessage(frame) &&
         std::all_of(frame.begin() + 2, frame.begin() + 10, [](std::uint8_t b) { return b == 0xFF; });
}

}  // namespace

// Nine header bytes, the data, five trailer bytes and the check: a reply with two registers is 9 +
// 4 + 5 + 1 = 19 bytes long. The check is computed last, over everything before it.
Bytes SnpxReply(std::uint8_t kind, std::uint8_t code, std::uint16_t status, std::span<const std::uint8_t> data) {
  Bytes reply{ge::kSnpEsc,
              kind,
              code,
              0,
              0,
              static_cast<std::uint8_t>(status & 0xFF),
              static_cast<std::uint8_t>(status >> 8),
              static_cast<std::uint8_t>(data.size() & 0xFF),
              static_cast<std::uint8_t>(data.size() >> 8)};
  reply.insert(reply.end(), data.begin(), data.end());
  reply.push_back(ge::kSnpEtb);
  reply.insert(reply.end(), kTrailerBytes - 1, 0);
  reply.push_back(ge::SnpBlockCheck(reply));
  return reply;
}

GeSnpxController::GeSnpxController(std::u16string id) : m_id(std::move(id)) {}

std::vector<GeSnpxController::Request> GeSnpxController::Requests() const {
  const std::lock_guard lock(m_mutex);
  return m_requests;
}

int GeSnpxController::BroadcastAttaches() const {
  const std::lock_guard lock(m_mutex);
  return m_broadcasts;
}

std::size_t GeSnpxController::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  std::size_t length = 1;
  if (input[0] == ge::kSnpEsc) {
    // The second byte tells an X message from a text buffer, so a lone ESC has to wait.
    if (input.size() < 2) return 0;
    const std::lock_guard lock(m_mutex);
    if (input[1] == 'X') {
      length = ge::kSnpxMessageBytes;
      // A broadcast leaves the announced length alone; any other X message replaces it, even one
      // meant for another controller, so that controller's text buffer is also measured correctly.
      if (input.size() >= length && !IsBroadcast(input))
        m_textLength = input[19] == 'T' ? WordAt(input.subspan(20)) : 0;
    } else if (input[1] == 'T') {
      length = std::max(m_textLength, ge::kSnpTextOverhead);
    }
  }
  return input.size() >= length ? length : 0;
}

// Compares all eight ID bytes, with no wildcard. Callers first make sure the frame is an X
// message, which guarantees the bytes are there.
bool GeSnpxController::IsMine(std::span<const std::uint8_t> request) const {
  std::array<std::uint8_t, 8> id{};
  ge::PutSnpId(id, m_id);
  return std::equal(id.begin(), id.end(), request.begin() + 2);
}

bool GeSnpxController::Addressed(std::span<const std::uint8_t> request) const {
  if (IsBroadcast(request)) return true;
  const std::lock_guard lock(m_mutex);
  if (IsXMessage(request)) {
    // An X message to any controller ends the wait, or this one would claim a text buffer that
    // belongs to another's write.
    m_awaitingText = false;
    return IsMine(request);
  }
  return m_awaitingText;
}

Frames GeSnpxController::Answer(std::span<const std::uint8_t> request) {
  const std::lock_guard lock(m_mutex);
  if (IsBroadcast(request)) {
    // A broadcast is never answered, even when its check is wrong; in that case it just has no
    // effect.
    if (request.back() == ge::SnpBlockCheck(request.first(23))) {
      m_snpx = true;
      ++m_broadcasts;
    }
    return {};
  }
  if (!m_snpx) return {};
  if (IsXMessage(request)) {
    // A new X message replaces a write still waiting for its text buffer.
    m_pendingWrite.reset();
    if (!IsMine(request) || request.back() != ge::SnpBlockCheck(request.first(23))) return {};
    Request carried{.code = request[10],
                    .selector = request[11],
                    .offset = WordAt(request.subspan(12)),
                    .length = WordAt(request.subspan(14)),
                    .data = {},
                    .text = request[19] == 'T'};
    if (carried.code == ge::kSnpxWrite && carried.text) {
      m_pendingWrite = carried;
      // Set after Addressed has cleared it for this same message, so the next text buffer is
      // accepted.
      m_awaitingText = true;
      return {SnpxReply('x', kWriteReply, 0, {})};
    }
    // An X message holds two data bytes, enough for one register or one bit; WriteMemory refuses a
    // length that needs more.
    if (carried.code == ge::kSnpxWrite) carried.data.assign(request.begin() + 16, request.begin() + 18);
    return Carry(std::move(carried));
  }
  if (request.size() >= ge::kSnpTextOverhead && request[0] == ge::kSnpEsc && request[1] == 'T' && m_pendingWrite) {
    m_awaitingText = false;
    Request carried = *m_pendingWrite;
    // Cleared before parsing, so a damaged text buffer discards the write, and the master gets no
    // reply to it.
    m_pendingWrite.reset();
    const auto data = ge::ParseSnpTextBuffer(request);
    if (!data) return {};
    carried.data.assign(data->begin(), data->end());
    return Carry(std::move(carried));
  }
  return {};
}

Frames GeSnpxController::Carry(Request request) {
  // Refused requests are recorded too. A code other than kSnpxWrite is treated as a read.
  m_requests.push_back(request);
  if (request.code == ge::kSnpxWrite) {
    if (!WriteMemory(request.selector, request.offset, request.length, request.data))
      return {SnpxReply('X', kWriteReply, ge::kSnpxInvalidRequest, {})};
    return {SnpxReply('X', kWriteReply, 0, {})};
  }
  const auto data = ReadMemory(request.selector, request.offset, request.length);
  if (!data) return {SnpxReply('X', kReadReply, ge::kSnpxInvalidRequest, {})};
  // All the data goes into this one reply whatever its size, so no acknowledge is awaited.
  return {SnpxReply('X', kReadReply, 0, *data)};
}

void GeSnpxController::FixCheck(Bytes& frame) const {
  // Frames shorter than a reply without data are left unchanged.
  if (frame.size() >= ge::kSnpxReplyOverhead)
    frame.back() = ge::SnpBlockCheck(std::span(frame).first(frame.size() - 1));
}

std::optional<Frames> GeSnpxController::AnswerInstead(int kind, int, std::span<const std::uint8_t> request) {
  // Broadcasts are excluded because they get no reply that could be replaced. The refused request
  // is neither recorded nor carried out.
  if (kind != kInvalidFault || !IsXMessage(request) || IsBroadcast(request)) return std::nullopt;
  return Frames{SnpxReply('X', request[10] == ge::kSnpxWrite ? kWriteReply : kReadReply, ge::kSnpxInvalidRequest, {})};
}

}  // namespace nx::sim
