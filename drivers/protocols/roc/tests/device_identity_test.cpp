// The ROC Plus unit's version text and firmware version ("Ver 1.50" is 1.5, a text without
// "Ver" names none, a number broken off early counts as far as it goes) and the I/O map's reply
// lengths by configuration byte 4 (168, 248 and 232 bytes; none beyond 2).
#include "drivers/protocols/roc/device_identity.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::protocols::roc {
namespace {

TEST(RocPlusIdentity, TheFirmwareVersionFollowsVer) {
  struct Case {
    const char* text;
    std::optional<float> firmware;
  };
  const Case cases[] = {
      {"W68172X0012 Ver 1.50", 1.5F},
      {"Ver2.1", 2.1F},
      {"ROC809 Ver 1.22a", 1.22F},
      {"Ver x", 0.0F},
      {"ROC809 1.50", std::nullopt},
      {"", std::nullopt},
      {"Ver 3.", 3.0F},
  };
  for (const Case& c : cases) EXPECT_EQ(FirmwareOf(c.text), c.firmware) << c.text;
}

TEST(RocPlusIdentity, TheVersionTextHasAtMostTwentyCharactersUpToAZero) {
  const std::string full = "0123456789ABCDEFGHIJKLMN";
  EXPECT_EQ(VersionTextOf(std::span(reinterpret_cast<const std::uint8_t*>(full.data()), full.size())),
            "0123456789ABCDEFGHIJ");
  const std::uint8_t ended[] = {'V', 'e', 'r', ' ', '1', 0, 'x', 'y'};
  EXPECT_EQ(VersionTextOf(ended), "Ver 1");
  EXPECT_EQ(VersionTextOf({}), "");
}

TEST(RocPlusIdentity, TheIoMapsReplyLengthComesFromConfigurationByte4) {
  EXPECT_EQ(IoMapFrameBytes(0), 168u);
  EXPECT_EQ(IoMapFrameBytes(1), 248u);
  EXPECT_EQ(IoMapFrameBytes(2), 232u);
  EXPECT_EQ(IoMapFrameBytes(3), std::nullopt);
  EXPECT_EQ(IoMapFrameBytes(255), std::nullopt);
}

}  // namespace
}  // namespace nx::protocols::roc
