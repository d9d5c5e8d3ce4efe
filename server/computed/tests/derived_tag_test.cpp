// The derived tag: evaluation by rate and by trigger edges with complete writes, data types
// of the result, sources without a good value, Refresh, failed activations and the settings
// that switch the trigger mode.
#include "server/computed/derived_tag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <thread>

#include "server/computed/computed_messages.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/computed_tag_kinds.h"
#include "server/computed/tests/fake_project.h"
#include "server/model/records/record_lock.h"
#include "server/model/tags/rate.h"

namespace nx::computed::test {
namespace {

using Report = RecordingItem::Report;

class DerivedTagTest : public ::testing::Test {
 protected:
  DerivedTagTest() {
    m_root.SetName(u"_AdvancedTags");
    m_tag = static_cast<CAdvancedDerivedTag*>(CreateAdvancedTag(CAdvancedTag::kDerived));
    m_tag->SetName(u"Derived");
    m_tag->SetExpression(u"TAG(C.D.A) * 2 + TAG(C.D.B)");
    m_root.AddTag(m_tag, false);
    // Registered under its full name so that a source which names the tag itself resolves to it.
    m_project.AddComputed(u"_AdvancedTags.Derived", *m_tag);
  }
  // A client and activation; the sources then deliver 3 and 1.
  void Start() {
    m_tag->AddClientItem(&m_client);
    // The activation comes before the deliveries, because the tag has to be connected to its
    // sources to receive them. With 3 and 1 the fixture's expression gives 3 * 2 + 1 = 7.
    m_tag->UpdateActiveRefCount(1);
    Deliver(m_a, 3);
    Deliver(m_b, 1);
  }
  // Setting the trigger tag also switches the tag from evaluation by rate to evaluation by edges.
  void ByTag() {
    m_tag->SetTriggerTag(u"C.D.Trigger");
    m_tag->SetCompleteTag(u"C.D.Done");
  }
  // Indices (1-based) of the passes that delivered something.
  std::vector<int> Passes(int count) {
    std::vector<int> delivered;
    for (int pass = 1; pass <= count; ++pass) {
      m_tag->Process(100);
      // Take empties the recorder after each pass, so a report is credited to the pass that made
      // it. A pass with two reports would not be listed.
      if (m_client.Take().size() == 1) delivered.push_back(pass);
    }
    return delivered;
  }
  bool HasEvent(UINT id) {
    CString format;
    format.LoadString(id);
    // Only the fixed text before the first placeholder is compared, as the rest is filled in when
    // the event is logged.
    const CString start = format.Left(format.Find(u'%'));
    for (const CString& text : m_project.Events().Texts())
      if (text.Find(start) == 0) return true;
    return false;
  }

  FakeProject m_project;
  // The sources are references into the project, so the project has to be declared above them.
  CInternalTag& m_a = m_project.AddSource(u"C.D.A", DATATYPE_DOUBLE);
  CInternalTag& m_b = m_project.AddSource(u"C.D.B", DATATYPE_WORD);
  CInternalTag& m_trigger = m_project.AddSource(u"C.D.Trigger", DATATYPE_BOOLEAN);
  CInternalTag& m_done = m_project.AddSource(u"C.D.Done", DATATYPE_BOOLEAN);
  CAdvancedTagGroup m_root;
  CAdvancedDerivedTag* m_tag = nullptr;
  RecordingItem m_client;
};

TEST_F(DerivedTagTest, ByRateOf500MillisecondsEvaluatesEveryFifthPass) {
  m_tag->SetRate(500, CRate::kMilliseconds);
  Start();
  // 500 ms are five passes of 100 ms, and the count starts again after each evaluation.
  EXPECT_EQ(Passes(15), (std::vector<int>{5, 10, 15}));
  Deliver(m_a, 10);
  for (int pass = 0; pass < 5; ++pass) m_tag->Process(100);
  const std::vector<Report> reports = m_client.Take();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].good);
  EXPECT_EQ(reports[0].type, VT_R8);
  // A is now 10 and B is still 1, so the result is 10 * 2 + 1.
  EXPECT_EQ(reports[0].value, 21);
}

TEST_F(DerivedTagTest, ByTagEvaluatesOnRisingEdgesAndWritesComplete) {
  ByTag();
  Start();
  // The tag has to see a false first, or the true that follows would not count as an edge.
  DeliverBool(m_trigger, false);
  EXPECT_TRUE(Passes(2).empty());
  DeliverBool(m_trigger, true);
  // The trigger stays true during passes 2 and 3, but one edge gives one evaluation.
  EXPECT_EQ(Passes(3), (std::vector<int>{1}));
  std::vector<FakeProject::Write> writes = m_project.TakeWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].itemId, CString(u"C.D.Done"));
  EXPECT_EQ(writes[0].value, 1.0);
  DeliverBool(m_trigger, false);
  EXPECT_TRUE(Passes(1).empty());
  DeliverBool(m_trigger, true);
  EXPECT_EQ(Passes(1), (std::vector<int>{1}));
  // The falling edge wrote nothing: the complete item gets one write for each evaluation.
  EXPECT_EQ(m_project.TakeWrites().size(), 1u);
  // A trigger with bad quality is no edge, whatever it held before.
  DeliverBad(m_trigger);
  EXPECT_TRUE(Passes(2).empty());
}

TEST_F(DerivedTagTest, ThePassWritesCompleteAfterReleasingItsRecordLocks) {
  ByTag();
  Start();
  DeliverBool(m_trigger, false);
  // The passes go through the root so that the group's lock is taken as well as the tag's. This
  // one records the trigger's false.
  m_root.Process(100);
  // The project's lock comes before any record lock: while the write runs, another thread
  // takes the group's and the tag's record locks.
  std::vector<bool> lockedElsewhere;
  // Called by the fake project in the middle of a write, which is the moment at which no record
  // lock may be held.
  m_project.duringWrite = [&] {
    // Detached, so that a pass still holding the locks fails the test instead of hanging it.
    auto taken = std::make_shared<std::promise<void>>();
    std::future<void> done = taken->get_future();
    // The thread shares ownership of the promise, so the promise stays valid if the wait below
    // gives up first and this function returns.
    std::thread([this, taken] {
      {
        // Group before tag, the order from the outside in.
        nx::model::RecordLock group(m_root);
        nx::model::RecordLock tag(*m_tag);
      }
      taken->set_value();  // after the locks are let go: the tags may be gone soon after
    }).detach();
    lockedElsewhere.push_back(done.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
  };
  DeliverBool(m_trigger, true);
  m_root.Process(100);
  // A single entry also shows that the edge caused exactly one write.
  EXPECT_EQ(lockedElsewhere, std::vector<bool>{true});
  EXPECT_EQ(m_project.TakeWrites().size(), 1u);
}

TEST_F(DerivedTagTest, ATriggerAlreadyTrueAtActivationWaitsForTheNextEdge) {
  ByTag();
  Start();
  // The first value seen after the activation is only a starting point. A true here is no edge,
  // and an evaluation needs a false and then another true.
  DeliverBool(m_trigger, true);
  EXPECT_TRUE(Passes(3).empty());
  DeliverBool(m_trigger, false);
  EXPECT_TRUE(Passes(1).empty());
  DeliverBool(m_trigger, true);
  EXPECT_EQ(Passes(1), (std::vector<int>{1}));
}

TEST_F(DerivedTagTest, TheResultTakesTheDataType) {
  struct Case {
    DATATYPE type;
    bool good;
    VARTYPE vt;
    double value;
  };
  // 7 / 2 is 3.5: real types keep it, integer types cut it to 3 without rounding, and a boolean
  // gives 1 for a value that is not zero. Types that cannot hold the result report bad quality
  // with an empty value.
  const Case cases[] = {
      {DATATYPE_DOUBLE, true, VT_R8, 3.5},   {DATATYPE_FLOAT, true, VT_R4, 3.5}, {DATATYPE_SHORT, true, VT_I2, 3},
      {DATATYPE_WORD, true, VT_UI2, 3},      {DATATYPE_LONG, true, VT_I4, 3},    {DATATYPE_DWORD, true, VT_UI4, 3},
      {DATATYPE_CHAR, true, VT_I1, 3},       {DATATYPE_BYTE, true, VT_UI1, 3},   {DATATYPE_BOOLEAN, true, VT_BOOL, 1},
      {DATATYPE_STRING, true, VT_BSTR, 3.5}, {DATATYPE_BCD, false, VT_EMPTY, 0}, {DATATYPE_DATE, false, VT_EMPTY, 0},
  };
  m_tag->SetExpression(u"7 / 2");
  m_tag->SetRate(100, CRate::kMilliseconds);
  Start();
  for (const Case& c : cases) {
    // The type is changed while the tag is active and applies from the next pass on, without a new
    // activation.
    m_tag->SetDataType(c.type);
    m_tag->Process(100);
    const std::vector<Report> reports = m_client.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].good, c.good) << c.type;
    EXPECT_EQ(reports[0].type, c.vt) << c.type;
    if (c.good) {
      EXPECT_EQ(reports[0].value, c.value) << c.type;
    }
  }
}

TEST_F(DerivedTagTest, ASourceWithoutAGoodValueGivesBadQuality) {
  m_project.AddSource(u"C.D.Never", DATATYPE_DOUBLE);
  // The item exists but cannot be connected. This does not make the activation fail: it shows only
  // in the quality of the results.
  m_project.RefuseItem(u"C.D.Never");
  m_tag->SetExpression(u"TAG(C.D.A) + TAG(C.D.Never)");
  m_tag->SetRate(100, CRate::kMilliseconds);
  Start();
  EXPECT_TRUE(m_tag->IsActive());
  for (int pass = 0; pass < 3; ++pass) m_tag->Process(100);
  for (const Report& report : m_client.Take()) EXPECT_FALSE(report.good);

  m_tag->SetExpression(u"TAG(C.D.A) + 1");
  // The active count goes from 1 to 0 and back, so the tag is activated afresh with the new
  // expression.
  m_tag->UpdateActiveRefCount(-1);
  m_tag->UpdateActiveRefCount(1);
  // This source is connected and then turns bad, which has to give the same result as one that
  // never connected.
  DeliverBad(m_a);
  m_tag->Process(100);
  ASSERT_EQ(m_client.Count(), 1u);
  EXPECT_FALSE(m_client.Take()[0].good);
}

TEST_F(DerivedTagTest, RefreshWaitsForEverySourceThenEvaluatesOnce) {
  for (bool byTag : {false, true}) {
    if (byTag) {
      ByTag();
      // With the trigger at false no edge can cause an evaluation, so whatever is delivered comes
      // from the Refresh.
      DeliverBool(m_trigger, false);
    } else {
      // An hour is far longer than the few passes below, so the rate cannot cause an evaluation
      // either.
      m_tag->SetRate(1, CRate::kHours);
    }
    Start();
    // The values 3 and 1 from Start are older than the Refresh and do not count: both sources have
    // to deliver again.
    EXPECT_EQ(m_tag->Refresh(), 1);
    EXPECT_TRUE(Passes(2).empty());
    Deliver(m_a, 4);
    EXPECT_TRUE(Passes(2).empty());
    Deliver(m_b, 2);
    // The pass after the last source has delivered evaluates once, and the passes after it are
    // ordinary ones again.
    EXPECT_EQ(Passes(3), (std::vector<int>{1}));
    // Returns the active count and the client list to their initial state for the second mode.
    m_tag->UpdateActiveRefCount(-1);
    m_tag->RemoveClientItem(&m_client);
  }
}

// Refresh asks for a device read of every source; a source that never connected has nothing
// to deliver and does not hold the evaluation back, which then reports bad quality.
TEST_F(DerivedTagTest, RefreshReadsTheSourcesAndDoesNotWaitForOneThatNeverConnected) {
  m_project.AddSource(u"C.D.Never", DATATYPE_DOUBLE);
  m_project.RefuseItem(u"C.D.Never");
  m_tag->SetExpression(u"TAG(C.D.A) + TAG(C.D.B) + TAG(C.D.Never)");
  m_tag->SetRate(1, CRate::kHours);
  Start();
  EXPECT_EQ(m_tag->Refresh(), 1);
  std::vector<CString> refreshed = m_project.TakeRefreshes();
  // Sorted because the order in which the sources are read does not matter here.
  std::sort(refreshed.begin(), refreshed.end());
  // The refused source is missing from the list, as there is no connection to read it through.
  EXPECT_EQ(refreshed, (std::vector<CString>{u"C.D.A", u"C.D.B"}));
  Deliver(m_a, 4);
  Deliver(m_b, 2);
  m_tag->Process(100);
  const std::vector<Report> reports = m_client.Take();
  ASSERT_EQ(reports.size(), 1u);
  // A and B are good by now, but the expression also needs the third source, which has no value.
  EXPECT_FALSE(reports[0].good);
}

// Results that have no value in the data type are bad, never a good 0 or a limit: an empty
// expression, and numbers that are not finite or out of an integer type's range.
TEST_F(DerivedTagTest, ResultsWithoutAValueInTheDataTypeAreBad) {
  struct Case {
    const WCHAR* expression;
    DATATYPE type;
    bool good;
  };
  // 70000 * 70000 is 4900000000, above the DWORD limit of 4294967295, while 70000 * 7000 is
  // 490000000 and fits. 40000 is too large for a SHORT (32767) but not for a WORD (65535).
  // Infinity is a valid DOUBLE, so 1 / 0 is bad only for the integer types. -128 and 255 are the
  // last values that CHAR and BYTE can hold.
  const Case cases[] = {
      {u"", DATATYPE_DOUBLE, false},
      {u"1 / 0", DATATYPE_LONG, false},
      {u"0 - 1 / 0", DATATYPE_SHORT, false},
      {u"(1 / 0) - (1 / 0)", DATATYPE_DWORD, false},
      {u"70000 * 70000", DATATYPE_LONG, false},
      {u"70000 * 70000", DATATYPE_DWORD, false},
      {u"40000", DATATYPE_SHORT, false},
      {u"70000", DATATYPE_WORD, false},
      {u"300", DATATYPE_BYTE, false},
      {u"200", DATATYPE_CHAR, false},
      {u"0 - 1", DATATYPE_WORD, false},
      {u"1 / 0", DATATYPE_DOUBLE, true},
      {u"40000", DATATYPE_WORD, true},
      {u"0 - 128", DATATYPE_CHAR, true},
      {u"70000 * 7000", DATATYPE_DWORD, true},
      {u"255", DATATYPE_BYTE, true},
  };
  m_tag->SetRate(100, CRate::kMilliseconds);
  Start();
  for (const Case& c : cases) {
    const std::u16string expression(c.expression);
    // Copying character by character to a narrow string is enough, since the expressions above are
    // plain ASCII.
    SCOPED_TRACE(std::string(expression.begin(), expression.end()) + " as " + std::to_string(c.type));
    m_tag->SetExpression(c.expression);
    m_tag->SetDataType(c.type);
    // Each case runs on a new activation, so nothing from the expression before it is carried
    // over.
    m_tag->UpdateActiveRefCount(-1);
    m_tag->UpdateActiveRefCount(1);
    m_tag->Process(100);
    const std::vector<Report> reports = m_client.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].good, c.good);
  }
}

TEST_F(DerivedTagTest, FailedActivationsAreLoggedAndLeaveTheTagInactive) {
  m_tag->SetExpression(u"TAG(C.D.A) +");
  Start();
  EXPECT_FALSE(m_tag->IsActive());
  EXPECT_TRUE(HasEvent(kMsgExpressionNotPrepared));
  // A derived tag that failed to activate still reports bad quality to its clients.
  m_tag->Process(1000);
  ASSERT_EQ(m_client.Count(), 1u);
  EXPECT_FALSE(m_client.Take()[0].good);
  // The failed activation was counted all the same. It has to be taken back, or the next one would
  // not be the first and would not call Activate.
  m_tag->UpdateActiveRefCount(-1);

  // The expression is well formed, but its only source is the tag itself.
  m_tag->SetExpression(u"TAG(_AdvancedTags.Derived)");
  m_tag->UpdateActiveRefCount(1);
  EXPECT_FALSE(m_tag->IsActive());
  m_tag->UpdateActiveRefCount(-1);

  // An expression without sources leaves the trigger items as the only possible cause of failure.
  m_tag->SetExpression(u"1");
  ByTag();
  m_project.RefuseItem(u"C.D.Done");
  m_tag->UpdateActiveRefCount(1);
  EXPECT_FALSE(m_tag->IsActive());
  EXPECT_TRUE(HasEvent(kMsgCompleteNotConnected));
}

TEST_F(DerivedTagTest, ReferencesAndTheSourceCheckOfTheTriggerItems) {
  EXPECT_TRUE(m_tag->References(u"c.d.a"));
  EXPECT_FALSE(m_tag->References(u"C.D.Other"));
  // The tag's own name in another case: the source check covers the trigger items as well as the
  // expression, and it ignores case.
  m_tag->SetTriggerTag(u"_ADVANCEDTAGS.DERIVED");
  m_tag->SetCompleteTag(u"C.D.Done");
  Start();
  EXPECT_FALSE(m_tag->IsActive());
  EXPECT_TRUE(HasEvent(kMsgSourceCheckFailed));
}

TEST_F(DerivedTagTest, SettingsSwitchTheTriggerModeAndMarkOnlyChanges) {
  m_tag->SetRate(2, CRate::kSeconds);
  m_tag->SetModified(false);
  m_tag->SetRate(2, CRate::kSeconds);
  EXPECT_FALSE(m_tag->IsModified());
  // The trigger tag was empty before, so what counts as the change is the switch from rate to
  // trigger mode.
  m_tag->SetTriggerTag(u"");
  EXPECT_TRUE(m_tag->IsModified());
  EXPECT_EQ(m_tag->GetTriggerMode(), ComputeTrigger::kByTag);
  m_tag->SetModified(false);
  // The same call again changes neither the name nor the mode.
  m_tag->SetTriggerTag(u"");
  EXPECT_FALSE(m_tag->IsModified());
  // The rate is still 2 seconds, but setting it switches the mode back, and that marks the record.
  m_tag->SetRate(2, CRate::kSeconds);
  EXPECT_TRUE(m_tag->IsModified());
  EXPECT_EQ(m_tag->GetTriggerMode(), ComputeTrigger::kByRate);
  m_tag->SetModified(false);
  // The same text as the fixture set, so there is no change.
  m_tag->SetExpression(u"TAG(C.D.A) * 2 + TAG(C.D.B)");
  EXPECT_FALSE(m_tag->IsModified());
  // An expression that cannot be parsed is still accepted as a setting. The error text is kept for
  // the user, and only an activation would fail.
  m_tag->SetExpression(u"1 +");
  EXPECT_TRUE(m_tag->IsModified());
  EXPECT_FALSE(m_tag->GetExpressionError().IsEmpty());
}

TEST_F(DerivedTagTest, CopiesTakeTheConfiguration) {
  ByTag();
  m_tag->SetDataType(DATATYPE_LONG);
  Start();
  // The copy belongs to the caller and is in no group.
  std::unique_ptr<CAdvancedTag> copy(CopyAdvancedTag(*m_tag));
  ASSERT_NE(copy, nullptr);
  auto& derived = static_cast<CAdvancedDerivedTag&>(*copy);
  EXPECT_EQ(derived.GetExpression(), CString(u"TAG(C.D.A) * 2 + TAG(C.D.B)"));
  EXPECT_EQ(derived.GetDataType(), DATATYPE_LONG);
  EXPECT_EQ(derived.GetTriggerTag(), CString(u"C.D.Trigger"));
  EXPECT_EQ(derived.GetCompleteTag(), CString(u"C.D.Done"));
  // The original is active at this point, so this shows that the run-time state stays behind.
  EXPECT_FALSE(derived.IsActive());
}

}  // namespace
}  // namespace nx::computed::test
