/*
 * Turns the bytes of a serial line into DF1 units and answers them as one station, with the PCCC
 * content left to the responder. Scan classifies the input, AnswerUnit picks the control bytes or
 * framed reply for the mode, and Answer and AnswerInstead both reach it with m_mutex held. The
 * state behind that lock is what makes repeats work: the last reply and acknowledgement in full
 * duplex, the queue and the awaited ACK in half duplex. The frame-changing methods unpack a
 * finished reply, alter the message and frame it anew.
 */
#include "tests/sim/pccc/df1_slave.h"

#include <algorithm>
#include <array>

namespace nx::sim {
namespace {

using pccc::Df1UnitKind;

Bytes Control(const std::array<std::uint8_t, 2>& sequence) { return Bytes(sequence.begin(), sequence.end()); }

constexpr std::size_t kTnsAt = 4;  // DST, SRC, CMD, STS, then the TNS
// Index of the first byte after the two TNS bytes; Poison overwrites from here on and leaves the
// header readable.
constexpr std::size_t kDataAt = 6;

// A reply that belongs to another request or station carries 0xEE in every data byte, so that
// a driver that took it for its own shows a value no case sets.
void Poison(Bytes& message) {
  // A message of six bytes or fewer has no data to overwrite, and the test also keeps begin() +
  // kDataAt inside the buffer.
  if (message.size() > kDataAt) std::fill(message.begin() + kDataAt, message.end(), 0xEE);
}

}  // namespace

// A negative lineStation means the line station is the PLC's own, so 0 can still be given as a
// real line station.
Df1Slave::Df1Slave(PcccResponder& plc, std::uint8_t station, Df1Mode mode, pccc::Df1Check check, int lineStation)
    : m_plc(plc),
      m_station(station),
      m_lineStation(static_cast<std::uint8_t>(lineStation >= 0 ? lineStation : station)),
      m_mode(mode),
      m_check(check) {}

// The scanned unit's message is a view, possibly into the local scratch array. Its bytes are
// copied into s.message and the view is cleared, so nothing refers to scratch after the return.
Df1Slave::Scanned Df1Slave::Scan(std::span<const std::uint8_t> bytes) const {
  std::array<std::uint8_t, pccc::kMaxDf1Message> scratch{};
  Scanned s;
  s.unit = pccc::ScanDf1(bytes, m_check, m_mode == Df1Mode::HalfDuplex, scratch);
  s.message.assign(s.unit.message.begin(), s.unit.message.end());
  s.unit.message = {};
  return s;
}

// FrameFullDuplex writes into a buffer of the largest frame size and returns the length used, to
// which the buffer is then cut.
Bytes Df1Slave::Frame(std::span<const std::uint8_t> message) const {
  Bytes out(pccc::kMaxDf1Frame);
  out.resize(pccc::FrameFullDuplex(message, m_check, out));
  return out;
}

// 0 asks for more input. Other kinds of unit, even ones that get no answer, report their length so
// that the line can move past them.
std::size_t Df1Slave::RequestLength(std::span<const std::uint8_t> input) const {
  const Scanned s = Scan(input);
  return s.unit.kind == Df1UnitKind::Incomplete ? 0 : s.unit.length;
}

// In half duplex a message is matched by the line station alone; its DST is compared later, in
// AnswerUnit. Without a line station the DST decides here.
bool Df1Slave::Addressed(std::span<const std::uint8_t> request) const {
  const Scanned s = Scan(request);
  switch (s.unit.kind) {
    case Df1UnitKind::Message:
      if (s.unit.halfDuplexMaster) return m_mode == Df1Mode::HalfDuplex && s.unit.station == m_lineStation;
      return m_mode != Df1Mode::HalfDuplex && !s.message.empty() && s.message[0] == m_station;
    case Df1UnitKind::Poll:
      return m_mode == Df1Mode::HalfDuplex && s.unit.station == m_lineStation;
    case Df1UnitKind::Ack:
    case Df1UnitKind::Nak: {
      if (m_mode == Df1Mode::FullDuplex) return true;
      // m_awaitingAck is changed by AnswerUnit under this lock. An ACK or NAK carries no station,
      // so in half duplex it belongs to the slave that has just sent a reply.
      std::lock_guard lock(m_mutex);
      return m_mode == Df1Mode::HalfDuplex && m_awaitingAck;
    }
    case Df1UnitKind::Enquiry:
      return m_mode == Df1Mode::FullDuplex;
    default:
      return false;
  }
}

// An `instead` that holds an empty list also gives nothing, and of several frames the first is the
// one framed.
std::optional<Bytes> Df1Slave::Reply(std::span<const std::uint8_t> message, std::optional<Frames> instead) {
  const Frames answer = instead ? *instead : m_plc.Answer(message);
  if (answer.empty()) return std::nullopt;
  return Frame(answer.front());
}

// Expects m_mutex to be held, as it reads and changes the repeat and queue state.
Frames Df1Slave::AnswerUnit(const Scanned& s, int fault, std::optional<Frames> responderFault) {
  const Bytes ack = Control(pccc::kDleAck);
  const Bytes nak = Control(pccc::kDleNak);
  switch (s.unit.kind) {
    case Df1UnitKind::Message: {
      if (!s.unit.checkOk || fault == kNakFault) {
        m_lastAcknowledge = nak;
        return m_mode == Df1Mode::RadioModem ? Frames{} : Frames{nak};
      }
      // Returns before the responder is asked and before any state changes, so the same message
      // sent again is handled as a new one.
      if (fault == kEnqFault) return {Control(pccc::kDleEnq)};
      // A half-duplex message can match the line station and still name another DST. It is then
      // acknowledged, but no reply is queued.
      const bool ours = !s.message.empty() && s.message[0] == m_station;
      const std::optional<Bytes> reply = ours ? Reply(s.message, responderFault) : std::nullopt;
      if (m_mode == Df1Mode::RadioModem) return reply ? Frames{*reply} : Frames{};
      if (m_mode == Df1Mode::HalfDuplex) {
        // A message sent again because its acknowledgement was lost is taken once.
        if (reply && s.message != m_lastTaken) m_queued.push_back(*reply);
        m_lastTaken = s.message;
        return fault == kNoAckFault ? Frames{} : Frames{ack};
      }
      // Stored even when kNoAckFault holds the ACK back, so the master's ENQ can still fetch it.
      m_lastAcknowledge = ack;
      if (!reply) return {ack};
      m_lastReply = *reply;
      return fault == kNoAckFault ? Frames{*reply} : Frames{ack, *reply};
    }
    case Df1UnitKind::Poll:
      if (!s.unit.checkOk) return {};
      if (fault == kEnqFault) return {Control(pccc::kDleEnq)};
      // The EOT fault leaves the queue as it is, so a waiting reply goes out on a later poll.
      if (fault == kEotOnlyFault || m_queued.empty()) return {Control(pccc::kDleEot)};
      // The reply stays at the head of the queue until its ACK comes; a NAK or another poll before
      // that sends the same one again.
      m_awaitingAck = true;
      return {m_queued.front()};
    case Df1UnitKind::Ack:
      // An ACK with no reply outstanding removes nothing, and clearing the flag first keeps a
      // doubled ACK from dropping the next reply.
      if (m_mode == Df1Mode::HalfDuplex && m_awaitingAck) {
        m_awaitingAck = false;
        if (!m_queued.empty()) m_queued.pop_front();
      }
      return {};
    case Df1UnitKind::Nak:
      if (m_mode == Df1Mode::HalfDuplex) return m_queued.empty() ? Frames{} : Frames{m_queued.front()};
      return m_lastReply.empty() ? Frames{} : Frames{m_lastReply};
    case Df1UnitKind::Enquiry:
      return m_lastAcknowledge.empty() ? Frames{} : Frames{m_lastAcknowledge};
    default:
      return {};
  }
}

Frames Df1Slave::Answer(std::span<const std::uint8_t> request) {
  // Scan reads just the fixed settings, so it can run before the lock is taken.
  const Scanned s = Scan(request);
  std::lock_guard lock(m_mutex);
  return AnswerUnit(s, 0, std::nullopt);
}

std::optional<Frames> Df1Slave::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  const Scanned s = Scan(request);
  std::lock_guard lock(m_mutex);
  // These faults concern framing and may apply to polls too, so they are settled before the
  // responder's faults, which need a good message.
  if (kind == kNakFault || kind == kNoAckFault || kind == kEotOnlyFault || kind == kEnqFault) {
    return AnswerUnit(s, kind, std::nullopt);
  }
  if (s.unit.kind != Df1UnitKind::Message || !s.unit.checkOk) return std::nullopt;
  std::optional<Frames> instead = m_plc.AnswerInstead(kind, argument, s.message);
  if (!instead) return std::nullopt;
  // The faulty reply takes the normal path: in half duplex it is queued and leaves with the next
  // poll.
  return AnswerUnit(s, 0, std::move(instead));
}

void Df1Slave::FixCheck(Bytes& frame) const {
  const Scanned s = Scan(frame);
  if (s.unit.kind == Df1UnitKind::Message) frame = Frame(s.message);
}

bool Df1Slave::BreakCheck(Bytes& frame) const {
  if (Scan(frame).unit.kind != Df1UnitKind::Message) return false;
  // Flips the lowest bit of the frame's last byte, so 0x3A becomes 0x3B.
  frame.back() ^= 0x01;
  return true;
}

bool Df1Slave::ShiftSequence(Bytes& frame, int delta) const {
  Scanned s = Scan(frame);
  if (s.unit.kind != Df1UnitKind::Message || s.message.size() < kTnsAt + 2) return false;
  // The TNS is low byte first and wraps at 16 bits: FF 00 moved by 1 becomes 00 01, and FF FF
  // becomes 00 00.
  const auto tns = static_cast<std::uint16_t>((s.message[kTnsAt] | (s.message[kTnsAt + 1] << 8)) + delta);
  s.message[kTnsAt] = static_cast<std::uint8_t>(tns & 0xFF);
  s.message[kTnsAt + 1] = static_cast<std::uint8_t>(tns >> 8);
  Poison(s.message);
  // Framing again gives a matching check, so the driver has to notice the TNS itself.
  frame = Frame(s.message);
  return true;
}

bool Df1Slave::ToOtherStation(Bytes& frame) const {
  Scanned s = Scan(frame);
  if (s.unit.kind != Df1UnitKind::Message || s.message.size() < 2) return false;
  ++s.message[0];
  ++s.message[1];
  Poison(s.message);
  frame = Frame(s.message);
  return true;
}

}  // namespace nx::sim
