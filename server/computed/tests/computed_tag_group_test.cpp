// Computed tag groups: the depth limit, adding groups and tags, path walks, the processing
// pass and its order, copies, and the lock order between the pass and client threads.
#include "server/computed/computed_tag_group.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_kinds.h"
#include "server/computed/run_statistic_tag.h"
#include "server/computed/tests/fake_project.h"

namespace nx::computed::test {
namespace {

// A tag that notes each pass in a shared log and hands its clients a value.
class LoggingTag final : public CAdvancedTag {
 public:
  // The log is borrowed and may be null: a tag made with nullptr still delivers its value but
  // notes nothing.
  LoggingTag(const WCHAR* name, std::vector<std::u16string>* log) : CAdvancedTag(kAverage, true), m_log(log) {
    SetName(name);
  }
  void Activate() override {}
  void Deactivate() override {}
  void Process(DWORD) override {
    // The name is read and the result delivered under the tag's own record lock, so a client
    // thread that looks the tag up or adds a tag can meet a pass in the middle of this.
    Lock();
    if (m_log != nullptr) m_log->push_back(std::u16string(GetName()));
    VARIANT value{};
    value.vt = VT_R8;
    value.dblVal = 1;
    DeliverResult(value);
    Unlock();
  }
  int Refresh() override { return 0; }
  bool References(const WCHAR*) override { return false; }

 private:
  std::vector<std::u16string>* m_log;
};

// Makes a named group that belongs to no parent yet, ready to be passed to AddTagGroup.
CAdvancedTagGroup* NewGroup(const WCHAR* name) {
  auto* group = new CAdvancedTagGroup();
  group->SetName(name);
  return group;
}

// The project is declared before the root, so it is set up before the first group is built and is
// still there while the root and its tags are destroyed.
class ComputedTagGroupTest : public ::testing::Test {
 protected:
  ComputedTagGroupTest() { m_root.SetName(u"_AdvancedTags"); }

  // A chain of groups G1 to G<depth> below the root; the deepest.
  CAdvancedTagGroup* Chain(int depth) {
    CAdvancedTagGroup* group = &m_root;
    for (int level = 1; level <= depth; ++level) {
      CString name;
      name.Format(u"G%d", level);
      // Looks the group up again after adding it, which also proves that it is listed under its
      // own name. Chain(0) returns the root itself.
      EXPECT_TRUE(group->AddTagGroup(NewGroup(name)));
      group = static_cast<CAdvancedTagGroup*>(group->GetGroups().Find(name));
    }
    return group;
  }

  FakeProject m_project;
  CAdvancedTagGroup m_root;
};

TEST_F(ComputedTagGroupTest, GroupsNestAtMostNineLevelsBelowTheRoot) {
  CAdvancedTagGroup* depth8 = Chain(8);
  // The root is level 0, so G9 under G8 is the last level allowed and G10 under G9 would be the
  // tenth.
  EXPECT_TRUE(depth8->AddTagGroup(NewGroup(u"G9")));
  auto* depth9 = static_cast<CAdvancedTagGroup*>(depth8->GetGroups().Find(u"G9"));
  ASSERT_NE(depth9, nullptr);
  EXPECT_FALSE(depth9->AddTagGroup(NewGroup(u"G10")));
  EXPECT_EQ(depth9->GetGroups().GetCount(), 0);
  // Nine adds succeeded and one was refused, so a single box also shows that successful adds show
  // none.
  EXPECT_EQ(m_project.Boxes().Boxes().size(), 1u) << "the refusal is shown";
}

TEST_F(ComputedTagGroupTest, APastedSubTreeCountsItsOwnLevels) {
  auto makeTwoLevels = [] {
    CAdvancedTagGroup* pasted = NewGroup(u"P");
    CAdvancedTagGroup* middle = NewGroup(u"Q");
    // The sub-tree P, Q, R is linked through the group tables directly, so that the only
    // AddTagGroup call under test is the one that pastes P.
    pasted->GetGroups().Add(middle);
    middle->GetGroups().Add(NewGroup(u"R"));
    return pasted;
  };
  CAdvancedTagGroup* depth7 = Chain(7);
  // Below depth 7, P would be level 8, Q level 9 and R level 10, one too deep. Below depth 6 the
  // same tree ends at level 9 and is accepted.
  EXPECT_FALSE(depth7->AddTagGroup(makeTwoLevels())) << "7 + 2 = 9";
  auto* depth6 = static_cast<CAdvancedTagGroup*>(depth7->GetParent());
  EXPECT_TRUE(depth6->AddTagGroup(makeTwoLevels()));
}

TEST_F(ComputedTagGroupTest, AddedGroupsAndTagsGetUniqueNames) {
  EXPECT_TRUE(m_root.AddTagGroup(NewGroup(u"Pumps")));
  // Names are compared without regard to case, so "pumps" clashes with "Pumps". The newcomer keeps
  // its own spelling and gets a number: "pumps1".
  EXPECT_TRUE(m_root.AddTagGroup(NewGroup(u"pumps")));
  EXPECT_NE(m_root.GetGroups().Find(u"pumps1"), nullptr);
  EXPECT_FALSE(m_root.AddTagGroup(nullptr)) << "making a group by dialog is the user interface's";

  auto* first = new CAdvancedAverageTag();
  first->SetName(u"Flow");
  auto* second = new CAdvancedAverageTag();
  second->SetName(u"FLOW");
  EXPECT_TRUE(m_root.AddTag(first, true));
  EXPECT_TRUE(m_root.AddTag(second, true));
  EXPECT_EQ(CString(second->GetName()), CString(u"FLOW1"));
  // Both tags were added with true, and the selection ends on the later one.
  EXPECT_EQ(m_root.GetTags().GetSelectedRecord(), second);
  EXPECT_FALSE(m_root.AddTag(nullptr, false));
}

TEST_F(ComputedTagGroupTest, PathWalksFindGroupsWithoutRegardToCase) {
  CAdvancedTagGroup* a = NewGroup(u"A");
  m_root.AddTagGroup(a);
  a->AddTagGroup(NewGroup(u"B"));
  a->AddTagGroup(NewGroup(u"C"));
  // The empty path stands for the group the walk starts from, here the root.
  EXPECT_EQ(m_root.FindTagTable(u""), &m_root.GetTags());
  EXPECT_EQ(m_root.FindTagTable(u"a.b"), &static_cast<CAdvancedTagGroup*>(a->GetGroups().Find(u"B"))->GetTags());
  // A walk that fails part of the way gives null, not the table of the last group it found. In
  // "A." the part after the dot is empty and matches no group, unlike a path that is empty as a
  // whole.
  EXPECT_EQ(m_root.FindTagTable(u"A.X"), nullptr);
  EXPECT_EQ(m_root.FindTagTable(u"A."), nullptr);

  CStringArray names;
  // An entry put in beforehand shows that GetBranches appends to the array and does not clear it,
  // so the branches of A start at index 1.
  names.Add(CString(u"kept"));
  m_root.GetBranches(u"A", names);
  ASSERT_EQ(names.GetSize(), 3);
  EXPECT_EQ(names[1], CString(u"B"));
  EXPECT_EQ(names[2], CString(u"C"));
  m_root.GetBranches(u"A.Missing", names);
  EXPECT_EQ(names.GetSize(), 3) << "a path that names no group adds nothing";
}

TEST_F(ComputedTagGroupTest, APassProcessesSubGroupsBeforeTheGroupsOwnTags) {
  std::vector<std::u16string> log;
  CAdvancedTagGroup* sub = NewGroup(u"Sub");
  m_root.AddTagGroup(sub);
  // The root's own tag is added before the inner one, so the expected order comes from the walk
  // and not from the order of adding.
  m_root.AddTag(new LoggingTag(u"Own", &log), false);
  sub->AddTag(new LoggingTag(u"Inner", &log), false);
  m_root.Process(100);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"Inner", u"Own"}));
}

TEST_F(ComputedTagGroupTest, OnlyKnownKindsAreMade) {
  for (int kind : {-1, 6, 7}) EXPECT_EQ(CreateAdvancedTag(kind), nullptr) << kind;
  for (int kind : {2, 3, 4, 5}) {
    CAdvancedTag* tag = CreateAdvancedTag(kind);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetKind(), kind);
    // A tag that was never added to a group still belongs to the caller.
    delete tag;
  }
}

TEST_F(ComputedTagGroupTest, CopiesAreDeepAndCopyFromReplacesTheContents) {
  CAdvancedTagGroup source;
  source.SetName(u"Line");
  CAdvancedTagGroup* sub = NewGroup(u"Sub");
  source.AddTagGroup(sub);
  auto* tag = new CAdvancedMaximumTag();
  tag->SetName(u"Peak");
  tag->SetValueItemId(u"C.D.Flow");
  sub->AddTag(tag, false);
  // Gives the source a known edit index, which the last check expects to find in the root after
  // CopyFrom.
  source.GetTags().SetEditIndex(-1);

  CAdvancedTagGroup copy(source);
  EXPECT_EQ(CString(copy.GetName()), CString(u"Line"));
  auto* copiedSub = static_cast<CAdvancedTagGroup*>(copy.GetGroups().Find(u"Sub"));
  ASSERT_NE(copiedSub, nullptr);
  EXPECT_NE(copiedSub, sub);
  // The copied sub-group must point to the copy as its parent. A pointer left on the source would
  // dangle once the source is gone.
  EXPECT_EQ(copiedSub->GetParent(), &copy);
  auto* copiedTag = static_cast<CAdvancedMaximumTag*>(copiedSub->GetTags().Find(u"Peak"));
  ASSERT_NE(copiedTag, nullptr);
  EXPECT_EQ(copiedTag->GetValueItemId(), CString(u"C.D.Flow"));

  // A group the source does not have, to show that CopyFrom drops the old contents and does not
  // merge.
  m_root.AddTagGroup(NewGroup(u"Old"));
  m_root.CopyFrom(source);
  EXPECT_EQ(m_root.GetGroups().Find(u"Old"), nullptr);
  EXPECT_NE(m_root.FindTagTable(u"Sub"), nullptr);
  EXPECT_EQ(m_root.GetTags().GetEditIndex(), -1);
}

// Lock order: a pass delivers to a client item whose notification takes a lock of the
// client's own, while a client thread holding that lock browses, looks tags up and adds
// tags. Neither may wait for the other.
TEST_F(ComputedTagGroupTest, APassAndAClientThreadHoldingItsOwnLockNeverWaitForEachOther) {
  std::mutex clientLock;  // an OPC group's lock, say

  // Each update or invalidation blocks here while the client thread holds its lock. A pass that
  // kept a group lock during the notification would then stop the client thread inside GetBranches
  // or AddTag, and both would wait for good.
  class LockingItem final : public CItem {
   public:
    explicit LockingItem(std::mutex& lock) : m_lock(lock) {}
    void OnUpdate(const VARIANT&, const WORD*, const FILETIME*) override { std::lock_guard hold(m_lock); }
    void OnInvalidate(WORD, const FILETIME*) override { std::lock_guard hold(m_lock); }
    void OnWriteComplete(int, DWORD) override {}

   private:
    std::mutex& m_lock;
  } item(clientLock);

  CAdvancedTagGroup* line = NewGroup(u"Line");
  m_root.AddTagGroup(line);
  line->AddTagGroup(NewGroup(u"Pumps"));
  auto* tag = new LoggingTag(u"Flow", nullptr);
  line->AddTag(tag, false);
  // Registered before either thread starts, so every pass has a client to notify.
  tag->AddClientItem(&item);

  constexpr int kRounds = 2000;
  std::atomic<bool> failed{false};
  auto pass = std::async(std::launch::async, [&] {
    for (int round = 0; round < kRounds; ++round) m_root.Process(100);
  });
  auto client = std::async(std::launch::async, [&] {
    for (int round = 0; round < kRounds; ++round) {
      // Held for the whole round, so the browse, the lookup and the add all run under the client's
      // lock.
      std::lock_guard hold(clientLock);
      CStringArray names;
      m_root.GetBranches(u"Line", names);
      CAdvancedTagTable* tags = m_root.FindTagTable(u"line");
      if (names.GetSize() != 1 || tags == nullptr || tags->Find(u"flow") != tag) failed = true;
      // Adds a tag in rounds 0, 100 and so on to 1900, which makes 20. Each asks for the name
      // "Added" and must still be accepted, and with "Flow" the final count is 21.
      if (round % 100 == 0 && !line->AddTag(new LoggingTag(u"Added", nullptr), false)) failed = true;
    }
  });
  ASSERT_EQ(pass.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "deadlock";
  ASSERT_EQ(client.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "deadlock";
  EXPECT_FALSE(failed.load());
  EXPECT_EQ(line->GetTags().GetCount(), 1 + kRounds / 100);
  // The item is local to the test while the tag lives on in the fixture's root, so it has to leave
  // the tag's list before it is destroyed.
  tag->RemoveClientItem(&item);
}

TEST_F(ComputedTagGroupTest, ATagAddedDuringPassesIsProcessedFromTheNextPassOn) {
  std::vector<std::u16string> log;
  std::atomic<bool> stop{false};
  auto passes = std::async(std::launch::async, [&] {
    while (!stop) m_root.Process(100);
  });
  RecordingItem client;
  auto* tag = new LoggingTag(u"Late", nullptr);
  m_root.AddTag(tag, false);
  // The client joins after the tag is already in the group, so passes may run over the tag before
  // anyone listens. The loop below therefore waits for a first report instead of counting passes.
  tag->AddClientItem(&client);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (client.Count() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  // Must be set on every way out: the future of std::async blocks in its destructor until the pass
  // loop has ended.
  stop = true;
  // No pass may still be running when the client item is removed and then destroyed.
  passes.wait();
  EXPECT_GT(client.Count(), 0u);
  tag->RemoveClientItem(&client);
}

}  // namespace
}  // namespace nx::computed::test
