// The master's receive path, byte by byte: link sequences, messages with doubled DLEs, checks,
// noise before a frame and a frame longer than any message.
#include "drivers/ab_pccc/serlink/link_receiver.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::serlink {
namespace {

using Heard = Df1LinkReceiver::Heard;
using Bytes = std::vector<std::uint8_t>;

// What the receiver heard after each byte, the Nothings left out.
std::vector<Heard> FeedAll(Df1LinkReceiver& receiver, const Bytes& bytes) {
  std::vector<Heard> heard;
  for (std::uint8_t b : bytes) {
    const Heard h = receiver.Feed(b);
    if (h != Heard::Nothing) heard.push_back(h);
  }
  return heard;
}

Bytes Framed(const Bytes& message, pccc::Df1Check check) {
  Bytes frame(pccc::kMaxDf1Frame);
  frame.resize(pccc::FrameFullDuplex(message, check, frame));
  return frame;
}

TEST(Df1LinkReceiver, HearsLinkSequencesAndMessagesWithEitherCheck) {
  const Bytes message{0x20, 0x10, 0x4F, 0x00, 0x21, 0x00, 0x10, 0x03};
  for (const pccc::Df1Check check : {pccc::Df1Check::Crc, pccc::Df1Check::Bcc}) {
    Df1LinkReceiver receiver;
    receiver.Reset(check, false);
    Bytes line{0x10, 0x06, 0x10, 0x15, 0x10, 0x05};
    const Bytes frame = Framed(message, check);
    line.insert(line.end(), frame.begin(), frame.end());
    EXPECT_EQ(FeedAll(receiver, line), (std::vector<Heard>{Heard::Ack, Heard::Nak, Heard::Enquiry, Heard::Message}));
    EXPECT_TRUE(receiver.CheckOk());
    EXPECT_EQ(Bytes(receiver.Message().begin(), receiver.Message().end()), message);
  }
}

TEST(Df1LinkReceiver, BadChecksNoiseAndOverlongFrames) {
  const Bytes message{0x20, 0x01, 0x4F, 0x00, 0x21, 0x00};
  Df1LinkReceiver receiver;
  receiver.Reset(pccc::Df1Check::Crc, false);

  Bytes broken = Framed(message, pccc::Df1Check::Crc);
  broken.back() ^= 0xFF;
  EXPECT_EQ(FeedAll(receiver, broken), std::vector<Heard>{Heard::Message});
  EXPECT_FALSE(receiver.CheckOk());

  Bytes noisy{0x55, 0xAA, 0x03};
  const Bytes frame = Framed(message, pccc::Df1Check::Crc);
  noisy.insert(noisy.end(), frame.begin(), frame.end());
  EXPECT_EQ(FeedAll(receiver, noisy), std::vector<Heard>{Heard::Message});
  EXPECT_TRUE(receiver.CheckOk());

  // A message past the longest one fails its check, and what follows is heard afresh.
  Bytes overlong{0x10, 0x02};
  overlong.insert(overlong.end(), pccc::kMaxDf1Message + 10, 0x41);
  overlong.insert(overlong.end(), {0x10, 0x03, 0x00, 0x00});
  EXPECT_EQ(FeedAll(receiver, overlong), std::vector<Heard>{Heard::Message});
  EXPECT_FALSE(receiver.CheckOk());
  EXPECT_EQ(FeedAll(receiver, frame), std::vector<Heard>{Heard::Message});
  EXPECT_TRUE(receiver.CheckOk());
}

}  // namespace
}  // namespace nx::serlink
