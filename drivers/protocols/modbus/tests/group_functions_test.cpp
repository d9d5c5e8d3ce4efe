// The parameter-group functions as they go on the wire, the replies the check and the sizer take
// for them, and the requests a serving device sizes by their byte count.
#include "drivers/protocols/modbus/group_functions.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/protocols/modbus/reply_check.h"

namespace nx::modbus::groups {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes PduOf(const Request& request) { return Bytes(request.Pdu().begin(), request.Pdu().end()); }

// Takes each case through three stages: the bytes the request encodes to, the length the sizer
// finds in the reply, and the verdict and data of the reply check.
TEST(GroupFunctionsTest, RequestsAndTheirReplies) {
  const std::uint8_t word[] = {0x12, 0x34};
  const std::uint8_t real[] = {0x3F, 0x80, 0x00, 0x00};
  struct Case {
    const char* what;
    std::optional<Request> request;
    Bytes pdu;
    Bytes reply;
    Cause cause;
    Bytes data;
  };
  // In requests and read replies the second byte counts what follows it: in {20, 4, 2, 1, 130, 2}
  // the 4 covers the last four bytes. Write replies differ: {21, 6, 2, 3, 140} repeats the
  // request's 6 with only three bytes behind it, so its size of 5 cannot come from that count.
  // Float counts are in words, so 2 asks for one four-byte value. In "short count" the reply is
  // consistent in itself, but holds one word where two were asked for, hence BadCount.
  const Case cases[] = {
      {"integers",
       ReadGroup(ValueKind::Integer, 1, 130, 2),
       {20, 4, 2, 1, 130, 2},
       {20, 6, 2, 1, 0x00, 0x07, 0xFF, 0xFE},
       Cause::Ok,
       {2, 1, 0x00, 0x07, 0xFF, 0xFE}},
      {"floats",
       ReadGroup(ValueKind::Float, 0, 5, 2),
       {20, 4, 8, 0, 5, 2},
       {20, 6, 8, 0, 0x3F, 0x80, 0, 0},
       Cause::Ok,
       {8, 0, 0x3F, 0x80, 0, 0}},
      {"short count",
       ReadGroup(ValueKind::Float, 0, 5, 2),
       {20, 4, 8, 0, 5, 2},
       {20, 4, 8, 0, 0x3F, 0x80},
       Cause::BadCount,
       {}},
      {"integer write",
       WriteGroup(ValueKind::Integer, 3, 140, word),
       {21, 6, 2, 3, 140, 1, 0x12, 0x34},
       {21, 6, 2, 3, 140},
       Cause::Ok,
       {}},
      {"float write",
       WriteGroup(ValueKind::Float, 3, 4, real),
       {21, 8, 8, 3, 4, 2, 0x3F, 0x80, 0, 0},
       {21, 8, 8, 3, 4},
       Cause::Ok,
       {}},
      {"busy", ReadGroup(ValueKind::Integer, 1, 130, 1), {20, 4, 2, 1, 130, 1}, {0x94, 5}, Cause::Exception, {}},
  };
  // This sizer knows only the layout table and not the request, so one instance serves all cases,
  // the two-byte exception reply included.
  const PduSizer sizer = PduSizer::ForFunctions(kGroupReplyLayouts);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Must stop the test here, since the optional is dereferenced below.
    ASSERT_TRUE(c.request.has_value());
    EXPECT_EQ(PduOf(*c.request), c.pdu);
    const PduLength length = sizer.Measure(c.reply);
    EXPECT_TRUE(length.known);
    EXPECT_EQ(length.bytes, c.reply.size());
    const Verdict verdict = CheckPdu(*c.request, c.reply);
    EXPECT_EQ(verdict.cause, c.cause);
    // Data of a good read starts with the two bytes echoed from the request; the values begin at
    // index 2.
    EXPECT_EQ(Bytes(verdict.data.begin(), verdict.data.end()), c.data);
  }
}

// Three bytes are no whole number of words. Two bytes are a whole word, but only half a float, so
// the same length can be valid for one kind and refused for the other.
TEST(GroupFunctionsTest, WhatNoRequestCarriesIsRefused) {
  const std::uint8_t three[] = {1, 2, 3};
  EXPECT_FALSE(ReadGroup(ValueKind::Integer, 0, 128, 0));
  EXPECT_FALSE(ReadGroup(ValueKind::Integer, 0, 128, kMaxReadWords + 1));
  EXPECT_FALSE(WriteGroup(ValueKind::Integer, 0, 128, three));
  EXPECT_FALSE(WriteGroup(ValueKind::Float, 0, 1, std::span(three).first(2)));
}

TEST(GroupFunctionsTest, AServingDeviceSizesGroupRequestsByTheirByteCount) {
  const PduSizer sizer = PduSizer::ForRequests();
  const Bytes read = {20, 4, 2, 1, 130, 1};
  const Bytes write = {21, 8, 8, 3, 4, 2, 0x3F, 0x80, 0, 0};
  // The function code and the count byte are not counted themselves: the read is 4 + 2 = 6 bytes,
  // the write 8 + 2 = 10.
  EXPECT_EQ(sizer.Measure(read).bytes, read.size());
  EXPECT_EQ(sizer.Measure(write).bytes, write.size());
}

}  // namespace
}  // namespace nx::modbus::groups
