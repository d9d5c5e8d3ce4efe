#include "drivers/protocols/enip/pccc_target.h"

#include <gtest/gtest.h>

namespace nx::enip {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Frame(std::uint16_t command, const Bytes& body, std::uint32_t status = 0, std::uint32_t session = 0) {
  EncapHeader h;
  h.command = command;
  h.session = session;
  h.status = status;
  h.context = 0x0807060504030201ull;
  Bytes out;
  EncodeEncapFrame(out, h, body);
  return out;
}

// Send RR Data with an Execute PCCC of `pccc` (CMD, STS, TNS, address, ...), the path as given.
Bytes Execute(const Bytes& pccc, Bytes path = {0x20, 0x67, 0x24, 0x01}, std::uint8_t service = 0x4B,
              std::uint32_t handle = 0) {
  Bytes item{service, static_cast<std::uint8_t>(path.size() / 2)};
  item.insert(item.end(), path.begin(), path.end());
  item.insert(item.end(), {7, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12});
  item.insert(item.end(), pccc.begin(), pccc.end());
  Bytes body{static_cast<std::uint8_t>(handle),      0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0xB2, 0,
             static_cast<std::uint8_t>(item.size()), 0};
  body.insert(body.end(), item.begin(), item.end());
  return Frame(0x6F, body, 0, 0x11);
}

std::uint32_t Status(const Bytes& reply) {
  return static_cast<std::uint32_t>(reply[8] | (reply[9] << 8) | (reply[10] << 16) | (reply[11] << 24));
}

class PcccTargetTest : public ::testing::Test {
 protected:
  TargetAnswer Answer(const Bytes& frame) {
    return AnswerPcccTarget(
        frame, 0xABCD, [this](std::uint8_t cmd, std::uint16_t address, std::span<const std::uint8_t> parameters) {
          calls.push_back({cmd, static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(parameters.size())});
          return PcccOutcome{0, {0xAA, 0xBB}};
        });
  }
  std::vector<Bytes> calls;
};

TEST_F(PcccTargetTest, ListServicesNamesCommunications) {
  const TargetAnswer a = Answer(Frame(0x04, {}));
  ASSERT_EQ(a.reply.size(), 50u);
  EXPECT_FALSE(a.close);
  EXPECT_EQ(Bytes(a.reply.begin() + 24, a.reply.begin() + 34), (Bytes{1, 0, 0, 1, 20, 0, 1, 0, 0x20, 0}));
  EXPECT_EQ(std::string(a.reply.begin() + 34, a.reply.begin() + 48), "Communications");
  const TargetAnswer withData = Answer(Frame(0x04, {1}));
  EXPECT_TRUE(withData.close);
  EXPECT_EQ(Status(withData.reply), 3u);
  EXPECT_EQ(Status(Answer(Frame(0x04, {}, 7)).reply), 7u);
}

TEST_F(PcccTargetTest, RegisterSessionTakesVersionOneOnly) {
  const TargetAnswer good = Answer(Frame(0x65, {1, 0, 0, 0}));
  ASSERT_EQ(good.reply.size(), 28u);
  EXPECT_FALSE(good.close);
  EXPECT_EQ(good.reply[4], 0xCD);
  EXPECT_EQ(Status(good.reply), 0u);
  const TargetAnswer v2 = Answer(Frame(0x65, {2, 0, 0, 0}));
  EXPECT_TRUE(v2.close);
  EXPECT_EQ(Status(v2.reply), 0x69u);
  const TargetAnswer options = Answer(Frame(0x65, {1, 0, 1, 0}));
  EXPECT_TRUE(options.close);
  EXPECT_TRUE(options.reply.empty());
  EXPECT_FALSE(Answer(Frame(0x66, {})).close);
  EXPECT_TRUE(Answer(Frame(0x66, {})).reply.empty());
  const TargetAnswer other = Answer(Frame(0x70, {}));
  EXPECT_FALSE(other.close);
  EXPECT_EQ(Status(other.reply), 1u);
}

TEST_F(PcccTargetTest, ExecutePcccCarriesTheCommandAndItsReply) {
  const TargetAnswer a = Answer(Execute({0x01, 0, 0x22, 0x11, 0x10, 0x00, 2}));
  ASSERT_FALSE(a.close);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (Bytes{0x01, 0x10, 1}));
  // Header (length 16 + 17), the two items, then the reply item.
  ASSERT_EQ(a.reply.size(), 24u + 16u + 17u);
  EXPECT_EQ(a.reply[2], 33);
  EXPECT_EQ(a.reply[4], 0x11) << "session echoed";
  EXPECT_EQ(Bytes(a.reply.begin() + 40, a.reply.end()),
            (Bytes{0xCB, 0, 0, 0, 7, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x41, 0, 0x22, 0x11, 0xAA, 0xBB}));
}

TEST_F(PcccTargetTest, MalformedExecuteRequestsAreRefusedAndClosed) {
  struct Case {
    const char* name;
    Bytes frame;
    std::uint32_t status;
    std::uint8_t general;
  };
  Bytes longer = Execute({0x01, 0, 0, 0, 0, 0, 2});
  longer[2] = static_cast<std::uint8_t>(longer[2] + 40);  // a length past what came
  const Case cases[] = {
      {"wrong service", Execute({0x01, 0, 0, 0, 0, 0, 2}, {0x20, 0x67, 0x24, 0x01}, 0x4C), 0, 0x08},
      {"path of three words", Execute({0x01, 0, 0, 0, 0, 0, 2}, {0x20, 0x67, 0x24, 0x01, 0x30, 0x01}), 0, 0x26},
      {"wrong segment", Execute({0x01, 0, 0, 0, 0, 0, 2}, {0x21, 0x67, 0x24, 0x01}), 0, 0x04},
      {"wrong class", Execute({0x01, 0, 0, 0, 0, 0, 2}, {0x20, 0x68, 0x24, 0x01}), 0, 0x05},
      {"interface handle", Execute({0x01, 0, 0, 0, 0, 0, 2}, {0x20, 0x67, 0x24, 0x01}, 0x4B, 1), 0x6A, 0},
      {"item too short for the address", Execute({0x08, 0, 0, 0}), 3, 0},
      {"length past the data", longer, 3, 0},
  };
  for (const Case& c : cases) {
    const TargetAnswer a = Answer(c.frame);
    EXPECT_TRUE(a.close) << c.name;
    ASSERT_GE(a.reply.size(), 24u) << c.name;
    EXPECT_EQ(Status(a.reply), c.status) << c.name;
    if (c.general != 0) {
      ASSERT_GE(a.reply.size(), 43u) << c.name;
      EXPECT_EQ(a.reply[42], c.general) << c.name;
    }
  }
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace nx::enip
