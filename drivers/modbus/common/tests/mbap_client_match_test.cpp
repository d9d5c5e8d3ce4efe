/*
 * Checks how replies are matched to a request by transaction ID, from a TCP byte stream through
 * ReadTcpReply and from whole datagrams through MatchDatagram. Frames are built by hand with a
 * protocol or length field that can be wrong on purpose. The stream comes from memory through a
 * source that fails once too few bytes are left, which stands for a connection that ends early.
 * The tests share one pair of IDs, 7 for the current request and 6 for the one before.
 */
#include "drivers/modbus/common/mbap_client_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace nx::modbus {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An MBAP frame: transaction, protocol, length field, unit 1, then the PDU.
Bytes Frame(std::uint16_t transaction, const Bytes& pdu, std::uint16_t protocol = 0, int lengthField = -1) {
  // A negative lengthField means the true value, unit byte plus PDU: 4 PDU bytes give 5. Other
  // values are written as they are, whatever really follows.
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

class BufferSource final : public MbapByteSource {
 public:
  explicit BufferSource(Bytes bytes) : m_bytes(std::move(bytes)) {}
  bool ReceiveExactly(std::span<std::uint8_t> into) override {
    // All or nothing: a read that asks for too much consumes no bytes. m_pos never passes the
    // size, so the subtraction cannot wrap.
    if (m_bytes.size() - m_pos < into.size()) return false;
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos), into.size(), into.begin());
    m_pos += into.size();
    return true;
  }

 private:
  Bytes m_bytes;
  std::size_t m_pos = 0;
};

// Function 3, byte count 2 and one register holding 0x0064 = 100.
const Bytes kReadReply{0x03, 0x02, 0x00, 0x64};
constexpr TransactionIds kIds{.current = 7, .previous = 6};

TEST(MbapClientMatch, TcpStreamsAreMatchedByTransaction) {
  struct Case {
    const char* name;
    Bytes stream;
    ReplyOutcome want;
    std::size_t pduLength;
  };
  // The length field 0xFFFF declares 65534 PDU bytes and only 600 follow. Bad instead of
  // Incomplete therefore shows that the declared length is judged before the PDU is read.
  const Bytes big(600, 0x03);
  // ID 6 is a late answer and is read past, even twice, while an ID that is neither 6 nor 7 gives
  // Bad. A late answer must still be read whole to reach the next frame, so a truncated one gives
  // Incomplete.
  const Case cases[] = {
      {"current", Frame(7, kReadReply), ReplyOutcome::Matched, 4},
      {"late answer first", Concat(Frame(6, {0x03, 0x02, 0x00, 0x01}), Frame(7, kReadReply)), ReplyOutcome::Matched, 4},
      {"two late answers", Concat(Frame(6, {0x83, 0x02}), Concat(Frame(6, {0x83, 0x02}), Frame(7, kReadReply))),
       ReplyOutcome::Matched, 4},
      {"other transaction", Frame(9, kReadReply), ReplyOutcome::Bad, 0},
      {"protocol 1", Frame(7, kReadReply, 1), ReplyOutcome::Bad, 0},
      {"length field 0", Frame(7, {}, 0, 0), ReplyOutcome::Bad, 0},
      {"length field 1 (no PDU)", Frame(7, {}, 0, 1), ReplyOutcome::Bad, 0},
      {"PDU of 511 bytes", Frame(7, Bytes(511, 0x03)), ReplyOutcome::Matched, 511},
      {"PDU of 512 bytes", Frame(7, Bytes(512, 0x03)), ReplyOutcome::Bad, 0},
      {"length field beyond the buffer", Frame(7, big, 0, 0xFFFF), ReplyOutcome::Bad, 0},
      {"short header", Bytes{0x00, 0x07, 0x00}, ReplyOutcome::Incomplete, 0},
      {"truncated PDU", Frame(7, kReadReply, 0, 10), ReplyOutcome::Incomplete, 0},
      {"late answer truncated", Frame(6, kReadReply, 0, 10), ReplyOutcome::Incomplete, 0},
  };
  for (const Case& c : cases) {
    BufferSource source(c.stream);
    std::uint8_t pdu[kMbapClientBufferSize];
    const TcpReply reply = ReadTcpReply(source, kIds, pdu);
    EXPECT_EQ(reply.outcome, c.want) << c.name;
    if (c.want == ReplyOutcome::Matched) {
      ASSERT_EQ(reply.pduLength, c.pduLength) << c.name;
      // The late exception replies start with 0x83, so this also tells that the buffer holds the
      // current answer.
      EXPECT_EQ(pdu[0], 0x03) << c.name;
    }
  }
}

TEST(MbapClientMatch, BadHeaderTellsHowManyPduBytesItDeclared) {
  BufferSource source(Frame(9, kReadReply));
  std::uint8_t pdu[kMbapClientBufferSize];
  // The ID is unknown, yet the length field of 5 less the unit byte still gives 4.
  EXPECT_EQ(ReadTcpReply(source, kIds, pdu).declaredPdu, kReadReply.size());
}

TEST(MbapClientMatch, DatagramsAreMatchedWhole) {
  struct Case {
    const char* name;
    Bytes datagram;
    DatagramMatch want;
  };
  // With the 7-byte header, a PDU of 504 bytes makes a datagram of 511, which matches, and 505
  // makes 512, which does not. A length field of 9 declares 6 + 9 = 15 bytes and one of 3 declares
  // 9; 11 arrive, and either mismatch is Incomplete.
  const Case cases[] = {
      {"current", Frame(7, kReadReply), DatagramMatch::Matched},
      {"late answer", Frame(6, kReadReply), DatagramMatch::Previous},
      {"other transaction", Frame(8, kReadReply), DatagramMatch::Bad},
      {"protocol 2", Frame(7, kReadReply, 2), DatagramMatch::Bad},
      {"under 7 bytes", Bytes{0x00, 0x07, 0x00, 0x00, 0x00, 0x05}, DatagramMatch::Bad},
      {"over 512 bytes", Frame(7, Bytes(506, 0x03), 0, 5), DatagramMatch::Bad},
      {"PDU of 504 bytes", Frame(7, Bytes(504, 0x03)), DatagramMatch::Matched},
      {"PDU of 505 bytes", Frame(7, Bytes(505, 0x03)), DatagramMatch::Bad},
      {"fewer bytes than declared", Frame(7, kReadReply, 0, 9), DatagramMatch::Incomplete},
      {"more bytes than declared", Frame(7, kReadReply, 0, 3), DatagramMatch::Incomplete},
  };
  for (const Case& c : cases) {
    const UdpReply reply = MatchDatagram(c.datagram, kIds);
    EXPECT_EQ(reply.match, c.want) << c.name;
    if (c.want == DatagramMatch::Matched) {
      EXPECT_EQ(reply.pdu.size(), c.datagram.size() - 7) << c.name;
    }
  }
}

}  // namespace
}  // namespace nx::modbus
