/*
 * Checks the framing of 3964 and 3964R telegrams and the receiver that takes them apart byte by
 * byte. Payloads are framed with FrameTelegram and fed back, so both sides must agree on DLE
 * doubling, the DLE ETX trailer and the block check. Hand-written bytes pin the format itself, and
 * broken ones show that a refusal lasts.
 */
#include "drivers/protocols/s5/link_3964.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace nx::protocols::s5;
using Bytes = std::vector<std::uint8_t>;
using Progress = TelegramReceiver::Progress;

Progress FeedAll(TelegramReceiver& receiver, const Bytes& bytes) {
  Progress last = Progress::More;
  // Only the last byte's result is returned, so Ended here means that the telegram ended exactly
  // with the last byte.
  for (std::uint8_t b : bytes) last = receiver.Feed(b);
  return last;
}

TEST(Link3964, TelegramsDoubleDleAndTheBccCoversBothCopies) {
  const Bytes payload = {0x00, 0x10, 0x45};
  EXPECT_EQ(FrameTelegram(payload, BlockCheck::None), (Bytes{0x00, 0x10, 0x10, 0x45, 0x10, 0x03}));
  // 0x00 ^ 0x10 ^ 0x10 ^ 0x45 ^ 0x10 ^ 0x03 = 0x56
  EXPECT_EQ(FrameTelegram(payload, BlockCheck::Bcc), (Bytes{0x00, 0x10, 0x10, 0x45, 0x10, 0x03, 0x56}));
}

TEST(Link3964, TheEmptyReactionIsFourZerosAndTheTrailer) {
  // The four zeros add nothing to the check: 0x10 ^ 0x03 = 0x13.
  EXPECT_EQ(EmptyReaction(BlockCheck::Bcc), (Bytes{0, 0, 0, 0, 0x10, 0x03, 0x13}));
  EXPECT_EQ(EmptyReaction(BlockCheck::None), (Bytes{0, 0, 0, 0, 0x10, 0x03}));
}

TEST(Link3964, FramedTelegramsAreReceivedAsSent) {
  // The third payload holds a DLE followed by 0x03; without doubling it would read as the end of
  // the telegram.
  const Bytes payloads[] = {{}, {0x10}, {0x10, 0x10, 0x03}, {0x00, 0x00, 0x00, 0x00, 0x12, 0x34}};
  for (BlockCheck check : {BlockCheck::None, BlockCheck::Bcc}) {
    for (const Bytes& payload : payloads) {
      TelegramReceiver receiver(check, 512);
      const Bytes framed = FrameTelegram(payload, check);
      for (std::size_t i = 0; i + 1 < framed.size(); ++i) ASSERT_EQ(receiver.Feed(framed[i]), Progress::More);
      EXPECT_EQ(receiver.Feed(framed.back()), Progress::Ended);
      EXPECT_EQ(receiver.payload(), payload);
    }
  }
}

TEST(Link3964, BadTelegramsAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // The check of 0x00 0x10 0x03 is 0x13, so 0x12 is off by one bit.
  const Case kCases[] = {
      {"wrong check", {0x00, 0x10, 0x03, 0x12}},
      {"DLE before a data byte", {0x00, 0x10, 0x41}},
      {"DLE before STX", {0x10, 0x02}},
  };
  for (const Case& c : kCases) {
    TelegramReceiver receiver(BlockCheck::Bcc, 512);
    EXPECT_EQ(FeedAll(receiver, c.bytes), Progress::Bad) << c.what;
    EXPECT_EQ(receiver.Feed(0x00), Progress::Bad) << c.what << ": stays refused";
  }
}

TEST(Link3964, OneWholeTelegramIsUnframed) {
  const Bytes payload{0x01, 0x10, 0x02};
  const Bytes framed = FrameTelegram(payload, BlockCheck::Bcc);
  EXPECT_EQ(UnframeTelegram(framed, BlockCheck::Bcc), payload);
  Bytes longer = framed;
  longer.push_back(0x00);
  Bytes badCheck = framed;
  badCheck.back() ^= 0x01;
  // One byte too many, a flipped check bit and a missing check byte: the telegram must fill the
  // input exactly.
  for (const Bytes& bad : {longer, badCheck, Bytes(framed.begin(), framed.end() - 1)}) {
    EXPECT_FALSE(UnframeTelegram(bad, BlockCheck::Bcc).has_value());
  }
}

TEST(Link3964, WithoutBccTheTelegramEndsAtDleEtx) {
  TelegramReceiver receiver(BlockCheck::None, 512);
  EXPECT_EQ(FeedAll(receiver, {0x01, 0x10, 0x03}), Progress::Ended);
  EXPECT_EQ(receiver.payload(), Bytes{0x01});
}

TEST(Link3964, LongTelegramsKeepTheirFirstBytesAndStillCheck) {
  TelegramReceiver receiver(BlockCheck::Bcc, 4);
  const Bytes payload = {1, 2, 3, 4, 5, 6, 0x10};
  // Seven payload bytes meet a capacity of 4. The check still covers the dropped ones, the doubled
  // DLE included, or the telegram would not end well.
  EXPECT_EQ(FeedAll(receiver, FrameTelegram(payload, BlockCheck::Bcc)), Progress::Ended);
  EXPECT_EQ(receiver.payload(), (Bytes{1, 2, 3, 4}));
  // A receiver that has ended takes no more bytes until it is restarted.
  receiver.Restart();
  EXPECT_EQ(FeedAll(receiver, FrameTelegram(Bytes{9}, BlockCheck::Bcc)), Progress::Ended);
  EXPECT_EQ(receiver.payload(), Bytes{9});
}

}  // namespace
