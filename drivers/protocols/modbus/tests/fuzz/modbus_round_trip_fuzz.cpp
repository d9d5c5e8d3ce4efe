// Round trips through everything that encodes. The input chooses a request, a map size, a word
// order and eight value bytes. The request must come back unchanged through every framing; our
// server's answer to it must pass our reply check (Ok or an exception, nothing else) and be sized
// alike by the RTU reply sizing; values must survive Put after Get in every word order.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/ascii_framing.h"
#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/mbap_framing.h"
#include "drivers/protocols/modbus/pdu_length.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/protocols/modbus/server.h"
#include "drivers/protocols/modbus/tests/fuzz/fuzz_input.h"
#include "drivers/protocols/modbus/tests/memory_map.h"
#include "drivers/protocols/modbus/words.h"

using namespace nx::modbus;
using fuzzing::Require;
using nx::bytes::ByteReader;

namespace {

// Wraps the request in each framing, unwraps it with the same framing's check and compares unit,
// PDU and, where the framing carries one, transaction. The lengths are compared exactly, so a
// stray or missing byte fails even when the PDU survives.
void ThroughFramings(const Request& request, const AduHeader& sent) {
  const Framing* framings[] = {&kRtuFraming, &kMbapFraming, &kAsciiFraming};
  for (const Framing* framing : framings) {
    std::array<std::uint8_t, kMaxAduLength> adu{};
    std::size_t length = framing->wrap(sent, request.Pdu(), adu);
    Require(length == framing->headLength + request.Pdu().size() + framing->tailLength);
    std::span<const std::uint8_t> frame(adu.data(), length);

    std::array<std::uint8_t, kAsciiMaxTextLength> text{};
    std::array<std::uint8_t, kAsciiMaxBinaryLength> binary{};
    if (framing == &kAsciiFraming) {
      const std::size_t textLength = ToAsciiText(frame, text);
      // Text is a colon, two hex digits for each binary byte, then CR and LF. A binary frame of 7
      // bytes, LRC included, gives 2 * 7 + 3 = 17 characters.
      Require(textLength == 2 * length + 3);
      Require(FromAsciiText({text.data(), textLength}, binary, length) == Cause::Ok);
      // The check below then judges the decoded bytes and not the ones wrapped above, which makes
      // the text step part of the round trip.
      frame = {binary.data(), length};
    }

    AduHeader received;
    std::span<const std::uint8_t> pdu;
    Require(framing->check(frame, received, pdu) == Cause::Ok);
    Require(received.unit == sent.unit);
    Require(!framing->hasTransaction || received.transaction == sent.transaction);
    // With both ends given, std::equal compares the lengths too, so a PDU cut short does not pass
    // as a matching prefix.
    Require(std::equal(pdu.begin(), pdu.end(), request.Pdu().begin(), request.Pdu().end()));
  }
}

// Lets the server answer the request, then judges the answer twice: the reply check must accept it
// as a reply to this very request, and the sizer must find from the answer's own bytes the length
// that Serve returned.
void ThroughServer(const Request& request, std::size_t mapSize) {
  testing::MemoryMap map(mapSize);
  ReplyPdu reply{};
  const std::size_t length = Serve(request.Pdu(), map, reply);
  const std::span<const std::uint8_t> answer(reply.data(), length);
  const Verdict verdict = CheckPdu(request, answer);
  // An exception is a legitimate answer, as the input picks the map's size independently of the
  // request. Any other cause means that server and reply check disagree about the protocol.
  Require(verdict.cause == Cause::Ok || verdict.cause == Cause::Exception);
  const PduLength sized = PduSizer::ForReplyTo(request).Measure(answer);
  Require(sized.known && sized.bytes == length);
}

// Reads the wire bytes as a value and writes that value back in the same order. N ties getter,
// putter and buffer to one width, and the comparison is made on bytes, so no expected value has to
// be worked out here.
template <std::size_t N, typename T>
void ThroughWords(std::span<const std::uint8_t, N> wire, WordOrder order,
                  T (*get)(std::span<const std::uint8_t, N>, WordOrder),
                  void (*put)(T, WordOrder, std::span<std::uint8_t, N>)) {
  std::array<std::uint8_t, N> back{};
  put(get(wire, order), order, back);
  Require(std::equal(back.begin(), back.end(), wire.begin()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nx::bytes::ByteReader input(data, size);
  std::uint8_t mapBlocks, orderBits, unit;
  std::uint16_t transaction;
  std::array<std::uint8_t, 8> value{};
  // The fixed part takes 1 + 1 + 1 + 2 + 8 = 13 bytes, and the request is built from what follows.
  // Shorter input ends the run before anything is tested.
  if (!input.u8(mapBlocks) || !input.u8(orderBits) || !input.u8(unit) || !input.u16be(transaction) ||
      !input.bytes(value.size(), value.data())) {
    return 0;
  }
  const auto request = fuzzing::RequestFrom(input);
  if (!request) return 0;

  ThroughFramings(*request, {transaction, unit});
  // Adding one keeps the map from being empty: block bytes 0 to 255 give sizes from 64 to 16384 in
  // steps of 64.
  ThroughServer(*request, (std::size_t{mapBlocks} + 1) * 64);

  // Three independent bits give all eight orders, and the higher bits are ignored. A value of 5
  // sets highByteFirst and lowDwordFirst but leaves lowWordFirst false.
  const WordOrder order = {.highByteFirst = (orderBits & 1) != 0,
                           .lowWordFirst = (orderBits & 2) != 0,
                           .lowDwordFirst = (orderBits & 4) != 0};
  // The fixed extent lets first<2>() and first<4>() be checked at compile time. The narrower
  // widths reuse the leading bytes of the same eight.
  const std::span<const std::uint8_t, 8> wire(value);
  ThroughWords<2, std::uint16_t>(wire.first<2>(), order, GetU16, PutU16);
  ThroughWords<4, std::uint32_t>(wire.first<4>(), order, GetU32, PutU32);
  ThroughWords<8, std::uint64_t>(wire, order, GetU64, PutU64);
  return 0;
}
