#include "drivers/usercfg/txndrv/tag_generation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/txnedit/model/tag.h"
#include "tools/txnedit/model/tag_group.h"

namespace nx::txndrv {
namespace {

template <class Record>
Record* Named(const WCHAR* name) {
  auto* record = new Record;
  record->SetName(name);
  return record;
}

txn::CTxnTag* Tag(const WCHAR* name, DWORD type = 5, BYTE access = 1) {
  auto* tag = Named<txn::CTxnTag>(name);
  tag->SetDataType(type);
  tag->SetClientAccess(access);
  return tag;
}

// Each entry as "group|name|address|type|access|rate".
std::vector<std::u16string> Generate(txn::CTxnDeviceProfile& profile) {
  CTagDatabaseContainer container(8);
  kit::TagBuilder builder(container);
  BuildTagDatabase(profile, builder);
  std::vector<std::u16string> entries;
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry entry;
    container.GetTag(i, entry);
    const auto text = [](const CString& s) { return std::u16string(static_cast<const WCHAR*>(s)); };
    entries.push_back(text(entry.groupPath) + u"|" + text(entry.name) + u"|" + text(entry.address) + u"|" +
                      static_cast<char16_t>(u'0' + entry.dataType) + u"|" + static_cast<char16_t>(u'0' + entry.access) +
                      u"|" + (entry.scanRate == 100 ? u"100" : u"?"));
  }
  return entries;
}

TEST(TagGeneration, AddressesArePathsAndGroupsTheNamesAboveTheTag) {
  txn::CTxnDeviceProfile empty;
  EXPECT_TRUE(Generate(empty).empty());

  txn::CTxnDeviceProfile profile;
  ASSERT_TRUE(profile.AddTag(Tag(u"T1", 3, 0)));
  auto* group = Named<txn::CTxnTagGroup>(u"G");
  auto* block = Named<txn::CTxnTagBlock>(u"B");
  ASSERT_TRUE(block->AddTag(Tag(u"T")));
  auto* nested = Named<txn::CTxnTagGroup>(u"N");
  ASSERT_TRUE(nested->AddTag(Tag(u"Deep")));
  ASSERT_TRUE(group->AddTag(Tag(u"Own")));
  ASSERT_TRUE(group->AddTagBlock(block));
  ASSERT_TRUE(group->AddSubGroup(nested));
  ASSERT_TRUE(profile.AddTagGroup(group));
  auto* topBlock = Named<txn::CTxnTagBlock>(u"TB");
  ASSERT_TRUE(topBlock->AddTag(Tag(u"X")));
  ASSERT_TRUE(profile.AddTagBlock(topBlock));

  // Nested groups, then blocks, then a group's own tags; the top level's groups, blocks, tags.
  EXPECT_EQ(Generate(profile), (std::vector<std::u16string>{
                                   u"G\\N|Deep|G.N.Deep|5|1|100",
                                   u"G\\B|T|G.B.T|5|1|100",
                                   u"G|Own|G.Own|5|1|100",
                                   u"TB|X|TB.X|5|1|100",
                                   u"|T1|T1|3|0|100",
                               }));
}

}  // namespace
}  // namespace nx::txndrv
