/*
 * Pins the GS drive frames to exact bytes in both directions. Requests are compared whole with
 * golden frames, and a table of replies, each bent in one respect, fixes which result the check
 * gives for it. Two last replies, one good and one an exception, show what the check hands back
 * besides its result.
 */
#include "drivers/protocols/modbus/gs_drive_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::modbus {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(GsDriveFrames, GoldenRequests) {
  // The header's length field counts from the unit byte on: 6 bytes for the read, 9 for the write.
  // Reads go to unit 8 and writes to unit 0. Register 257 is 01 01 on the wire, and the value 1234
  // is 04 D2.
  EXPECT_EQ(GsReadRequest(0x0102, 257, 5), (Bytes{0x01, 0x02, 0, 0, 0, 6, 8, 3, 0x01, 0x01, 0x00, 0x05}));
  EXPECT_EQ(GsWriteRequest(7, 0x0715, 1234), (Bytes{0, 7, 0, 0, 0, 9, 0, 16, 0x07, 0x15, 0, 1, 2, 0x04, 0xD2}));
}

TEST(GsDriveFrames, ReplyChecks) {
  const GsRequestShape read{.transaction = 9, .write = false, .reg = 257, .count = 2};
  const GsRequestShape write{.transaction = 9, .write = true, .reg = 0x0715, .count = 1};
  struct Case {
    const char* name;
    GsRequestShape request;
    Bytes frame;
    GsReplyCheck check;
  };
  // A byte count of 3 that fits its frame is BadLength, because two registers need 4; a count
  // running past the frame is FrameError. Length 514 is 02 02, whose low byte alone would match
  // the two bytes that follow, so the case fails if the high byte is ignored. Exception 2 has a
  // result of its own, while 4 stays a plain Exception. An unexpected function code is Failed, but
  // a write echo with the wrong register or quantity is FrameError.
  const Case cases[] = {
      {"read", read, {0, 9, 0, 0, 0, 7, 8, 3, 4, 0, 53, 0, 1}, GsReplyCheck::Good},
      {"byte count one short", read, {0, 9, 0, 0, 0, 6, 8, 3, 3, 0, 53, 0}, GsReplyCheck::BadLength},
      {"byte count beyond the frame", read, {0, 9, 0, 0, 0, 5, 8, 3, 4, 0, 53}, GsReplyCheck::FrameError},
      {"length beyond the frame", read, {0, 9, 0, 0, 0, 9, 8, 3, 4, 0, 53, 0, 1}, GsReplyCheck::FrameError},
      {"length 0", read, {0, 9, 0, 0, 0, 0, 8}, GsReplyCheck::FrameError},
      {"length 514", read, {0, 9, 0, 0, 0x02, 0x02, 8, 3}, GsReplyCheck::FrameError},
      {"another transaction", read, {0, 8, 0, 0, 0, 7, 8, 3, 4, 0, 53, 0, 1}, GsReplyCheck::OtherTransaction},
      {"protocol 1", read, {0, 9, 0, 1, 0, 7, 8, 3, 4, 0, 53, 0, 1}, GsReplyCheck::FrameError},
      {"exception 2", read, {0, 9, 0, 0, 0, 3, 8, 0x83, 2}, GsReplyCheck::BadAddress},
      {"exception 4", read, {0, 9, 0, 0, 0, 3, 8, 0x83, 4}, GsReplyCheck::Exception},
      {"a read answered by function 4", read, {0, 9, 0, 0, 0, 7, 8, 4, 4, 0, 53, 0, 1}, GsReplyCheck::Failed},
      {"write echo", write, {0, 9, 0, 0, 0, 6, 0, 16, 0x07, 0x15, 0, 1}, GsReplyCheck::Good},
      {"write echo of another register", write, {0, 9, 0, 0, 0, 6, 0, 16, 0x07, 0x16, 0, 1}, GsReplyCheck::FrameError},
      {"write echo of quantity 2", write, {0, 9, 0, 0, 0, 6, 0, 16, 0x07, 0x15, 0, 2}, GsReplyCheck::FrameError},
      {"write answered by function 6", write, {0, 9, 0, 0, 0, 6, 0, 6, 0x07, 0x15, 0, 1}, GsReplyCheck::Failed},
      {"short header", read, {0, 9, 0}, GsReplyCheck::FrameError},
  };
  for (const auto& c : cases) {
    GsReply reply;
    EXPECT_EQ(CheckGsReply(c.request, c.frame, reply), c.check) << c.name;
  }
  // Kept in a named variable because the registers in the reply point into the frame and are read
  // after the check returns.
  const Bytes good{0, 9, 0, 0, 0, 7, 8, 3, 4, 0, 53, 0, 1};
  GsReply reply;
  ASSERT_EQ(CheckGsReply(read, good, reply), GsReplyCheck::Good);
  // Registers come back as wire bytes, high byte first and without the byte count: two registers,
  // four bytes.
  EXPECT_EQ(Bytes(reply.registers.begin(), reply.registers.end()), (Bytes{0, 53, 0, 1}));
  const Bytes exception{0, 9, 0, 0, 0, 3, 8, 0x83, 4};
  ASSERT_EQ(CheckGsReply(read, exception, reply), GsReplyCheck::Exception);
  EXPECT_EQ(reply.exceptionCode, 4);
}

}  // namespace
}  // namespace nx::modbus
