// The cumulative tag: increments of a counter, roll-over in the counter's width, bad reads,
// Refresh, and types that give no increments.
#include "server/computed/cumulative_tag.h"

#include <gtest/gtest.h>

#include "server/computed/computed_tag_group.h"
#include "server/computed/tests/fake_project.h"

namespace nx::computed::test {
namespace {

using Report = RecordingItem::Report;

class CumulativeTagTest : public ::testing::Test {
 protected:
  // The tag is configured before it joins the group and stays inactive until Start, so a test can
  // still change its settings.
  CumulativeTagTest() {
    m_root.SetName(u"_AdvancedTags");
    m_tag = new CAdvancedOracleCumulativeTag();
    m_tag->SetName(u"Count");
    m_tag->SetCounterItemId(u"C.D.Counter");
    m_root.AddTag(m_tag, false);
  }
  void Start() {
    // The client joins before the activation so that it misses no report.
    m_tag->AddClientItem(&m_client);
    m_tag->UpdateActiveRefCount(1);
  }
  // One new counter value followed by one pass, which gives one computation at the counter's scan
  // rate of 100 ms.
  void Count(double counter) {
    Deliver(m_counter, counter);
    m_tag->Process(100);
  }

  FakeProject m_project;
  CInternalTag& m_counter = m_project.AddSource(u"C.D.Counter", DATATYPE_DWORD, 100);
  CAdvancedTagGroup m_root;
  CAdvancedOracleCumulativeTag* m_tag;
  RecordingItem m_client;
};

// One increment is expected for each count. The first equals the count itself, as there is no
// earlier value to subtract.
struct IncrementCase {
  const char* name;
  DATATYPE type;
  std::vector<double> counts;
  VARTYPE delivered;
  std::vector<double> increments;
};

// Roll-over is measured against the type's maximum: from 65530 to 5 gives 65535 - 65530 + 5 = 10,
// and for a byte 255 - 250 + 3 = 8. The dword case needs unsigned arithmetic, as 3999999993 does
// not fit a signed 32-bit number.
TEST_F(CumulativeTagTest, DeliversTheGrowthSinceTheLastComputation) {
  const IncrementCase cases[] = {
      {"word", DATATYPE_WORD, {100, 130, 130}, VT_UI2, {100, 30, 0}},
      {"word roll-over", DATATYPE_WORD, {65530, 5}, VT_UI2, {65530, 10}},
      {"byte roll-over in the low byte of 65535", DATATYPE_BYTE, {250, 3}, VT_UI1, {250, 8}},
      {"dword", DATATYPE_DWORD, {7, 4000000000.0}, VT_UI4, {7, 3999999993.0}},
  };
  Start();
  for (const IncrementCase& c : cases) {
    m_tag->UpdateActiveRefCount(-1);  // a fresh computation for each case
    m_tag->SetDataType(c.type);
    m_tag->UpdateActiveRefCount(1);
    for (double count : c.counts) Count(count);
    std::vector<double> increments;
    // Take also empties the recorder, so each case sees only its own reports.
    for (const Report& report : m_client.Take()) {
      EXPECT_TRUE(report.good) << c.name;
      EXPECT_EQ(report.type, c.delivered) << c.name;
      increments.push_back(report.value);
    }
    EXPECT_EQ(increments, c.increments) << c.name;
  }
}

TEST_F(CumulativeTagTest, BadReadsReportBadQualityAndTheNextGoodReadCoversTheWholeGrowth) {
  Start();
  Count(100);
  DeliverBad(m_counter);
  m_tag->Process(100);
  // No new value has arrived, so the counter is still bad and this pass reports that again.
  m_tag->Process(100);
  Count(160);
  const auto reports = m_client.Take();
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_FALSE(reports[1].good);
  EXPECT_FALSE(reports[2].good);
  // Bad reads leave the last good counter of 100 in place, so the growth is 160 - 100 and nothing
  // is lost.
  EXPECT_EQ(reports[3].value, 60);
}

TEST_F(CumulativeTagTest, RefreshWaitsForANewCounterValue) {
  m_counter.SetScanRate(1000);
  Start();
  Deliver(m_counter, 5);
  EXPECT_EQ(m_tag->Refresh(), 1);
  // 15 passes make 1500 ms, more than the scan rate of 1000 ms, and still nothing is delivered.
  // The 5 came before the Refresh and does not satisfy it.
  for (int pass = 0; pass < 15; ++pass) m_tag->Process(100);
  EXPECT_EQ(m_client.Count(), 0u);
  Count(9);
  const auto reports = m_client.Take();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].value, 9) << "the first computation delivers the counter itself";
}

TEST_F(CumulativeTagTest, ASignedOrRealTypeGivesOnlyTheFirstValue) {
  // The first computation passes the counter through and is good. The second would need an
  // increment, which this type does not have, so it is bad.
  m_tag->SetDataType(DATATYPE_DOUBLE);
  Start();
  Count(10);
  Count(12);
  const auto reports = m_client.Take();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[0].good);
  EXPECT_FALSE(reports[1].good);
}

TEST_F(CumulativeTagTest, AnInactiveTagDeliversNothing) {
  m_tag->SetCounterItemId(u"C.D.Missing");
  Start();
  // The activation was counted but failed for lack of a source. Passes then report nothing at all,
  // not even bad quality, and Refresh returns 0.
  EXPECT_FALSE(m_tag->IsActive());
  m_tag->Process(100);
  EXPECT_EQ(m_client.Count(), 0u);
  EXPECT_EQ(m_tag->Refresh(), 0);
}

TEST_F(CumulativeTagTest, DefaultsAndSettings) {
  CAdvancedOracleCumulativeTag tag;
  EXPECT_EQ(tag.GetDataType(), DATATYPE_WORD);
  EXPECT_EQ(tag.GetMaximumValue(), 65535u);
  tag.SetModified(false);
  // Equal to the default, so the record stays unmodified.
  tag.SetMaximumValue(65535);
  EXPECT_FALSE(tag.IsModified());
  tag.SetMaximumValue(999);
  EXPECT_TRUE(tag.IsModified());
}

}  // namespace
}  // namespace nx::computed::test
