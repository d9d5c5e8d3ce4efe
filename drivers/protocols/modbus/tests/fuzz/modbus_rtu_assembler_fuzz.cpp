// The RTU assemblers fed byte by byte, as a port delivers. The input chooses the assembler: the
// stream assembler framing requests (a serving device) or the reply to a request it also
// chooses, or a master's reply assembler with the bytes its line adds.
//
// Stream assembler: every frame it reports must pass the framing check, and the reply check
// must agree with it on the frame's length. Reply assembler: a reply never exceeds the longest
// one kept, holds at least its unit (and header), and the assembler goes on as the master tells
// it (restart, drain, expect anew) without reading beyond what it holds.
#include <cstddef>
#include <cstdint>

#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/mbap_framing.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/protocols/modbus/rtu_reply_assembler.h"
#include "drivers/protocols/modbus/server.h"
#include "drivers/protocols/modbus/tests/fuzz/fuzz_input.h"
#include "drivers/protocols/modbus/tests/memory_map.h"

using namespace nx::modbus;
using fuzzing::Require;
using nx::bytes::ByteReader;

namespace {

constexpr std::size_t kLongestReply = kMbapHeaderLength + 2 + 255;

// Vendor functions sized by a table, as a driver gives them.
constexpr FunctionLayout kVendorLayouts[] = {
    {.function = fc::kReadHoldingRegisters, .fixed = 1, .counted = true},
    {.function = fc::kWriteMultipleRegisters, .fixed = 4},
    {.function = 0x41, .fixed = 132},
    {.function = 0x42, .fixed = 4},
};

void FeedStream(nx::bytes::ByteReader& input, const Request& request, bool servesRequests) {
  RtuAssembler assembler(servesRequests ? PduSizer::ForRequests() : PduSizer::ForReplyTo(request));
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
    const Cause cause = CheckReply(kRtuFraming, frame, header, request).cause;
    Require(cause != Cause::Short && cause != Cause::TooLong && cause != Cause::BadCrc);
  }
}

void FeedReplies(nx::bytes::ByteReader& input, const Request& request, std::uint8_t mode) {
  std::uint8_t lineByte;
  if (!input.u8(lineByte)) return;
  const SerialReplyLine line = {.echoBytes = lineByte & 7u,
                                .leadingBytes = (lineByte >> 3) & 3u,
                                .trailingBytes = (lineByte >> 5) & 3u,
                                .mbapHead = (mode & 4) != 0};
  const PduSizer sizer = (mode & 8) != 0 ? PduSizer::ForFunctions(kVendorLayouts) : PduSizer::ForTransaction(request);
  RtuReplyAssembler assembler;
  assembler.Expect(sizer, line);
  std::uint8_t byte;
  while (input.u8(byte)) {
    const RtuReplyAssembler::Result result = assembler.Feed(byte, input.remaining());
    if (result == RtuReplyAssembler::Result::Drained) {
      assembler.Expect(sizer, line);
      continue;
    }
    if (result != RtuReplyAssembler::Result::Reply) continue;
    const auto frame = assembler.Frame();
    Require(frame.size() <= kLongestReply);
    Require(frame.size() >= (line.mbapHead ? kMbapHeaderLength : 1));
    switch (frame.back() % 3) {
      case 0:
        assembler.Restart();
        break;
      case 1:
        assembler.Drain();
        break;
      default:
        assembler.Expect(sizer, line);
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nx::bytes::ByteReader input(data, size);
  std::uint8_t mode;
  if (!input.u8(mode)) return 0;
  const auto request = fuzzing::RequestFrom(input);
  if (!request) return 0;
  if ((mode & 2) != 0) {
    FeedReplies(input, *request, mode);
  } else {
    FeedStream(input, *request, (mode & 1) != 0);
  }
  return 0;
}
