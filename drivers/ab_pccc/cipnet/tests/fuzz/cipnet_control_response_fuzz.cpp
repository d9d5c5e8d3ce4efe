// Replies to a connection's set-up and upload steps and to its reads: the first byte picks the
// step and the model, the next two the awaited sequence number, the rest is the frame. An accepted
// Register Session keeps a session handle; an accepted envelope's reply lies inside the frame.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/transport/control_response.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  using nx::cipnet::XActStep;
  nx::cipnet::ControlExpectation expected;
  constexpr std::uint8_t kSteps[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16};
  expected.step = static_cast<XActStep>(kSteps[(data[0] & 0x0F) % std::size(kSteps)]);
  expected.model = (data[0] >> 4) % nx::cipnet::kModelCount;
  expected.sequence = static_cast<std::uint16_t>(data[1] | (data[2] << 8));
  expected.triple = {2, 0x1000, 7};
  const std::span<const std::uint8_t> frame(data + 3, size - 3);
  const nx::cipnet::ControlCheck check = nx::cipnet::CheckControlResponse(frame, expected);
  if (check.accepted && expected.step == XActStep::RegisterSession && check.sessionHandle == 0) __builtin_trap();
  if (check.accepted && !check.trace.empty()) __builtin_trap();
  if (!check.data.empty() &&
      (check.data.data() < frame.data() || check.data.data() + check.data.size() > frame.data() + frame.size())) {
    __builtin_trap();
  }
  const nx::cipnet::EnvelopeCheck envelope =
      nx::cipnet::CheckConnectedEnvelope(frame, expected.model, expected.sequence);
  if (envelope.accepted && (envelope.reply.data() < frame.data() ||
                            envelope.reply.data() + envelope.reply.size() > frame.data() + frame.size())) {
    __builtin_trap();
  }
  return 0;
}
