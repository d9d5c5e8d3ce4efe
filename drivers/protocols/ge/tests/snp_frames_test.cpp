#include "drivers/protocols/ge/snp_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::protocols::ge {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SnpFrames, BlockCheckXorsThenRotatesLeft) {
  struct Case {
    Bytes bytes;
    std::uint8_t check;
  };
  for (const Case& c :
       {Case{{}, 0x00}, Case{{0x01}, 0x02}, Case{{0x80}, 0x01}, Case{{0x01, 0x01}, 0x06}, Case{{0xFF, 0xFF}, 0x00}}) {
    EXPECT_EQ(SnpBlockCheck(c.bytes), c.check);
  }
}

// The controller's attach response: the master's frame with the turnaround digits in bytes 10, 11.
SnpAttachFrame Response(std::uint8_t d10, std::uint8_t d11) {
  SnpAttachFrame f = BuildSnpAttach(u"PLC1");
  f[10] = d10;
  f[11] = d11;
  const std::uint8_t check = SnpBlockCheck(std::span(f).first(22));
  f[22] = static_cast<std::uint8_t>("0123456789ABCDEF"[check >> 4]);
  f[23] = static_cast<std::uint8_t>("0123456789ABCDEF"[check & 0x0F]);
  return f;
}

TEST(SnpFrames, AttachAndItsResponse) {
  const SnpAttachFrame attach = BuildSnpAttach(u"ABCDEFGHIJ");
  EXPECT_EQ(Bytes(attach.begin(), attach.begin() + 18),
            (Bytes{0x1B, 'A', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', '0', 'A', '0', '0', '0', ' ', ' ', ' '}));
  EXPECT_EQ(Bytes(attach.begin() + 18, attach.begin() + 22), (Bytes{0x17, 0, 0, 0}));
  EXPECT_EQ(BuildSnpAttach(u"AB")[4], 0);

  struct Case {
    SnpAttachFrame frame;
    SnpAttachOutcome outcome;
    int turnaround;
  };
  SnpAttachFrame badCheck = Response('0', 'A');
  badCheck[5] ^= 1;
  SnpAttachFrame notHex = Response('0', 'A');
  notHex[22] = 'g';
  SnpAttachFrame nak{};
  nak[0] = kSnpNak;
  const Case cases[] = {
      {Response('0', 'A'), SnpAttachOutcome::Attached, 10},
      {Response('1', '2'), SnpAttachOutcome::Attached, 258},
      {Response('F', 'F'), SnpAttachOutcome::Attached, 3855},
      {Response('G', '0'), SnpAttachOutcome::BadFrame, 0},
      {badCheck, SnpAttachOutcome::BadFrame, 0},
      {notHex, SnpAttachOutcome::BadFrame, 0},
      {nak, SnpAttachOutcome::Refused, 0},
  };
  for (const Case& c : cases) {
    const SnpAttachReply reply = ParseSnpAttachReply(c.frame);
    EXPECT_EQ(reply.outcome, c.outcome);
    EXPECT_EQ(reply.turnaroundMs, c.turnaround);
  }
}

TEST(SnpFrames, RequestMailboxes) {
  const SnpMailbox read = BuildSnpMailboxRequest(
      {.sequence = 7, .service = kSnpReadMemory, .selector = 0x08, .offset = 0x0102, .length = 10}, {});
  EXPECT_EQ(Bytes(read.begin(), read.begin() + 18),
            (Bytes{0x1B, 'M', 0, 0, 0, 0, 0, 0, 7, 0xC0, 0x10, 0x3A, 0, 0, 0x10, 0x0A, 0, 0}));
  EXPECT_EQ(Bytes(read.begin() + 18, read.begin() + 30), (Bytes{1, 1, 0x04, 0x08, 0x02, 0x01, 10, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(read.begin() + 34, read.begin() + 39), (Bytes{0x17, 0, 0, 0, 0}));
  EXPECT_EQ(read[39], SnpBlockCheck(std::span(read).first(39)));

  const Bytes data{0x11, 0x22, 0x33, 0x44, 0x55};
  const SnpMailbox write =
      BuildSnpMailboxRequest({.service = kSnpWriteMemory, .selector = 0x46, .offset = 16, .length = 1}, data);
  EXPECT_EQ(Bytes(write.begin() + 26, write.begin() + 30), (Bytes{0x11, 0x22, 0x33, 0x44}));

  const SnpMailbox text =
      BuildSnpTextRequest({.sequence = 1, .service = kSnpWriteMemory, .selector = 0x08, .offset = 9, .length = 4}, 8);
  EXPECT_EQ(text[9], 0x80);
  EXPECT_EQ(Bytes(text.begin() + 18, text.begin() + 38),
            (Bytes{0, 1, 8, 0, 0, 0, 0, 0, 1, 1, 0x07, 0x08, 9, 0, 4, 0, 0x17, 'T', 16, 0}));

  const SnpMailbox privilege = BuildSnpPrivilegeRequest(2, 2);
  EXPECT_EQ(Bytes(privilege.begin() + 18, privilege.begin() + 22), (Bytes{1, 1, 0x21, 2}));
}

SnpMailbox Reply(std::uint8_t type, std::uint16_t textBytes = 0) {
  SnpMailbox m = BuildSnpPrivilegeRequest(0, 0);
  m[9] = type;
  for (std::uint8_t i = 0; i < 6; ++i) m[22 + i] = static_cast<std::uint8_t>(0xA0 + i);
  m[35] = textBytes != 0 ? 'T' : 0;
  m[36] = static_cast<std::uint8_t>(textBytes & 0xFF);
  m[37] = static_cast<std::uint8_t>(textBytes >> 8);
  m[39] = SnpBlockCheck(std::span(m).first(39));
  return m;
}

TEST(SnpFrames, ReplyMailboxesAndTextBuffers) {
  SnpMailbox badCheck = Reply(0xD4);
  badCheck[39] ^= 1;
  SnpMailbox notMailbox = Reply(0xD4);
  notMailbox[1] = 'T';
  notMailbox[39] = SnpBlockCheck(std::span(notMailbox).first(39));
  struct Case {
    SnpMailbox frame;
    SnpReplyKind kind;
    std::size_t textBytes;
  };
  const Case cases[] = {
      {Reply(0xD4), SnpReplyKind::DataInMailbox, 0},
      {Reply(0x94, 16), SnpReplyKind::DataInText, 16},
      {Reply(0x94, 1024), SnpReplyKind::DataInText, 1024},
      {Reply(0x94, 1025), SnpReplyKind::BadLength, 1025},
      {Reply(0x94, 7), SnpReplyKind::BadLength, 7},
      {Reply(0xD1), SnpReplyKind::Error, 0},
      {Reply(0xD1, 16), SnpReplyKind::Error, 16},
      {Reply(0x94), SnpReplyKind::Error, 0},
      {Reply(0xD4, 16), SnpReplyKind::Error, 16},
      {badCheck, SnpReplyKind::BadFrame, 0},
      {notMailbox, SnpReplyKind::BadFrame, 0},
  };
  for (const Case& c : cases) {
    const SnpMailboxReply reply = ParseSnpMailboxReply(c.frame, 1024);
    EXPECT_EQ(reply.kind, c.kind);
    EXPECT_EQ(reply.textBytes, c.textBytes);
  }
  EXPECT_EQ(ParseSnpMailboxReply(Reply(0xD4), 1024).data,
            (std::array<std::uint8_t, 6>{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5}));

  const Bytes data{1, 2, 3, 4, 5, 6, 7, 8};
  const Bytes frame = BuildSnpTextBuffer(data);
  ASSERT_EQ(frame.size(), 16u);
  EXPECT_EQ(Bytes(frame.begin() + 10, frame.end() - 1), (Bytes{0x17, 0, 0, 0, 0}));
  const auto parsed = ParseSnpTextBuffer(frame);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(Bytes(parsed->begin(), parsed->end()), data);
  Bytes wrongEnd = frame;
  wrongEnd[10] = 0;
  wrongEnd.back() = SnpBlockCheck(std::span(wrongEnd).first(wrongEnd.size() - 1));
  Bytes wrongCheck = frame;
  wrongCheck.back() ^= 1;
  for (const Bytes& bad : {wrongEnd, wrongCheck, Bytes{0x1B, 'T', 0x17}, Bytes{}})
    EXPECT_FALSE(ParseSnpTextBuffer(bad).has_value());
  EXPECT_EQ(BuildSnpTextBuffer(Bytes(600, 1)).size(), kSnpMaxTextData + kSnpTextOverhead);
}

}  // namespace
}  // namespace nx::protocols::ge
