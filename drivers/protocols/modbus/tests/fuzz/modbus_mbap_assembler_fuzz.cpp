// The MBAP stream assembler fed byte by byte, as a socket delivers. Every frame it reports must
// pass the framing check and agree with the header reader; the reply check then judges it
// against a request the input chooses.
#include <cstddef>
#include <cstdint>

#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/mbap_framing.h"
#include "drivers/protocols/modbus/tests/fuzz/fuzz_input.h"

using namespace nx::modbus;
using fuzzing::Require;
using nx::bytes::ByteReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nx::bytes::ByteReader input(data, size);
  const auto request = fuzzing::RequestFrom(input);
  if (!request) return 0;
  MbapAssembler assembler;
  std::uint8_t byte;
  while (input.u8(byte)) {
    if (assembler.Feed(byte) != FeedResult::FrameReady) continue;
    const auto frame = assembler.Frame();
    Require(frame.size() <= kMbapMaxAduLength);
    AduHeader header;
    std::span<const std::uint8_t> pdu;
    Require(kMbapFraming.check(frame, header, pdu) == Cause::Ok);
    const auto head = ReadMbapHeader(frame);
    Require(head && head->transaction == header.transaction && head->unit == header.unit &&
            head->length + kMbapHeaderLength - 1 == frame.size());
    const Cause cause = CheckReply(kMbapFraming, frame, header, *request).cause;
    Require(cause != Cause::BadProtocol && cause != Cause::WrongTransaction && cause != Cause::WrongUnit);
  }
  return 0;
}
