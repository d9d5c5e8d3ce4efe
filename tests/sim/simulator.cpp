/*
 * Turns one request into a timed list of pieces to send back. Handle counts the request, takes the
 * plan's faults for that number, gets an answer from the codec and passes both to Shape. Shape
 * works in stages: faults that alter frames, then echoed, stale and repeated frames, then noise,
 * and finally timing, cuts and hang-ups. The plan, the request count and the last answer are
 * shared under m_mutex, which is not held while the codec runs.
 */
#include "tests/sim/simulator.h"

#include <algorithm>
#include <optional>

namespace nx::sim {
namespace {

// A byte position of `frame` from a fault's `at`: the middle, from the end when negative,
// clamped to [low, size - high].
std::size_t Position(int at, std::size_t size, std::size_t low, std::size_t high) {
  // With 10 bytes, -3 gives 7. The middle rounds up: 7 bytes give 4.
  long position = at == kMiddle ? static_cast<long>(size + 1) / 2 : at < 0 ? static_cast<long>(size) + at : at;
  const long last = static_cast<long>(size) - static_cast<long>(high);
  position = std::min(position, last);
  // The lower bound is applied last, so it wins when the frame is too short for both.
  return static_cast<std::size_t>(std::max(position, static_cast<long>(low)));
}

bool Has(const std::vector<Fault>& faults, FaultKind kind) {
  return std::any_of(faults.begin(), faults.end(), [kind](const Fault& f) { return f.kind == kind; });
}

// Faults that change what a frame says.
void ChangeContent(const Codec& codec, std::span<const std::uint8_t> request, Frames& frames, const Fault& fault) {
  Frames changed;
  for (Bytes& frame : frames) {
    switch (fault.kind) {
      case FaultKind::OwnFault:
        codec.ApplyOwnFault(fault.custom, fault.value, request, frame);
        break;
      case FaultKind::Garble:
        if (!frame.empty()) {
          // The upper margin of 1 keeps the index on a real byte, and the check above keeps empty
          // frames out. The XOR flips just the bits set in the fault's value, so 0 changes
          // nothing.
          frame[Position(fault.at, frame.size(), 0, 1)] ^= fault.value;
          if (fault.fixCheck) codec.FixCheck(frame);
        }
        break;
      case FaultKind::BadCheck:
        codec.BreakCheck(frame);
        break;
      case FaultKind::WrongSequence:
        if (fault.thenOwn) {
          Bytes other = frame;
          // The altered copy goes ahead of the untouched frame, so the receiver meets the wrong
          // sequence first and its own answer next. A shift of 0 would alter nothing, so 0 and the
          // middle both mean 1.
          codec.ShiftSequence(other, fault.at == kMiddle || fault.at == 0 ? 1 : fault.at);
          changed.push_back(std::move(other));
        } else {
          codec.ShiftSequence(frame, fault.at == kMiddle || fault.at == 0 ? 1 : fault.at);
        }
        break;
      case FaultKind::OtherStation:
        if (fault.thenOwn) {
          Bytes other = frame;
          codec.ToOtherStation(other);
          changed.push_back(std::move(other));
        } else {
          codec.ToOtherStation(frame);
        }
        break;
      default:
        break;
    }
    changed.push_back(std::move(frame));
  }
  frames = std::move(changed);
}

}  // namespace

Schedule Shape(const Codec& codec, std::span<const std::uint8_t> request, Frames answer, const Frames& previous,
               const std::vector<Fault>& faults) {
  // Silence beats every other fault, echoes and noise included.
  if (Has(faults, FaultKind::Silent)) return {};
  for (const Fault& fault : faults) ChangeContent(codec, request, answer, fault);
  Frames frames;
  for (const Fault& fault : faults) {
    if (fault.kind == FaultKind::Echo) frames.emplace_back(request.begin(), request.end());
  }
  // Marks where the device's own frames begin, so that leading noise lands after the echoes and
  // not before them.
  const std::size_t echoes = frames.size();
  if (Has(faults, FaultKind::StaleReply)) frames.insert(frames.end(), previous.begin(), previous.end());
  frames.insert(frames.end(), answer.begin(), answer.end());
  if (Has(faults, FaultKind::RepeatedReply)) frames.insert(frames.end(), answer.begin(), answer.end());
  // Noise has no frame to attach to here, and the code below relies on a first and a last one.
  if (frames.empty()) return {};
  for (const Fault& fault : faults) {
    if (fault.kind == FaultKind::NoiseBefore) {
      if (echoes < frames.size()) {
        frames[echoes].insert(frames[echoes].begin(), fault.noise.begin(), fault.noise.end());
      } else {
        frames.push_back(fault.noise);
      }
    }
    if (fault.kind == FaultKind::NoiseAfter)
      frames.back().insert(frames.back().end(), fault.noise.begin(), fault.noise.end());
  }

  Schedule schedule;
  for (Bytes& frame : frames) schedule.push_back({.afterMs = 0, .bytes = std::move(frame)});
  // These run in plan order, each on the schedule the one before left: a hang-up after a split
  // keeps part of the first piece only, while a split after a hang-up divides the shortened frame.
  for (const Fault& fault : faults) {
    if (fault.kind == FaultKind::HangUp) {
      // Counted over the first frame: later frames never go.
      schedule.resize(1);
      // The position is the number of bytes kept: 0 sends none and just closes, -2 of a 10-byte
      // frame sends 8.
      schedule.front().bytes.resize(Position(fault.at, schedule.front().bytes.size(), 0, 0));
      schedule.front().hangUp = true;
    }
    if (fault.kind == FaultKind::Late) schedule.front().afterMs += fault.ms;
    if (fault.kind != FaultKind::Split && fault.kind != FaultKind::ByteByByte) continue;
    Schedule pieces;
    for (const Piece& piece : schedule) {
      const Bytes& bytes = piece.bytes;
      const std::size_t first = pieces.size();
      if (fault.kind == FaultKind::Split && bytes.size() >= 2) {
        // Margins of 1 leave both parts non-empty: two bytes are cut 1 and 1. The first part keeps
        // the piece's own delay, so an earlier Late still holds.
        const auto cut = static_cast<std::ptrdiff_t>(Position(fault.at, bytes.size(), 1, 1));
        pieces.push_back({.afterMs = piece.afterMs, .bytes = Bytes(bytes.begin(), bytes.begin() + cut)});
        pieces.push_back({.afterMs = fault.ms, .bytes = Bytes(bytes.begin() + cut, bytes.end())});
      } else if (fault.kind == FaultKind::ByteByByte && bytes.size() >= 2) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
          pieces.push_back({.afterMs = i == 0 ? piece.afterMs : fault.ms, .bytes = Bytes{bytes[i]}});
        }
      } else {
        pieces.push_back(piece);
      }
      // The close belongs after the last byte, so it moves to the last part.
      if (pieces.size() > first) pieces.back().hangUp = piece.hangUp;
    }
    schedule = std::move(pieces);
  }
  return schedule;
}

void Simulator::SetPlan(FaultPlan plan) {
  // The request count is not reset, so a new plan is asked about numbers that go on from the
  // requests already served.
  std::lock_guard lock(m_mutex);
  m_plan = std::move(plan);
}

FaultPlan Simulator::Plan() const {
  std::lock_guard lock(m_mutex);
  return m_plan;
}

std::uint64_t Simulator::Requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

Schedule Simulator::Handle(std::span<const std::uint8_t> request, std::uint64_t nowMs) {
  // A request for another device takes no number from the plan and leaves the last answer as it
  // was.
  if (!m_codec.Addressed(request)) {
    m_frames.Add({.direction = Direction::ToDevice,
                  .ms = nowMs,
                  .bytes = Bytes(request.begin(), request.end()),
                  .note = "for another device"});
    return {};
  }
  std::vector<Fault> faults;
  Frames previous;
  {
    std::lock_guard lock(m_mutex);
    // Counted before the lookup, so the first request is number 1.
    faults = m_plan.FaultsOf(++m_requests);
    previous = m_lastAnswer;
  }
  std::string note;
  for (const Fault& fault : faults) note += (note.empty() ? "" : ", ") + Describe(fault);
  m_frames.Add(
      {.direction = Direction::ToDevice, .ms = nowMs, .bytes = Bytes(request.begin(), request.end()), .note = note});
  std::optional<Frames> instead;
  for (const Fault& fault : faults) {
    // The first own fault for which the codec gives a replacement wins, and Answer is then not
    // called. Shape still offers each own fault to ApplyOwnFault afterwards.
    if (fault.kind == FaultKind::OwnFault && !instead)
      instead = m_codec.AnswerInstead(fault.custom, fault.value, request);
  }
  Frames answer = instead ? std::move(*instead) : m_codec.Answer(request);
  {
    std::lock_guard lock(m_mutex);
    // Kept before Shape alters it, so a stale reply repeats the answer without its frame faults.
    // An empty answer is kept too, and then there is nothing stale to send.
    m_lastAnswer = answer;
  }
  return Shape(m_codec, request, std::move(answer), previous, faults);
}

void Simulator::Sent(const Piece& piece, std::uint64_t nowMs, std::string note) {
  if (piece.hangUp && note.empty()) note = "hung up";
  m_frames.Add({.direction = Direction::FromDevice, .ms = nowMs, .bytes = piece.bytes, .note = std::move(note)});
}

}  // namespace nx::sim
