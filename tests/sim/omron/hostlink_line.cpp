#include "tests/sim/omron/hostlink_line.h"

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
  return tens < 0 || ones < 0 || tens > 9 || ones > 9 ? -1 : tens * 10 + ones;
}

std::size_t FrameLength(std::span<const std::uint8_t> input) {
  for (std::size_t i = 1; i < input.size(); ++i) {
    if (input[i] == '\r' && input[i - 1] == '*') return i + 1;
  }
  return 0;
}

Bytes Framed(std::uint8_t unit, const std::string& text) {
  std::string frame = "@";
  frame += static_cast<char>('0' + unit / 10 % 10);
  frame += static_cast<char>('0' + unit % 10);
  frame += text;
  const std::span<const std::uint8_t> body(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size());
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
  std::uint8_t& low = frame[frame.size() - 3];
  low = low == '0' ? '1' : '0';
  return true;
}

}  // namespace nx::sim::hostlink_line
