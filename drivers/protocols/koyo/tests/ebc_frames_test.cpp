#include "drivers/protocols/koyo/ebc_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::koyo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The header of a frame whose covered bytes are `covered`.
Bytes Header(std::uint16_t sequence, const Bytes& covered) {
  const std::uint16_t crc = EbcCrc(covered);
  return {'H',
          'A',
          'P',
          static_cast<std::uint8_t>(sequence),
          static_cast<std::uint8_t>(sequence >> 8),
          static_cast<std::uint8_t>(crc),
          static_cast<std::uint8_t>(crc >> 8),
          static_cast<std::uint8_t>(covered.size()),
          static_cast<std::uint8_t>(covered.size() >> 8)};
}

Bytes Golden(std::uint16_t sequence, const Bytes& covered, bool closeOutside) {
  Bytes frame = Header(sequence, covered);
  frame.insert(frame.end(), covered.begin(), covered.end());
  if (closeOutside) frame.push_back(0xFF);
  return frame;
}

TEST(EbcFrames, GoldenRequests) {
  const Bytes identify{'H', 'A', 'P', 0x34, 0x12, 0x21, 0x10, 0x01, 0x00, 0x01, 0xFF};
  EXPECT_EQ(EbcCrc(Bytes{0x01}), 0x1021);
  EXPECT_EQ(EbcIdentify(0x1234), identify);
  EXPECT_EQ(EbcIdentify(0x1234).size(), 11u);

  struct Case {
    const char* name;
    Bytes frame;
    Bytes golden;
  };
  const Bytes block{0x00, 0x02, 0x41, 0x5A, 0xFF};
  const Case cases[] = {
      {"image format 0", EbcReadImage(7, 0), Golden(7, {0x07}, true)},
      {"image format 1", EbcReadImage(7, 1), Golden(7, {0x07, 0xB1, 0x00}, true)},
      {"base definition", EbcReadBaseDefinition(8), Golden(8, {0x08, 0xB1, 0x00}, true)},
      {"watchdog", EbcWatchdog(9, 1500), Golden(9, {0x0C, 0x00, 0x06, 0x80, 0xDC, 0x05, 0x00, 0x00, 0x00}, true)},
      {"watchdog off", EbcWatchdog(9, 0), Golden(9, {0x0C, 0x00, 0x06, 0x80, 0, 0, 0, 0, 0x00}, true)},
      {"heartbeat", EbcHeartbeat(10), Golden(10, {0x14}, true)},
      {"status terminator", EbcModuleStatus(11, true), Golden(11, {0x17, 0xB1, 0x01}, false)},
      {"status", EbcModuleStatus(11, false), Golden(11, {0x17, 0xB1, 0x00, 0x00, 0x01}, true)},
      {"refresh", EbcRefresh(12), Golden(12, {0x18, 0xB1, 0, 0, 0, 0, 0}, true)},
      {"write format 0", EbcWriteOutputs(13, 0, block), Golden(13, {0x06, 0x00, 0x02, 0x41, 0x5A, 0xFF}, false)},
      {"write format 1", EbcWriteOutputs(13, 1, block),
       Golden(13, {0x06, 0xB1, 0x00, 0x00, 0x02, 0x41, 0x5A, 0xFF}, false)},
      {"serial read", EbcSerialItem(14, 0x82, 1, Bytes{0x7F, 0x00}), Golden(14, {0x23, 0x82, 1, 0x7F, 0, 0xFF}, false)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.frame, c.golden) << c.name;
  EXPECT_TRUE(EbcWriteOutputs(1, 0, Bytes{0x00, 0x41, 0x5A}).empty()) << "an output block ends in 0xFF";
  EXPECT_TRUE(EbcWriteOutputs(1, 0, Bytes(600, 0xFF)).empty()) << "beyond one datagram";
}

TEST(EbcFrames, RequestsParseBack) {
  const Bytes requests[] = {EbcIdentify(1), EbcModuleStatus(2, true), EbcModuleStatus(3, false), EbcWatchdog(4, 10),
                            EbcWriteOutputs(5, 1, Bytes{0x00, 0x01, 0x04, 0x01, 0x0F, 0xFF})};
  for (const auto& frame : requests) {
    EbcRequest request;
    ASSERT_TRUE(ParseEbcRequest(frame, request));
    EXPECT_EQ(static_cast<std::uint8_t>(request.function), frame[9]);
    EXPECT_EQ(request.sequence, frame[3]);
  }
  EbcRequest request;
  const Bytes watchdog = EbcWatchdog(4, 0x01020304);
  ASSERT_TRUE(ParseEbcRequest(watchdog, request));
  EXPECT_EQ(Bytes(request.data.begin(), request.data.end()), (Bytes{0x00, 0x06, 0x80, 4, 3, 2, 1, 0}));
  Bytes badCrc = EbcIdentify(1);
  badCrc[5] ^= 1;
  Bytes longer = EbcIdentify(1);
  longer.push_back(0xFF);
  const Bytes identify = EbcIdentify(1);
  for (const auto& frame : {badCrc, longer, Bytes(identify.begin(), identify.begin() + 9)}) {
    EXPECT_FALSE(ParseEbcRequest(frame, request));
  }
}

TEST(EbcFrames, ReplyChecks) {
  const Bytes image0{0x00, 0x21, 0x5A, 0xF0};
  const Bytes image1{0xB1, 0x00, 0x00, 0x01, 0x03, 0x01, 0x5A, 0xFF};
  Bytes badCrc = EbcStatusReplyFrame(20, 0, image0);
  badCrc[5] ^= 1;
  Bytes badCrc1 = EbcStatusReplyFrame(20, 0, image1);
  badCrc1[5] ^= 1;
  Bytes longLength = EbcStatusReplyFrame(20, 0, image0);
  longLength[7] += 1;
  const Bytes tooShortTag = Bytes(EbcStatusReplyFrame(20, 0, {}));  // 11 bytes
  struct Case {
    const char* name;
    EbcExpectation expect;
    Bytes datagram;
    EbcResult result;
    int format;
  };
  using F = EbcFunction;
  const Case cases[] = {
      {"image", {F::ReadImage, 20, 0, 4}, EbcStatusReplyFrame(20, 0, image0), EbcResult::Success, 0},
      {"3 below is late", {F::ReadImage, 20}, EbcStatusReplyFrame(17, 0, image0), EbcResult::Late, 0},
      {"10 below is late", {F::ReadImage, 20}, EbcStatusReplyFrame(10, 0, image0), EbcResult::Late, 0},
      {"11 below", {F::ReadImage, 20}, EbcStatusReplyFrame(9, 0, image0), EbcResult::FrameError, 0},
      {"above", {F::ReadImage, 20}, EbcStatusReplyFrame(21, 0, image0), EbcResult::FrameError, 0},
      {"late across the wrap", {F::ReadImage, 2}, EbcStatusReplyFrame(65533, 0, image0), EbcResult::Late, 0},
      {"image shorter than the configuration",
       {F::ReadImage, 20, 0, 5},
       EbcStatusReplyFrame(20, 0, image0),
       EbcResult::FrameError,
       0},
      {"bad CRC in format 0", {F::ReadImage, 20}, badCrc, EbcResult::FrameError, 0},
      {"format 1 skips the CRC", {F::ReadImage, 20}, badCrc1, EbcResult::Success, 1},
      {"format 2",
       {F::ReadImage, 20},
       EbcStatusReplyFrame(20, 0, Bytes{0xB2, 0x00, 0xFF}),
       EbcResult::UnsupportedFormat,
       2},
      {"status word", {F::ReadImage, 20}, EbcStatusReplyFrame(20, 154, image0), EbcResult::DeviceStatus, 0},
      {"length beyond the datagram", {F::ReadImage, 20}, longLength, EbcResult::FrameError, 0},
      {"tag reply of 11 bytes", {F::ReadImage, 20}, tooShortTag, EbcResult::Success, 0},
      {"tag reply of 10 bytes",
       {F::ReadImage, 20},
       Bytes(tooShortTag.begin(), tooShortTag.end() - 1),
       EbcResult::FrameError,
       0},
      {"identify", {F::Identify, 20}, EbcReplyFrame(20, Bytes{0x02, 0x10}), EbcResult::Success, 0},
      {"device reply of a header only", {F::Identify, 20}, EbcReplyFrame(20, {}), EbcResult::Success, 0},
      {"device reply of 8 bytes", {F::Identify, 20}, Bytes(8, 'H'), EbcResult::FrameError, 0},
      {"base definition format 2",
       {F::ReadBaseDefinition, 20},
       EbcReplyFrame(20, Bytes{0xB2}),
       EbcResult::UnsupportedFormat,
       2},
      {"watchdog status is no failure", {F::Watchdog, 20}, EbcStatusReplyFrame(20, 0x8006, {}), EbcResult::Success, 0},
      {"watchdog without status", {F::Watchdog, 20}, EbcReplyFrame(20, Bytes{0x01}), EbcResult::FrameError, 0},
      {"port configuration block",
       {F::SerialItem, 20, kEbcPortConfigItem},
       EbcReplyFrame(20, Bytes(12, 0x01)),
       EbcResult::Success,
       0},
      {"serial item status",
       {F::SerialItem, 20, 0x82},
       EbcStatusReplyFrame(20, 3, Bytes{0x41}),
       EbcResult::DeviceStatus,
       0},
  };
  for (const auto& c : cases) {
    EbcReply reply;
    EXPECT_EQ(CheckEbcReply(c.expect, c.datagram, reply), c.result) << c.name;
    if (c.result == EbcResult::Success || c.result == EbcResult::UnsupportedFormat) {
      EXPECT_EQ(reply.format, c.format) << c.name;
    }
  }
  EbcReply reply;
  const Bytes imageReply = EbcStatusReplyFrame(20, 0, image0);
  ASSERT_EQ(CheckEbcReply({F::ReadImage, 20}, imageReply, reply), EbcResult::Success);
  EXPECT_EQ(Bytes(reply.data.begin(), reply.data.end()), image0);
  ASSERT_EQ(CheckEbcReply({F::Watchdog, 20}, EbcStatusReplyFrame(20, 0x8006, {}), reply), EbcResult::Success);
  EXPECT_EQ(reply.status, 0x8006);
  EXPECT_FALSE(EbcStatusStopsRetries(0x8006));
  EXPECT_FALSE(EbcStatusStopsRetries(0));
  EXPECT_TRUE(EbcStatusStopsRetries(5));
}

}  // namespace
}  // namespace nx::koyo
