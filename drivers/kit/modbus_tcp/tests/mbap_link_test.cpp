#include "drivers/kit/modbus_tcp/mbap_link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/transport/framing.h"

namespace nx::modbus {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The transaction identifiers of the request in progress and of the one before it.
struct TransactionIds {
  std::uint16_t current = 0;
  std::uint16_t previous = 0;
};

// An MBAP frame: transaction, protocol, length field, unit 1, then the PDU.
Bytes Frame(std::uint16_t transaction, const Bytes& pdu, std::uint16_t protocol = 0, int lengthField = -1) {
  const auto length = static_cast<std::uint16_t>(lengthField < 0 ? pdu.size() + 1 : lengthField);
  Bytes frame{static_cast<std::uint8_t>(transaction >> 8),
              static_cast<std::uint8_t>(transaction),
              static_cast<std::uint8_t>(protocol >> 8),
              static_cast<std::uint8_t>(protocol),
              static_cast<std::uint8_t>(length >> 8),
              static_cast<std::uint8_t>(length),
              1};
  frame.insert(frame.end(), pdu.begin(), pdu.end());
  return frame;
}

Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes all = a;
  all.insert(all.end(), b.begin(), b.end());
  return all;
}

enum class Outcome {
  Matched,     // the reply to the request in progress, whole
  Incomplete,  // it did not arrive whole (or no header came)
  Bad,         // a reply that answers neither request, or a header out of bounds
};

struct Received {
  Outcome outcome = Outcome::Incomplete;
  std::size_t frameLength = 0;  // Matched: the frame; Bad from the framer: what its header declared
};

// A matcher that expects `ids.current`, with `ids.previous` the request before it.
void Expect(MbapMatcher& matcher, TransactionIds ids) {
  for (const std::uint16_t transaction : {ids.previous, ids.current}) {
    matcher.OnRequest(Frame(transaction, {0x03, 0x00, 0x00, 0x00, 0x01}));
  }
}

// A stream of replies as the stream client cuts and judges it: late answers are dropped whole
// and the next frame is judged.
Received FromStream(const Bytes& stream, TransactionIds ids) {
  const kit::LengthFieldFramer framer{MbapLengthField(kMbapTcpPduLimit)};
  MbapMatcher matcher{kMbapTcpPduLimit};
  Expect(matcher, ids);
  std::span<const std::uint8_t> kept(stream);
  while (!kept.empty()) {
    const kit::Framer::Result framed = framer.Scan(kept);
    if (framed.status == kit::Framer::Status::NeedMore) break;
    if (framed.status == kit::Framer::Status::Bad) return {Outcome::Bad, framed.length};
    switch (matcher.Judge(kept.first(framed.length))) {
      case kit::Matcher::Verdict::Accept:
        return {Outcome::Matched, framed.length};
      case kit::Matcher::Verdict::Drop:
        kept = kept.subspan(framed.length);
        continue;
      default:
        return {Outcome::Bad, 0};
    }
  }
  return {};
}

enum class DatagramOutcome { Matched, Incomplete, Previous, Bad };

// One datagram as the datagram client judges it, in a receive buffer of one longest reply.
DatagramOutcome FromDatagram(const Bytes& datagram, TransactionIds ids) {
  const kit::LengthFieldFramer framer{MbapLengthField(kMbapUdpPduLimit)};
  MbapMatcher matcher{kMbapUdpPduLimit};
  Expect(matcher, ids);
  if (datagram.size() > kMbapClientBufferSize) return DatagramOutcome::Bad;
  const kit::Framer::Result framed = framer.Scan(datagram);
  if (framed.status == kit::Framer::Status::Bad) return DatagramOutcome::Bad;
  switch (matcher.Judge(datagram)) {
    case kit::Matcher::Verdict::Accept:
      return framed.status == kit::Framer::Status::Frame && framed.length == datagram.size()
                 ? DatagramOutcome::Matched
                 : DatagramOutcome::Incomplete;
    case kit::Matcher::Verdict::Drop:
      return DatagramOutcome::Previous;
    default:
      return DatagramOutcome::Bad;
  }
}

const Bytes kReadReply{0x03, 0x02, 0x00, 0x64};
constexpr TransactionIds kIds{.current = 7, .previous = 6};

TEST(MbapLink, TcpStreamsAreMatchedByTransaction) {
  struct Case {
    const char* name;
    Bytes stream;
    Outcome want;
    std::size_t pduLength;
  };
  const Bytes big(600, 0x03);
  const Case cases[] = {
      {"current", Frame(7, kReadReply), Outcome::Matched, 4},
      {"late answer first", Concat(Frame(6, {0x03, 0x02, 0x00, 0x01}), Frame(7, kReadReply)), Outcome::Matched, 4},
      {"two late answers", Concat(Frame(6, {0x83, 0x02}), Concat(Frame(6, {0x83, 0x02}), Frame(7, kReadReply))),
       Outcome::Matched, 4},
      {"other transaction", Frame(9, kReadReply), Outcome::Bad, 0},
      {"protocol 1", Frame(7, kReadReply, 1), Outcome::Bad, 0},
      {"length field 0", Frame(7, {}, 0, 0), Outcome::Bad, 0},
      {"length field 1 (no PDU)", Frame(7, {}, 0, 1), Outcome::Bad, 0},
      {"PDU of 511 bytes", Frame(7, Bytes(511, 0x03)), Outcome::Matched, 511},
      {"PDU of 512 bytes", Frame(7, Bytes(512, 0x03)), Outcome::Bad, 0},
      {"length field beyond the buffer", Frame(7, big, 0, 0xFFFF), Outcome::Bad, 0},
      {"short header", Bytes{0x00, 0x07, 0x00}, Outcome::Incomplete, 0},
      {"truncated PDU", Frame(7, kReadReply, 0, 10), Outcome::Incomplete, 0},
      {"late answer truncated", Frame(6, kReadReply, 0, 10), Outcome::Incomplete, 0},
  };
  for (const Case& c : cases) {
    const Received reply = FromStream(c.stream, kIds);
    EXPECT_EQ(reply.outcome, c.want) << c.name;
    if (c.want == Outcome::Matched) {
      ASSERT_EQ(reply.frameLength, 7 + c.pduLength) << c.name;
      EXPECT_EQ(c.stream[c.stream.size() - c.pduLength], 0x03) << c.name;
    }
  }
}

// So that the stream client can drain the rest of a reply too long for its buffer.
TEST(MbapLink, HeaderOutOfBoundsTellsHowManyBytesItDeclared) {
  const Received reply = FromStream(Frame(7, Bytes(600, 0x03)), kIds);
  EXPECT_EQ(reply.outcome, Outcome::Bad);
  EXPECT_EQ(reply.frameLength, 7 + 600u);
}

TEST(MbapLink, DatagramsAreMatchedWhole) {
  struct Case {
    const char* name;
    Bytes datagram;
    DatagramOutcome want;
  };
  const Case cases[] = {
      {"current", Frame(7, kReadReply), DatagramOutcome::Matched},
      {"late answer", Frame(6, kReadReply), DatagramOutcome::Previous},
      {"other transaction", Frame(8, kReadReply), DatagramOutcome::Bad},
      {"protocol 2", Frame(7, kReadReply, 2), DatagramOutcome::Bad},
      {"under 7 bytes", Bytes{0x00, 0x07, 0x00, 0x00, 0x00, 0x05}, DatagramOutcome::Bad},
      {"over 512 bytes", Frame(7, Bytes(506, 0x03), 0, 5), DatagramOutcome::Bad},
      {"PDU of 504 bytes", Frame(7, Bytes(504, 0x03)), DatagramOutcome::Matched},
      {"PDU of 505 bytes", Frame(7, Bytes(505, 0x03)), DatagramOutcome::Bad},
      {"fewer bytes than declared", Frame(7, kReadReply, 0, 9), DatagramOutcome::Incomplete},
      {"more bytes than declared", Frame(7, kReadReply, 0, 3), DatagramOutcome::Incomplete},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromDatagram(c.datagram, kIds), c.want) << c.name;
  }
}

}  // namespace
}  // namespace nx::modbus
