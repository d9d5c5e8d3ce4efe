/*
 * Checks the K-sequence request frames byte by byte and drives the reply assembler with whole and
 * damaged replies. Replies are built here by an independent helper, so the assembler is tested
 * against a layout spelled out in the test. Expect has to come before each reply: it names the
 * response code awaited and makes the assembler ready again after the previous one.
 */
#include "drivers/protocols/koyo/ksequence_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::koyo {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Feed = KSequenceReplyAssembler::Feed;

// A station's reply: STX, the count, the code, the data, ETX and the check.
Bytes Reply(std::uint8_t code, const Bytes& data) {
  // The count includes the response code, so a reply without data counts 1. It is sent low byte
  // first.
  const auto count = static_cast<std::uint16_t>(data.size() + 1);
  Bytes reply{0x02, static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8), code};
  reply.insert(reply.end(), data.begin(), data.end());
  std::uint8_t check = 0;
  // The check starts after STX and is finished before ETX is appended, so neither control byte is
  // part of it. For code 0xC6 with data 0x88 it is 0x02 ^ 0x00 ^ 0xC6 ^ 0x88 = 0x4C.
  for (std::size_t i = 1; i < reply.size(); ++i) check ^= reply[i];
  reply.push_back(0x03);
  reply.push_back(check);
  return reply;
}

// Stops at the first byte that settles the reply, as a reader of the line would. Pending as the
// result means the bytes ran out first.
Feed FeedAll(KSequenceReplyAssembler& assembler, const Bytes& bytes) {
  Feed last = Feed::Pending;
  for (const std::uint8_t b : bytes) {
    last = assembler.Take(b);
    if (last != Feed::Pending) break;
  }
  return last;
}

TEST(KSequenceFrames, EnquiryAndRequestFrames) {
  EXPECT_EQ(KSequenceEnquiry(1), (std::array<std::uint8_t, 3>{'K', 0x21, 0x05}));
  // The LRC covers the command byte up to the last byte before ETB.
  EXPECT_EQ(KSequenceRead(0x0400, 2), (Bytes{0x01, 0x40, 0x01, 0x04, 0x00, 0x02, 0x17, 0x40 ^ 0x01 ^ 0x04 ^ 0x02}));
  EXPECT_EQ(KSequenceBit(true, 0xF005), (Bytes{0x01, 0x44, 0x01, 0xF0, 0x05, 0x17, 0x44 ^ 0x01 ^ 0xF0 ^ 0x05}));
  EXPECT_EQ(KSequenceBit(false, 0xF005), (Bytes{0x01, 0x45, 0x01, 0xF0, 0x05, 0x17, 0x45 ^ 0x01 ^ 0xF0 ^ 0x05}));
  const Bytes data{0x34, 0x12, 0x78, 0x56};
  // The address goes high byte first and the count is in words, so four data bytes count 2. The
  // data bytes themselves are sent in the order given.
  EXPECT_EQ(KSequenceWrite(0x0400, data), (Bytes{0x01, 0x46, 0x01, 0x04, 0x00, 0x02, 0x34, 0x12, 0x78, 0x56, 0x17,
                                                 0x46 ^ 0x01 ^ 0x04 ^ 0x02 ^ 0x34 ^ 0x12 ^ 0x78 ^ 0x56}));
}

TEST(KSequenceFrames, WritesOfNoWholeWordsOrTooManyAreRefused) {
  EXPECT_TRUE(KSequenceWrite(0, Bytes{}).empty());
  EXPECT_TRUE(KSequenceWrite(0, Bytes{1, 2, 3}).empty());
  // The limit is in words and the argument in bytes: one word above it is refused, and exactly the
  // limit is accepted below.
  EXPECT_TRUE(KSequenceWrite(0, Bytes(2 * kMaxKSequenceWords + 2, 0)).empty());
  EXPECT_FALSE(KSequenceWrite(0, Bytes(2 * kMaxKSequenceWords, 0)).empty());
}

TEST(KSequenceFrames, ReplyCodesOfRequests) {
  // A reply code is the request's command byte with its top bit set, 0x40 giving 0xC0. Zero stands
  // for a frame with an unknown command, a wrong first byte or no bytes.
  EXPECT_EQ(KSequenceReplyCode(KSequenceRead(0, 1)), 0xC0);
  EXPECT_EQ(KSequenceReplyCode(KSequenceBit(true, 0)), 0xC4);
  EXPECT_EQ(KSequenceReplyCode(KSequenceBit(false, 0)), 0xC5);
  EXPECT_EQ(KSequenceReplyCode(KSequenceWrite(0, Bytes{0, 0})), 0xC6);
  EXPECT_EQ(KSequenceReplyCode(Bytes{0x01, 0x47}), 0);
  EXPECT_EQ(KSequenceReplyCode(Bytes{0x02, 0x40}), 0);
  EXPECT_EQ(KSequenceReplyCode(Bytes{}), 0);
}

TEST(KSequenceFrames, AssemblerTakesAGoodReplyAndKeepsItsData) {
  KSequenceReplyAssembler assembler;
  assembler.Expect(0xC0);
  const Bytes data{0x04, 0x00, 0x34, 0x12};
  EXPECT_EQ(FeedAll(assembler, Reply(0xC0, data)), Feed::Whole);
  EXPECT_EQ(Bytes(assembler.Data().begin(), assembler.Data().end()), data);
  // A reply without data goes straight to its ETX.
  assembler.Expect(0xC4);
  EXPECT_EQ(FeedAll(assembler, Reply(0xC4, {})), Feed::Whole);
  EXPECT_TRUE(assembler.Data().empty());
  // Bytes after the end are of no use.
  EXPECT_EQ(assembler.Take(0x02), Feed::Bad);
}

TEST(KSequenceFrames, AssemblerRefusesDamagedReplies) {
  // The good reply is 02 02 00 C6 88 03 4C, so index 3 is the code, 5 the ETX and 6 the check.
  const Bytes good = Reply(0xC6, {0x88});
  struct Case {
    const char* what;
    Bytes reply;
  };
  std::vector<Case> cases;
  Bytes b = good;
  b[0] = 0x01;
  cases.push_back({"no STX", b});
  b = good;
  b[3] = 0xC0;
  cases.push_back({"another response code", b});
  b = good;
  b[5] = 0x17;
  cases.push_back({"no ETX", b});
  b = good;
  b[6] ^= 0x01;
  cases.push_back({"a wrong check", b});
  // The count includes the code, so zero can never be right.
  cases.push_back({"a count of zero", Bytes{0x02, 0x00, 0x00, 0xC6}});
  // The count is 0x0402 = 1026, the code and 1025 data bytes. It has to be refused on its high
  // byte, since no further bytes are fed.
  cases.push_back({"a count beyond the data limit", Bytes{0x02, 0x02, 0x04}});
  for (const Case& c : cases) {
    KSequenceReplyAssembler assembler;
    assembler.Expect(0xC6);
    EXPECT_EQ(FeedAll(assembler, c.reply), Feed::Bad) << c.what;
  }
}

}  // namespace
}  // namespace nx::koyo
