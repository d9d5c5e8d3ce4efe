// The computed tag record: client items, the active count and its one Activate, the source
// check, the reference walk, and the settings' modified marks.
#include "server/computed/computed_tag.h"

#include <gtest/gtest.h>

#include "server/computed/computed_tag_group.h"
#include "server/computed/run_statistic_tag.h"
#include "server/computed/tests/fake_project.h"

namespace nx::computed::test {
namespace {

// A kind that counts its activations and names its sources.
class CountingTag final : public CAdvancedTag {
 public:
  explicit CountingTag(int kind = kAverage) : CAdvancedTag(kind, true) {}
  // The kind sets its own active flag. The base only decides when to call Activate and Deactivate,
  // and the counters show how often it did.
  void Activate() override {
    ++activations;
    SetActive(true);
  }
  void Deactivate() override {
    ++deactivations;
    SetActive(false);
  }
  void Process(DWORD) override {}
  int Refresh() override { return 0; }
  // Hands its single source to the base's walk, which follows computed tags through their own
  // References.
  bool References(const WCHAR* itemId) override { return SourcesReference({source}, itemId); }
  // Lets a test run the base's source check with a name of its choice, so the tag under check need
  // not be in a group.
  bool Check(const CString& itemId, const CString& ownName) { return PassesSourceCheck(itemId, ownName, true); }

  int activations = 0;
  int deactivations = 0;
  CString source;
};

TEST(ComputedTagTest, OnlyTheFirstActivationActivatesAndTheLastDeactivates) {
  CountingTag tag;
  RecordingItem first;
  RecordingItem second;
  tag.AddClientItem(&first);
  tag.AddClientItem(&second);
  EXPECT_EQ(tag.activations, 0) << "adding a client item does not start the computation";
  EXPECT_EQ(tag.GetRefCount(), 2u);

  // A decrement at zero leaves the count at zero, as the 0 returned by the next call confirms.
  EXPECT_EQ(tag.UpdateActiveRefCount(-1), 0u);
  EXPECT_EQ(tag.activations + tag.deactivations, 0) << "a deactivation without an activation changes nothing";
  // The call returns the count from before the change: three activations give 0, 1 and 2, and the
  // decrement after them gives 3.
  EXPECT_EQ(tag.UpdateActiveRefCount(1), 0u);
  EXPECT_EQ(tag.UpdateActiveRefCount(1), 1u);
  EXPECT_EQ(tag.UpdateActiveRefCount(1), 2u);
  EXPECT_EQ(tag.activations, 1);
  EXPECT_EQ(tag.UpdateActiveRefCount(-1), 3u);
  EXPECT_TRUE(tag.IsActive());
  // The count goes from 2 to 1 and then to 0, and only the second step calls Deactivate.
  tag.UpdateActiveRefCount(-1);
  tag.UpdateActiveRefCount(-1);
  EXPECT_EQ(tag.deactivations, 1);
  EXPECT_FALSE(tag.IsActive());

  tag.RemoveClientItem(&first);  // the older item, inside the list
  tag.RemoveClientItem(&first);  // no longer listed: nothing
  EXPECT_EQ(tag.GetRefCount(), 1u);
  // The link from the remaining item to the removed one must be cut, or a later walk of the list
  // would reach an item that has left it.
  EXPECT_EQ(second.GetNext(), nullptr);
  tag.RemoveClientItem(&second);
  EXPECT_EQ(tag.GetRefCount(), 0u);
}

TEST(ComputedTagTest, SettingsMarkTheRecordModifiedOnlyOnAChange) {
  CountingTag tag;
  tag.SetDescription(u"Flow");
  tag.SetModified(false);
  tag.SetDescription(u"Flow");
  EXPECT_FALSE(tag.IsModified());
  // Setting values are compared exactly, unlike names and item ids: a change of case alone is a
  // change.
  tag.SetDescription(u"FLOW");
  EXPECT_TRUE(tag.IsModified());
  tag.SetModified(false);
  // False is what a new tag holds already, so setting it changes nothing.
  tag.SetOptionFlag(false);
  EXPECT_FALSE(tag.IsModified());
  tag.SetOptionFlag(true);
  EXPECT_TRUE(tag.IsModified());
}

TEST(ComputedTagTest, CopiesTakeTheConfigurationButNoRunTimeState) {
  CAdvancedAverageTag tag;
  tag.SetName(u"Avg");
  tag.SetDescription(u"mean flow");
  tag.SetOptionFlag(true);
  tag.SetValueItemId(u"C.D.Flow");
  RecordingItem item;
  // Gives the original a client, so that a count of 0 in the copy shows that the client list is
  // not copied.
  tag.AddClientItem(&item);
  CAdvancedAverageTag copy(tag);
  EXPECT_EQ(CString(copy.GetName()), CString(u"Avg"));
  EXPECT_EQ(copy.GetDescription(), CString(u"mean flow"));
  EXPECT_TRUE(copy.GetOptionFlag());
  EXPECT_EQ(copy.GetValueItemId(), CString(u"C.D.Flow"));
  EXPECT_EQ(copy.GetRefCount(), 0u);
  tag.RemoveClientItem(&item);
}

TEST(ComputedTagTest, SourceCheckRefusesWhatTheTagCannotComputeFrom) {
  FakeProject project;
  project.AddSource(u"C.D.Flow", DATATYPE_DOUBLE);
  project.AddSource(u"C.D.Block", DATATYPE_WORD_ARRAY);
  // Only the kind matters here: the source check refuses a complex tag whatever it computes.
  CountingTag complex(CAdvancedTag::kComplex);
  project.AddComputed(u"_AdvancedTags.Record", complex);
  CountingTag loop;  // an average of the tag under check
  loop.source = u"_AdvancedTags.Me";
  project.AddComputed(u"_AdvancedTags.Loop", loop);
  CountingTag other;
  other.source = u"C.D.Flow";
  project.AddComputed(u"_AdvancedTags.Other", other);

  CountingTag me;
  // The name is passed in because this tag is in no group and has no path of its own.
  const CString own(u"_AdvancedTags.Me");
  EXPECT_TRUE(me.Check(u"C.D.Flow", own));
  EXPECT_TRUE(me.Check(u"_AdvancedTags.Other", own));
  EXPECT_FALSE(me.Check(u"_ADVANCEDTAGS.me", own)) << "its own name in another case";
  EXPECT_FALSE(me.Check(u"C.D.Missing", own));
  EXPECT_FALSE(me.Check(u"C.D.Block", own)) << "an array tag";
  EXPECT_FALSE(me.Check(u"_AdvancedTags.Record", own)) << "a complex tag";
  // The walk goes from Loop to its source, which is this tag. Accepting Loop would make each of
  // the two compute from the other.
  EXPECT_FALSE(me.Check(u"_AdvancedTags.Loop", own)) << "a tag that takes its value from this one";
}

TEST(ComputedTagTest, TheReferenceWalkEndsOnACycleAmongOtherTags) {
  FakeProject project;
  CountingTag a;
  CountingTag b;
  // A and B name each other, so a walk that did not notice tags it had already visited would never
  // return.
  a.source = u"_AdvancedTags.B";
  b.source = u"_AdvancedTags.A";
  project.AddComputed(u"_AdvancedTags.A", a);
  project.AddComputed(u"_AdvancedTags.B", b);
  CountingTag me;
  me.source = u"_AdvancedTags.A";
  // The walk runs from A to B and back to A, where it stops without having met Me.
  EXPECT_FALSE(me.References(u"_AdvancedTags.Me"));
  EXPECT_TRUE(me.References(u"_advancedtags.b"));
  // A tag can be found in its own sources: A leads to B, and B names A.
  EXPECT_TRUE(a.References(u"_AdvancedTags.A")) << "through B";
}

TEST(ComputedTagTest, QualifiedNameIsThePathFromTheRoot) {
  CAdvancedTagGroup root;
  root.SetName(u"_AdvancedTags");
  auto* line = new CAdvancedTagGroup();
  line->SetName(u"Line1");
  // Adding links each record to its parent, and the qualified name is built from those links,
  // joined with dots. The root's own name is part of it.
  ASSERT_TRUE(root.AddTagGroup(line));
  auto* tag = new CAdvancedAverageTag();
  tag->SetName(u"Avg");
  ASSERT_TRUE(line->AddTag(tag, false));
  CString name;
  tag->GetQualifiedName(name);
  EXPECT_EQ(name, CString(u"_AdvancedTags.Line1.Avg"));
}

}  // namespace
}  // namespace nx::computed::test
