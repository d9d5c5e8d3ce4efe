/*
 * Checks tables of named records in memory, alone and as a hierarchy of owners. The tests add heap
 * records through one helper and then read the result back through the table's index order, so
 * most expectations are lists of names. Modified flags and reference counts travel from a record
 * through its table to the owner, and the tests follow that path up and back. A test deletes a
 * record itself only after taking it out of the table. The last part covers name numbering, on a
 * table and on a plain set of names, and what a copy keeps.
 */
#include "common/tables/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/tables/tests/test_records.h"
#include "common/tables/unique_name.h"
#include "platform/text/compare.h"

namespace {

// Reads by index, so the result shows the table's own order. The texts are copied and stay valid
// after records are renamed or deleted.
std::vector<std::u16string> Names(const CTable& table) {
  std::vector<std::u16string> names;
  for (int i = 0; i < table.GetCount(); ++i) names.emplace_back(table.GetAt(i)->GetName());
  return names;
}

// The returned pointer is borrowed: it is good only while the record exists, and the table keeps
// the record. The index that Add returns is dropped, since a later add can shift it.
TestRecord* AddRecord(CTable& table, const WCHAR* name) {
  auto* record = new TestRecord(name);
  table.Add(record);
  return record;
}

// A project-like hierarchy: top table -> channel -> device -> tag.
struct Hierarchy {
  Hierarchy() {
    channel = AddRecord(top, u"Channel1");
    device = channel->AddChild(u"Device1");
    tag = device->AddChild(u"Tag1");
    // Clearing a flag does not reach other levels, so each of the three tables and three records
    // built here is cleared by itself. One left set would make the propagation tests pass without
    // any propagation.
    top.SetModified(false);
    channel->SetModified(false);
    channel->Children().SetModified(false);
    device->SetModified(false);
    device->Children().SetModified(false);
    tag->SetModified(false);
  }
  TestTable top;
  TestRecord* channel;
  TestRecord* device;
  TestRecord* tag;
};

TEST(TableTest, KeepsRecordsSortedWithoutRegardToCaseAndEqualNamesInInsertionOrder) {
  TestTable table;
  for (const WCHAR* name : {u"b", u"A", u"c"}) AddRecord(table, name);
  EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"A", u"b", u"c"}));
  // "B" equals "b" when case is ignored, so it goes behind the equal record already there, at
  // index 2.
  AddRecord(table, u"B");
  EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"A", u"b", u"B", u"c"}));
  // In code units '_' (0x5F) follows 'A' to 'Z', so comparing upper-cased units would put this
  // name last. The expected first place calls for a text comparison such as lstrcmpiW.
  AddRecord(table, u"_internal");
  EXPECT_EQ(Names(table).front(), u"_internal") << "'_' sorts before letters";
}

TEST(TableTest, FindIgnoresCaseAndGivesTheIndex) {
  TestTable table;
  // Sorted, these become Ramp, Random, Sine, so Random has index 1 although it was added last.
  for (const WCHAR* name : {u"Ramp", u"Sine", u"Random"}) AddRecord(table, name);
  int index = -1;
  CTableObj* found = table.Find(u"rANDOM", &index);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::u16string(found->GetName()), u"Random");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(table.Find(u"Square"), nullptr);
  EXPECT_EQ(table.Find(u""), nullptr);
}

TEST(TableTest, AddInsertAndGetRefuseWhatIsOutsideTheTable) {
  TestTable table;
  AddRecord(table, u"A");
  EXPECT_EQ(table.Add(nullptr), -1);
  EXPECT_EQ(table.GetAt(-1), nullptr);
  EXPECT_EQ(table.GetAt(1), nullptr);
  // The record lives on the stack, so the table must not keep it after a refused insert. Index 2
  // would leave a gap behind the single record.
  TestRecord stray(u"B");
  EXPECT_EQ(table.InsertAt(2, &stray), -1);
  EXPECT_EQ(table.InsertAt(-1, &stray), -1);
  EXPECT_EQ(table.InsertAt(0, nullptr), -1);
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_FALSE(stray.IsInTable());
}

TEST(TableTest, GrowsPastItsGrowStep) {
  TestTable table;  // grow step 2
  // The temporary string dies at the end of the statement, so the check of the last name also
  // shows that a record keeps its own copy of the text.
  for (int i = 0; i < 9; ++i) AddRecord(table, std::u16string(1, static_cast<char16_t>(u'a' + i)).c_str());
  EXPECT_EQ(table.GetCount(), 9);
  EXPECT_EQ(Names(table).back(), u"i");
}

TEST(TableTest, RemoveAtAdjustsTheSelectedIndex) {
  struct Case {
    int selected;
    int removed;
    int want;
  };
  // In order: the selected record itself goes, so nothing is selected; a record before it goes, so
  // 2 becomes 1; one after it goes, so 2 stays; no selection stays none; index 5 lies outside the
  // four records and changes nothing.
  const Case cases[] = {{2, 2, -1}, {2, 0, 1}, {2, 3, 2}, {-1, 1, -1}, {0, 5, 0}};
  for (const Case& c : cases) {
    TestTable table;
    for (const WCHAR* name : {u"a", u"b", u"c", u"d"}) AddRecord(table, name);
    table.SetSelectedRecord(c.selected);
    // Fetched before the removal, because afterwards the index belongs to the next record. For
    // index 5 this is null, and deleting null does nothing.
    CTableObj* removed = table.GetAt(c.removed);
    table.RemoveAt(c.removed);
    delete removed;  // RemoveAt leaves the record alive
    EXPECT_EQ(table.GetSelectedIndex(), c.want) << "selected " << c.selected << ", removed " << c.removed;
  }
}

TEST(TableTest, RemoveTakesOutThatRecordEvenWhenAnotherHasTheSameNameInOtherCase) {
  TestTable table;
  TestRecord* lower = AddRecord(table, u"b");
  TestRecord* upper = AddRecord(table, u"B");
  AddRecord(table, u"a");
  // The order is a, b, B. A removal that searched by name could take the first match, "b", so the
  // record must be matched by its address.
  table.Remove(upper);
  EXPECT_FALSE(upper->IsInTable());
  EXPECT_TRUE(lower->IsInTable());
  EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"a", u"b"}));
  delete upper;

  // It shares its name with a record in the table, so a removal by name would drop the count to 1.
  TestRecord stranger(u"b");
  table.Remove(&stranger);
  EXPECT_EQ(table.GetCount(), 2) << "a record that is not in the table changes nothing";
}

TEST(TableTest, DeleteRemovesAndDestroysTheRecord) {
  TestTable table;
  AddRecord(table, u"a");
  // One record is deleted through its own method and the other through the table. "a" is at index
  // 0 both before and after the first deletion.
  AddRecord(table, u"b")->Delete();
  table.Delete(table.GetAt(0));
  EXPECT_EQ(table.GetCount(), 0);
}

TEST(TableTest, SetNameReSortsAndMarksOnlyARealChange) {
  TestTable table;
  TestRecord* a = AddRecord(table, u"A");
  AddRecord(table, u"b");
  AddRecord(table, u"c");
  a->SetModified(false);
  table.SetModified(false);

  a->SetName(u"A");
  EXPECT_FALSE(a->IsModified()) << "the identical text changes nothing";
  EXPECT_FALSE(table.IsModified());

  // Whether a name changed is decided with regard to case, while the order ignores case. The
  // record is therefore marked but keeps its place.
  a->SetName(u"a");
  EXPECT_TRUE(a->IsModified()) << "a change of case is a rename";
  EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"a", u"b", u"c"}));

  // The rename moves the same object from index 0 to index 2, so the pointer `a` stays usable and
  // still belongs to this table.
  a->SetName(u"d");
  EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"b", u"c", u"d"}));
  EXPECT_EQ(a->GetTable(), &table);
  EXPECT_TRUE(table.IsModified());
}

TEST(TableTest, ModifiedPropagatesUpThreeLevelsAndClearingDoesNot) {
  Hierarchy h;
  EXPECT_FALSE(h.top.IsModified());

  // The mark has to pass from the tag to the device's child table, the device, the channel's child
  // table, the channel and the top table.
  h.tag->SetModified(true);
  EXPECT_TRUE(h.device->IsModified());
  EXPECT_TRUE(h.channel->IsModified());
  EXPECT_TRUE(h.top.IsModified());

  h.tag->SetModified(false);
  EXPECT_FALSE(h.tag->IsModified());
  EXPECT_TRUE(h.device->IsModified()) << "clearing never propagates";
  EXPECT_TRUE(h.channel->IsModified());
}

TEST(TableTest, UntrackedRecordsAndTablesNeverReportModified) {
  TestRecord untracked(u"x", false);
  untracked.SetModified(true);
  untracked.SetName(u"y");
  EXPECT_FALSE(untracked.IsModified());

  TestRecord owner(u"owner");
  // Declared before the table, so it is destroyed after it and the table's owner pointer stays
  // valid throughout.
  owner.SetModified(false);
  TestTable table(false);
  table.SetOwner(&owner);
  // The record itself is tracked, so the change from adding it stops at the untracked table.
  AddRecord(table, u"a")->SetModified(false);
  EXPECT_FALSE(owner.IsModified()) << "an untracked table does not mark its owner";
}

TEST(TableTest, ReferenceCountsPropagateUpAndBack) {
  Hierarchy h;
  h.tag->AddRef();
  h.tag->AddRef();
  EXPECT_EQ(h.tag->GetRefCount(), 2u);
  EXPECT_EQ(h.device->GetRefCount(), 2u);
  EXPECT_EQ(h.channel->GetRefCount(), 2u);
  // The channel now counts the tag's two references and this one, 3 in all. The releases below
  // undo them one at a time at each level.
  h.device->AddRef();
  EXPECT_EQ(h.channel->GetRefCount(), 3u);
  EXPECT_EQ(h.tag->GetRefCount(), 2u) << "references go up, never down";

  h.device->Release();
  h.tag->Release();
  h.tag->Release();
  EXPECT_EQ(h.tag->GetRefCount(), 0u);
  EXPECT_EQ(h.device->GetRefCount(), 0u);
  EXPECT_EQ(h.channel->GetRefCount(), 0u);
}

TEST(TableTest, ConcurrentAddsAndReferencesStayConsistent) {
  Hierarchy h;
  constexpr int kPerThread = 200;
  auto work = [&](char16_t letter) {
    for (int i = 0; i < kPerThread; ++i) {
      // The remainder gives only seven different names per thread, so many equal names are
      // inserted at once. The letters 'a' and 'B' also mix cases in the ordering.
      h.device->Children().Add(new TestRecord((std::u16string(1, letter) + std::u16string(i % 7, u'x')).c_str()));
      // Each pass leaves the counts unchanged, so a count other than zero at the end means that an
      // update was lost.
      h.tag->AddRef();
      h.tag->Release();
    }
  };
  std::thread first(work, u'a');
  std::thread second(work, u'B');
  first.join();
  second.join();
  const std::vector<std::u16string> names = Names(h.device->Children());
  // The extra one is Tag1, which the hierarchy already holds.
  EXPECT_EQ(names.size(), 2u * kPerThread + 1);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    return lstrcmpiW(a.c_str(), b.c_str()) < 0;
  }));
  EXPECT_EQ(h.channel->GetRefCount(), 0u);
}

TEST(TableTest, QualifiedNameJoinsTheOwnersWithPeriods) {
  Hierarchy h;
  // Starts with text so that a result that was appended instead of replaced would show.
  CString name(u"stale");
  h.tag->GetQualifiedName(name);
  EXPECT_EQ(name, u"Channel1.Device1.Tag1");
  h.channel->GetQualifiedName(name);
  EXPECT_EQ(name, u"Channel1");
  EXPECT_EQ(h.tag->GetParent(), h.device);
  // The top table has no owner, so the channel has no parent and nothing stands before its name.
  EXPECT_EQ(h.channel->GetParent(), nullptr);
}

TEST(TableTest, MakeUniqueNameNumbersOnlyThePartAfterTheLastPeriod) {
  const std::u16string longStem(300, u'x');
  struct Case {
    std::u16string taken;
    std::u16string want;
  };
  // The edges: "Area." has an empty last part and gets just the number, and "7" is all number.
  // 4294967295 is the largest 32-bit value, so it and longer numbers start again at 1. The stem of
  // 300 is cut to 255 characters so that with its digit it fits 256.
  const Case cases[] = {
      {u"Ramp", u"Ramp1"},
      {u"Ramp1", u"Ramp2"},
      {u"Ramp09", u"Ramp10"},
      {u"Area.Ramp7", u"Area.Ramp8"},
      {u"Area.", u"Area.1"},
      {u"7", u"8"},
      {u"Ramp4294967294", u"Ramp4294967295"},
      {u"Ramp4294967295", u"Ramp1"},
      {u"Ramp99999999999999999999", u"Ramp1"},
      {longStem, std::u16string(255, u'x') + u"1"},
  };
  for (const Case& c : cases) {
    TestTable table;
    AddRecord(table, c.taken.c_str());
    CString name(c.taken.c_str());
    EXPECT_TRUE(table.MakeUniqueName(name));
    EXPECT_EQ(std::u16string(name), c.want) << std::string(c.taken.begin(), c.taken.end());
  }
}

TEST(TableTest, MakeUniqueNameSkipsTakenNumbersAndLeavesAFreeNameAlone) {
  TestTable table;
  for (const WCHAR* name : {u"Ramp", u"ramp1", u"Ramp2"}) AddRecord(table, name);
  // RAMP, RAMP1 and RAMP2 are all taken when case is ignored, so 3 is the first free number. The
  // result keeps the letters as the caller wrote them.
  CString name(u"RAMP");
  EXPECT_TRUE(table.MakeUniqueName(name));
  EXPECT_EQ(name, u"RAMP3");

  CString free(u"Sine");
  EXPECT_TRUE(table.MakeUniqueName(free));
  EXPECT_EQ(free, u"Sine");
}

// Over a set that only grows, the namer gives the names MakeUniqueName gives, stem by stem, while
// it goes on from the number it last gave (names of other stems and a number taken meanwhile
// between them).
TEST(TableTest, AUniqueNamerGivesMakeUniqueNamesNamesOverAGrowingSet) {
  std::set<std::u16string> names;
  const auto taken = [&](const CString& name) { return names.count(std::u16string(name)) != 0; };
  nx::tables::UniqueNamer namer;
  const std::u16string longStem(300, u'x');
  // The Ramp requests give Ramp, Ramp1, Ramp2, Ramp3, Ramp4, then Ramp6 because Ramp5 was put in
  // by hand, then 7, 8, 9 and Ramp11, because the second Ramp09 became Ramp10.
  const std::u16string requests[] = {u"Ramp",   u"Ramp",   u"Ramp5", u"Ramp",  u"Area.Ramp", u"Ramp",
                                     u"Ramp09", u"Ramp09", longStem, longStem, u"Ramp",      u"Ramp",
                                     u"Ramp",   u"Ramp",   u"Ramp",  u"Ramp",  u"Sine"};
  for (const std::u16string& request : requests) {
    if (request == u"Ramp5") {
      names.insert(request);  // another writer takes a number ahead
      continue;
    }
    // Both numberings must see the same set, so the name is inserted only after both have
    // answered.
    CString expected(request.c_str());
    ASSERT_TRUE(nx::tables::MakeUniqueName(expected, taken));
    CString name(request.c_str());
    ASSERT_TRUE(namer.Make(name, taken));
    EXPECT_EQ(name, expected) << std::string(request.begin(), request.end());
    names.insert(std::u16string(name));
  }
  EXPECT_EQ(names.count(u"Ramp6"), 1u) << "past the number taken meanwhile";
  EXPECT_EQ(names.count(u"Ramp11"), 1u) << "past the other stem's Ramp10";
}

TEST(TableTest, CopyReplacesTheRecordsWithUnmodifiedCopies) {
  TestTable source;
  AddRecord(source, u"a")->m_value = 5;
  AddRecord(source, u"b")->m_value = 6;
  source.GetAt(0)->SetSelected(true);

  TestTable target;
  AddRecord(target, u"old");
  target = source;
  EXPECT_EQ(Names(target), (std::vector<std::u16string>{u"a", u"b"}));
  auto* copy = static_cast<TestRecord*>(target.GetAt(1));
  EXPECT_NE(copy, source.GetAt(1));
  // The field belongs to the derived record, so it survives only because TestRecord's copy
  // constructor copies it.
  EXPECT_EQ(copy->m_value, 6u);
  EXPECT_EQ(copy->GetTable(), &target);
  EXPECT_FALSE(target.GetAt(0)->IsSelected());
  EXPECT_FALSE(target.IsModified());
}

TEST(TableTest, DeleteAllEmptiesAndResets) {
  TestTable table;
  AddRecord(table, u"a");
  // The open reference does not keep the record: DeleteAll empties the table all the same.
  AddRecord(table, u"b")->AddRef();
  table.SetSelectedRecord(1);
  table.DeleteAll();
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.GetSelectedIndex(), -1);
  EXPECT_EQ(table.GetSelectedRecord(), nullptr);
  EXPECT_FALSE(table.IsModified());
}

TEST(TableObjTest, ConstructionAndCopyKeepOnlyTheSettings) {
  TestRecord record(u"Tag", false);
  record.SetParam(0x1234);
  record.SetSelected(true);
  EXPECT_EQ(record.GetType(), kRecordTag);
  EXPECT_EQ(record.GetVersion(), TestRecord::kVersion);

  TestTable table;
  auto* inTable = AddRecord(table, u"x");
  inTable->SetParam(9);
  inTable->AddRef();
  // Name and tracking carry over, while table membership, modified flag, reference count,
  // parameter and selection start afresh.
  TestRecord copy(*inTable);
  EXPECT_EQ(std::u16string(copy.GetName()), u"x");
  EXPECT_FALSE(copy.IsInTable());
  EXPECT_FALSE(copy.IsModified());
  EXPECT_EQ(copy.GetRefCount(), 0u);
  EXPECT_EQ(copy.GetParam(), 0u);

  TestRecord untrackedCopy(record);
  untrackedCopy.SetModified(true);
  EXPECT_FALSE(untrackedCopy.IsModified()) << "the copy keeps the tracking";
  EXPECT_FALSE(untrackedCopy.IsSelected());
  inTable->Release();
}

}  // namespace
