/*
 * These tests check how reads and writes of tags become controller messages, without any
 * connection. ReadRequest chooses a message by tag group and revisions, WriteRequest by tag,
 * written value and local time, and both return an empty optional when there is nothing to send.
 * MessageOf then turns a request into the bytes for the wire.
 */
#include "drivers/weather_host_tools/drv_torque_tcp/requests.h"

#include <gtest/gtest.h>

#include "drivers/protocols/open_protocol/mids.h"

namespace nx::torque {
namespace {

namespace mid = open_protocol::mid;

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(TorqueRequests, SubscriptionsCarryTheirRevisions) {
  const Revisions revisions{.vin = 2, .lastResult = 999, .oldResult = 0};
  // The length field counts 20 characters: four for itself, four for the MID, three for the
  // revision and nine blanks. The closing NUL is sent but not counted. The time request has no
  // revision, so those three places are blank too.
  EXPECT_EQ(Text(MessageOf(*ReadRequest(TagGroup::Ltr, revisions))), std::string("00200060999         ") + '\0');
  EXPECT_EQ(Text(MessageOf(*ReadRequest(TagGroup::Vin, revisions))), std::string("00200051002         ") + '\0');
  EXPECT_EQ(Text(MessageOf(*ReadRequest(TagGroup::Time, revisions))), std::string("00200080            ") + '\0');
  // A subscription is answered by a plain acceptance and its data comes later as pushes, while the
  // parameter set list is itself the reply.
  EXPECT_EQ(ReadRequest(TagGroup::Ltr, revisions)->expectedReply, mid::kCommandAccepted);
  EXPECT_EQ(ReadRequest(TagGroup::Psn, revisions)->expectedReply, mid::kParameterSetIds);
  EXPECT_FALSE(ReadRequest(TagGroup::Otr, revisions));
  EXPECT_FALSE(ReadRequest(TagGroup::ToolEnable, revisions));
}

TEST(TorqueRequests, WritesSendTheirDataOrFail) {
  struct Case {
    const char* tag;
    WrittenValue value;
    // An empty string is not a refusal: TOOL_ENABLE sends a message whose MID says it all and
    // which has no data.
    std::optional<std::string> data;  // none: the write is refused
    std::uint32_t mid = 0;
  };
  // A value is either text or a number, and the wrong kind is refused. "12=5" becomes "012" and
  // "05", so 1000 or 100 would not fit their fields. "ABC" is padded to 25 characters, and 26 are
  // too many. Any nonzero number enables the tool: 5 gives the enable message, 0 the disable one.
  const Case cases[] = {
      {"PSET_BSIZE", {u"12=5"}, "01205", mid::kSetBatchSize},
      {"PSET_BSIZE", {u"12=100"}, std::nullopt},
      {"PSET_BSIZE", {u"=5"}, std::nullopt},
      {"PSET_BSIZE", {u"a=5"}, std::nullopt},
      {"PSET_BSIZE", {u"12="}, std::nullopt},
      {"PSET_BSIZE", {u"1000=5"}, std::nullopt},
      {"PSET_BSIZE", {std::nullopt, 5}, std::nullopt},
      {"VIN_VIN", {u"ABC"}, "ABC" + std::string(22, ' '), mid::kDownloadVin},
      {"VIN_VIN", {u""}, std::nullopt},
      {"VIN_VIN", {std::u16string(26, u'A')}, std::nullopt},
      {"VIN_VIN", {std::nullopt, 7}, std::nullopt},
      {"ID_DOWNLOAD", {std::u16string(100, u'x')}, std::string(100, 'x'), mid::kDownloadIdentifier},
      {"ID_DOWNLOAD", {std::u16string(101, u'x')}, std::nullopt},
      {"PSET_NUMBER", {std::nullopt, 7}, "007", mid::kSelectParameterSet},
      {"PSET_NUMBER", {std::nullopt, 1000}, std::nullopt},
      {"PSD_ID", {std::nullopt, 12}, "012", mid::kParameterSetDataRequest},
      {"JOB_JOBNUM", {std::nullopt, 99}, "99", mid::kSelectJob},
      {"JOB_RESTART", {std::nullopt, 100}, std::nullopt},
      {"OTR_ID", {std::nullopt, 4711}, "0000004711", mid::kOldResultRequest},
      {"TOOL_ENABLE", {std::nullopt, 0}, "", mid::kDisableTool},
      {"TOOL_ENABLE", {std::nullopt, 5}, "", mid::kEnableTool},
      {"TIME_SYNC", {std::nullopt, 1}, "2026-12-30:23:10:05", mid::kSetTime},
      {"LTR_TORQUE_VALUE", {std::nullopt, 1}, std::nullopt},
  };
  // A fixed time makes the TIME_SYNC text predictable; the written 1 triggers it but doesn't
  // appear in the data.
  const LocalTime now{2026, 12, 30, 23, 10, 5};
  for (const Case& c : cases) {
    const auto request = WriteRequest(*FindTag(c.tag), c.value, {}, now);
    ASSERT_EQ(request.has_value(), c.data.has_value()) << c.tag;
    // A refused write has no data or MID to compare, so the zero MID in those cases is never
    // looked at.
    if (!request) continue;
    EXPECT_EQ(request->data, *c.data) << c.tag;
    EXPECT_EQ(request->mid, c.mid) << c.tag;
  }
}

}  // namespace
}  // namespace nx::torque
