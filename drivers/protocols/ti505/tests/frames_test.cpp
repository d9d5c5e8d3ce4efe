/*
 * Builds request frames in both framings and compares them with known bytes, then feeds replies
 * byte by byte through an assembler and judges what it collected. The two Feed helpers do this for
 * the tests: they make a new assembler, hand it every byte, and judge it whether or not a whole
 * frame was reported. A reply is good only if its length, code, data size and checksum agree with
 * the request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/protocols/ti505/nitp_frames.h"
#include "drivers/protocols/ti505/transparent_byte_frames.h"

namespace nx::ti505 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = Ti505Reply::Kind;

std::string Text(const Bytes& frame) { return {frame.begin(), frame.end()}; }

// A controller's NITP reply of `code` and `payload`, with a checksum that is right or off by one.
std::string NitpReplyText(std::uint8_t code, const Bytes& payload, int checksumError = 0) {
  // The length counts characters, not bytes: ':' and ';' are two, length and code four, the
  // checksum four, and each payload byte two more. CR and LF are not counted.
  Bytes summed{static_cast<std::uint8_t>(10 + 2 * payload.size()), code};
  summed.insert(summed.end(), payload.begin(), payload.end());
  // The error is added after the sum is taken, so a reply made wrong this way differs from a good
  // one in its checksum alone.
  const auto checksum = static_cast<std::uint16_t>(NitpChecksum(summed) + checksumError);
  summed.push_back(static_cast<std::uint8_t>(checksum >> 8));
  summed.push_back(static_cast<std::uint8_t>(checksum & 0xFF));
  std::string text = ":";
  for (const std::uint8_t b : summed) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text + ";\r\n";
}

Ti505Reply FeedNitp(const std::string& text, std::uint8_t code, std::size_t dataBytes, bool* whole = nullptr) {
  NitpReplyAssembler assembler;
  bool ended = false;
  // Take stands left of || so that it runs for every character, even after a whole frame; the
  // other way round, feeding would stop there. The flag stays set once a frame was whole.
  for (const char c : text) ended = assembler.Take(static_cast<std::uint8_t>(c)) == ReplyFeed::Whole || ended;
  if (whole != nullptr) *whole = ended;
  return JudgeNitpReply(assembler, code, dataBytes);
}

TEST(NitpFrames, RequestsCarryTheirLengthCodeAndChecksum) {
  // A read of V1-V14: fourteen address words from 0000.
  Bytes body;
  // 14 words are 28 bytes, 56 characters, and with the fixed ten the frame has 66, which is the
  // 0x42 at its head.
  for (std::uint8_t word = 0; word < 14; ++word) body.insert(body.end(), {0x00, word});
  const std::string read = Text(NitpFrame(1, body));
  EXPECT_EQ(read.size(), 66u);
  EXPECT_EQ(read.substr(0, 5), ":4201");
  EXPECT_EQ(read.substr(5, 8), "00000001");
  // The last address word starts at 5 + 13 * 4 = 57.
  EXPECT_EQ(read.substr(57, 4), "000D");
  // 0x4201 plus 0 to 13 is 0x425C; its two's complement closes the frame.
  EXPECT_EQ(read.substr(61), "BDA4;");

  // A DTB write (a drum byte and a value word) has an odd byte count: the lone last byte sums
  // as a high byte.
  const Bytes dtb{0x01, 0x00, 0x05};
  const std::string write = Text(NitpFrame(11, dtb));
  EXPECT_EQ(write.size(), 16u);
  EXPECT_EQ(write.substr(0, 11), ":100B010005");
  EXPECT_EQ(write.substr(11), "E9F5;");  // -(0x100B + 0x0100 + 0x0500)

  // The length must fit in one byte: 122 bytes give 10 + 244 = 254, while 123 would give 256, and
  // the result is an empty frame.
  EXPECT_TRUE(NitpFrame(2, Bytes(123, 0)).empty());
  EXPECT_EQ(NitpFrame(2, Bytes(122, 0)).size(), 254u);
}

TEST(NitpFrames, RepliesAreJudgedByLengthCodeDataAndChecksum) {
  const Bytes data{0x12, 0x34, 0xAB, 0xCD};
  bool whole = false;
  const Ti505Reply good = FeedNitp(NitpReplyText(1, data), 1, 4, &whole);
  EXPECT_TRUE(whole);
  ASSERT_EQ(good.kind, Kind::Good);
  EXPECT_EQ(good.data, data);
  // Lower-case hex and a stray ':' inside are taken.
  std::string lower = NitpReplyText(1, data);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(FeedNitp(lower, 1, 4).kind, Kind::Good);

  // Code 0 marks an error reply, so it is accepted although the request had code 1, and its single
  // byte is the error code.
  const Ti505Reply error = FeedNitp(NitpReplyText(0, Bytes{17}), 1, 4);
  EXPECT_EQ(error.kind, Kind::Error);
  EXPECT_EQ(error.errorCode, 17);
  // A write is answered by its code alone, so no data is awaited.
  EXPECT_EQ(FeedNitp(NitpReplyText(2, {}), 2, 0).kind, Kind::Good);

  struct Case {
    const char* what;
    std::string text;
  };
  std::string wrongLength = NitpReplyText(1, data);
  // Four data bytes make the length 0x12; this turns it into 0x22 while the text keeps its size.
  wrongLength[1] = '2';
  std::string notHex = NitpReplyText(1, data);
  // Index 6 is the second digit of the first data byte, after ':', the length and the code.
  notHex[6] = 'G';
  // Each row is judged for code 1 with four data bytes. In the CR row the character replaced is
  // the one just before the line feed.
  const std::vector<Case> bad{
      {"checksum", NitpReplyText(1, data, 1)},
      {"another code", NitpReplyText(3, data)},
      {"less data", NitpReplyText(1, Bytes{0x12, 0x34})},
      {"length byte", wrongLength},
      {"not hex", notHex},
      {"error without a code", NitpReplyText(0, {})},
      {"no CR after ';'", NitpReplyText(1, data).replace(NitpReplyText(1, data).size() - 2, 1, "X")},
      {"too long", ":" + std::string(200, '0') + ";\r\n"},
  };
  for (const Case& c : bad) EXPECT_EQ(FeedNitp(c.text, 1, 4).kind, Kind::Bad) << c.what;
}

TEST(NitpFrames, TheAssemblerWaitsForCarriageReturnAndLineFeed) {
  NitpReplyAssembler assembler;
  for (const char c : std::string(":0A02F5FE;"))
    EXPECT_EQ(assembler.Take(static_cast<std::uint8_t>(c)), ReplyFeed::Pending);
  // Neither ';' nor CR completes the frame; the line feed does. The judge reads the assembler's
  // text, so Reset has to come after it.
  EXPECT_EQ(assembler.Take('\r'), ReplyFeed::Pending);
  EXPECT_EQ(assembler.Take('\n'), ReplyFeed::Whole);
  EXPECT_EQ(JudgeNitpReply(assembler, 2, 0).kind, Kind::Good);
  assembler.Reset();
  EXPECT_TRUE(assembler.Text().empty());
}

Ti505Reply FeedTransparent(const Bytes& bytes, std::uint8_t code, std::size_t dataBytes, bool* whole = nullptr) {
  TransparentByteReplyAssembler assembler;
  bool ended = false;
  // As in FeedNitp, Take comes first so that every byte is fed.
  for (const std::uint8_t b : bytes) ended = assembler.Take(b) == ReplyFeed::Whole || ended;
  if (whole != nullptr) *whole = ended;
  return JudgeTransparentByteReply(assembler, code, dataBytes);
}

TEST(TransparentByteFrames, ChecksumAndFrames) {
  // A: 3F 3F 45 46; B: 3F 7E C3 109 -> 0A; the first byte is ~(46 + 0A).
  EXPECT_EQ(ComputeTransparentByteChecksum(Bytes{0x3F, 0x00, 0x06, 0x01}), (std::array<std::uint8_t, 2>{0xAF, 0x0A}));
  // With no payload the frame is six bytes: '?', a zero, the length, the code and two checksum
  // bytes. The third byte counts all six.
  EXPECT_EQ(TransparentByteFrame(1, {}), (Bytes{0x3F, 0x00, 0x06, 0x01, 0xAF, 0x0A}));
  // Both sums fold their carries back in.
  EXPECT_EQ(ComputeTransparentByteChecksum(Bytes{0xFF, 0xFF}), (std::array<std::uint8_t, 2>{0x00, 0xFF}));
  const Bytes read = TransparentByteFrame(1, Bytes{0x00, 0x05});
  EXPECT_EQ(read.size(), 8u);
  EXPECT_EQ(read[2], 8);
  // 249 payload bytes and the fixed six make 255, the most a length byte can hold; one more gives
  // an empty frame.
  EXPECT_TRUE(TransparentByteFrame(1, Bytes(250, 0)).empty());
  EXPECT_EQ(TransparentByteFrame(1, Bytes(249, 0)).size(), 255u);
}

TEST(TransparentByteFrames, RepliesAreJudgedByLengthCodeDataAndChecksum) {
  const Bytes data{0x12, 0x34};
  // Replies have the layout of requests, so the request builder also makes the replies here.
  Bytes good = TransparentByteFrame(1, data);
  good.insert(good.begin(), {0x00, 0x55});  // noise before '?' is dropped
  bool whole = false;
  const Ti505Reply judged = FeedTransparent(good, 1, 2, &whole);
  EXPECT_TRUE(whole);
  ASSERT_EQ(judged.kind, Kind::Good);
  EXPECT_EQ(judged.data, data);

  const Ti505Reply error = FeedTransparent(TransparentByteFrame(0, Bytes{2}), 1, 2);
  EXPECT_EQ(error.kind, Kind::Error);
  EXPECT_EQ(error.errorCode, 2);
  EXPECT_EQ(FeedTransparent(TransparentByteFrame(4, {}), 4, 0).kind, Kind::Good);

  Bytes badChecksum = TransparentByteFrame(1, data);
  // The last byte is the second checksum byte, so the rest of the frame stays as it was.
  badChecksum.back() ^= 1;
  EXPECT_EQ(FeedTransparent(badChecksum, 1, 2).kind, Kind::Bad);
  // The three frames from here on have right checksums and fail for another code, for one data
  // byte where two are awaited, and for an error reply without its error code.
  EXPECT_EQ(FeedTransparent(TransparentByteFrame(3, data), 1, 2).kind, Kind::Bad);
  EXPECT_EQ(FeedTransparent(TransparentByteFrame(1, Bytes{0x12}), 1, 2).kind, Kind::Bad);
  EXPECT_EQ(FeedTransparent(TransparentByteFrame(0, {}), 1, 2).kind, Kind::Bad);
  // A length byte too short for a frame ends the reply at once.
  EXPECT_EQ(FeedTransparent(Bytes{0x3F, 0x00, 0x02}, 1, 2, &whole).kind, Kind::Bad);
  // The frame is reported whole although it is bad, so a receiver does not go on waiting for bytes
  // that the length rules out.
  EXPECT_TRUE(whole);
}

}  // namespace
}  // namespace nx::ti505
