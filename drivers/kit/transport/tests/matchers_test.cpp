#include "drivers/kit/transport/matchers.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Verdict = Matcher::Verdict;

// A frame with a two-byte sequence number, low byte first, and a kind byte.
Bytes Frame(std::uint16_t number, std::uint8_t kind = 0x00) {
  return {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8), kind};
}

constexpr NumberField kLowFirst{.offset = 0, .width = 2, .bigEndian = false};

TEST(SequenceMatcher, ComparesModulo65536AndDropsTheStaleWindow) {
  SequenceMatcher matcher({.field = kLowFirst, .staleWindow = 2}, 0xFFFE);
  EXPECT_EQ(matcher.Judge(Frame(0)), Verdict::FailTry) << "nothing is expected before a request";
  struct Case {
    const char* name;
    std::uint16_t number;
    Verdict verdict;
  };
  // Each attempt gets a number of its own: 0xFFFE, 0xFFFF, then 0 and 1 after the wrap.
  for (int attempt = 0; attempt < 3; ++attempt)
    matcher.OnRequest(Frame(static_cast<std::uint16_t>(matcher.NewNumber())));
  EXPECT_EQ(matcher.Expected(), 0u);
  matcher.OnRequest(Frame(static_cast<std::uint16_t>(matcher.NewNumber())));
  ASSERT_EQ(matcher.Expected(), 1u);
  const Case cases[] = {
      {"this attempt's", 1, Verdict::Accept},
      {"repeated", 1, Verdict::Accept},
      {"one behind, across the wrap of nothing", 0, Verdict::Drop},
      {"two behind, across the wrap", 0xFFFF, Verdict::Drop},
      {"three behind", 0xFFFE, Verdict::FailTry},
      {"ahead", 2, Verdict::FailTry},
  };
  for (const Case& c : cases) EXPECT_EQ(matcher.Judge(Frame(c.number)), c.verdict) << c.name;
  EXPECT_EQ(matcher.Judge(Bytes{1}), Verdict::FailTry) << "too short for its number";
}

TEST(SequenceMatcher, MismatchVerdictAndSkipLimit) {
  for (const Verdict mismatch : {Verdict::FailNoRetry, Verdict::FailClose}) {
    SequenceMatcher matcher({.field = kLowFirst, .staleWindow = 1, .mismatch = mismatch});
    matcher.OnRequest(Frame(10));
    EXPECT_EQ(matcher.Judge(Frame(40)), mismatch);
  }
  // Stale frames and other numbers are skipped alike, two per request at most.
  SequenceMatcher matcher({.field = kLowFirst, .staleWindow = 1, .mismatch = Verdict::Drop, .skipLimit = 2});
  matcher.OnRequest(Frame(10));
  EXPECT_EQ(matcher.Judge(Frame(9)), Verdict::Drop);
  EXPECT_EQ(matcher.Judge(Frame(300)), Verdict::Drop);
  EXPECT_EQ(matcher.Judge(Frame(9)), Verdict::FailClose) << "the third skipped";
  matcher.OnRequest(Frame(11));
  EXPECT_EQ(matcher.Judge(Frame(10)), Verdict::Drop) << "counted afresh for each request";
  EXPECT_EQ(matcher.Judge(Frame(11)), Verdict::Accept);
}

TEST(DropLimit, CountsOnlyDropsAndClosesPastTheLimit) {
  DropLimit drops;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(drops.Count(Verdict::Drop), Verdict::Drop) << "no limit";
  drops.SetLimit(1);
  drops.Restart();
  EXPECT_EQ(drops.Count(Verdict::FailTry), Verdict::FailTry);
  EXPECT_EQ(drops.Count(Verdict::Accept), Verdict::Accept);
  EXPECT_EQ(drops.Count(Verdict::Drop), Verdict::Drop);
  EXPECT_EQ(drops.Count(Verdict::Drop), Verdict::FailClose);
  EXPECT_EQ(drops.Dropped(), 2u);
}

TEST(SequenceMatcher, OneByteNumbersWrapAt256) {
  SequenceMatcher matcher({.field = {.offset = 0, .width = 1}, .staleWindow = 3}, 0xFF);
  EXPECT_EQ(matcher.NewNumber(), 0xFFu);
  EXPECT_EQ(matcher.NewNumber(), 0u);
  matcher.OnRequest(Bytes{1});
  EXPECT_EQ(matcher.Judge(Bytes{0xFF}), Verdict::Drop);
  EXPECT_EQ(matcher.Judge(Bytes{1}), Verdict::Accept);
}

TEST(AcknowledgedMatcher, TakesTheAcknowledgementThenTheResponse) {
  constexpr std::uint8_t kAck = 0x06;
  constexpr std::uint8_t kNak = 0x15;
  SequenceMatcher numbers({.field = kLowFirst});
  AcknowledgedMatcher matcher(
      numbers,
      [](std::span<const std::uint8_t> frame) {
        return frame[2] == kAck   ? ReplyKind::Acknowledgement
               : frame[2] == kNak ? ReplyKind::Refusal
                                  : ReplyKind::Response;
      },
      Verdict::FailNoRetry);
  matcher.OnRequest(Frame(5));
  EXPECT_FALSE(matcher.Acknowledged());
  EXPECT_EQ(matcher.Judge(Frame(4, kAck)), Verdict::Drop) << "an earlier request's acknowledgement";
  EXPECT_FALSE(matcher.Acknowledged());
  EXPECT_EQ(matcher.Judge(Frame(5, kAck)), Verdict::Drop) << "waited on from";
  EXPECT_TRUE(matcher.Acknowledged());
  EXPECT_EQ(matcher.Judge(Frame(5, kAck)), Verdict::Drop) << "repeated";
  EXPECT_EQ(matcher.Judge(Frame(9)), Verdict::FailTry) << "another number: the numbers' verdict";
  EXPECT_EQ(matcher.Judge(Frame(5)), Verdict::Accept);
  matcher.OnRequest(Frame(6));
  EXPECT_FALSE(matcher.Acknowledged());
  EXPECT_EQ(matcher.Judge(Frame(6, kNak)), Verdict::FailNoRetry);
  EXPECT_EQ(matcher.Judge(Frame(6)), Verdict::Accept) << "a response whose acknowledgement was lost";
}

}  // namespace
}  // namespace nx::kit
