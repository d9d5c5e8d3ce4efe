// The serial receiver over a kit framer: frames handed on whole, bytes the framer finds bad
// handed on for the client to refuse, a buffer that never grows beyond the largest frame.
#include "drivers/kit/transport/framed_receiver.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/kit/transport/open_end_framers.h"

namespace nx::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Result = SerialReceiver::Result;

// A head of two bytes whose second counts the bytes after it; frames of 2 to 8 bytes.
const LengthField kCounted{.headerLength = 2, .offset = 1, .width = 1, .minFrame = 2, .maxFrame = 8};

// Feeds every byte; the frames handed on, each as the receiver held it then.
std::vector<Bytes> FeedAll(FramedReceiver& receiver, const Bytes& bytes) {
  std::vector<Bytes> frames;
  for (const std::uint8_t byte : bytes) {
    if (receiver.Feed(byte, 0) == Result::Frame) frames.emplace_back(receiver.Frame().begin(), receiver.Frame().end());
  }
  return frames;
}

TEST(FramedReceiver, HandsOnWholeFramesAndBadBytesAsTheyCame) {
  const LengthFieldFramer framer(kCounted);
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<Bytes> frames;
  } kCases[] = {
      {"one frame", {0x7E, 2, 0xAA, 0xBB}, {{0x7E, 2, 0xAA, 0xBB}}},
      {"two frames back to back", {0x7E, 0, 0x7E, 1, 0xCC}, {{0x7E, 0}, {0x7E, 1, 0xCC}}},
      // A length beyond the largest frame is bad at once: handed on for the client to refuse.
      {"a length out of bounds", {0x7E, 9}, {{0x7E, 9}}},
      {"half a frame", {0x7E, 3, 0xAA}, {}},
  };
  for (const Case& c : kCases) {
    FramedReceiver receiver(framer, 8);
    receiver.Listen();
    EXPECT_EQ(FeedAll(receiver, c.bytes), c.frames) << c.name;
  }
}

TEST(FramedReceiver, NoiseAheadOfAStartMarkerIsDroppedAndListeningAgainStartsAfresh) {
  // After the marker, a count of the bytes after it.
  const LengthFieldFramer body({.headerLength = 1, .offset = 0, .width = 1, .minFrame = 1, .maxFrame = 7});
  const std::uint8_t marker[] = {0x7E};
  const StartMarkerFramer framer(marker, &body, 8);
  FramedReceiver receiver(framer, 8);
  receiver.Listen();
  EXPECT_EQ(FeedAll(receiver, {0x00, 0x13, 0x7E, 1, 0x55}), (std::vector<Bytes>{{0x7E, 1, 0x55}}));
  EXPECT_EQ(FeedAll(receiver, {0x7E, 2, 0x01}), std::vector<Bytes>{});
  receiver.ListenAgain();  // the half frame is gone
  EXPECT_EQ(FeedAll(receiver, {0x7E, 0}), (std::vector<Bytes>{{0x7E, 0}}));
}

}  // namespace
}  // namespace nx::kit
