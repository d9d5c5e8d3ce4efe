#include "common/contract/tag_group.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/contract/tag.h"
#include "common/tables/tests/test_records.h"
#include "platform/files/file.h"
#include "platform/files/memory_file.h"
#include "platform/files/text_file.h"
#include "platform/mfc/cstring_array.h"
#include "platform/ui/message_box.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"
#include "server/model/tags/tag_texts.h"
#include "server/model/tags/tests/tag_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using nx::model::test::TagTestEnvironment;
using nx::model::test::XmlDocument;

CTagGroup* NewGroup(const WCHAR* name) {
  auto* group = new CTagGroup;
  group->SetName(name);
  return group;
}

CTag* NewTag(const WCHAR* name) {
  auto* tag = new CTag(true);
  tag->SetName(name);
  tag->SetAddress(u"R1");
  return tag;
}

std::vector<std::u16string> Names(CStringArray& names) {
  std::vector<std::u16string> result;
  for (int i = 0; i < names.GetSize(); ++i) result.emplace_back(static_cast<const WCHAR*>(names[i]));
  return result;
}

// A channel C with a device D whose tag groups the tests fill.
class TagGroupTest : public ::testing::Test {
 protected:
  TagGroupTest() : device(channel.AddChild(u"D")) {
    channel.SetName(u"C");
    groups.SetOwner(device);
  }

  TagTestEnvironment env;
  nx::ui::ScriptedMessageBoxes boxes;
  TestRecord channel;
  TestRecord* device;
  CTagGroupTable groups;
};

TEST_F(TagGroupTest, GroupsNestAtMostEightDeepBelowTheDevice) {
  CTagGroup* level = NewGroup(u"G1");
  ASSERT_EQ(groups.AddTagGroup(level, nullptr, nullptr), 1);
  for (int depth = 2; depth <= 8; ++depth) {
    CTagGroup* next = NewGroup(CString(u"G") + CString(std::to_string(depth).c_str()));
    ASSERT_EQ(level->AddTagGroup(next, nullptr, nullptr), 1) << depth;
    level = next;
  }
  CString qualified;
  level->GetQualifiedName(qualified);
  EXPECT_EQ(qualified, CString(u"C.D.G1.G2.G3.G4.G5.G6.G7.G8"));
  CTagGroup* g7 = static_cast<CTagGroup*>(level->GetParent());

  std::unique_ptr<CTagGroup> tooDeep(NewGroup(u"X"));
  EXPECT_EQ(level->AddTagGroup(tooDeep.get(), nullptr, nullptr), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, nx::test::ServerMessage(nx::model::kMsgGroupsTooDeep));

  std::unique_ptr<CTagGroup> withChild(NewGroup(u"Y"));
  withChild->GetTagGroupTable()->Add(NewGroup(u"Z"));
  EXPECT_EQ(withChild->GetNumSubLevels(), 1);
  EXPECT_EQ(g7->AddTagGroup(withChild.get(), nullptr, nullptr), 0);
  EXPECT_EQ(g7->AddTagGroup(NewGroup(u"Leaf"), nullptr, nullptr), 1);
}

TEST_F(TagGroupTest, SubLevelsOfANewGroupAreTheDepthOfItsTree) {
  CTagGroup group;
  group.SetName(u"New");
  EXPECT_EQ(group.GetNumSubLevels(), 0);
  CTagGroup* child = NewGroup(u"Child");
  group.GetTagGroupTable()->Add(child);
  child->GetTagGroupTable()->Add(NewGroup(u"Grandchild"));
  EXPECT_EQ(group.GetNumSubLevels(), 2);
}

TEST_F(TagGroupTest, AddingGivesUniqueNamesMakesAliasesAndTellsTheName) {
  ASSERT_EQ(groups.AddTagGroup(NewGroup(u"Pumps"), nullptr, nullptr), 1);
  CTagGroup* second = NewGroup(u"PUMPS");
  CString name;
  ASSERT_EQ(groups.AddTagGroup(second, nullptr, &name), 1);
  EXPECT_EQ(name, CString(u"PUMPS1"));
  EXPECT_EQ(env.services.aliased.size(), 2u);
  EXPECT_EQ(env.services.aliased[1], second);

  EXPECT_EQ(groups.AddTagGroup(nullptr, nullptr, nullptr), 0) << "the name dialog was cancelled";
  env.services.groupNameDialog = [](CTagGroupTable& table, CTagGroup*) {
    CTagGroup* made = NewGroup(u"Made");
    table.Add(made);
    return made;
  };
  EXPECT_EQ(groups.AddTagGroup(nullptr, nullptr, &name), 1);
  EXPECT_EQ(name, CString(u"Made"));
  EXPECT_EQ(groups.EditTagGroup(static_cast<CTagGroup*>(groups.GetAt(0)), nullptr), 1);
}

TEST_F(TagGroupTest, BrowsingBranchesAndLeaves) {
  CTagGroup* top = NewGroup(u"Top");
  groups.AddTagGroup(top, nullptr, nullptr);
  CTagGroup* a = NewGroup(u"A");
  top->AddTagGroup(a, nullptr, nullptr);
  CTagGroup* b = NewGroup(u"B");
  a->AddTagGroup(b, nullptr, nullptr);
  top->InsertTag(NewTag(u"T"));
  b->InsertTag(NewTag(u"Deep"));

  EXPECT_EQ(top->GetLeaves(u""), top->GetTagTable());
  EXPECT_EQ(top->GetLeaves(u"a"), a->GetTagTable());
  EXPECT_EQ(top->GetLeaves(u"A.b"), b->GetTagTable());
  ASSERT_NE(top->GetLeaves(u"t"), nullptr);
  EXPECT_EQ(top->GetLeaves(u"T")->GetCount(), 15) << "a tag leads to its property tags";
  EXPECT_EQ(top->GetLeaves(u"X.B"), nullptr);
  EXPECT_EQ(top->GetLeaves(u"A.Deep"), nullptr);
  EXPECT_EQ(top->GetLeaves(u"A.B.Deep")->GetCount(), 15);

  CStringArray names;
  top->GetBranches(u"", names);
  top->GetBranches(u"A", names);
  top->GetBranches(u"X", names);
  top->GetBranches(u"A.B", names);
  EXPECT_EQ(Names(names), (std::vector<std::u16string>{u"A", u"B"}));
  EXPECT_EQ(top->GetTagCount(), 2);
  EXPECT_EQ(top->GetLocalTagCount(), 1);
  EXPECT_EQ(groups.GetTagCount(), 2);
}

TEST_F(TagGroupTest, ImportedTagsFindTheirGroupsByPath) {
  CTagGroup* root = NewGroup(u"Root");
  groups.AddTagGroup(root, nullptr, nullptr);
  CTag* first = NewTag(u"A.B.T");
  root->ImportCSV(first, 1);
  CTagGroup* a = root->FindTagGroup(u"A");
  ASSERT_NE(a, nullptr);
  CTagGroup* b = a->FindTagGroup(u"B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->FindTag(u"T"), first);
  EXPECT_EQ(CString(first->GetName()), CString(u"T"));

  CTag* second = NewTag(u"a.b.t");
  root->ImportCSV(second, 2);
  EXPECT_EQ(b->GetLocalTagCount(), 1) << "a tag of the same name is replaced";
  EXPECT_EQ(b->FindTag(u"T"), second);

  for (const WCHAR* bad : {u".T", u"_Hidden.T", u"A."}) {
    std::unique_ptr<CTag> tag(NewTag(bad));
    EXPECT_THROW(root->ImportCSV(tag.get(), 7), int);
  }
  EXPECT_EQ(env.events.texts.size(), 3u);
  EXPECT_EQ(env.events.texts[0], nx::test::ServerMessage(nx::model::kEvtCsvBadGroupName, 7, u""));

  // A path cannot nest groups deeper than the user could.
  std::unique_ptr<CTag> deep(NewTag(u"1.2.3.4.5.6.7.8.T"));
  EXPECT_THROW(root->ImportCSV(deep.get(), 9), int);
}

TEST_F(TagGroupTest, ExportWritesEveryTagWithItsGroupPath) {
  TempFolder dir;
  CTagTable deviceTags;
  deviceTags.Add(NewTag(u"T1"));
  CTagGroup* g = NewGroup(u"G");
  groups.AddTagGroup(g, nullptr, nullptr);
  g->InsertTag(NewTag(u"T2"));
  CTagGroup* h = NewGroup(u"H");
  g->AddTagGroup(h, nullptr, nullptr);
  h->InsertTag(NewTag(u"T3"));
  {
    CStdioFile file(dir.Wide("device.csv").c_str(), CFile::modeCreate | CFile::modeWrite);
    deviceTags.ExportCSV(&file, u"");
    g->ExportCSV(&file, u"");
  }
  const std::string text = dir.ReadAll("device.csv");
  const std::size_t t1 = text.find("\r\n\"T1\",");
  const std::size_t t2 = text.find("\r\n\"G.T2\",");
  const std::size_t t3 = text.find("\r\n\"G.H.T3\",");
  EXPECT_EQ(text.rfind("Tag Name,", 0), 0u) << text;
  EXPECT_TRUE(t1 != std::string::npos && t1 < t2 && t2 < t3) << text;
}

TEST_F(TagGroupTest, BinaryRecordsRoundTripAndMemoryLoadsReplaceContents) {
  CTagGroup saved;
  saved.SetName(u"Saved");
  saved.SetAutoGenerated(true);
  saved.InsertTag(NewTag(u"T1"));
  CTagGroup* child = NewGroup(u"Child");
  saved.GetTagGroupTable()->Add(child);
  child->InsertTag(NewTag(u"T2"));

  TempFolder dir;
  {
    CFile file(dir.Wide("group.opf").c_str(), CFile::modeCreate | CFile::modeWrite);
    ASSERT_EQ(saved.Save(&file, false), 1);
  }
  CFile file(dir.Wide("group.opf").c_str(), CFile::modeRead);
  CTagGroup loaded;
  ASSERT_EQ(loaded.Load(&file, false), 1);
  EXPECT_EQ(CString(loaded.GetName()), CString(u"Saved"));
  EXPECT_TRUE(loaded.GetAutoGenerated());
  EXPECT_EQ(loaded.GetTagCount(), 2);
  ASSERT_NE(loaded.FindTagGroup(u"Child"), nullptr);
  EXPECT_NE(loaded.FindTagGroup(u"Child")->FindTag(u"T2"), nullptr);
  EXPECT_FALSE(loaded.IsModified());

  CMemFile copy;
  ASSERT_EQ(child->Save(&copy, false), 1);
  copy.SeekToBegin();
  ASSERT_EQ(loaded.Load(&copy, false), 1);
  EXPECT_EQ(loaded.GetTagCount(), 1) << "a pasted group replaces what the group held";
  EXPECT_NE(loaded.FindTag(u"T2"), nullptr);

  CMemFile headOnly;
  ASSERT_EQ(saved.Save(&headOnly, true), 1);
  headOnly.SeekToBegin();
  CTagGroup named;
  ASSERT_EQ(named.Load(&headOnly, true), 1);
  EXPECT_EQ(named.GetTagCount(), 0);
  EXPECT_EQ(headOnly.GetPosition(), headOnly.GetLength());
}

TEST_F(TagGroupTest, XmlRoundTripWritesOnlyNonEmptyLists) {
  CTagGroup saved;
  saved.SetName(u"Saved");
  saved.InsertTag(NewTag(u"T1"));
  CTagGroup* child = NewGroup(u"Child");
  saved.GetTagGroupTable()->Add(child);
  XmlDocument document;
  ASSERT_TRUE(document.Write(u"TagGroup", [&](CXmlFile& xml, void* root) { return saved.Save(&xml, root, nullptr); }));
  const std::string text = document.Text();
  EXPECT_NE(text.find("<TagGroupList><TagGroup><Name>Child</Name></TagGroup></TagGroupList><TagList><Tag>"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("AutoGenerated"), std::string::npos);

  CXmlFile xml;
  CTagGroup loaded;
  ASSERT_EQ(loaded.Load(&xml, document.OpenRoot(xml), nullptr), 1);
  EXPECT_NE(loaded.FindTag(u"T1"), nullptr);
  EXPECT_NE(loaded.FindTagGroup(u"Child"), nullptr);
  EXPECT_FALSE(loaded.IsModified());
}

TEST_F(TagGroupTest, SavedGroupsValidateAgainstTheProjectSchema) {
  constexpr const WCHAR* kNamespace = u"http://nexhost.local/schemas/nexhost";
  TempFolder dir;
  // The project schema declares no group as a document's root: a schema of the same
  // namespace that includes it does.
  dir.WriteAll("group.xsd",
               "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:nexhost='http://nexhost.local/schemas/"
               "nexhost' targetNamespace='http://nexhost.local/schemas/nexhost' elementFormDefault='qualified'>"
               "<xs:include schemaLocation='" NX_PROJECT_SCHEMA
               "'/>"
               "<xs:element name='TagGroup' type='nexhost:TagGroup'/></xs:schema>");
  CTagGroup saved;
  saved.SetName(u"Saved");
  saved.SetAutoGenerated(true);
  CTag* tag = NewTag(u"T1");
  tag->SetAutoGenerated(true);
  CScaling scaling;
  scaling.Type = CScaling::kSquareRoot;
  scaling.Units = u"l/s";
  tag->SetScaling(&scaling);
  saved.InsertTag(tag);
  saved.GetTagGroupTable()->Add(NewGroup(u"Child"));
  {
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(dir.Wide("group.xml").c_str(), CXmlFile::modeWrite, nullptr));
    void* root = xml.WriteElement(nullptr, u"nexhost", u"TagGroup", false, CString());
    ASSERT_TRUE(xml.WriteAttribute(root, u"xmlns:nexhost", kNamespace));
    ASSERT_EQ(saved.Save(&xml, root, u"nexhost"), 1);
    xml.ReleaseElement(root);
    ASSERT_TRUE(xml.Save());
  }
  CXmlFile xml;
  xml.AddNamespace((CString(u"xmlns:nexhost='") + kNamespace + u"'"));
  xml.AddSchema(kNamespace, dir.Wide("group.xsd").c_str());
  CString error;
  ASSERT_TRUE(xml.Open(dir.Wide("group.xml").c_str(), CXmlFile::modeRead, &error)) << dir.ReadAll("group.xml");
  CTagGroup loaded;
  ASSERT_EQ(loaded.Load(&xml, xml.GetElement(nullptr, u"nexhost", u"TagGroup", false), u"nexhost"), 1);
  ASSERT_NE(loaded.FindTag(u"T1"), nullptr);
  ASSERT_NE(loaded.FindTag(u"T1")->GetScaling(), nullptr);
  EXPECT_TRUE(*loaded.FindTag(u"T1")->GetScaling() == scaling);
}

TEST_F(TagGroupTest, CopiesHoldCopiesOfTheContents) {
  CTagGroup source(true, false);
  source.SetName(u"Source");
  source.SetAutoGenerated(true);
  source.InsertTag(NewTag(u"T1"));
  source.GetTagGroupTable()->Add(NewGroup(u"Child"));
  source.GetTagTable()->SetEditIndex(3);

  CTagGroup copy(source);
  EXPECT_TRUE(copy.IsInternal());
  EXPECT_FALSE(copy.IncludeInQualifiedPath());
  EXPECT_FALSE(copy.GetAutoGenerated());
  EXPECT_EQ(copy.GetTagTable()->GetEditIndex(), 3);
  ASSERT_NE(copy.FindTag(u"T1"), nullptr);
  EXPECT_NE(copy.FindTag(u"T1"), source.FindTag(u"T1"));
  EXPECT_EQ(copy.FindTag(u"T1")->GetParent(), &copy);
  ASSERT_NE(copy.FindTagGroup(u"Child"), nullptr);
  EXPECT_EQ(copy.FindTagGroup(u"Child")->GetParent(), &copy);
}

}  // namespace
