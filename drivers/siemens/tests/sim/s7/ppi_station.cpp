/*
 * Answers PPI frames: RequestLength cuts a frame from the input, Checked verifies it, and Answer
 * either serves its job from m_memory or gives a poll the reply kept in m_pending. ReplyFrame
 * builds the frame round a message, and Deliver sends it at once or lets it wait. The fault
 * methods alter a frame and remake its check with FixCheck where it has to stay right. m_mutex
 * guards the pending reply, the hold count and the job log, while m_memory has a lock of its own.
 */
#include "drivers/siemens/tests/sim/s7/ppi_station.h"

#include "drivers/protocols/s7/ppi_frames.h"

namespace nx::sim {
namespace {

namespace s7 = protocols::s7;

constexpr std::uint8_t kVMemory = 0x84;
constexpr std::size_t kMessageAt = 7;  // 68 LE LE 68 DA SA FC
constexpr std::size_t kPollBytes = 6;

std::uint8_t Sum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (const std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

// Nine bytes are the header of seven, the sum and the end byte; the fault methods index into a
// frame on the strength of this.
bool IsVariable(std::span<const std::uint8_t> frame) {
  return frame.size() >= kMessageAt + 2 && frame[0] == s7::kPpiVariableStart;
}

}  // namespace

PpiStation::PpiStation(std::uint8_t station, bool ppm) : m_station(station), m_ppm(ppm) {}

void PpiStation::CountJobsAt(std::uint32_t offset) { m_memory.CountJobsAt(kVMemory, 1, offset); }

void PpiStation::HoldReply(int polls) {
  std::lock_guard lock(m_mutex);
  m_holdPolls = polls;
}

std::vector<Bytes> PpiStation::Jobs() const {
  std::lock_guard lock(m_mutex);
  return m_jobs;
}

std::size_t PpiStation::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  // A byte that starts neither frame form is taken alone, so stray input does not hold up the
  // frame behind it.
  std::size_t length = 1;
  if (input[0] == s7::kPpiFixedStart) length = kPollBytes;
  if (input[0] == s7::kPpiVariableStart) {
    if (input.size() < 2) return 0;
    // LE counts DA, SA, FC and the message; the other six are the four bytes before DA, the sum
    // and the end byte. A job of 24 bytes has LE 27 and a frame of 33 bytes, or 35 with the CRC.
    length = std::size_t{input[1]} + 6 + Trailer();
  }
  return input.size() >= length ? length : 0;
}

bool PpiStation::Addressed(std::span<const std::uint8_t> request) const {
  return request.size() >= 5 && (request[0] == s7::kPpiFixedStart ? request[1] : request[4]) == m_station;
}

// The sum (and the PPM CRC) of a frame.
bool PpiStation::Checked(std::span<const std::uint8_t> request) const {
  if (request[0] == s7::kPpiFixedStart) {
    return request.size() == kPollBytes && Sum(request.subspan(1, 3)) == request[4] && request[5] == s7::kPpiEnd;
  }
  // Callers have made sure of at least two bytes, so taking off the CRC cannot wrap.
  const std::size_t end = request.size() - Trailer();
  if (end < kMessageAt + 2 || request[1] != request[2] || request[1] + 6u != end) return false;
  if (Sum(request.subspan(4, end - 6)) != request[end - 2] || request[end - 1] != s7::kPpiEnd) return false;
  if (!m_ppm) return true;
  const std::uint16_t crc = s7::PpmCrc(request.first(end));
  return request[end] == (crc & 0xFF) && request[end + 1] == (crc >> 8);
}

Bytes PpiStation::ReplyFrame(std::span<const std::uint8_t> request, const Bytes& message) const {
  const auto length = static_cast<std::uint8_t>(message.size() + 3);
  // The requester's SA, byte 5 of the request, becomes the DA of the reply.
  Bytes frame{s7::kPpiVariableStart, length, length, s7::kPpiVariableStart, request[5], m_station,
              s7::kPpiReplyFunction};
  frame.insert(frame.end(), message.begin(), message.end());
  frame.push_back(Sum(std::span(frame).subspan(4)));
  frame.push_back(s7::kPpiEnd);
  return m_ppm ? s7::WithPpmCrc(std::move(frame)) : frame;
}

// The reply goes at once in the PPM form, else it waits for a poll.
Frames PpiStation::Deliver(Bytes reply) {
  if (m_ppm) return {std::move(reply)};
  // The caller holds m_mutex. A reply that was not fetched yet is replaced.
  m_pending = std::move(reply);
  return {{s7::kPpiShortAcknowledge}};
}

Frames PpiStation::Answer(std::span<const std::uint8_t> request) {
  if (request.size() < 2 || !Checked(request)) return {};
  std::lock_guard lock(m_mutex);
  if (request[0] == s7::kPpiFixedStart) {
    // A hold of 2 answers two polls with E5 and the third with the reply. A poll that finds
    // nothing pending uses up a held poll as well.
    if (!m_pending || m_holdPolls > 0) {
      if (m_holdPolls > 0) --m_holdPolls;
      return {{s7::kPpiShortAcknowledge}};
    }
    Bytes reply = std::move(*m_pending);
    m_pending.reset();
    return {std::move(reply)};
  }
  const std::span<const std::uint8_t> job = request.subspan(kMessageAt, request.size() - Trailer() - kMessageAt - 2);
  // Logged before it is served, so Jobs() also shows a job that gets no reply.
  m_jobs.emplace_back(job.begin(), job.end());
  const std::optional<Bytes> message = m_memory.Serve(job);
  if (!message) return {};
  return Deliver(ReplyFrame(request, *message));
}

void PpiStation::FixCheck(Bytes& frame) const {
  if (!IsVariable(frame)) return;
  const std::size_t end = frame.size() - Trailer();
  frame[end - 2] = Sum(std::span(frame).subspan(4, end - 6));
  if (m_ppm) {
    // The old CRC has to go first, since the new one is computed over the frame up to its end
    // byte.
    frame.resize(end);
    frame = s7::WithPpmCrc(std::move(frame));
  }
}

bool PpiStation::BreakCheck(Bytes& frame) const {
  if (!IsVariable(frame)) return Codec::BreakCheck(frame);
  frame[frame.size() - Trailer() - 2] ^= 0x5A;
  return true;
}

bool PpiStation::ShiftSequence(Bytes& frame, int delta) const {
  if (!IsVariable(frame) || frame.size() < kMessageAt + 12) return false;
  frame[kMessageAt + 4] = static_cast<std::uint8_t>(frame[kMessageAt + 4] + delta);
  FixCheck(frame);
  return true;
}

bool PpiStation::ToOtherStation(Bytes& frame) const {
  if (!IsVariable(frame)) return false;
  // Byte 5 of a reply is its SA, so station 2 answers as 3; with the sum remade, the address is
  // all that is wrong.
  frame[5] = static_cast<std::uint8_t>(frame[5] + 1);
  FixCheck(frame);
  return true;
}

std::optional<Frames> PpiStation::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind == kNotReadyFault) {
    HoldReply(argument);
    return std::nullopt;
  }
  if (kind != kItemErrorFault || !IsVariable(request) || !Checked(request)) return std::nullopt;
  const std::span<const std::uint8_t> job = request.subspan(kMessageAt);
  const Bytes parameters{job[10], 0x01};
  // A read (0x04) gets a four-byte item header with length zero, a write the bare return code.
  const Bytes data = job[10] == 0x04 ? Bytes{static_cast<std::uint8_t>(argument), 0x00, 0x00, 0x00}
                                     : Bytes{static_cast<std::uint8_t>(argument)};
  const Bytes message = S7Memory::AckMessage(S7Memory::ReferenceOf(job), parameters, data);
  std::lock_guard lock(m_mutex);
  m_jobs.emplace_back(job.begin(), job.end() - 2 - static_cast<std::ptrdiff_t>(Trailer()));
  return Deliver(ReplyFrame(request, message));
}

}  // namespace nx::sim
