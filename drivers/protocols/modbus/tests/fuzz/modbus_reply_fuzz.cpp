// The reply check on whole frames. The input chooses the framing (RTU, MBAP, ASCII binary or
// ASCII text), the header sent and the request; the rest is the reply.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/ascii_framing.h"
#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/mbap_framing.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/protocols/modbus/tests/fuzz/fuzz_input.h"

using namespace nx::modbus;
using fuzzing::Require;
using nx::bytes::ByteReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nx::bytes::ByteReader input(data, size);
  std::uint8_t framingKind, unit;
  std::uint16_t transaction;
  // Four bytes come first: framing kind, big-endian transaction and unit. The request is read
  // next, and whatever it leaves is the reply, so moving one of these reads changes what a stored
  // input means.
  if (!input.u8(framingKind) || !input.u16be(transaction) || !input.u8(unit)) return 0;
  const auto request = fuzzing::RequestFrom(input);
  if (!request) return 0;
  std::span<const std::uint8_t> frame(data + input.position(), input.remaining());

  const Framing* framing = &kAsciiFraming;
  std::array<std::uint8_t, kAsciiMaxBinaryLength> binary{};
  // Remainder 2 keeps the ASCII framing set above and checks the raw bytes as its binary form;
  // remainder 3 has to decode them from text first.
  switch (framingKind % 4) {
    case 0:
      framing = &kRtuFraming;
      break;
    case 1:
      framing = &kMbapFraming;
      break;
    case 2:
      break;
    default: {
      std::size_t length = 0;
      const Cause cause = FromAsciiText(frame, binary, length);
      // A failed decode must report length 0, so that a caller who misses the cause finds no bytes
      // to use.
      Require(cause == Cause::Ok || length == 0);
      if (cause != Cause::Ok) return 0;
      // From here on the frame points into `binary`, which is declared outside the switch so that
      // it outlives the checks below.
      frame = {binary.data(), length};
    }
  }

  const Verdict verdict = CheckReply(*framing, frame, {transaction, unit}, *request);
  Require(verdict.cause == Cause::Ok || verdict.data.empty());
  if (verdict.cause != Cause::Ok) return 0;
  Require(frame.size() <= framing->maxAduLength);
  const Expectation& expect = request->expect;
  if (expect.shape == ReplyShape::Counted) {
    Require(expect.anyByteCount || verdict.data.size() == expect.byteCount);
    // The data must be a view into the frame itself. Empty data is exempt because its pointer need
    // not lie there.
    Require(verdict.data.empty() || (verdict.data.data() >= frame.data() &&
                                     verdict.data.data() + verdict.data.size() <= frame.data() + frame.size()));
  }
  return 0;
}
