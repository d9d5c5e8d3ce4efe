// The receive path on its own: acknowledges, the reply taken apart with its checks, errors
// ended at once, the PPM trailer.
#include "drivers/siemens/drv_s7_ppi/ppi_receiver.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::s7ppi {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Result = kit::SerialReceiver::Result;

// A reply from station 2 to master 0 carrying `message`.
Bytes Reply(const Bytes& message) {
  const auto length = static_cast<std::uint8_t>(message.size() + 3);
  Bytes frame{0x68, length, length, 0x68, 0x00, 0x02, 0x08};
  frame.insert(frame.end(), message.begin(), message.end());
  std::uint8_t sum = 0;
  for (std::size_t i = 4; i < frame.size(); ++i) sum = static_cast<std::uint8_t>(sum + frame[i]);
  frame.push_back(sum);
  frame.push_back(0x16);
  return frame;
}

const Bytes kReadAck{0x32, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x06,
                     0x00, 0x00, 0x04, 0x01, 0xFF, 0x04, 0x00, 0x10, 0x12, 0x34};

// Feeds the bytes; the index of the byte that made a frame whole, or -1.
int FeedAll(PpiReceiver& receiver, const Bytes& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (receiver.Feed(bytes[i], 0) == Result::Frame) return static_cast<int>(i);
  }
  return -1;
}

class PpiReceiverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    receiver_.Expect(2, 0, false, false);
    receiver_.Listen();
  }
  PpiReceiver receiver_;
};

TEST_F(PpiReceiverTest, TheShortAndTheFixedAcknowledgeAcknowledge) {
  EXPECT_EQ(FeedAll(receiver_, {0x00, 0xE5}), 1) << "a stray byte before it is skipped";
  EXPECT_EQ(receiver_.LastOutcome(), PpiReceiver::Outcome::Acknowledged);
  receiver_.Listen();
  EXPECT_EQ(FeedAll(receiver_, {0x10, 0x00, 0x02, 0x08, 0x0A, 0x16}), 5);
  EXPECT_EQ(receiver_.LastOutcome(), PpiReceiver::Outcome::Acknowledged);
  receiver_.Listen();
  EXPECT_EQ(FeedAll(receiver_, {0x10, 0x00, 0x02, 0x08, 0x0B, 0x16}), -1) << "a wrong sum";
}

TEST_F(PpiReceiverTest, AReplyGivesItsReferenceAndData) {
  receiver_.AwaitReply();
  const Bytes reply = Reply(kReadAck);
  EXPECT_EQ(FeedAll(receiver_, reply), static_cast<int>(reply.size()) - 1);
  EXPECT_EQ(receiver_.LastOutcome(), PpiReceiver::Outcome::Reply);
  EXPECT_EQ(receiver_.Error(), 0);
  EXPECT_EQ(receiver_.Data(), (Bytes{0x12, 0x34}));
  receiver_.AwaitReply();
  EXPECT_EQ(FeedAll(receiver_, {0xE5}), 0);
  EXPECT_EQ(receiver_.LastOutcome(), PpiReceiver::Outcome::NotReady);
}

TEST_F(PpiReceiverTest, BadBytesLeaveTheReplyUnfinished) {
  struct Case {
    const char* name;
    std::size_t at;
    std::uint8_t value;
  };
  const Case cases[] = {{"second length", 2, 0x20}, {"destination", 4, 0x05}, {"source", 5, 0x03},
                        {"function", 6, 0x09},      {"sum", 27, 0x00},        {"end", 28, 0x17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes reply = Reply(kReadAck);
    ASSERT_LT(c.at, reply.size());
    reply[c.at] = c.value;
    receiver_.AwaitReply();
    EXPECT_EQ(FeedAll(receiver_, reply), -1);
  }
}

TEST_F(PpiReceiverTest, ErrorsEndTheReplyAtOnce) {
  Bytes refused = kReadAck;
  refused[14] = 0x05;  // the item's return code
  refused[15] = 0x00;
  refused[17] = 0x00;
  refused.resize(18);
  receiver_.AwaitReply();
  const Bytes reply = Reply(refused);
  EXPECT_EQ(FeedAll(receiver_, reply), 17 + 7) << "at the data length's last byte";
  EXPECT_EQ(receiver_.Error(), 0x05);
  Bytes classed{0x32, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81, 0x04};
  receiver_.AwaitReply();
  EXPECT_EQ(FeedAll(receiver_, Reply(classed)), 11 + 7);
  EXPECT_EQ(receiver_.Error(), 0x8104);
  Bytes notData = kReadAck;
  notData[1] = 0x02;
  receiver_.AwaitReply();
  EXPECT_EQ(FeedAll(receiver_, Reply(notData)), 8);
  EXPECT_EQ(receiver_.LastOutcome(), PpiReceiver::Outcome::BadReply);
}

TEST_F(PpiReceiverTest, ThePpmFormTakesTheReplyAndTwoMoreBytes) {
  receiver_.Expect(2, 0, false, true);
  receiver_.Listen();
  Bytes reply = Reply(kReadAck);
  reply.insert(reply.end(), {0xAA, 0xBB});
  EXPECT_EQ(FeedAll(receiver_, reply), static_cast<int>(reply.size()) - 1);
  EXPECT_EQ(receiver_.Data(), (Bytes{0x12, 0x34}));
}

}  // namespace
}  // namespace nx::s7ppi
