// Replies of GS drives to a block read or a register write as the first bytes pick them: a good
// read holds exactly the registers asked for, inside the frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/modbus/gs_drive_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  nx::modbus::GsRequestShape request;
  request.write = (data[0] & 1) != 0;
  request.count = static_cast<std::uint16_t>(data[1] % 64 + 1);
  request.reg = static_cast<std::uint16_t>(data[2] * 7);
  const std::span<const std::uint8_t> frame(data + 3, size - 3);
  request.transaction = frame.size() >= 2 ? static_cast<std::uint16_t>(frame[0] << 8 | frame[1]) : 0;
  nx::modbus::GsReply reply;
  if (nx::modbus::CheckGsReply(request, frame, reply) != nx::modbus::GsReplyCheck::Good) return 0;
  if (!request.write && reply.registers.size() != 2u * request.count) std::abort();
  if (!reply.registers.empty() && (reply.registers.data() < frame.data() ||
                                   reply.registers.data() + reply.registers.size() > frame.data() + frame.size())) {
    std::abort();
  }
  return 0;
}
