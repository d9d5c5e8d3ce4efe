// The alias map: internal aliases of objects, renames and deletions that keep them in step,
// names made from paths that collide, and the scan rate's rounding.
#include "server/computed/alias_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/contract/device.h"
#include "common/contract/tag_group.h"
#include "server/computed/alias.h"
#include "server/computed/tests/fake_project.h"
#include "server/model/driver_host/driver.h"
#include "server/model/tags/tag_group_table.h"

namespace nx::computed::test {
namespace {

// Records standing for channels and devices: a name, a type and a table of records below.
class PathTable final : public CTable {
 public:
  PathTable() : CTable(kRecordChannel, true, 8) {}
  // The tests build their records themselves, so the table never has to make one.
  CTableObj* CreateRecord() override { return nullptr; }
};

class PathRecord final : public CTableObj {
 public:
  explicit PathRecord(const WCHAR* name) : CTableObj(kRecordChannel, true, 0) {
    SetName(name);
    // The owner link connects the child table to this record, which lets an object further down
    // give its full dotted path.
    m_children.SetOwner(this);
  }
  PathTable& Children() { return m_children; }

 private:
  PathTable m_children;
};

class AliasTableTest : public ::testing::Test {
 protected:
  // The record at the dotted path, made with its parents where missing.
  CTableObj& Object(const CString& path) {
    // For "Channel1.Device1" the first period is at 8, giving "Channel1" and a new start of 9; no
    // further period is found, so the remaining 16 - 9 = 7 characters give "Device1", which is
    // returned.
    CTable* table = &m_objects;
    CTableObj* record = nullptr;
    int start = 0;
    for (;;) {
      const int period = path.Find(u'.', start);
      const CString name = path.Mid(start, (period < 0 ? path.GetLength() : period) - start);
      record = table->Find(name);
      if (record == nullptr) {
        record = new PathRecord(name);
        table->Add(record);
      }
      if (period < 0) return *record;
      // The cast holds only while every record above the last name is a PathRecord; a path leading
      // through a device or tag group added by a test must not be passed here.
      table = &static_cast<PathRecord*>(record)->Children();
      start = period + 1;
    }
  }
  void Create(const WCHAR* path) { m_aliases.CreateInternalAliases(&Object(path)); }
  CAlias* Alias(const CString& name) { return static_cast<CAlias*>(m_aliases.Find(name)); }
  CString MappedTo(const CString& name) {
    CAlias* alias = Alias(name);
    // A missing alias gives a text that no expected path equals, so the check fails with a
    // readable message instead of dereferencing null.
    return alias != nullptr ? alias->GetMappedTo() : CString(u"(none)");
  }
  void AddUserAlias(const WCHAR* name, const WCHAR* path) { m_aliases.Add(new CAlias(name, path)); }

  FakeProject m_project;
  PathTable m_objects;
  CAliasTable m_aliases;
};

TEST_F(AliasTableTest, AnObjectGetsItsInternalAliasOnceAndKeepsIt) {
  Create(u"Channel1.Device1");
  CAlias* alias = Alias(u"Channel1_Device1");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(alias->GetMappedTo(), CString(u"Channel1.Device1"));
  EXPECT_TRUE(alias->IsInternal());
  Create(u"Channel1.Device1");
  EXPECT_EQ(m_aliases.GetCount(), 1);
  // Comparing pointers shows more than the count does: the alias was neither duplicated nor
  // replaced by an equal one.
  EXPECT_EQ(Alias(u"Channel1_Device1"), alias) << "the existing alias is reused";
}

TEST_F(AliasTableTest, TagGroupsBelowAnObjectGetAliasesToo) {
  auto* group = new CTagGroup();
  group->SetName(u"Group");
  auto* sub = new CTagGroup();
  sub->SetName(u"Sub");
  group->GetTagGroupTable()->Add(sub);
  static_cast<PathRecord&>(Object(u"C.D")).Children().Add(group);
  // One call on the outer group has to reach the nested one; no call is made for Sub.
  m_aliases.CreateInternalAliases(group);
  EXPECT_EQ(MappedTo(u"C_D_Group"), CString(u"C.D.Group"));
  EXPECT_EQ(MappedTo(u"C_D_Group_Sub"), CString(u"C.D.Group.Sub"));
}

TEST_F(AliasTableTest, ADeviceAliasesItsTagGroupsAndItsOwnInternalGroup) {
  CDriver driver(u"/nonexistent/drivers/none_u.dll");
  auto* device = new CDevice(&driver);
  device->SetName(u"Dev");
  auto* group = new CTagGroup();
  group->SetName(u"Group");
  device->GetTagGroupTable()->Add(group);
  static_cast<PathRecord&>(Object(u"C")).Children().Add(device);
  m_aliases.CreateInternalAliases(device);
  EXPECT_EQ(MappedTo(u"C_Dev"), CString(u"C.Dev"));
  EXPECT_EQ(MappedTo(u"C_Dev_Group"), CString(u"C.Dev.Group"));
  CString internalPath;
  // The path of the internal group is asked of the device, so the test does not depend on how that
  // group is named.
  device->GetInternalTagGroup()->GetQualifiedName(internalPath);
  EXPECT_EQ(MappedTo(AliasNameOfPath(internalPath)), internalPath);
  // One alias each for the device, its group and its internal group.
  EXPECT_EQ(m_aliases.GetCount(), 3);
}

TEST_F(AliasTableTest, RenamingFollowsTheObjectAndLeavesOthersAlone) {
  Create(u"Channel1");
  Create(u"Channel1.Device1");
  Create(u"Channel10.Device1");
  AddUserAlias(u"MyPump", u"Channel1.Device1");
  // The test does not rename the record itself; the change is described by the old and the new
  // path alone.
  m_aliases.RenameAliases(&Object(u"Channel1"), u"Channel1", u"Line1");
  EXPECT_EQ(MappedTo(u"Line1"), CString(u"Line1"));
  EXPECT_EQ(MappedTo(u"Line1_Device1"), CString(u"Line1.Device1"));
  EXPECT_EQ(Alias(u"Channel1_Device1"), nullptr);
  EXPECT_EQ(MappedTo(u"MyPump"), CString(u"Line1.Device1")) << "remapped, name kept";
  // "Channel10" begins with the text "Channel1" but is another object, so the match has to end at
  // a path separator.
  EXPECT_EQ(MappedTo(u"Channel10_Device1"), CString(u"Channel10.Device1"));
  // Line1, Line1_Device1, MyPump and Channel10_Device1: nothing was added or lost.
  EXPECT_EQ(m_aliases.GetCount(), 4);
}

// Alias names alone cannot tell whose alias it is, since a period and an underscore look the same
// in them; the mapped path decides.
TEST_F(AliasTableTest, RenamingByPrefixRenamesOnlyTheObjectsOwnAliases) {
  Create(u"A.X");
  Create(u"A_B.C");  // alias A_B_C, which starts with "A_" but is not A's
  m_aliases.RenameAliases(&Object(u"A"), u"A", u"Z");
  EXPECT_EQ(MappedTo(u"Z_X"), CString(u"Z.X"));
  EXPECT_EQ(MappedTo(u"A_B_C"), CString(u"A_B.C"));
  // The opposite direction: A_B_C does belong to A_B and follows it, while the alias renamed
  // before stays as it is.
  m_aliases.RenameAliases(&Object(u"A_B"), u"A_B", u"Q");
  EXPECT_EQ(MappedTo(u"Q_C"), CString(u"Q.C"));
  EXPECT_EQ(MappedTo(u"Z_X"), CString(u"Z.X"));
}

// Both paths turn into A_B_C once the periods become underscores. The second object gets the
// number 1 appended and the conflict is reported in one event, which names both the new alias and
// the path.
TEST_F(AliasTableTest, NamesMadeFromPathsNeverCollideSilently) {
  Create(u"A_B.C");
  Create(u"A.B_C");
  EXPECT_EQ(MappedTo(u"A_B_C"), CString(u"A_B.C")) << "the first object keeps its alias";
  EXPECT_EQ(MappedTo(u"A_B_C1"), CString(u"A.B_C")) << "the second gets a distinct name";
  auto events = m_project.Events().Texts();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_GE(events[0].Find(u"A_B_C1"), 0);
  EXPECT_GE(events[0].Find(u"A.B_C"), 0);

  // A repeated call must recognise A_B_C1 as this object's alias; otherwise each call would add
  // another number and another event.
  Create(u"A.B_C");
  EXPECT_EQ(m_aliases.GetCount(), 2) << "made again, the numbered alias is reused";
  EXPECT_EQ(m_project.Events().Texts().size(), 1u);
}

// A_B_C belongs to the other object, so A.B_C needs a numbered alias. Of the neighbours, 0X and
// 1_D do not end as plain numbers and c10 maps elsewhere; a_b_c7 has both a number and the right
// path, differing only in case, so it is reused. The count stays at 1 + 4 = 5 and no event is
// logged.
TEST_F(AliasTableTest, TheNumberedAliasIsFoundByNameAmongItsNeighboursWithoutRegardToCase) {
  Create(u"A_B.C");
  AddUserAlias(u"A_B_C0X", u"A.B_C");
  AddUserAlias(u"A_B_C1_D", u"A.B_C");
  AddUserAlias(u"a_b_c10", u"Other");
  AddUserAlias(u"a_b_c7", u"a.b_c");
  Create(u"A.B_C");
  EXPECT_EQ(m_aliases.GetCount(), 5) << "the numbered alias of the object is reused";
  EXPECT_EQ(MappedTo(u"A_B_C7"), CString(u"A.B_C"));
  EXPECT_EQ(MappedTo(u"A_B_C0X"), CString(u"A.B_C")) << "not a numbered form";
  EXPECT_EQ(MappedTo(u"A_B_C10"), CString(u"Other"));
  EXPECT_TRUE(m_project.Events().Texts().empty());
}

// The wanted name is taken by an alias of another object, which keeps it. As the name already ends
// in a digit, the number is counted on from 1 to 2 and not appended as in A_B_C1.
TEST_F(AliasTableTest, ARenameOntoAnotherObjectsAliasNameGetsADistinctName) {
  Create(u"Channel1.Device1");
  AddUserAlias(u"Line1_Device1", u"Other.Device");
  m_aliases.RenameAliases(&Object(u"Channel1"), u"Channel1", u"Line1");
  EXPECT_EQ(MappedTo(u"Line1_Device1"), CString(u"Other.Device"));
  EXPECT_EQ(MappedTo(u"Line1_Device2"), CString(u"Line1.Device1"));
  EXPECT_EQ(m_project.Events().Texts().size(), 1u);
}

// The name is taken here too, but by an alias that already maps to the path the object is moving
// to. That is no conflict: one alias remains and no event is logged.
TEST_F(AliasTableTest, ARenameReplacesAStaleAliasOfTheSameObject) {
  Create(u"Channel1.Device1");
  AddUserAlias(u"Line1_Device1", u"Line1.Device1");
  m_aliases.RenameAliases(&Object(u"Channel1"), u"Channel1", u"Line1");
  EXPECT_EQ(m_aliases.GetCount(), 1);
  EXPECT_EQ(MappedTo(u"Line1_Device1"), CString(u"Line1.Device1"));
  EXPECT_TRUE(m_project.Events().Texts().empty());
}

// MyPump goes although its path is written in lower case, so mappings are compared without case.
// Channel1.Device10 stays: it shares the leading text but does not lie below Channel1.Device1.
TEST_F(AliasTableTest, DeletingAnObjectDeletesEveryAliasMappedToItOrBelow) {
  Create(u"Channel1.Device1");
  Create(u"Channel1.Device1.Group");
  Create(u"Channel1.Device10");
  AddUserAlias(u"MyPump", u"channel1.device1");
  m_aliases.RemoveAliasesFor(u"Channel1.Device1");
  EXPECT_EQ(m_aliases.GetCount(), 1);
  EXPECT_NE(Alias(u"Channel1_Device10"), nullptr);
}

// Rates are cut down to the ten below, 1234 to 1230, except that 1 to 9 become 10 so that a
// nonzero rate never turns into 0. The largest DWORD gives 4294967290, showing that the rounding
// does not wrap around.
TEST(AliasTest, TheScanRateIsRoundedToTensAndMarksChangesOnly) {
  const std::pair<DWORD, DWORD> cases[] = {
      {0, 0}, {1, 10}, {5, 10}, {9, 10}, {10, 10}, {1234, 1230}, {4294967295u, 4294967290u}};
  for (const auto& [given, kept] : cases) {
    CAlias alias(u"A", u"C.D");
    alias.SetScanRate(given);
    EXPECT_EQ(alias.GetScanRate(), kept) << given;
  }
  CAlias alias(u"A", u"C.D");
  alias.SetModified(false);
  alias.SetScanRate(3);
  EXPECT_TRUE(alias.IsModified());
  alias.SetModified(false);
  // 3 and 7 are both kept as 10, so the second call changes nothing: the rounded value is what
  // gets compared.
  alias.SetScanRate(7);
  EXPECT_FALSE(alias.IsModified()) << "still 10";
  alias.SetMappedTo(u"C.D");
  EXPECT_FALSE(alias.IsModified());
  // A difference in case alone counts as a change of the mapping, although lookups by path
  // disregard case.
  alias.SetMappedTo(u"c.d");
  EXPECT_TRUE(alias.IsModified());
}

TEST(AliasTest, AMappingIsValidWhenTheProjectHasLeavesThere) {
  FakeProject project;
  project.AddLeafTable(u"C.D");
  EXPECT_TRUE(CAlias(u"A", u"C.D").IsMappedToValid());
  EXPECT_FALSE(CAlias(u"A", u"C.E").IsMappedToValid());
  EXPECT_FALSE(CAlias(u"Pump", u"C.D").IsInternal());
  // The name counts as internal when it equals the one made from the path, C_D for C.D, whatever
  // its case.
  EXPECT_TRUE(CAlias(u"c_d", u"C.D").IsInternal());
}

}  // namespace
}  // namespace nx::computed::test
