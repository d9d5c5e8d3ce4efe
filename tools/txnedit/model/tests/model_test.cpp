// The definition model's tree: unique names, order, group nesting, one transaction per kind,
// tag renames reaching Update Tag steps, unsolicited keys and buffer slots.
#include <gtest/gtest.h>

#include <memory>

#include "tools/txnedit/model/device_profile.h"
#include "tools/txnedit/model/memory_records.h"
#include "tools/txnedit/model/model_texts.h"
#include "tools/txnedit/model/steps.h"

namespace nx::txn {
namespace {

CTxnTagGroup* NamedGroup(const WCHAR* name) {
  auto* group = new CTxnTagGroup;
  group->SetName(name);
  return group;
}

CTxnUpdateTagCmd* UpdateOf(const WCHAR* tag) {
  auto* step = static_cast<CTxnUpdateTagCmd*>(CTxnCommand::Create(kStepUpdateTag));
  step->tagName = tag;
  return step;
}

// Puts the tag into the profile before the transaction goes below it, so a key set on the returned
// transaction can be checked against the device's other keys. The pointer is borrowed: deleting
// the tag deletes the transaction.
CTxnTransaction* UnsolicitedUnder(CTxnDeviceProfile& profile, const WCHAR* tagName) {
  auto* tag = new CTxnTag;
  tag->SetName(tagName);
  EXPECT_TRUE(profile.AddTag(tag));
  auto* transaction = new CTxnTransaction(kTxnUnsolicited);
  EXPECT_TRUE(tag->AddTransaction(transaction));
  return transaction;
}

TEST(TxnModelTest, AddedObjectsGetFreeNamesAndComeBackInNameOrder) {
  CTxnDeviceProfile profile;
  EXPECT_EQ(CString(profile.GetName()), CString(u"Device"));
  // Both groups arrive with the same default name; the second must be numbered on, giving Group_1
  // and Group_2.
  ASSERT_TRUE(profile.AddTagGroup(new CTxnTagGroup));
  ASSERT_TRUE(profile.AddTagGroup(new CTxnTagGroup));
  ASSERT_TRUE(profile.AddTagGroup(NamedGroup(u"Group_9")));
  // Group_9 is taken by now, so this one counts up to Group_10 instead of being refused.
  ASSERT_TRUE(profile.AddTagGroup(NamedGroup(u"Group_9")));
  ASSERT_TRUE(profile.AddTagGroup(NamedGroup(u"alpha")));
  ASSERT_TRUE(profile.AddTagGroup(NamedGroup(u"Beta")));
  const CTxnTagGroupTable& groups = profile.GetTagGroups();
  // The order ignores case, since alpha precedes Beta and both precede Group, and compares digits
  // as characters, which puts Group_10 before Group_2.
  const std::vector<CString> expected{u"alpha", u"Beta", u"Group_1", u"Group_10", u"Group_2", u"Group_9"};
  ASSERT_EQ(groups.GetCount(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(CString(groups.GetAt(i)->GetName()), expected[static_cast<std::size_t>(i)]) << i;
}

TEST(TxnModelTest, GroupsNestThreeDeepAndATreeThatWouldPassThatIsRefused) {
  CTxnDeviceProfile profile;
  auto* level1 = new CTxnTagGroup;
  ASSERT_TRUE(profile.AddTagGroup(level1));
  auto* level2 = new CTxnTagGroup;
  ASSERT_TRUE(level1->AddSubGroup(level2));
  auto* level3 = new CTxnTagGroup;
  ASSERT_TRUE(level2->AddSubGroup(level3));
  EXPECT_EQ(level1->GetLevel(), 1);
  EXPECT_EQ(level3->GetLevel(), 3);
  EXPECT_TRUE(level2->CanAddSubGroup());
  EXPECT_FALSE(level3->CanAddSubGroup());

  CTxnTagGroup tree;  // a group with one sub-group holding a block: two levels below itself
  auto* inner = new CTxnTagGroup;
  ASSERT_TRUE(tree.AddSubGroup(inner));
  ASSERT_TRUE(inner->AddTagBlock(new CTxnTagBlock));
  // The inner group is at level 1 and its block adds one, so the depth is 2.
  EXPECT_EQ(tree.GetNestingDepth(), 2);
  // 1 + 2 is 3, which is not below 3; the flat group further down gives 1 + 0 and fits.
  EXPECT_FALSE(level1->CanAddGroupTree(&tree));
  EXPECT_TRUE(profile.GetTagGroups().GetAt(0) == level1);
  CTxnTagGroup flat;
  EXPECT_TRUE(level1->CanAddGroupTree(&flat));
}

TEST(TxnModelTest, TagsAndBlocksTakeOneTransactionPerKindAndBlocksNoWrites) {
  CTxnTag tag;
  EXPECT_TRUE(tag.AddTransaction(new CTxnTransaction(kTxnRead)));
  // A refused transaction stays with the caller, so a unique_ptr holds it; an accepted one is
  // owned by the tag and passed as a bare new.
  auto second = std::make_unique<CTxnTransaction>(kTxnRead);
  EXPECT_FALSE(tag.AddTransaction(second.get()));
  EXPECT_TRUE(tag.AddTransaction(new CTxnTransaction(kTxnWrite)));
  EXPECT_EQ(CString(tag.GetTransactions().FindKind(kTxnWrite)->GetName()), CString(u"Write"));

  CTxnTagBlock block;
  auto write = std::make_unique<CTxnTransaction>(kTxnWrite);
  // The block has no transaction yet, so this refusal comes from the kind and not from a
  // duplicate.
  EXPECT_FALSE(block.AddTransaction(write.get()));
  EXPECT_TRUE(block.AddTransaction(new CTxnTransaction(kTxnRead)));
  EXPECT_NE(block.FindTransaction(kTxnRead), nullptr);
}

TEST(TxnModelTest, RenamingATagRenamesItsUpdateTagStepsAndItsBlocksButNotOtherCases) {
  CTxnTagBlock block;
  auto* tag = new CTxnTag;
  tag->SetName(u"T1");
  ASSERT_TRUE(block.AddTag(tag));
  auto* own = new CTxnTransaction(kTxnRead);
  ASSERT_TRUE(tag->AddTransaction(own));
  ASSERT_TRUE(own->InsertCommand(UpdateOf(u"T1"), 0));
  // Differs from the tag's name by case only, so the rename must pass it by.
  ASSERT_TRUE(own->InsertCommand(UpdateOf(u"t1"), 1));
  auto* blockRead = new CTxnTransaction(kTxnRead);
  ASSERT_TRUE(block.AddTransaction(blockRead));
  // This step sits in the block's transaction, not the tag's, and must be renamed as well.
  ASSERT_TRUE(blockRead->InsertCommand(UpdateOf(u"T1"), 0));

  tag->SetName(u"T2");
  EXPECT_EQ(static_cast<CTxnUpdateTagCmd*>(own->GetAt(0))->tagName, CString(u"T2"));
  EXPECT_EQ(static_cast<CTxnUpdateTagCmd*>(own->GetAt(1))->tagName, CString(u"t1"));
  EXPECT_EQ(static_cast<CTxnUpdateTagCmd*>(blockRead->GetAt(0))->tagName, CString(u"T2"));
}

TEST(TxnModelTest, UnsolicitedKeysAreUniquePerDeviceAndARefusedKeyKeepsTheOldOne) {
  CTxnDeviceProfile profile;
  CTxnTransaction* first = UnsolicitedUnder(profile, u"A");
  CTxnTransaction* second = UnsolicitedUnder(profile, u"B");
  const BYTE keyA[] = {'A', 'B', 'C', 'D', 'E', 'F'};
  const BYTE keyB[] = {'Z', 'Z', 'Z', 'Z', 'Z', 'Z'};
  ASSERT_TRUE(first->SetUnsolicitedKey(keyA, 6));
  ASSERT_TRUE(second->SetUnsolicitedKey(keyB, 6));
  // The key is held by the first transaction, and the refusal must leave ZZZZZZ in place both in
  // the transaction and in the map.
  EXPECT_FALSE(second->SetUnsolicitedKey(keyA, 6));
  BYTE read[32] = {};
  ASSERT_EQ(second->GetUnsolicitedKey(read, sizeof read), 6u);
  EXPECT_EQ(read[0], 'Z');
  EXPECT_EQ(profile.GetKeyMap().Find(keyB, 6), second);
  EXPECT_EQ(profile.GetKeyMap().Find(keyA, 6), first);
  // A buffer shorter than the key gets as many bytes as it can hold: 4 of the 6.
  EXPECT_EQ(first->GetUnsolicitedKey(read, 4), 4u);

  // A transaction deleted with its tag takes its key out of the map.
  profile.GetTags().Delete(profile.GetTags().Find(u"A"));
  EXPECT_EQ(profile.GetKeyMap().Find(keyA, 6), nullptr);
  EXPECT_EQ(profile.GetKeyMap().GetCount(), 1);
}

TEST(TxnModelTest, KeyLookupsCompareTheSearchedLengthOnlyAndWrapTheEventCounter) {
  CTxnUnsolicitedKeyMap map;
  CTxnTransaction a(kTxnUnsolicited), b(kTxnUnsolicited), c(kTxnUnsolicited);
  const BYTE k1[] = {1, 2, 3, 4}, k2[] = {1, 2, 4, 0}, k3[] = {5, 6, 7, 8};
  // Added out of order: the map sorts by key, so k1, k2 and k3 end up at 0, 1 and 2.
  ASSERT_TRUE(map.Add(k3, 4, &c));
  ASSERT_TRUE(map.Add(k1, 4, &a));
  ASSERT_TRUE(map.Add(k2, 4, &b));
  EXPECT_FALSE(map.Add(k1, 4, &b));
  const BYTE prefix[] = {1, 2, 4};
  // The three bytes 1, 2, 4 match the start of k2, whose fourth byte is not compared; k1 already
  // differs at the third.
  EXPECT_EQ(map.FindIndex(prefix, 3), 1);
  EXPECT_EQ(map.FindIndex(k3, 4), 2);
  const BYTE none[] = {9};
  EXPECT_EQ(map.FindIndex(none, 1), -1);
  CTxnUnsolicitedKeyMap empty;
  EXPECT_EQ(empty.FindIndex(k1, 4), -1);

  // 65535 is the largest value of 16 bits, and one more gives 0.
  a.SetEventCounter(65535);
  a.IncrementEventCounter();
  EXPECT_EQ(a.GetEventCounter(), 0);
}

TEST(TxnModelTest, BufferSlotsOutOfRangeHoldNothingAndTheRollingBufferStopsAt8192) {
  CTxnDeviceProfile profile;
  const BYTE data[] = {1, 2, 3};
  // Slots run from 0 to 255, so 300 is refused and later reads as null with size 0.
  EXPECT_FALSE(profile.SetStartupBuffer(data, 3, 300));
  EXPECT_EQ(profile.GetStartupBufferData(300), nullptr);
  EXPECT_EQ(profile.GetStartupBufferSize(300), 0u);
  EXPECT_TRUE(profile.SetStartupBuffer(data, 3, 255));
  EXPECT_EQ(profile.GetStartupBufferSize(255), 3u);
  profile.ClearBuffer(255);
  EXPECT_EQ(profile.GetStartupBufferData(255), nullptr);

  // Two halves of 4096 fill the 8192 bytes exactly; the single byte after that is refused and the
  // size does not change.
  std::vector<BYTE> half(4096, 0x55);
  EXPECT_TRUE(profile.AppendRollingBuffer(half.data(), half.size()));
  EXPECT_TRUE(profile.AppendRollingBuffer(half.data(), half.size()));
  EXPECT_FALSE(profile.AppendRollingBuffer(data, 1));
  EXPECT_EQ(profile.GetRollingBufferSize(), 8192u);
  profile.ClearRollingBuffer();
  EXPECT_EQ(profile.GetRollingBufferData(), nullptr);
}

TEST(TxnModelTest, ACopyThroughMemoryIsDeepAndTakesAFreeNameWhereItIsAdded) {
  CTxnDeviceProfile profile;
  auto* tag = new CTxnTag;
  tag->SetDescription(u"level");
  tag->GetDataFormat().SetFormatAndDefaults(21);
  ASSERT_TRUE(profile.AddTag(tag));
  auto* read = new CTxnTransaction(kTxnRead);
  ASSERT_TRUE(tag->AddTransaction(read));
  ASSERT_TRUE(read->InsertCommand(UpdateOf(u"Tag_1"), 0));

  std::unique_ptr<CTableObj> copy = CopyThroughMemory(*tag);
  ASSERT_NE(copy, nullptr);
  auto* copied = static_cast<CTxnTag*>(copy.get());
  EXPECT_FALSE(copied->IsInTable());
  EXPECT_EQ(copied->GetDescription(), CString(u"level"));
  EXPECT_EQ(copied->GetDataFormat(), tag->GetDataFormat());
  ASSERT_EQ(copied->GetTransactions().GetCount(), 1);
  EXPECT_NE(copied->GetTransactions().GetAt(0), read);
  // The copy still carries Tag_1, which the profile already has, so adding it gives Tag_2.
  // release() hands the copy to the profile, which owns it from here.
  ASSERT_TRUE(profile.AddTag(static_cast<CTxnTag*>(copy.release())));
  EXPECT_NE(profile.GetTags().Find(u"Tag_2"), nullptr);
}

TEST(TxnModelTest, DefaultNamesComeFromTheLinkingModulesTexts) {
  // Gives a text for kCommand and an empty one for every other name, so both the replaced word and
  // the fallback are seen.
  SetDefaultNameSource([](DefaultName which) { return CString(which == DefaultName::kCommand ? u"Schritt_1" : u""); });
  CTxnTransaction transaction(kTxnRead);
  ASSERT_TRUE(transaction.InsertCommand(CTxnCommand::Create(kStepTransmit), 0));
  ASSERT_TRUE(transaction.InsertCommand(CTxnCommand::Create(kStepTransmit), 1));
  // The source would outlive this test, so it is reset for the tests that follow; names already
  // given are kept.
  SetDefaultNameSource(nullptr);
  EXPECT_EQ(CString(transaction.GetAt(1)->GetName()), CString(u"Schritt_2"));
  EXPECT_EQ(CString(transaction.GetName()), CString(u"Read"));  // an empty text keeps the model's word
}

}  // namespace
}  // namespace nx::txn
