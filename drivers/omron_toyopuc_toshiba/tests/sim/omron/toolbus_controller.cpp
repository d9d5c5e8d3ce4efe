/*
 * Unwraps FINS commands from Toolbus frames, lets the FinsController answer them and wraps the
 * responses again. RequestLength cuts the input by the length byte, CommandOf checks the sum, and
 * Wrapped builds frames with the same layout. The start-up exchange bypasses all of this, because
 * its two bytes carry neither length nor sum.
 */
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/toolbus_controller.h"

namespace nx::sim {
namespace {

constexpr std::uint8_t kStart = 0xAB;
constexpr std::uint8_t kStartUp = 0xAC;
constexpr std::uint8_t kStartUpSecond = 0x01;
// The start byte, the unit and the length byte come before what the length counts.
constexpr std::size_t kLead = 3;
constexpr std::size_t kSumBytes = 2;

// Added up in 32 bits and cut to the low 16, the width sent in the frame.
std::uint16_t Sum(std::span<const std::uint8_t> bytes) {
  std::uint32_t sum = 0;
  for (const std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint16_t>(sum);
}

}  // namespace

std::size_t ToolbusController::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  // The second byte is awaited but not checked here; a pair other than 0xAC 0x01 is cut off as a
  // request and gets no answer.
  if (input[0] == kStartUp) return input.size() >= 2 ? 2 : 0;
  // Anything else that starts no frame is taken a byte at a time.
  if (input[0] != kStart) return 1;
  if (input.size() < kLead) return 0;
  // The length byte counts the command and the sum: 12 command bytes give 14, and a whole frame of
  // 17.
  const std::size_t whole = kLead + input[2];
  return input.size() >= whole ? whole : 0;
}

std::optional<Bytes> ToolbusController::CommandOf(std::span<const std::uint8_t> request) {
  // This also keeps the subtractions below from wrapping. The length byte isn't compared again, so
  // the request must already be cut to one frame.
  if (request.size() < kLead + kSumBytes || request[0] != kStart) return std::nullopt;
  const std::size_t body = request.size() - kSumBytes;
  const auto sum = static_cast<std::uint16_t>(request[body] << 8 | request[body + 1]);
  if (sum != Sum(request.first(body))) return std::nullopt;
  const auto command = request.subspan(kLead, body - kLead);
  return Bytes(command.begin(), command.end());
}

Frames ToolbusController::Wrapped(std::uint8_t unit, const Frames& responses) {
  Frames frames;
  for (const Bytes& response : responses) {
    Bytes frame{kStart, unit, static_cast<std::uint8_t>(response.size() + kSumBytes)};
    frame.insert(frame.end(), response.begin(), response.end());
    // Taken before the sum is appended, so it covers the start byte, unit, length and response, as
    // CommandOf expects of a request.
    const std::uint16_t sum = Sum(frame);
    frame.push_back(static_cast<std::uint8_t>(sum >> 8));
    frame.push_back(static_cast<std::uint8_t>(sum));
    frames.push_back(std::move(frame));
  }
  return frames;
}

Frames ToolbusController::Answer(std::span<const std::uint8_t> request) {
  if (request.size() == 2 && request[0] == kStartUp && request[1] == kStartUpSecond) {
    ++m_startUps;
    return {Bytes{kStartUp, kStartUpSecond}};
  }
  const auto command = CommandOf(request);
  if (!command) return {};
  // The controller keeps no unit of its own, so the response repeats the one in the request.
  return Wrapped(request[1], m_memory.Answer(*command));
}

std::optional<Frames> ToolbusController::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  // A start-up request has no command, so it yields nothing here and no fault answer is built for
  // it.
  const auto command = CommandOf(request);
  if (!command) return std::nullopt;
  const auto answer = m_memory.AnswerInstead(kind, argument, *command);
  if (!answer) return std::nullopt;
  return Wrapped(request[1], *answer);
}

}  // namespace nx::sim
