// Bytes from a serial line fed to both reply assemblers and judged against every request
// code: nothing read past what arrived, no reply judged good with data of another size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drivers/protocols/ti505/nitp_frames.h"
#include "drivers/protocols/ti505/transparent_byte_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t code = data[0];
  const std::size_t dataBytes = data[1];
  nx::ti505::NitpReplyAssembler nitp;
  nx::ti505::TransparentByteReplyAssembler transparent;
  for (std::size_t i = 2; i < size; ++i) {
    if (nitp.Take(data[i]) == nx::ti505::ReplyFeed::Whole) {
      const auto reply = nx::ti505::JudgeNitpReply(nitp, code, dataBytes);
      if (reply.kind == nx::ti505::Ti505Reply::Kind::Good && reply.data.size() != dataBytes) std::abort();
      nitp.Reset();
    }
    if (transparent.Take(data[i]) == nx::ti505::ReplyFeed::Whole) {
      const auto reply = nx::ti505::JudgeTransparentByteReply(transparent, code, dataBytes);
      if (reply.kind == nx::ti505::Ti505Reply::Kind::Good && reply.data.size() != dataBytes) std::abort();
      transparent.Reset();
    }
  }
  return 0;
}
