// The character-echo links' frames (one-to-one and one-to-many, the station selection, the
// check characters) and their reply reader: data with and without check characters, the
// acknowledgement before a one-to-many word read, and replies of a wrong check or length.
#include "drivers/protocols/idec_link/echo_link.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::idec {
namespace {

std::string AsText(const Frame& frame) { return {frame.begin(), frame.end()}; }

TEST(IdecEchoLinkFrames, OneToOneAndOneToMany) {
  EXPECT_EQ(AsText(LinkByteRead(false, '1', 0)), "B100\r");
  // Station 3: "`", "03", the sum of '0' and '3' less '0' each, CR.
  EXPECT_EQ(AsText(SelectionFrame(3)), "`0303\r");
  EXPECT_EQ(AsText(SelectionFrame(0x1F)), "`1?10\r");
  // R, area 1, element 0x88 ("88"): check 1 + 8 + 8 = 17 = "11".
  EXPECT_EQ(AsText(LinkByteRead(true, '1', 0x88)), "R18811\r");
  EXPECT_EQ(AsText(LinkWordRead(false, '0', ':', 0x20, 4)), "M10:2004\r");
  EXPECT_EQ(AsText(LinkPresetRead(false, 'Z', 'J', 5)), "J05\r");
  EXPECT_EQ(AsText(LinkPresetRead(true, 'Z', 'J', 5)), "Z0505\r");
  EXPECT_EQ(AsText(LinkLongRead(false, "44", 0x123, 2)),
            "M4440123000"
            "2\r");
  EXPECT_EQ(AsText(LinkBitWrite(false, '9', 0x1B)), "K91;\r");
  EXPECT_EQ(AsText(LinkPresetWrite(false, 'T', 'J', 5, 0x1234)), "D051234\r");
  EXPECT_EQ(AsText(LinkRegisterWrite(false, '3', 2, 0xBEEF)), "L2302;>>?\r");
}

struct ReplyCase {
  const char* name;
  std::string reply;
  enum { Read, HeaderedRead, Write, Selection } expect;
  bool station;
  LinkReplyReader::Outcome outcome;
};

class IdecLinkReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(IdecLinkReplies, AreJudged) {
  const ReplyCase& c = GetParam();
  LinkReplyReader reader;
  switch (c.expect) {
    case ReplyCase::Read:
      reader.ListenForRead(2, c.station, false);
      break;
    case ReplyCase::HeaderedRead:
      reader.ListenForRead(2, c.station, true);
      break;
    case ReplyCase::Write:
      reader.ListenForWrite(c.station);
      break;
    case ReplyCase::Selection:
      reader.ListenForSelection();
      break;
  }
  LinkReplyReader::Step step = LinkReplyReader::Step::Pending;
  for (const char ch : c.reply) {
    ASSERT_EQ(step, LinkReplyReader::Step::Pending) << "whole before its end";
    step = reader.Take(static_cast<std::uint8_t>(ch));
  }
  ASSERT_EQ(step, LinkReplyReader::Step::Whole);
  EXPECT_EQ(reader.Judge(), c.outcome);
  if (c.outcome == LinkReplyReader::Outcome::Data) {
    EXPECT_EQ(reader.Data(), (std::vector<std::uint8_t>{0xC0, 0x05}));
  }
}

using O = LinkReplyReader::Outcome;
INSTANTIATE_TEST_SUITE_P(Cases, IdecLinkReplies,
                         ::testing::Values(ReplyCase{"Data", "<005\r", ReplyCase::Read, false, O::Data},
                                           // 12 + 0 + 0 + 5 = 17 = "11".
                                           ReplyCase{"DataChecked", "<00511\r", ReplyCase::Read, true, O::Data},
                                           ReplyCase{"BadCheck", "<00512\r", ReplyCase::Read, true, O::BadCheck},
                                           ReplyCase{"Headered", "c00\r<00511\r", ReplyCase::HeaderedRead, true,
                                                     O::Data},
                                           ReplyCase{"BadHeader", "c01\r", ReplyCase::HeaderedRead, true, O::BadHeader},
                                           ReplyCase{"Short", "<0\r", ReplyCase::Read, false, O::BadLength},
                                           ReplyCase{"Long", "<00500\r", ReplyCase::Read, false, O::BadLength},
                                           ReplyCase{"NotNibbles", "<0A5\r", ReplyCase::Read, false, O::BadLength},
                                           ReplyCase{"Written", "\r", ReplyCase::Write, false, O::Written},
                                           ReplyCase{"WrittenChecked", "00\r", ReplyCase::Write, true, O::Written},
                                           ReplyCase{"Selected", "c00\r", ReplyCase::Selection, false, O::Selected},
                                           ReplyCase{"NotSelected", "c0\r", ReplyCase::Selection, false, O::BadHeader}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nx::idec
