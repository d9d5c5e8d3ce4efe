// The ROC frames byte for byte (the CRC's check value, the log-in with and without an access
// level, a block read, a Float write, both clock forms) and the test of replies: every
// disagreement of length, CRC, address or opcode named, error pairs, and the assembler's refusal
// of a reply longer than its buffer.
#include "drivers/protocols/roc/roc_frames.h"

#include <gtest/gtest.h>

#include <string_view>

#include "drivers/protocols/roc/reply_assembler.h"

namespace nx::protocols::roc {
namespace {

// The host's unit and group differ from each other and from the device's, so a frame that swaps
// them, or swaps sender and receiver, no longer matches the expected bytes.
constexpr Route kRoute{.deviceUnit = 240, .deviceGroup = 240, .hostUnit = 1, .hostGroup = 3};

// Drops the two CRC bytes. The frame must hold at least two bytes, so the empty result of a
// refused request must not come here.
Bytes Body(const Bytes& frame) { return {frame.begin(), frame.end() - 2}; }

TEST(RocFrames, TheCrcIsCrc16Arc) {
  // The nine characters are the customary check input of a CRC; the view's length leaves out the
  // terminating zero, which would change the result.
  constexpr std::string_view text = "123456789";
  const Bytes bytes(text.begin(), text.end());
  EXPECT_EQ(FrameCrc(bytes), 0xBB3D);
}

TEST(RocFrames, GoldenRequests) {
  struct Case {
    const char* name;
    std::uint8_t opcode;
    Bytes data;
    // The expected frame without its CRC, which the loop below works out for itself.
    Bytes body;
  };
  // The sixth byte of each body is the data length. The password 1000 is 0x03E8 and goes out as E8
  // 03; 1.5 is 0x3FC00000 and goes out as 00 00 C0 3F, its length 8 being the count, three address
  // bytes and four value bytes. The clocks run from the second up to the year: 2009 becomes 9,
  // 2007 is 0x07D7 and becomes D7 07.
  const Case cases[] = {
      {"log-in", kOpLogin, LoginData("LOI", 1000, std::nullopt), {240, 240, 1, 3, 17, 5, 'L', 'O', 'I', 0xE8, 0x03}},
      {"log-in with its access level",
       kOpLogin,
       LoginData("AB", 7, 3),
       {240, 240, 1, 3, 17, 6, 'A', 'B', ' ', 0x07, 0x00, 0x03}},
      {"a block read", kOpReadParameters, ReadParametersData(1, 2, 5, 13), {240, 240, 1, 3, 167, 4, 1, 2, 5, 13}},
      {"a Float write of 1.5",
       kOpWriteParameters,
       WriteParametersData(std::array{ParameterWrite{1, 0, 13, {0x00, 0x00, 0xC0, 0x3F}}}),
       {240, 240, 1, 3, 181, 8, 1, 1, 0, 13, 0x00, 0x00, 0xC0, 0x3F}},
      {"the ROC clock",
       kOpSetTime,
       SetTimeData({.year = 2009, .month = 3, .day = 5, .hour = 10, .minute = 20, .second = 30}, YearForm::TwoDigits),
       {240, 240, 1, 3, 8, 6, 30, 20, 10, 5, 3, 9}},
      {"the ROC Plus clock",
       kOpSetTime,
       SetTimeData({.year = 2007, .month = 12}, YearForm::Word),
       {240, 240, 1, 3, 8, 7, 0, 0, 0, 1, 12, 0xD7, 0x07}},
  };
  for (const Case& c : cases) {
    const Bytes frame = Request(kRoute, c.opcode, c.data);
    EXPECT_EQ(Body(frame), c.body) << c.name;
    // The CRC covers header and data alike. FrameCrc is held to its known value in the test above,
    // so it can serve as the measure here.
    const std::uint16_t crc = FrameCrc(Body(frame));
    EXPECT_EQ(frame[frame.size() - 2], crc & 0xFF) << c.name;
    EXPECT_EQ(frame[frame.size() - 1], crc >> 8) << c.name;
    EXPECT_EQ(FrameLength(frame), frame.size()) << c.name;
  }
  // 256 is the first size that the one length byte cannot express.
  EXPECT_TRUE(Request(kRoute, kOpWriteParameters, Bytes(256)).empty()) << "more than 255 data bytes";
}

TEST(RocFrames, EveryReplyIsTestedWhole) {
  // 13 bytes: six of header, the four echoed request bytes (type 1, logical 0, count 1, first 3),
  // one value byte and the CRC.
  const Bytes good = Reply(kRoute, kOpReadParameters, Bytes{1, 0, 1, 3, 0x2A});
  EXPECT_EQ(CheckReply(good, kRoute, kOpReadParameters).cause, ReplyCause::Ok);
  EXPECT_EQ(CheckReply(good, kRoute, kOpReadParameters).data.size(), 5u);
  EXPECT_TRUE(EchoesRead(CheckReply(good, kRoute, kOpReadParameters).data, 1, 0, 1, 3));
  EXPECT_FALSE(EchoesRead(CheckReply(good, kRoute, kOpReadParameters).data, 1, 0, 1, 4));

  // Changes one byte of the good reply. With `fixCrc` the frame is rebuilt from its opcode and
  // data only, so a change to an address or length byte would be lost; the wrong-address case is
  // therefore built by hand below.
  const auto with = [&](std::size_t at, std::uint8_t value, bool fixCrc) {
    Bytes frame = good;
    frame[at] = value;
    if (fixCrc) frame = Reply(kRoute, frame[4], Bytes(frame.begin() + 6, frame.end() - 2));
    return frame;
  };
  Bytes otherHost = good;
  // Byte 0 is the destination unit, which is the host's 1 in a reply.
  otherHost[0] = 2;
  // The CRC is computed anew so that the address is the only thing wrong with the frame.
  const Bytes fixedOtherHost = [&] {
    Bytes f(otherHost.begin(), otherHost.end() - 2);
    const std::uint16_t crc = FrameCrc(f);
    f.push_back(crc & 0xFF);
    f.push_back(crc >> 8);
    return f;
  }();
  struct Case {
    const char* name;
    Bytes frame;
    ReplyCause cause;
  };
  // The announced length is 13 bytes, so 12 are too short and 14 too long. The wrong CRC comes
  // from turning the echoed count at byte 8 from 1 into 9 and keeping the old CRC.
  const Case cases[] = {
      {"a wrong CRC", with(8, 9, false), ReplyCause::BadCrc},
      {"another host's, CRC fixed", fixedOtherHost, ReplyCause::WrongAddress},
      {"another opcode", with(4, kOpWriteParameters, true), ReplyCause::WrongOpcode},
      {"an error reply", Reply(kRoute, kOpError, Bytes{5, 1}), ReplyCause::ErrorReply},
      {"cut short", Bytes(good.begin(), good.end() - 1), ReplyCause::Short},
      {"a byte behind it",
       [&] {
         Bytes f = good;
         f.push_back(0);
         return f;
       }(),
       ReplyCause::Long},
      {"no whole header", Bytes{1, 3, 240}, ReplyCause::Short},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckReply(c.frame, kRoute, kOpReadParameters).cause, c.cause) << c.name;

  // Five data bytes give the pairs 3/5 and 21/2, and the last 7 is left over. The log-in code
  // stands in the second pair, so looking at the first alone would miss it.
  const Bytes error = Reply(kRoute, kOpError, Bytes{3, 5, 21, 2, 7});
  const auto pairs = ErrorPairs(CheckReply(error, kRoute, kOpLogin).data);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[1].code, 21);
  EXPECT_EQ(pairs[1].offset, 2);
  EXPECT_TRUE(AsksForLogin(pairs));
  EXPECT_FALSE(AsksForLogin(ErrorPairs(Bytes{3, 5})));
  EXPECT_TRUE(AsksForLogin(ErrorPairs(Bytes{20, 5})));
  EXPECT_EQ(FirstErrorCode(Bytes{3, 5}), 3);
}

TEST(RocFrames, TheAssemblerCutsByTheLengthByteAndRefusesWhatItCannotHold) {
  ReplyAssembler assembler;
  // The capacity is far above the 8 bytes of a reply without data, so the end has to come from the
  // length byte and not from a full buffer.
  assembler.Listen(248);
  const Bytes frame = Reply(kRoute, kOpLogin, {});
  for (std::size_t i = 0; i + 1 < frame.size(); ++i)
    EXPECT_EQ(assembler.Take(frame[i]), ReplyAssembler::Result::Pending);
  EXPECT_EQ(assembler.Take(frame.back()), ReplyAssembler::Result::Whole);
  EXPECT_EQ(Bytes(assembler.Frame().begin(), assembler.Frame().end()), frame);

  // 250 data bytes make a 258-byte frame: refused at the header, beyond a 256-byte buffer.
  assembler.Listen(256);
  // The length byte is the sixth, so the first five bytes are still pending and the refusal comes
  // with the last one, before any data byte.
  const Bytes head{1, 3, 240, 240, 167, 250};
  for (std::size_t i = 0; i + 1 < head.size(); ++i) EXPECT_EQ(assembler.Take(head[i]), ReplyAssembler::Result::Pending);
  EXPECT_EQ(assembler.Take(head.back()), ReplyAssembler::Result::TooLong);
  EXPECT_EQ(assembler.Take(0), ReplyAssembler::Result::Pending) << "nothing more until it listens again";
}

// The simulator's side: a request is taken from any host, but only when it is for the unit.
TEST(RocFrames, ARequestIsTakenFromAnyHostForItsUnitOnly) {
  // The host 7/9 appears nowhere in the checks below, which name only the unit and group the
  // request is meant for.
  const Bytes request =
      Request({.deviceUnit = 240, .deviceGroup = 240, .hostUnit = 7, .hostGroup = 9}, kOpGeneralConfig, {});
  EXPECT_EQ(CheckRequest(request, 240, 240).cause, ReplyCause::Ok);
  EXPECT_EQ(CheckRequest(request, 240, 241).cause, ReplyCause::WrongAddress);
  Bytes broken = request;
  // One flipped bit in the CRC's high byte leaves length and destination right.
  broken.back() ^= 0x01;
  EXPECT_EQ(CheckRequest(broken, 240, 240).cause, ReplyCause::BadCrc);
  // Five bytes are one short of a header, so not even the length byte is there.
  EXPECT_EQ(CheckRequest(Bytes(request.begin(), request.begin() + 5), 240, 240).cause, ReplyCause::Short);
}

}  // namespace
}  // namespace nx::protocols::roc
