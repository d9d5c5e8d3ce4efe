// Bytes from a serial line cut into replies and judged against a request's opcode and route:
// nothing read past what arrived or past the assembler's buffer, and no reply judged good whose
// data disagree with its length byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drivers/protocols/roc/reply_assembler.h"
#include "drivers/protocols/roc/roc_frames.h"

namespace roc = nx::protocols::roc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t opcode = data[0];
  const std::size_t capacity = 8 + data[1];
  const roc::Route route{.deviceUnit = data[2], .deviceGroup = 240, .hostUnit = 1, .hostGroup = 1};
  roc::ReplyAssembler assembler;
  assembler.Listen(capacity);
  for (std::size_t i = 3; i < size; ++i) {
    const auto result = assembler.Take(data[i]);
    if (result == roc::ReplyAssembler::Result::Pending) continue;
    const auto frame = assembler.Frame();
    if (frame.size() > capacity && result == roc::ReplyAssembler::Result::Whole) std::abort();
    if (result == roc::ReplyAssembler::Result::Whole) {
      const roc::CheckedReply reply = roc::CheckReply(frame, route, opcode);
      if (reply.cause == roc::ReplyCause::Ok && reply.data.size() + 8 != frame.size()) std::abort();
      if (reply.cause == roc::ReplyCause::ErrorReply) {
        const auto pairs = roc::ErrorPairs(reply.data);
        if (pairs.size() != reply.data.size() / 2) std::abort();
        (void)roc::AsksForLogin(pairs);
      }
    }
    assembler.Listen(capacity);
  }
  return 0;
}
