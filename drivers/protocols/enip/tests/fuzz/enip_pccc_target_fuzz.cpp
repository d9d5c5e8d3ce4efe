// The EtherNet/IP PCCC target over any request frame: List Services, sessions and Execute PCCC
// answered with a PCCC command that echoes what it was given. A reply is a whole frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/enip/pccc_target.h"

using namespace nx::enip;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TargetAnswer answer =
      AnswerPcccTarget(std::span<const std::uint8_t>(data, size), 0x12345678u,
                       [](std::uint8_t cmd, std::uint16_t address, std::span<const std::uint8_t> parameters) {
                         PcccOutcome outcome;
                         outcome.sts = static_cast<std::uint8_t>(cmd ^ address);
                         outcome.data.assign(parameters.begin(), parameters.end());
                         return outcome;
                       });
  if (!answer.reply.empty()) {
    EncapFrame frame;
    if (DecodeEncapFrame(answer.reply, frame) != EncapError::Ok) std::abort();
  }
  return 0;
}
