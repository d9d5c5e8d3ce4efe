#include "drivers/protocols/ge/snpx_frames.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/protocols/ge/snp_frames.h"

namespace nx::protocols::ge {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SnpxFrames, BroadcastAttachAndRequests) {
  const SnpxMessage attach = BuildSnpxBroadcastAttach();
  EXPECT_EQ(
      Bytes(attach.begin(), attach.end() - 1),
      (Bytes{0x1B, 'X', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x17, 0, 0, 0, 0}));
  EXPECT_EQ(attach[23], SnpBlockCheck(std::span(attach).first(23)));

  // A Float to R10 goes in a text buffer; a Word to R10 in the message.
  const SnpxMessage floatWrite =
      BuildSnpxRequest(u"PLC1", {.code = kSnpxWrite, .selector = 0x08, .offset = 9, .length = 2, .textData = 4});
  EXPECT_EQ(Bytes(floatWrite.begin() + 2, floatWrite.end() - 1),
            (Bytes{'P', 'L', 'C', '1', 0, 0, 0, 0, 2, 0x08, 9, 0, 2, 0, 0, 0, 0x17, 'T', 12, 0, 0}));
  const SnpxMessage wordWrite = BuildSnpxRequest(
      u"PLC1", {.code = kSnpxWrite, .selector = 0x08, .offset = 9, .length = 1, .shortData = {0x34, 0x12}});
  EXPECT_EQ(Bytes(wordWrite.begin() + 16, wordWrite.begin() + 22), (Bytes{0x34, 0x12, 0x17, 0, 0, 0}));
}

Bytes Reply(std::uint8_t kind, std::uint8_t code, std::uint16_t status, const Bytes& data) {
  Bytes f{0x1B,
          kind,
          code,
          0,
          0,
          static_cast<std::uint8_t>(status),
          static_cast<std::uint8_t>(status >> 8),
          static_cast<std::uint8_t>(data.size()),
          static_cast<std::uint8_t>(data.size() >> 8)};
  f.insert(f.end(), data.begin(), data.end());
  f.insert(f.end(), 5, 0);
  f.push_back(SnpBlockCheck(f));
  return f;
}

TEST(SnpxFrames, RepliesCarryTheirLength) {
  const Bytes read = Reply('X', 0x81, 0, {1, 2, 3, 4});
  EXPECT_EQ(SnpxReplyLength(read, 512), 19u);
  EXPECT_EQ(SnpxReplyLength(std::span(read).first(8), 512), std::nullopt);
  Bytes huge = read;
  huge[7] = 0xFF;
  huge[8] = 0x01;  // 511 + 15 bytes
  EXPECT_EQ(SnpxReplyLength(huge, 512), std::nullopt);
  EXPECT_EQ(SnpxReplyLength(huge, 526), 526u);

  Bytes badCheck = read;
  badCheck.back() ^= 1;
  Bytes notX = Reply('Y', 0x81, 0, {});
  struct Case {
    Bytes frame;
    SnpxReplyKind kind;
    std::uint16_t status;
    std::size_t dataBytes;
  };
  const Case cases[] = {
      {read, SnpxReplyKind::Final, 0, 4},
      {Reply('x', 0x82, 0, {}), SnpxReplyKind::GoAhead, 0, 0},
      {Reply('X', 0x82, kSnpxInvalidRequest, {}), SnpxReplyKind::Final, kSnpxInvalidRequest, 0},
      {badCheck, SnpxReplyKind::BadFrame, 0, 0},
      {notX, SnpxReplyKind::BadFrame, 0, 0},
      {Bytes(read.begin(), read.end() - 1), SnpxReplyKind::BadFrame, 0, 0},
  };
  for (const Case& c : cases) {
    const SnpxReply reply = ParseSnpxReply(c.frame);
    EXPECT_EQ(reply.kind, c.kind);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.data.size(), c.dataBytes);
  }
  EXPECT_EQ(Bytes(ParseSnpxReply(read).data.begin(), ParseSnpxReply(read).data.end()), (Bytes{1, 2, 3, 4}));
}

}  // namespace
}  // namespace nx::protocols::ge
