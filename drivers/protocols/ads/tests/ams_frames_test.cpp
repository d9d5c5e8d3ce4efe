#include "drivers/protocols/ads/ams_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::ads {
namespace {

using Bytes = std::vector<std::uint8_t>;

const AmsAddress kTarget{{5, 12, 34, 56, 1, 1}, 851};
const AmsAddress kSource{{192, 168, 0, 9, 1, 1}, 32905};

AmsHeader Request(std::uint16_t command) {
  return {.target = kTarget, .source = kSource, .command = command, .invokeId = 77};
}

// The reply a target gives to `request`.
Bytes ReplyTo(const AmsHeader& request, const Bytes& data, std::uint32_t amsError = 0) {
  AmsHeader reply = request;
  reply.target = request.source;
  reply.source = request.target;
  reply.stateFlags = kStateResponse;
  reply.errorCode = amsError;
  return AmsFrame(reply, data);
}

TEST(AmsFrames, ReadRequestIsTheWholeFrame) {
  const Bytes frame = AmsFrame(Request(kCommandRead), ReadRequestData(0x4020, 12, 4));
  const Bytes expected{0,    0,    44, 0,  0,  0,                                                 // AMS/TCP
                       5,    12,   34, 56, 1,  1, 0x53, 0x03, 192, 168, 0, 9, 1,  1, 0x89, 0x80,  // route
                       2,    0,    4,  0,  12, 0, 0,    0,    0,   0,   0, 0, 77, 0, 0,    0,     // command..invoke
                       0x20, 0x40, 0,  0,  12, 0, 0,    0,    4,   0,   0, 0};
  EXPECT_EQ(frame, expected);
  const auto packet = ParseAmsFrame(frame);
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->header.target, kTarget);
  EXPECT_EQ(packet->header.source, kSource);
  EXPECT_EQ(packet->header.invokeId, 77u);
  EXPECT_EQ(Bytes(packet->data.begin(), packet->data.end()), ReadRequestData(0x4020, 12, 4));
}

TEST(AmsFrames, AFrameWhoseLengthsDisagreeIsNoFrame) {
  Bytes frame = AmsFrame(Request(kCommandWrite), WriteRequestData(0x4020, 0, Bytes{1, 2}));
  EXPECT_TRUE(ParseAmsFrame(frame));
  const auto without = [&](std::size_t at, std::uint8_t value) {
    Bytes changed = frame;
    changed[at] = value;
    return ParseAmsFrame(changed);
  };
  EXPECT_FALSE(without(0, 1));               // reserved bytes
  EXPECT_FALSE(without(2, frame[2] + 1));    // AMS/TCP length
  EXPECT_FALSE(without(26, frame[26] + 1));  // AMS data length
  EXPECT_FALSE(ParseAmsFrame(std::span(frame).first(20)));
  EXPECT_EQ(AmsTcpPacketLength(frame), frame.size() - kAmsTcpHeaderBytes);
  EXPECT_FALSE(AmsTcpPacketLength(Bytes{0, 0, 1}));
  EXPECT_FALSE(AmsTcpPacketLength(Bytes{0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

struct ReplyCase {
  const char* name;
  std::uint16_t command;
  std::uint32_t readLength;
  Bytes data;
  std::uint32_t amsError;
  ReplyCause cause;
  std::uint32_t error;
  Bytes read;
};

TEST(AmsFrames, RepliesAreCheckedAgainstTheirRequest) {
  const ReplyCase cases[] = {
      {"read of 4", kCommandRead, 4, ReadReplyData(0, Bytes{1, 2, 3, 4}), 0, ReplyCause::Ok, 0, {1, 2, 3, 4}},
      {"read shorter than asked", kCommandRead, 4, ReadReplyData(0, Bytes{1, 2}), 0, ReplyCause::WrongLength, 0, {}},
      {"read length beyond the bytes", kCommandRead, 4, {0, 0, 0, 0, 4, 0, 0, 0, 1}, 0, ReplyCause::WrongLength, 0, {}},
      {"read length huge", kCommandRead, 4, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 0, ReplyCause::WrongLength, 0, {}},
      {"read without length", kCommandRead, 4, {0, 0, 0, 0}, 0, ReplyCause::Short, 0, {}},
      {"read-write shorter passes", kCommandReadWrite, 8, ReadReplyData(0, Bytes{9}), 0, ReplyCause::Ok, 0, {9}},
      {"read-write longer than asked",
       kCommandReadWrite,
       1,
       ReadReplyData(0, Bytes{9, 9}),
       0,
       ReplyCause::WrongLength,
       0,
       {}},
      {"ADS error passes through",
       kCommandRead,
       4,
       ResultReplyData(kErrorSymbolNotFound),
       0,
       ReplyCause::AdsError,
       kErrorSymbolNotFound,
       {}},
      {"AMS error", kCommandWrite, 0, {}, kErrorNoRoute, ReplyCause::AmsError, kErrorNoRoute, {}},
      {"write", kCommandWrite, 0, ResultReplyData(0), 0, ReplyCause::Ok, 0, {}},
      {"write without result", kCommandWrite, 0, {0, 0}, 0, ReplyCause::Short, 0, {}},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const AmsHeader request = Request(c.command);
    const Bytes frame = ReplyTo(request, c.data, c.amsError);
    const auto packet = ParseAmsFrame(frame);
    ASSERT_TRUE(packet);
    const AdsReply reply = CheckAdsReply(request, c.readLength, *packet);
    EXPECT_EQ(reply.cause, c.cause);
    EXPECT_EQ(reply.error, c.error);
    EXPECT_EQ(Bytes(reply.data.begin(), reply.data.end()), c.read);
  }
}

TEST(AmsFrames, AReplyMustComeFromTheTargetAsAResponse) {
  const AmsHeader request = Request(kCommandWrite);
  AmsHeader reply = request;  // the request echoed: not a response, wrong direction
  auto check = [&](const AmsHeader& header) {
    const Bytes frame = AmsFrame(header, ResultReplyData(0));
    return CheckAdsReply(request, 0, *ParseAmsFrame(frame)).cause;
  };
  EXPECT_EQ(check(reply), ReplyCause::NotResponse);
  reply.stateFlags = kStateResponse;
  EXPECT_EQ(check(reply), ReplyCause::WrongRoute);
  std::swap(reply.target, reply.source);
  EXPECT_EQ(check(reply), ReplyCause::Ok);
  reply.command = kCommandRead;
  EXPECT_EQ(check(reply), ReplyCause::WrongCommand);
}

TEST(AmsFrames, RequestsAreParsedWithTheirLengthsChecked) {
  struct Case {
    const char* name;
    std::uint16_t command;
    std::uint16_t stateFlags;
    Bytes data;
    RequestCause cause;
    std::uint32_t readLength;
    Bytes written;
  };
  const Case cases[] = {
      {"read", kCommandRead, kStateRequest, ReadRequestData(0x4020, 4, 8), RequestCause::Ok, 8, {}},
      {"write", kCommandWrite, kStateRequest, WriteRequestData(0x4020, 4, Bytes{1, 2}), RequestCause::Ok, 2, {1, 2}},
      {"read-write",
       kCommandReadWrite,
       kStateRequest,
       ReadWriteRequestData(0xF003, 0, 4, Bytes{'A', 0}),
       RequestCause::Ok,
       4,
       {'A', 0}},
      {"read with more",
       kCommandRead,
       kStateRequest,
       WriteRequestData(0x4020, 4, Bytes{1}),
       RequestCause::WrongLength,
       0,
       {}},
      {"write short of its length",
       kCommandWrite,
       kStateRequest,
       ReadRequestData(0x4020, 4, 2),
       RequestCause::WrongLength,
       0,
       {}},
      {"read-write without write length",
       kCommandReadWrite,
       kStateRequest,
       ReadRequestData(0xF003, 0, 4),
       RequestCause::WrongLength,
       0,
       {}},
      {"head cut short", kCommandRead, kStateRequest, {1, 2, 3}, RequestCause::WrongLength, 0, {}},
      {"read state", kCommandReadState, kStateRequest, {}, RequestCause::Unsupported, 0, {}},
      {"a response", kCommandRead, kStateResponse, ReadRequestData(0x4020, 4, 8), RequestCause::NotRequest, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AmsHeader header = Request(c.command);
    header.stateFlags = c.stateFlags;
    const Bytes frame = AmsFrame(header, c.data);
    const AdsRequestCheck check = ParseAdsRequest(*ParseAmsFrame(frame));
    EXPECT_EQ(check.cause, c.cause);
    if (check.cause != RequestCause::Ok) continue;
    EXPECT_EQ(check.request.readLength, c.readLength);
    EXPECT_EQ(Bytes(check.request.data.begin(), check.request.data.end()), c.written);
  }
}

}  // namespace
}  // namespace nx::ads
