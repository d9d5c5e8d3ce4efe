// The RTU assembler fed byte by byte, as a port delivers. The input chooses whether it frames
// requests (a serving device) or the reply to a request it also chooses. Every frame it reports
// must pass the framing check, and the reply check must agree with it on the frame's length.
#include <cstddef>
#include <cstdint>

#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/protocols/modbus/server.h"
#include "drivers/protocols/modbus/tests/fuzz/fuzz_input.h"
#include "drivers/protocols/modbus/tests/memory_map.h"

using namespace nx::modbus;
using fuzzing::Require;
using nx::ByteReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader input(data, size);
  std::uint8_t mode;
  if (!input.u8(mode)) return 0;
  const auto request = fuzzing::RequestFrom(input);
  if (!request) return 0;
  const bool servesRequests = mode & 1;

  RtuAssembler assembler(servesRequests ? PduSizer::ForRequests() : PduSizer::ForReplyTo(*request));
  testing::MemoryMap map(64);
  std::uint8_t byte;
  while (input.u8(byte)) {
    if (assembler.Feed(byte) != FeedResult::FrameReady) continue;
    const auto frame = assembler.Frame();
    Require(frame.size() <= kRtuMaxAduLength);
    AduHeader header;
    std::span<const std::uint8_t> pdu;
    Require(kRtuFraming.check(frame, header, pdu) == Cause::Ok);
    if (servesRequests) {
      ReplyPdu reply{};
      const std::size_t length = Serve(pdu, map, reply);
      Require(length >= 2 && length <= kMaxPduLength);
      continue;
    }
    const Cause cause = CheckReply(kRtuFraming, frame, header, *request).cause;
    Require(cause != Cause::Short && cause != Cause::TooLong && cause != Cause::BadCrc);
  }
  return 0;
}
