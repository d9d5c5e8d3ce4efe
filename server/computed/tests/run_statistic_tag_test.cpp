// The average, maximum and minimum tags: their sequences over a run, the frozen statistic,
// new runs, bad quality, pacing by the source's scan rate, Refresh, and failed activations.
#include "server/computed/run_statistic_tag.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "server/computed/computed_tag_group.h"
#include "server/computed/tests/fake_project.h"

namespace nx::computed::test {
namespace {

using Report = RecordingItem::Report;

// Gives each test its own project with the two sources every tag here reads, and a root group
// whose name prefixes the paths of the tags, so a tag Avg is _AdvancedTags.Avg in lookups and
// logged events.
class RunStatisticTagTest : public ::testing::Test {
 protected:
  RunStatisticTagTest() { m_root.SetName(u"_AdvancedTags"); }

  // A tag of the kind in the root group, computing C.D.Value while C.D.Run is true.
  template <typename Kind>
  Kind& Make(const WCHAR* name, const WCHAR* valueItem = u"C.D.Value") {
    auto* tag = new Kind();
    tag->SetName(name);
    tag->SetValueItemId(valueItem);
    tag->SetRunItemId(u"C.D.Run");
    m_root.AddTag(tag, false);
    return *tag;
  }
  // A client alone does not activate a tag and activation alone does not make it compute, so a
  // running tag needs both calls.
  void Start(CAdvancedTag& tag, RecordingItem& client) {
    tag.AddClientItem(&client);
    tag.UpdateActiveRefCount(1);
  }
  // One pass with a new sample.
  void Sample(CAdvancedTag& tag, double sample) {
    // Process(100) is one pass of 100 ms; with the source's rate of 100 each pass is due a
    // computation.
    Deliver(m_value, sample);
    tag.Process(100);
  }

  FakeProject m_project;
  // Members are built in declaration order, so m_project must stay above these two references,
  // which its AddSource returns.
  CInternalTag& m_value = m_project.AddSource(u"C.D.Value", DATATYPE_DOUBLE, 100);
  CInternalTag& m_run = m_project.AddSource(u"C.D.Run", DATATYPE_BOOLEAN, 100);
  CAdvancedTagGroup m_root;
  RecordingItem m_client;
};

// The expectations do not stop the loop, so a bad or wrongly typed report is flagged and its value
// still reaches the comparison.
std::vector<double> GoodValues(const std::vector<Report>& reports) {
  std::vector<double> values;
  for (const Report& report : reports) {
    EXPECT_TRUE(report.good);
    EXPECT_EQ(report.type, VT_R8);
    values.push_back(report.value);
  }
  return values;
}

TEST_F(RunStatisticTagTest, SequencesFreezeWhileTheRunIsOffAndRestartWithANewRun) {
  CAdvancedRunStatisticTag* tags[] = {&Make<CAdvancedAverageTag>(u"Avg"), &Make<CAdvancedMaximumTag>(u"Max"),
                                      &Make<CAdvancedMinimumTag>(u"Min")};
  // Samples 1, 2 and 6 give the averages 1, 3/2 = 1.5 and 9/3 = 3, the maxima 1, 2 and 6, and the
  // minimum 1 throughout.
  const std::vector<double> running[] = {{1, 1.5, 3}, {1, 2, 6}, {1, 1, 1}};
  // The last running value of each row above, which is what a tag holds once the run is off.
  const double frozen[] = {3, 6, 1};
  RecordingItem clients[3];
  for (int i = 0; i < 3; ++i) Start(*tags[i], clients[i]);

  DeliverBool(m_run, true);
  for (double sample : {1.0, 2.0, 6.0}) {
    Deliver(m_value, sample);
    for (auto* tag : tags) tag->Process(100);
  }
  DeliverBool(m_run, false);
  // No new sample arrives in these two passes, yet each still delivers the frozen value once more.
  for (int pass = 0; pass < 2; ++pass)
    for (auto* tag : tags) tag->Process(100);
  // The first sample of the new run is the whole statistic: 10 for all three. Had the old run gone
  // on, the average would be 19/4 = 4.75 and the minimum 1.
  DeliverBool(m_run, true);
  Deliver(m_value, 10);
  for (auto* tag : tags) tag->Process(100);

  for (int i = 0; i < 3; ++i) {
    std::vector<double> expected = running[i];
    expected.insert(expected.end(), {frozen[i], frozen[i], 10});
    EXPECT_EQ(GoodValues(clients[i].Take()), expected) << "kind " << tags[i]->GetKind();
  }
}

TEST_F(RunStatisticTagTest, ARunThatNeverStartedDeliversBadQuality) {
  auto& tag = Make<CAdvancedAverageTag>(u"Avg");
  Start(tag, m_client);
  // The run is off before any sample was taken, so there is no earlier statistic to freeze and
  // both passes report quality 0.
  DeliverBool(m_run, false);
  Sample(tag, 4);
  Sample(tag, 5);
  const auto reports = m_client.Take();
  ASSERT_EQ(reports.size(), 2u);
  for (const Report& report : reports) {
    EXPECT_FALSE(report.good);
    EXPECT_EQ(report.quality, 0);
  }
}

TEST_F(RunStatisticTagTest, ABadSampleReportsBadQualityAndTheNextGoodOneStartsANewRun) {
  auto& tag = Make<CAdvancedAverageTag>(u"Avg");
  Start(tag, m_client);
  DeliverBool(m_run, true);
  Sample(tag, 5);
  // The bad sample still yields a report, the second of three, and it ends the run although
  // C.D.Run stays true.
  DeliverBad(m_value);
  tag.Process(100);
  Sample(tag, 7);
  const auto reports = m_client.Take();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].value, 5);
  EXPECT_FALSE(reports[1].good);
  EXPECT_TRUE(reports[2].good);
  EXPECT_EQ(reports[2].value, 7) << "a new run, not the mean of 5 and 7";
}

TEST_F(RunStatisticTagTest, ATagWithoutClientsComputesNothing) {
  auto& tag = Make<CAdvancedAverageTag>(u"Avg");
  // Active but without a client, the tag passes over the sample 5; had it been taken, the report
  // below would be (5 + 7)/2 = 6.
  tag.UpdateActiveRefCount(1);
  DeliverBool(m_run, true);
  Sample(tag, 5);
  RecordingItem late;
  tag.AddClientItem(&late);
  Sample(tag, 7);
  EXPECT_EQ(GoodValues(late.Take()), std::vector<double>{7}) << "the first sample was never taken";
  tag.RemoveClientItem(&late);
}

TEST_F(RunStatisticTagTest, ComputationsFollowTheValueItemsScanRate) {
  // At 1000 ms and passes of 100 ms a computation is due every tenth pass, so thirty passes make
  // three.
  m_value.SetScanRate(1000);
  auto& tag = Make<CAdvancedMaximumTag>(u"Max");
  Start(tag, m_client);
  DeliverBool(m_run, true);
  Deliver(m_value, 3);
  for (int pass = 0; pass < 30; ++pass) tag.Process(100);
  EXPECT_EQ(m_client.Take().size(), 3u) << "one computation per ten passes";
}

TEST_F(RunStatisticTagTest, AComputedValueItemIsComputedFromOnEveryPass) {
  auto& average = Make<CAdvancedAverageTag>(u"Avg");
  // Makes the average findable under its path, without which the maximum's value item would not
  // resolve.
  m_project.AddComputed(u"_AdvancedTags.Avg", average);
  m_value.SetScanRate(1000);
  auto& maximum = Make<CAdvancedMaximumTag>(u"MaxOfAvg", u"_AdvancedTags.Avg");
  Start(maximum, m_client);
  EXPECT_TRUE(maximum.IsActive());
  EXPECT_TRUE(average.IsActive()) << "activated through the maximum's value holder";
  DeliverBool(m_run, true);
  Deliver(m_value, 4);
  // The average goes first in each pass, so what it delivers can reach the maximum within the same
  // pass. The maximum reports in all ten passes although the device source is paced at 1000.
  for (int pass = 0; pass < 10; ++pass) {
    average.Process(100);
    maximum.Process(100);
  }
  const auto reports = m_client.Take();
  ASSERT_EQ(reports.size(), 10u);
  EXPECT_FALSE(reports[0].good) << "the average has delivered nothing yet";
  EXPECT_TRUE(reports[9].good);
  EXPECT_EQ(reports[9].value, 4);
  maximum.UpdateActiveRefCount(-1);
  EXPECT_FALSE(average.IsActive()) << "its only client, the holder, went with the deactivation";
  maximum.RemoveClientItem(&m_client);
}

TEST_F(RunStatisticTagTest, RefreshWaitsForTheValueItemAndThenComputesAtOnce) {
  m_value.SetScanRate(1000);
  auto& tag = Make<CAdvancedAverageTag>(u"Avg");
  EXPECT_EQ(tag.Refresh(), 0) << "nothing to refresh before activation";
  Start(tag, m_client);
  DeliverBool(m_run, true);
  Deliver(m_value, 2);
  EXPECT_EQ(tag.Refresh(), 1);
  // Twenty-five passes span two full periods of ten, so the silence shows that the pending refresh
  // holds back the periodic computation as well.
  for (int pass = 0; pass < 25; ++pass) tag.Process(100);
  EXPECT_EQ(m_client.Count(), 0u) << "not even on the period";
  Deliver(m_value, 8);
  tag.Process(100);
  // The earlier 2 was not computed from; otherwise the average would be 5.
  EXPECT_EQ(GoodValues(m_client.Take()), std::vector<double>{8});
}

TEST_F(RunStatisticTagTest, TheDataTypeIsReportedButValuesStayDoubles) {
  auto& tag = Make<CAdvancedMinimumTag>(u"Min");
  EXPECT_EQ(tag.GetDataType(), DATATYPE_DOUBLE);
  tag.SetDataType(DATATYPE_FLOAT);
  EXPECT_EQ(tag.GetDataType(), DATATYPE_FLOAT);
  Start(tag, m_client);
  DeliverBool(m_run, true);
  // 2.5 is exact in a float too, so it is the VT_R8 check in GoodValues that shows the value
  // stayed a double.
  Sample(tag, 2.5);
  EXPECT_EQ(GoodValues(m_client.Take()), std::vector<double>{2.5});
}

TEST_F(RunStatisticTagTest, FailedActivationsAreLoggedAndLeaveTheTagInactive) {
  auto& unchecked = Make<CAdvancedAverageTag>(u"Unchecked", u"C.D.Missing");
  Start(unchecked, m_client);
  EXPECT_FALSE(unchecked.IsActive());
  unchecked.Process(100);
  EXPECT_EQ(m_client.Count(), 0u) << "without a value holder nothing computes";

  // Here the value item connects and the run item does not, so activation fails halfway with the
  // value holder already in place.
  m_project.RefuseItem(u"C.D.Run");
  RecordingItem other;
  auto& unconnected = Make<CAdvancedAverageTag>(u"Unconnected");
  Start(unconnected, other);
  EXPECT_FALSE(unconnected.IsActive());
  DeliverBool(m_run, true);
  Sample(unconnected, 3);
  const auto reports = other.Take();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].good) << "the value holder stayed: passes report bad quality";

  const auto events = m_project.Events().Texts();
  // One event for each failed activation, in the order of the two Start calls.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_GE(events[0].Find(u"_AdvancedTags.Unchecked"), 0);
  EXPECT_GE(events[1].Find(u"C.D.Run"), 0);
  EXPECT_GE(events[1].Find(u"_AdvancedTags.Unconnected"), 0);
  unconnected.UpdateActiveRefCount(-1);
  unconnected.RemoveClientItem(&other);
}

}  // namespace
}  // namespace nx::computed::test
