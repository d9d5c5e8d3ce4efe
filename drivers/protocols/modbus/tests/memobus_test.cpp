// The Memobus functions' requests as they go on the wire, and the replies the reply check and
// the sizer take for them: relay reads and writes with their sub-area, and the coil and
// register forms under the Memobus codes.
#include "drivers/protocols/modbus/memobus.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/protocols/modbus/reply_check.h"

namespace nx::modbus::memobus {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes PduOf(const Request& request) { return Bytes(request.Pdu().begin(), request.Pdu().end()); }

struct Case {
  const char* what;
  // Holds a Request and not an optional, so the table dereferences the builders that can refuse.
  // Their counts must stay within the limits, or the table itself is undefined behaviour.
  Request request;
  Bytes pdu;
  Bytes goodReply;
  Bytes badReply;  // another echo or count
};

TEST(MemobusTest, RequestsAndTheirRepliesAsTheDeviceGivesThem) {
  // Ten bits, the first and the tenth set, packed lowest bit first: bit 0 gives 0x01 in the first
  // byte, and bit 9 is bit 1 of the second byte, 0x02. The second byte would show a wrong packing
  // order or a lost remainder.
  const std::uint8_t bits[] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  // Each bad reply is well formed and differs in one thing: too few data bytes for ten relays,
  // another sub-area, count, coil state, address or register value. A single relay is written in
  // the same form as several, with count 1 and one data byte.
  const Case cases[] = {
      {"relay read",
       *ReadRelays(relay::kX, 0x2710, 10),
       {33, 3, 0x27, 0x10, 0, 10},
       {33, 2, 0x01, 0x02},
       {33, 1, 0x01}},
      {"relay bit",
       WriteRelay(relay::kQ, 0x2710, true),
       {34, 2, 0x27, 0x10, 0, 1, 1, 1},
       {34, 2, 0x27, 0x10, 0, 1},
       {34, 1, 0x27, 0x10, 0, 1}},
      {"relay bits",
       *WriteRelays(relay::kY, 0x2710, bits),
       {34, 1, 0x27, 0x10, 0, 10, 2, 0x01, 0x02},
       {34, 1, 0x27, 0x10, 0, 10},
       {34, 1, 0x27, 0x10, 0, 9}},
      {"D coil",
       WriteCoilWith(fc::kWriteDCoil, 0x2710, true),
       {25, 0x27, 0x10, 0xFF, 0},
       {25, 0x27, 0x10, 0xFF, 0},
       {25, 0x27, 0x10, 0, 0}},
      {"D coils",
       *WriteCoilsWith(fc::kWriteDCoils, 0x2710, bits),
       {29, 0x27, 0x10, 0, 10, 2, 0x01, 0x02},
       {29, 0x27, 0x10, 0, 10},
       {29, 0x27, 0x11, 0, 10}},
      {"7 register",
       WriteRegisterWith(fc::kWrite7Register, 3, 0x1234),
       {26, 0, 3, 0x12, 0x34},
       {26, 0, 3, 0x12, 0x34},
       {26, 0, 3, 0x12, 0x35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PduOf(c.request), c.pdu);
    EXPECT_EQ(CheckPdu(c.request, c.goodReply).cause, Cause::Ok);
    // Only refusal is required here, because a wrong count and a wrong echo need not share a
    // cause.
    EXPECT_NE(CheckPdu(c.request, c.badReply).cause, Cause::Ok);
    // The exception reply is the request's function code with the top bit set, then the code: 33
    // becomes 161.
    const Bytes exception{static_cast<std::uint8_t>(c.pdu[0] | kExceptionFlag), 2};
    const Verdict refused = CheckPdu(c.request, exception);
    EXPECT_EQ(refused.cause, Cause::Exception);
    EXPECT_EQ(refused.exceptionCode, 2);
    // Sized from the layout table alone, without the request, so the length must follow from the
    // function code and the reply's own bytes.
    const PduLength measured = PduSizer::ForFunctions(kMemobusReplyLayouts).Measure(c.goodReply);
    EXPECT_TRUE(measured.known);
    EXPECT_EQ(measured.bytes, c.goodReply.size());
  }
}

// Zero and one above the maximum are refused for reads. An empty span is a count of zero, so the
// writes refuse it as well.
TEST(MemobusTest, CountsOutsideTheLimitsBuildNoRequest) {
  EXPECT_FALSE(ReadRelays(relay::kY, 0, 0).has_value());
  EXPECT_FALSE(ReadRelays(relay::kY, 0, kMaxReadBits + 1).has_value());
  EXPECT_FALSE(WriteRelays(relay::kY, 0, {}).has_value());
  EXPECT_FALSE(WriteCoilsWith(fc::kWriteDCoils, 0, {}).has_value());
}

}  // namespace
}  // namespace nx::modbus::memobus
