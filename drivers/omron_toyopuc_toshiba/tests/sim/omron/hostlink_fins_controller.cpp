/*
 * Unwraps the FINS command from a Host Link frame, hands its bytes to the FinsController and wraps
 * the responses in frames again. Answer and AnswerInstead both start with CommandOf, which returns
 * nothing for a frame it can't use, and both end with Wrapped. Normal answers and faults come from
 * the same FinsController, so they share its state.
 */
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_fins_controller.h"

#include <string>

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_line.h"

namespace nx::sim {
namespace {

using hostlink_line::Digit;
using hostlink_line::FcsMatches;
using hostlink_line::kTrailer;
using hostlink_line::PutHex;
using hostlink_line::UnitOf;

// "@", the unit, "FA" and the response wait come before the FINS header; the FCS, "*" and CR
// end the frame.
constexpr std::size_t kCommandAt = 6;
// "@", two unit digits, "XZ" and the four trailer characters: 1 + 2 + 2 + 4.
constexpr std::size_t kAbortLength = 9;
// The FINS header and command code echoed in a response.
constexpr std::size_t kEchoedBytes = 12;

}  // namespace

std::size_t HostLinkFinsController::RequestLength(std::span<const std::uint8_t> input) const {
  return hostlink_line::FrameLength(input);
}

bool HostLinkFinsController::Addressed(std::span<const std::uint8_t> request) const {
  return UnitOf(request) == m_unit;
}

std::optional<Bytes> HostLinkFinsController::CommandOf(std::span<const std::uint8_t> request) {
  if (request.empty() || request[0] != '@' || !FcsMatches(request)) return std::nullopt;
  // The abort is one character shorter than the shortest "FA" frame (6 + 4), so it must be
  // recognized before the length check below, which would drop it uncounted.
  if (request.size() == kAbortLength && request[3] == 'X' && request[4] == 'Z') {
    ++m_aborts;
    return std::nullopt;
  }
  if (request.size() < kCommandAt + kTrailer || request[3] != 'F' || request[4] != 'A') return std::nullopt;
  const auto hex = request.subspan(kCommandAt, request.size() - kCommandAt - kTrailer);
  // Two digits make a byte, so an odd number can't be decoded.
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
    // With two digits after "FA", the FINS bytes of a response start at index 7, one later than in
    // a request.
    std::string text = "FA00";
    for (const std::uint8_t byte : response) PutHex(text, byte);
    frames.push_back(hostlink_line::Framed(m_unit, text));
  }
  return frames;
}

Frames HostLinkFinsController::Answer(std::span<const std::uint8_t> request) {
  const auto command = CommandOf(request);
  if (!command) return {};
  return Wrapped(m_memory.Answer(*command));
}

bool HostLinkFinsController::BreakCheck(Bytes& frame) const { return hostlink_line::BreakFcs(frame); }

std::optional<Frames> HostLinkFinsController::AnswerInstead(int kind, int argument,
                                                            std::span<const std::uint8_t> request) {
  const auto command = CommandOf(request);
  if (!command) return std::nullopt;
  const auto answer = m_memory.AnswerInstead(kind, argument, *command);
  // Nothing is passed on as nothing, which differs from an empty list of frames.
  if (!answer) return std::nullopt;
  return Wrapped(*answer);
}

}  // namespace nx::sim
