#include "drivers/protocols/opti/opti_frames.h"

#include <gtest/gtest.h>

namespace nx::protocols::opti {
namespace {

TEST(OptiFramesTest, ConfigurationRequestCarriesPayloadLengthAndIoRequestAddsHeader) {
  EXPECT_EQ(BaseDefinitionRequest(5, 1),
            (Bytes{'O', 'P', 'T', 'I', 1, 0, 4, 0, 1, 0, 5, 0, 1, 0, kBaseAddress, 0, kReadBaseDefinition, 0}));
  RequestPayload payload;
  ASSERT_TRUE(payload.Add(2, 9, kReadDiscrete, {}));
  const std::uint8_t data[] = {0xAA, 0x55};
  ASSERT_TRUE(payload.Add(3, 10, kWriteDiscrete, data));
  const Bytes frame = RequestFrame(payload, LengthField::WithHeader, 0x0102, 0xFFFF);
  EXPECT_EQ(
      frame,
      (Bytes{'O', 'P',  'T', 'I', 1, 0, 24, 0, 2, 0, 2, 1, 0xFF, 0xFF, 2, 9, kReadDiscrete, 0, 3, 10, kWriteDiscrete,
             2,   0xAA, 0x55}));
}

TEST(OptiFramesTest, PayloadRefusesSectionsThatDoNotFit) {
  RequestPayload payload;
  const Bytes big(256, 0);
  EXPECT_FALSE(payload.Add(0, 1, kWriteDiscrete, big));
  const Bytes data(28, 0);
  EXPECT_TRUE(payload.Add(0, 1, kWriteDiscrete, data, 32));
  EXPECT_FALSE(payload.Add(0, 1, kReadDiscrete, {}, 32));
  EXPECT_EQ(payload.Count(), 1);
}

Bytes Reply(std::uint16_t sections, std::uint16_t sequence, const Bytes& payload) {
  return ReplyFrame(payload, sections, 0, sequence);
}

TEST(OptiFramesTest, ReplyCheckTable) {
  Bytes good;
  const std::uint8_t one[] = {0x12};
  AddReplySection(good, {.address = 2, .moduleType = 1, .command = kReadDiscrete, .status = kAck, .data = one});
  AddReplySection(good, {.address = 255, .moduleType = 0, .command = kReadSerial, .status = kNak, .data = one});
  Bytes badSignature = Reply(2, 7, good);
  badSignature[0] = 'X';
  Bytes longLength = Reply(2, 7, good);
  longLength[6] = 200;  // the field says more than came: the payload is what came
  Bytes shortLength = Reply(2, 7, good);
  shortLength[6] = 8;  // the second section lies past the stated payload
  Bytes badAddress = good;
  badAddress[0] = 9;
  Bytes badStatus = good;
  badStatus[3] = 7;
  Bytes overrun = good;
  overrun[4] = 40;
  Bytes cut = Reply(2, 7, good);
  cut.resize(kHeaderBytes - 1);
  const struct {
    const char* name;
    Bytes datagram;
    bool ok;
  } cases[] = {
      {"good", Reply(2, 7, good), true},
      {"longer length field", longLength, true},
      {"shorter than a header", cut, false},
      {"signature", badSignature, false},
      {"older sequence", Reply(2, 6, good), false},
      {"another section count", Reply(1, 7, good), false},
      {"shorter length field", shortLength, false},
      {"address", Reply(2, 7, badAddress), false},
      {"status", Reply(2, 7, badStatus), false},
      {"section past the payload", Reply(2, 7, overrun), false},
  };
  for (const auto& c : cases) {
    const auto reply = CheckReply(c.datagram, 7, 2);
    EXPECT_EQ(reply.has_value(), c.ok) << c.name;
    if (reply && c.ok) {
      ASSERT_EQ(reply->sections.size(), 2u);
      EXPECT_EQ(reply->sections[1].address, 255);
      EXPECT_EQ(reply->sections[1].status, kNak);
      EXPECT_EQ(reply->sections[0].data.size(), 1u);
    }
  }
}

TEST(OptiFramesTest, NoSectionsIsAnEmptyGoodReply) {
  const auto reply = CheckReply(Reply(0, 3, {}), 3, 0);
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->sections.empty());
}

TEST(OptiFramesTest, SplitRefusesMoreThanSixtySections) {
  Bytes payload;
  for (int i = 0; i < 61; ++i)
    AddReplySection(payload, {.address = 0, .moduleType = 0, .command = 0, .status = kAck, .data = {}});
  EXPECT_TRUE(SplitSections(payload, 60));
  EXPECT_FALSE(SplitSections(payload, 61));
}

}  // namespace
}  // namespace nx::protocols::opti
