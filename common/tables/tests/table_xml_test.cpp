/*
 * Checks how a table of records is written to XML and read back. The save test goes through a file
 * in a temporary folder, while most load tests parse a document built from strings by the small
 * helpers. Both ways hand the table a root element together with the names of its list and record
 * elements. Loading replaces what the table held, sorts the records and either takes the whole
 * list or leaves the table empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tables/table.h"
#include "common/tables/tests/test_records.h"
#include "common/xml/xml_file.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<std::u16string> Names(const CTable& table) {
  std::vector<std::u16string> names;
  for (int i = 0; i < table.GetCount(); ++i) names.emplace_back(table.GetAt(i)->GetName());
  return names;
}

// Loads the TagList of a document's root into the table.
struct FragmentLoad {
  int result;
  std::u16string errorText;
};

// Result and error text are returned together because the reader, which holds the error text, ends
// with this function.
FragmentLoad LoadTagList(CTable& table, const std::u16string& document, const WCHAR* prefix = nullptr,
                         const WCHAR* declaration = nullptr) {
  CXmlFile xml;
  // The declaration is added before the document is opened and searched, so that the prefix is
  // known to the reader by then.
  if (declaration) xml.AddNamespace(declaration);
  // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so works only
  // in functions that return void.
  EXPECT_TRUE(xml.OpenFragment(document.c_str()));
  void* root = xml.GetElement(nullptr, nullptr, u"Project", false);
  const int result = table.Load(&xml, root, prefix, u"TagList", u"Tag");
  return {result, std::u16string(xml.GetErrorText())};
}

// The text goes in as markup without escaping, so callers write a double quote as &quot; and may
// pass elements of any shape.
std::u16string TagList(const std::u16string& tags) { return u"<Project><TagList>" + tags + u"</TagList></Project>"; }

std::u16string Tag(const std::u16string& name) { return u"<Tag><Name>" + name + u"</Name></Tag>"; }

TEST(TableXmlTest, SavedTableLoadsBackSortedAndUnmodified) {
  TempFolder dir;
  const std::u16string path = dir.Wide("project.xml");
  {
    // The writer and its table live only in this block, so the file is finished with before it is
    // read back.
    TestTable table;
    for (const WCHAR* name : {u"b", u"A", u"c"}) table.Add(new TestRecord(name));
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(path.c_str(), CXmlFile::modeWrite, nullptr));
    void* root = xml.WriteElement(nullptr, nullptr, u"Project", false, CString());
    EXPECT_EQ(table.Save(&xml, root, nullptr, u"TagList", u"Tag"), 1);
    EXPECT_FALSE(table.IsModified());
    xml.ReleaseElement(root);
  }
  // One unbroken string is searched for, which checks the sorted order and also that nothing
  // stands between the elements.
  EXPECT_NE(dir.ReadAll("project.xml")
                .find("<TagList><Tag><Name>A</Name></Tag><Tag><Name>b</Name></Tag><Tag><Name>c</Name></Tag></TagList>"),
            std::string::npos)
      << dir.ReadAll("project.xml");

  // Gives the loaded table an owner with a cleared flag, so that a mark passed upwards by the load
  // would be seen.
  TestRecord owner(u"Device1");
  owner.SetModified(false);
  CXmlFile xml;
  ASSERT_TRUE(xml.Open(path.c_str(), CXmlFile::modeRead, nullptr));
  void* root = xml.GetElement(nullptr, nullptr, u"Project", false);
  EXPECT_EQ(owner.Children().Load(&xml, root, nullptr, u"TagList", u"Tag"), 1);
  EXPECT_EQ(Names(owner.Children()), (std::vector<std::u16string>{u"A", u"b", u"c"}));
  EXPECT_EQ(owner.Children().GetAt(1)->GetTable(), &owner.Children());
  EXPECT_FALSE(owner.Children().IsModified());
  EXPECT_FALSE(owner.IsModified()) << "loading marks nothing above the table";
}

TEST(TableXmlTest, RecordsInDocumentOrderAreSortedOnLoad) {
  TestTable table;
  EXPECT_EQ(LoadTagList(table, TagList(Tag(u"b") + Tag(u"A") + Tag(u"c"))).result, 1);
  EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"A", u"b", u"c"}));
}

TEST(TableXmlTest, EmptyTableWritesAnEmptyListAndAbsentOrEmptyListsLoadEmpty) {
  TempFolder dir;
  const std::u16string path = dir.Wide("empty.xml");
  {
    TestTable table;
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(path.c_str(), CXmlFile::modeWrite, nullptr));
    void* root = xml.WriteElement(nullptr, nullptr, u"Project", false, CString());
    EXPECT_EQ(table.Save(&xml, root, nullptr, u"TagList", u"Tag"), 1);
  }
  const std::string written = dir.ReadAll("empty.xml");
  EXPECT_NE(written.find("<Project><TagList/></Project>"), std::string::npos) << written;

  // The first document has no list element at all, the second an empty one. Both count as success,
  // and the record added beforehand must be gone.
  for (const std::u16string& document : {std::u16string(u"<Project/>"), TagList(u"")}) {
    TestTable table;
    table.Add(new TestRecord(u"before"));
    EXPECT_EQ(LoadTagList(table, document).result, 1);
    EXPECT_EQ(table.GetCount(), 0);
  }
}

TEST(TableXmlTest, RejectedNamesFailTheWholeTableWithTheirReason) {
  struct Case {
    const char* name;
    std::u16string tags;
    std::u16string error;
  };
  // In three cases good records come before the bad one, so they must be dropped too. The
  // duplicate is found without regard to case, and the message quotes the later spelling, RAMP. A
  // record without a Name element fails with no message.
  const Case cases[] = {
      {"underscore", Tag(u"ok") + Tag(u"_Tag1"),
       u"An element with the 'Name' attribute '_Tag1' starts with an underscore character which is not allowed."},
      {"period", Tag(u"Area.Tag1"),
       u"An element with the 'Name' attribute 'Area.Tag1' contains one or more invalid characters (period and/or "
       u"double-quote characters) which is not allowed."},
      {"double quote", Tag(u"Tag&quot;1"),
       u"An element with the 'Name' attribute 'Tag\"1' contains one or more invalid characters (period and/or "
       u"double-quote characters) which is not allowed."},
      {"duplicate in other case", Tag(u"Ramp") + Tag(u"Sine") + Tag(u"RAMP"),
       u"An element with the same 'Name' attribute 'RAMP' already exists at the same level in the XML document."},
      {"missing Name", Tag(u"ok") + u"<Tag><Other>x</Other></Tag>", u""},
  };
  for (const Case& c : cases) {
    TestTable table;
    // A record from before the load shows that a failed load does not bring back the old contents.
    table.Add(new TestRecord(u"before"));
    const FragmentLoad load = LoadTagList(table, TagList(c.tags));
    EXPECT_EQ(load.result, 0) << c.name;
    EXPECT_EQ(table.GetCount(), 0) << c.name;
    EXPECT_EQ(load.errorText, c.error) << c.name;
  }
}

TEST(TableXmlTest, AnEmptyNameBecomesOneBlank) {
  TestTable table;
  // An empty Name element is accepted, unlike a missing one, and the record gets a name of a
  // single space.
  ASSERT_EQ(LoadTagList(table, TagList(u"<Tag><Name/></Tag>")).result, 1);
  EXPECT_EQ(Names(table), (std::vector<std::u16string>{u" "}));
}

TEST(TableXmlTest, ThePrefixNamesListRecordAndNameElements) {
  TestTable table;
  // The second record has no prefix, so it is passed over without failing the load.
  const std::u16string document =
      u"<p:Project xmlns:p='urn:test'><p:TagList><p:Tag><p:Name>Pressure</p:Name></p:Tag>"
      u"<Tag><Name>Unprefixed</Name></Tag></p:TagList></p:Project>";
  EXPECT_EQ(LoadTagList(table, document, u"p", u"xmlns:p='urn:test'").result, 1);
  EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"Pressure"}));
}

}  // namespace
