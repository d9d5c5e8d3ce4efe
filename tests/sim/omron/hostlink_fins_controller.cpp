#include "tests/sim/omron/hostlink_fins_controller.h"

#include <string>

namespace nx::sim {
namespace {

// "@", the unit, "FA" and the response wait come before the FINS header; the FCS, "*" and CR
// end the frame.
constexpr std::size_t kCommandAt = 6;
constexpr std::size_t kTrailer = 4;
constexpr std::size_t kAbortLength = 9;
// The FINS header and command code echoed in a response.
constexpr std::size_t kEchoedBytes = 12;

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

// Whether the frame's FCS is the XOR of the characters before it.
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

}  // namespace

std::size_t HostLinkFinsController::RequestLength(std::span<const std::uint8_t> input) const {
  for (std::size_t i = 1; i < input.size(); ++i) {
    if (input[i] == '\r' && input[i - 1] == '*') return i + 1;
  }
  return 0;
}

bool HostLinkFinsController::Addressed(std::span<const std::uint8_t> request) const {
  return UnitOf(request) == m_unit;
}

std::optional<Bytes> HostLinkFinsController::CommandOf(std::span<const std::uint8_t> request) {
  if (request.empty() || request[0] != '@' || !FcsMatches(request)) return std::nullopt;
  if (request.size() == kAbortLength && request[3] == 'X' && request[4] == 'Z') {
    ++m_aborts;
    return std::nullopt;
  }
  if (request.size() < kCommandAt + kTrailer || request[3] != 'F' || request[4] != 'A') return std::nullopt;
  const auto hex = request.subspan(kCommandAt, request.size() - kCommandAt - kTrailer);
  if (hex.size() % 2 != 0) return std::nullopt;
  Bytes command;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = Digit(hex[i]);
    const int low = Digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    command.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return command;
}

Frames HostLinkFinsController::Wrapped(const Frames& responses) const {
  Frames frames;
  for (const Bytes& response : responses) {
    if (response.size() < kEchoedBytes) continue;
    std::string text = "@";
    text += static_cast<char>('0' + m_unit / 10);
    text += static_cast<char>('0' + m_unit % 10);
    text += "FA00";
    for (const std::uint8_t byte : response) PutHex(text, byte);
    const std::span<const std::uint8_t> body(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    PutHex(text, Xor(body));
    text += "*\r";
    frames.emplace_back(text.begin(), text.end());
  }
  return frames;
}

Frames HostLinkFinsController::Answer(std::span<const std::uint8_t> request) {
  const auto command = CommandOf(request);
  if (!command) return {};
  return Wrapped(m_memory.Answer(*command));
}

bool HostLinkFinsController::BreakCheck(Bytes& frame) const {
  if (frame.size() < kTrailer) return false;
  std::uint8_t& low = frame[frame.size() - 3];
  low = low == '0' ? '1' : '0';
  return true;
}

std::optional<Frames> HostLinkFinsController::AnswerInstead(int kind, int argument,
                                                            std::span<const std::uint8_t> request) {
  const auto command = CommandOf(request);
  if (!command) return std::nullopt;
  const auto answer = m_memory.AnswerInstead(kind, argument, *command);
  if (!answer) return std::nullopt;
  return Wrapped(*answer);
}

}  // namespace nx::sim
