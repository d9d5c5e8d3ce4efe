// C-mode Host Link frames byte by byte, and answers fed to the assembler character by character:
// data only after "00", "IC" without an end code, a broken FCS, noise before "@".
#include "drivers/protocols/omron/hostlink_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/protocols/omron/hostlink_frame.h"

namespace nx::omron {
namespace {

using Feed = HostLinkAnswerAssembler::Feed;

TEST(HostLinkCommandsTest, FramesCarryTheUnitTheCommandAndTheFcs) {
  EXPECT_EQ(HostLinkReadFrame(5, 'D', 100, 2), "@05RD0100000250*\r");
  EXPECT_EQ(HostLinkReadFrame(0, 'H', 10, 1), "@00RH001000015A*\r");
  const std::vector<std::uint8_t> wire{0x56, 0x78, 0x12, 0x34};
  EXPECT_EQ(HostLinkWriteFrame(0, 'D', 0, HexText(wire)), "@00WD0000567812345B*\r");
  EXPECT_EQ(HostLinkMonitorModeFrame(0), "@00SC0252*\r");
  // The unit is written modulo 100.
  EXPECT_EQ(HostLinkMonitorModeFrame(100), "@00SC0252*\r");
}

// Feeds `text`; the feed result of its last character.
Feed FeedAll(HostLinkAnswerAssembler& assembler, const std::string& text) {
  Feed last = Feed::Pending;
  for (const char c : text) last = assembler.Take(static_cast<std::uint8_t>(c));
  return last;
}

TEST(HostLinkCommandsTest, AnswersAreAssembledAndJudged) {
  struct Case {
    const char* name;
    std::size_t dataCharacters;
    std::string answer;
    bool fcs;
    const char* endCode;
    const char* data;
  };
  const Case cases[] = {
      {"read", 8, "@00RD00123456785E*\r", true, "00", "12345678"},
      {"read, error end code: no data", 8, "@00RD1552*\r", true, "15", ""},
      {"undefined command", 8, "@00IC4A*\r", true, "", ""},
      {"write", 0, "@00WD0053*\r", true, "00", ""},
      {"broken fcs", 8, "@00RD00123456785F*\r", false, "00", "12345678"},
      {"fcs not hexadecimal", 0, "@00WD00ZZ*\r", false, "00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostLinkAnswerAssembler assembler;
    assembler.Listen(c.dataCharacters);
    ASSERT_EQ(FeedAll(assembler, c.answer), Feed::Whole);
    EXPECT_EQ(assembler.UnitNumber(), 0);
    EXPECT_EQ(assembler.FcsMatches(), c.fcs);
    EXPECT_EQ(assembler.EndCode(), c.endCode);
    EXPECT_EQ(assembler.Data(), c.data);
    EXPECT_TRUE(assembler.TailMatches());
  }
}

TEST(HostLinkCommandsTest, NoiseBeforeTheStartIsRefusedAndAFinishedAnswerTakesNoMore) {
  HostLinkAnswerAssembler assembler;
  assembler.Listen(0);
  EXPECT_EQ(assembler.Take('x'), Feed::Noise);
  ASSERT_EQ(FeedAll(assembler, "@07WD0053*\r"), Feed::Whole);
  EXPECT_EQ(assembler.UnitNumber(), 7);
  EXPECT_FALSE(assembler.FcsMatches());
  EXPECT_EQ(assembler.Take('@'), Feed::Noise);
}

TEST(HostLinkCommandsTest, ReadDataBecomesWords) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(HostLinkWordData('D', "12AB0001", bytes));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x12, 0xAB, 0x00, 0x01}));
  ASSERT_TRUE(HostLinkWordData(kCompletionFlagArea, "10", bytes));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 1, 0, 0}));
  EXPECT_FALSE(HostLinkWordData('D', "12A", bytes));
  EXPECT_FALSE(HostLinkWordData('D', "12AG", bytes));
  EXPECT_EQ(HostLinkReadCharacters('D', 3), 12u);
  EXPECT_EQ(HostLinkReadCharacters(kCompletionFlagArea, 3), 3u);
}

}  // namespace
}  // namespace nx::omron
