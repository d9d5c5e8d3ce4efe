/*
 * Cuts, checks and builds Host Link frames in free functions, and offers them through the Codec
 * interface in HostLinkCodec. FrameLength cuts a request, UnitOf matches it to a controller and
 * CommandOf takes out its text, while responses are built by Framed. The functions that change a
 * finished FCS count back from the end, since the trailer has a fixed length whatever the text.
 */
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_line.h"

#include <cstdio>

namespace nx::sim::hostlink_line {

int Digit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void PutHex(std::string& text, std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  text += kDigits[byte >> 4];
  text += kDigits[byte & 0x0F];
}

std::uint8_t Xor(std::span<const std::uint8_t> characters) {
  std::uint8_t fcs = 0;
  for (const std::uint8_t c : characters) fcs ^= c;
  return fcs;
}

bool FcsMatches(std::span<const std::uint8_t> frame) {
  // Leaves at least one character to sum, and keeps the subtraction below from wrapping on a short
  // frame.
  if (frame.size() < kTrailer + 1) return false;
  const std::size_t at = frame.size() - kTrailer;
  const int high = Digit(frame[at]);
  const int low = Digit(frame[at + 1]);
  return high >= 0 && low >= 0 && (high << 4 | low) == Xor(frame.first(at));
}

int UnitOf(std::span<const std::uint8_t> frame) {
  if (frame.size() < 3) return -1;
  const int tens = Digit(frame[1]);
  const int ones = Digit(frame[2]);
  // Digit also takes A to F, so the test against 9 is what rejects a unit such as "0A".
  return tens < 0 || ones < 0 || tens > 9 || ones > 9 ? -1 : tens * 10 + ones;
}

std::size_t FrameLength(std::span<const std::uint8_t> input) {
  for (std::size_t i = 1; i < input.size(); ++i) {
    if (input[i] == '\r' && input[i - 1] == '*') return i + 1;
  }
  return 0;
}

// For unit 0 and "IC" the characters "@00IC" XOR to 0x4A, so the frame is "@00IC4A*" and CR.
Bytes Framed(std::uint8_t unit, const std::string& text) {
  std::string frame = "@";
  frame += static_cast<char>('0' + unit / 10 % 10);
  frame += static_cast<char>('0' + unit % 10);
  frame += text;
  const std::span<const std::uint8_t> body(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size());
  // Xor has finished before PutHex appends, so `body` is read while it still points into the
  // string's buffer; it must not be used after this line.
  PutHex(frame, Xor(body));
  frame += "*\r";
  return {frame.begin(), frame.end()};
}

void FixFcs(Bytes& frame) {
  if (frame.size() < kTrailer + 1) return;
  const std::size_t at = frame.size() - kTrailer;
  std::string fcs;
  PutHex(fcs, Xor(std::span<const std::uint8_t>(frame).first(at)));
  frame[at] = static_cast<std::uint8_t>(fcs[0]);
  frame[at + 1] = static_cast<std::uint8_t>(fcs[1]);
}

bool BreakFcs(Bytes& frame) {
  if (frame.size() < kTrailer) return false;
  // The low FCS digit stands before "*" and CR. Replacing "0" by "1" and anything else by "0"
  // changes it in every case: "4A" becomes "40".
  std::uint8_t& low = frame[frame.size() - 3];
  low = low == '0' ? '1' : '0';
  return true;
}

}  // namespace nx::sim::hostlink_line

namespace nx::sim {
namespace {

constexpr std::size_t kCommandAt = 3;  // after "@" and the unit

}  // namespace

std::size_t HostLinkCodec::RequestLength(std::span<const std::uint8_t> input) const {
  return hostlink_line::FrameLength(input);
}

bool HostLinkCodec::Addressed(std::span<const std::uint8_t> request) const {
  return hostlink_line::UnitOf(request) == m_unit;
}

std::optional<std::string> HostLinkCodec::CommandOf(std::span<const std::uint8_t> request) {
  if (request.size() < kCommandAt + hostlink_line::kTrailer || request[0] != '@' || !hostlink_line::FcsMatches(request))
    return std::nullopt;
  return std::string(request.begin() + kCommandAt, request.end() - hostlink_line::kTrailer);
}

void HostLinkCodec::FixCheck(Bytes& frame) const { hostlink_line::FixFcs(frame); }

bool HostLinkCodec::BreakCheck(Bytes& frame) const { return hostlink_line::BreakFcs(frame); }

bool HostLinkCodec::ToOtherStation(Bytes& frame) const {
  if (frame.size() < kCommandAt) return false;
  // Unit 99 wraps to 0, so the number keeps two digits. The FCS is renewed below, which leaves the
  // unit as the only thing wrong with the frame.
  const int other = (m_unit + 1) % 100;
  frame[1] = static_cast<std::uint8_t>('0' + other / 10);
  frame[2] = static_cast<std::uint8_t>('0' + other % 10);
  FixCheck(frame);
  return true;
}

std::optional<Frames> HostLinkCodec::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind != kEndCodeFault && kind != kUndefinedFault) return std::nullopt;
  const auto command = CommandOf(request);
  if (!command || command->size() < 2) return std::nullopt;
  // Recorded before either answer is built, so both faults leave the command in the controller's
  // record.
  Faulted(*command);
  if (kind == kUndefinedFault) return Frames{Answered("IC")};
  char code[3] = {};
  // The mask keeps the code to two digits, which fill the buffer together with the terminator. A
  // command "RD..." with argument 0x14 is answered "RD14".
  std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(argument & 0xFF));
  return Frames{Answered(command->substr(0, 2) + code)};
}

}  // namespace nx::sim
