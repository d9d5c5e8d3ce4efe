#include "drivers/ab_pccc/cipnet/channel/logix_data_reply.h"

#include <gtest/gtest.h>

#include "tests/support/hex.h"

namespace nx::cipnet {
namespace {

using test::Hex;

TEST(LogixDataReply, NeedsOneReplyPerTagAndTheProjectCheck) {
  // The project check's reply, then two tags' (the second failed: 0x1E on the packet).
  const std::string two = "0300 0800 1400 1E00 83000000 0100 0100 0000 0000 CC000000 C400 2A000000 CC000501 0000";
  const struct {
    const char* name;
    std::string hex;
    std::size_t tags;
    bool accepted;
    std::string trace;
  } cases[] = {
      {"all well", "8A 00 00 00 " + two, 2, true, ""},
      {"an embedded service failed", "8A 00 1E 00 " + two, 2, true, ""},
      {"one reply short", "8A 00 00 00 " + two, 3, false, "Read/Write: Incorrect number of Tags processed\n"},
      {"one reply over", "8A 00 00 00 " + two, 1, false, "Read/Write: Incorrect number of Tags processed\n"},
      {"packet status", "8A 00 08 00 0000", 0, false, "Read/Write: Device Error 8:0\n"},
      {"offset out of the reply", "8A 00 00 00 0100 4000 CC000000", 0, false,
       "Read/Write: Incorrect number of Tags processed\n"},
      {"another service", "CC 00 00 00 0100 0400", 0, false, "Read/Write: Incorrect reply service\n"},
  };
  for (const auto& c : cases) {
    const auto reply = Hex(c.hex);
    SCOPED_TRACE(c.name);
    const LogixReplyCheck check = CheckLogixDataReply(reply, c.tags);
    EXPECT_EQ(check.accepted, c.accepted) << c.name;
    EXPECT_EQ(check.trace, c.trace) << c.name;
    EXPECT_EQ(check.replies.size(), c.accepted ? c.tags + 1 : 0u) << c.name;
  }
  const auto reply = Hex("8A 00 00 00 " + two);
  const LogixReplyCheck check = CheckLogixDataReply(reply, 2);
  ASSERT_EQ(check.replies.size(), 3u);
  EXPECT_EQ(test::Bytes(check.replies[1].begin(), check.replies[1].end()), Hex("CC000000 C400 2A000000"));
  EXPECT_EQ(test::Bytes(check.replies[2].begin(), check.replies[2].end()), Hex("CC000501 0000"));
}

}  // namespace
}  // namespace nx::cipnet
