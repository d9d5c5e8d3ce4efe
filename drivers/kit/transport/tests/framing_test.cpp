/*
 * Feeds byte vectors straight to the length-field and terminator framers and to the matchers that
 * pair replies with requests by number. A framer's Scan looks at the front of the bytes, and its
 * status and length are checked together. A matcher keeps state: Expect or OnRequest sets the
 * number awaited, and Judge then accepts, drops or fails a frame against it. The order of calls is
 * therefore part of what the matcher tests check, while the rows of the framer tables stand alone.
 */
#include "drivers/kit/transport/framing.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Status = Framer::Status;

// A frame's length is the header's, plus the field, plus the adjustment: 6 + 3 + 0 = 9 for the
// MBAP-like header, 2 + 2 + 1 = 5 for the one-byte field.
TEST(LengthFieldFramer, CutsFramesByTheirHeader) {
  // An MBAP-like header: 6 bytes, the count of what follows it from byte 4 on (the unit
  // byte of the header included), at least one byte and at most 260 in all.
  const LengthFieldFramer mbap(
      {.headerLength = 6, .offset = 4, .width = 2, .adjust = 0, .minFrame = 8, .maxFrame = 260});
  // A one-byte field, low byte first in a two-byte one, a count of the whole frame.
  const LengthFieldFramer small({.headerLength = 2, .offset = 1, .width = 1, .adjust = 1, .maxFrame = 16});
  // Read high byte first, the field 2, 0 would be 512 instead of 2.
  const LengthFieldFramer littleEndian({.headerLength = 3, .offset = 1, .width = 2, .bigEndian = false});
  // The field counts the header as well, so -4 takes it off: 4 + 6 - 4 = 6. A field of 2 gives a
  // frame shorter than its own header, which is bad though no least length is set.
  const LengthFieldFramer whole({.headerLength = 4, .offset = 0, .width = 2, .adjust = -4});
  struct Case {
    const char* name;
    const LengthFieldFramer& framer;
    Bytes bytes;
    Status status;
    std::size_t length;
  };
  // NeedMore reports 0 even once the length is known. A bad frame reports its length only when it
  // is too long, so that the rest can be drained: 6 + 65535 = 65541, a sum that no longer fits in
  // 16 bits.
  const Case cases[] = {
      {"header not whole", mbap, {0, 1, 0, 0, 0}, Status::NeedMore, 0},
      {"body not whole", mbap, {0, 1, 0, 0, 0, 3, 1, 3}, Status::NeedMore, 0},
      {"whole", mbap, {0, 1, 0, 0, 0, 3, 1, 3, 4}, Status::Frame, 9},
      {"whole with the next behind", mbap, {0, 1, 0, 0, 0, 2, 1, 3, 0, 2}, Status::Frame, 8},
      {"shorter than the least", mbap, {0, 1, 0, 0, 0, 1, 1}, Status::Bad, 0},
      {"longer than the most, drained whole", mbap, {0, 1, 0, 0, 0x01, 0x00}, Status::Bad, 262},
      {"largest field", mbap, {0, 1, 0, 0, 0xFF, 0xFF}, Status::Bad, 65541},
      {"one-byte field and an adjustment", small, {7, 2, 0xA, 0xB}, Status::NeedMore, 0},
      {"one-byte field whole", small, {7, 2, 0xA, 0xB, 0xC}, Status::Frame, 5},
      {"low byte first", littleEndian, {9, 2, 0, 0xA, 0xB}, Status::Frame, 5},
      {"a count of the whole frame", whole, {0, 6, 0, 0, 1, 2}, Status::Frame, 6},
      {"a whole frame shorter than its header", whole, {0, 2, 0, 0}, Status::Bad, 0},
  };
  for (const Case& c : cases) {
    const Framer::Result result = c.framer.Scan(c.bytes);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.length, c.length) << c.name;
  }
}

TEST(TerminatorFramer, EndsFramesAtTheTerminatorWithinTheCap) {
  const Bytes crlf{'\r', '\n'};
  // The cap counts the terminator: six characters and CR LF make 8 and pass, seven make 9 and
  // fail. Eight bytes without a terminator are bad already, as no later one could end within the
  // cap.
  const TerminatorFramer framer(crlf, 8);
  struct Case {
    const char* name;
    Bytes bytes;
    Status status;
    std::size_t length;
  };
  const Case cases[] = {
      {"nothing yet", {}, Status::NeedMore, 0},
      {"half a terminator", {'O', 'K', '\r'}, Status::NeedMore, 0},
      {"a frame", {'O', 'K', '\r', '\n', 'X'}, Status::Frame, 4},
      {"only a terminator", {'\r', '\n'}, Status::Frame, 2},
      {"exactly the cap", {'1', '2', '3', '4', '5', '6', '\r', '\n'}, Status::Frame, 8},
      {"beyond the cap", {'1', '2', '3', '4', '5', '6', '7', '\r', '\n'}, Status::Bad, 0},
      {"the cap without a terminator", {'1', '2', '3', '4', '5', '6', '7', '8'}, Status::Bad, 0},
  };
  for (const Case& c : cases) {
    const Framer::Result result = framer.Scan(c.bytes);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.length, c.length) << c.name;
  }
}

TEST(NumberMatcher, AcceptsTheCurrentNumberDropsStaleOnesAndFailsOthers) {
  NumberMatcher matcher({.offset = 0, .width = 2, .bigEndian = false}, 2);
  const auto frame = [](std::uint16_t number) {
    return Bytes{static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8), 0xAA};
  };
  EXPECT_EQ(matcher.Judge(frame(1)), Matcher::Verdict::FailTry) << "nothing is expected before a request";
  matcher.Expect(0xFFFF);
  EXPECT_EQ(matcher.Judge(frame(0xFFFF)), Matcher::Verdict::Accept);
  matcher.Expect(0);  // modulo 65536
  // The numbers awaited so far are 0xFFFF, 0 and 1, so both earlier ones lie in the window of two,
  // across the wrap. The next Expect pushes 0xFFFF out.
  matcher.Expect(1);
  EXPECT_EQ(matcher.Judge(frame(1)), Matcher::Verdict::Accept);
  EXPECT_EQ(matcher.Judge(frame(0)), Matcher::Verdict::Drop);
  EXPECT_EQ(matcher.Judge(frame(0xFFFF)), Matcher::Verdict::Drop) << "within the stale window of two";
  matcher.Expect(2);
  EXPECT_EQ(matcher.Judge(frame(0xFFFF)), Matcher::Verdict::FailTry) << "out of the window";
  EXPECT_EQ(matcher.Judge(frame(7)), Matcher::Verdict::FailTry);
  EXPECT_EQ(matcher.Judge(Bytes{2}), Matcher::Verdict::FailTry) << "too short for its number";
}

TEST(NumberMatcher, AReaderFindsANumberBehindFieldsOfVaryingLength) {
  // A length byte, that many bytes, then the number in one byte: a number at no fixed place.
  NumberMatcher matcher([](std::span<const std::uint8_t> frame, std::uint32_t& number) {
    // The empty check comes first because the length byte is read next. The frame needs that byte,
    // the text and the number: 3 + 2 = 5 bytes for the first request, its number at index 4.
    if (frame.empty() || frame.size() < std::size_t{frame[0]} + 2) return false;
    number = frame[frame[0] + 1u];
    return true;
  });
  matcher.OnRequest(Bytes{3, 'a', 'b', 'c', 9});
  EXPECT_EQ(matcher.Expected(), 9u) << "read from the request";
  EXPECT_EQ(matcher.Judge(Bytes{1, 'x', 9}), Matcher::Verdict::Accept);
  // 8 comes just before 9, but no request carried it, so it fails instead of counting as stale.
  EXPECT_EQ(matcher.Judge(Bytes{0, 8}), Matcher::Verdict::FailTry);
  matcher.OnRequest(Bytes{0, 10});
  EXPECT_EQ(matcher.Judge(Bytes{2, 'x', 'y', 9}), Matcher::Verdict::Drop) << "the one before is stale";
  EXPECT_EQ(matcher.Judge(Bytes{5, 'x'}), Matcher::Verdict::FailTry) << "no number where the reader looks";
}

// Staleness here follows from the distance alone, not from which requests were made: with 5
// awaited, 0 is dropped though never asked for.
TEST(SerialNumberMatcher, EarlierNumbersAreStaleLaterOnesFailAcrossTheWrap) {
  SerialNumberMatcher matcher(
      [](std::span<const std::uint8_t> frame, std::uint32_t& number) {
        return ReadNumber(frame, {.offset = 0, .width = 2, .bigEndian = false}, number);
      },
      16);
  const auto frame = [](std::uint16_t number) {
    return Bytes{static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8)};
  };
  EXPECT_EQ(matcher.Judge(frame(0)), Matcher::Verdict::FailTry) << "nothing is expected before a request";
  struct Case {
    std::uint16_t expected;
    std::uint16_t reply;
    Matcher::Verdict verdict;
  };
  // Up to half the range behind counts as earlier. From 0x8001 to 1 is 0x8000 steps modulo 65536,
  // so it is dropped; from 0x8000 it is 0x8001 steps, so that one counts as later and fails.
  const Case cases[] = {
      {5, 5, Matcher::Verdict::Accept},       {5, 4, Matcher::Verdict::Drop},
      {5, 6, Matcher::Verdict::FailTry},      {5, 0, Matcher::Verdict::Drop},
      {0, 0xFFFF, Matcher::Verdict::Drop},    {0, 0xFFFE, Matcher::Verdict::Drop},
      {0xFFFF, 0, Matcher::Verdict::FailTry}, {0xFFFF, 0xFFFF, Matcher::Verdict::Accept},
      {1, 0x8001, Matcher::Verdict::Drop},    {1, 0x8000, Matcher::Verdict::FailTry},
  };
  for (const Case& c : cases) {
    matcher.OnRequest(frame(c.expected));
    EXPECT_EQ(matcher.Expected(), c.expected);
    EXPECT_EQ(matcher.Judge(frame(c.reply)), c.verdict) << c.expected << " " << c.reply;
  }
  EXPECT_EQ(matcher.Judge(Bytes{1}), Matcher::Verdict::FailTry) << "too short for its number";
}

TEST(SerialNumberMatcher, SerialOrderOfOtherWidths) {
  // From 0xFF to 0 is one step modulo 256, so 0xFF is the earlier; the other way round it is 255
  // steps, past half the range.
  EXPECT_TRUE(SerialBefore(0xFF, 0x00, 8));
  EXPECT_FALSE(SerialBefore(0x00, 0xFF, 8));
  EXPECT_FALSE(SerialBefore(7, 7, 8));
  // At 32 bits the numbers fill their whole type, so a mask made by shifting a 32-bit one by the
  // width would be undefined.
  EXPECT_TRUE(SerialBefore(0xFFFFFFFFu, 0, 32));
  EXPECT_FALSE(SerialBefore(1, 0, 32));
}

}  // namespace
}  // namespace nx::kit
