// Persistence of computed tag groups, their tags and aliases: binary and XML round trips,
// the kind probe order, refused records and their texts, and the nesting limit on load.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "server/computed/alias.h"
#include "server/computed/alias_table.h"
#include "server/computed/complex_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/cumulative_tag.h"
#include "server/computed/derived_tag.h"
#include "server/computed/run_statistic_tag.h"
#include "server/model/tags/rate.h"
#include "tests/support/temp_folder.h"

namespace {

// Saves computed tag groups and aliases, loads them into fresh objects and compares, in binary
// through memory files and in XML through documents. Fill builds one tree that covers the tag
// kinds and trigger modes, and ExpectFilled checks the tree after a load, so the two must change
// together. Saved and Load carry the binary tests, while ComputedXmlTest and AliasXmlTest wrap the
// XML file. Other tests load altered bytes or handwritten records and check that a refused load
// leaves no tags or aliases behind.
std::vector<BYTE> Saved(CTableObj& record) {
  CMemFile file;
  record.Save(&file, false);
  return file.Detach();
}

bool Load(CTableObj& record, std::vector<BYTE> bytes) {
  // The memory file works on the vector's own bytes. They are passed by value, so the buffer is
  // writable and outlives the file.
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  // A load can fail by returning zero or by throwing, for instance when a read runs past the end.
  // Both become false here.
  try {
    return record.Load(&file, false) != 0;
  } catch (...) {
    return false;
  }
}

// A root group with a sub-group, and tags of each kind this server computes.
void Fill(CAdvancedTagGroup& root) {
  // The binary test of an unknown kind computes a byte offset from this four-letter name and
  // expects the first tag record to be the average. A change to either must be carried over there.
  root.SetName(u"Root");
  auto* line = new CAdvancedTagGroup();
  line->SetName(u"Line");
  root.AddTagGroup(line);
  auto* average = new CAdvancedAverageTag();
  average->SetName(u"Avg");
  average->SetDescription(u"mean flow");
  // Set so that the two forms can be told apart: binary keeps this flag and XML does not, which is
  // why ExpectFilled takes the expected value.
  average->SetOptionFlag(true);
  average->SetDataType(DATATYPE_FLOAT);
  average->SetValueItemId(u"C.D.Flow");
  average->SetRunItemId(u"C.D.Run");
  root.AddTag(average, false);
  auto* derived = new CAdvancedDerivedTag();
  derived->SetName(u"Derived");
  // The characters <, & and > have to be escaped in XML and come back unchanged, and # must
  // survive as plain text.
  derived->SetExpression(u"SQRT(TAG(C.D.Flow)) * 2.5 + 10 # <&>");
  derived->SetTriggerTag(u"C.D.Trigger");
  derived->SetCompleteTag(u"C.D.Done");
  derived->SetDataType(DATATYPE_LONG);
  root.AddTag(derived, false);
  // Sets neither data type nor expression. ExpectFilled looks for DATATYPE_DOUBLE, so the default
  // is tested as well.
  auto* byRate = new CAdvancedDerivedTag();
  byRate->SetName(u"ByRate");
  byRate->SetRate(250, CRate::kMilliseconds);
  root.AddTag(byRate, false);
  auto* complex = new CAdvancedComplexTag();
  complex->SetName(u"Record");
  // One element samples by rate and the other by tag with a complete item, so both trigger modes
  // are stored inside elements as well as on tags.
  CAdvancedComplexTag::Elements elements;
  elements[CString(u"C.D.Flow")] = std::make_unique<CComplexTagElement>(u"C.D.Flow");
  elements[CString(u"C.D.Flow")]->Trigger().SetRate(3, CRate::kMinutes);
  elements[CString(u"C.D.Text")] = std::make_unique<CComplexTagElement>(u"C.D.Text");
  elements[CString(u"C.D.Text")]->Trigger().SetTriggerItemId(u"C.D.Sample");
  elements[CString(u"C.D.Text")]->Trigger().SetCompleteItemId(u"C.D.Sampled");
  complex->SetElements(elements);
  complex->SetTriggerTag(u"C.D.Trigger");
  complex->SetCompleteTag(u"C.D.Done");
  root.AddTag(complex, false);
  // A complex tag without elements is a case of its own: the XML leaves out the element list and
  // the load has to accept that.
  auto* emptyComplex = new CAdvancedComplexTag();
  emptyComplex->SetName(u"Empty");
  root.AddTag(emptyComplex, false);
  auto* maximum = new CAdvancedMaximumTag();
  maximum->SetName(u"Max");
  maximum->SetValueItemId(u"_AdvancedTags.Avg");
  maximum->SetRunItemId(u"C.D.Run");
  line->AddTag(maximum, false);
  // Its item IDs stay unset. The XML load still has to take what is written for them, although it
  // refuses a record whose value or run element is absent.
  auto* minimum = new CAdvancedMinimumTag();
  minimum->SetName(u"Min");
  line->AddTag(minimum, false);
  auto* cumulative = new CAdvancedOracleCumulativeTag();
  cumulative->SetName(u"Count");
  cumulative->SetCounterItemId(u"C.D.Counter");
  cumulative->SetDataType(DATATYPE_DWORD);
  // The largest DWORD, which XML writes as -1, so the load has to turn the signed text back into
  // the unsigned value.
  cumulative->SetMaximumValue(4294967295u);
  line->AddTag(cumulative, false);
}

// Checks the tree that Fill builds. The ASSERT macros return from this function only, so a calling
// test goes on after a fatal failure here. Pass true for optionFlagKept after a binary load and
// false after an XML load.
void ExpectFilled(CAdvancedTagGroup& root, bool optionFlagKept) {
  auto* average = static_cast<CAdvancedAverageTag*>(root.GetTags().Find(u"Avg"));
  ASSERT_NE(average, nullptr);
  EXPECT_EQ(average->GetKind(), CAdvancedTag::kAverage);
  EXPECT_EQ(average->GetDescription(), CString(u"mean flow"));
  EXPECT_EQ(average->GetOptionFlag(), optionFlagKept);
  EXPECT_EQ(average->GetDataType(), DATATYPE_FLOAT);
  EXPECT_EQ(average->GetValueItemId(), CString(u"C.D.Flow"));
  EXPECT_EQ(average->GetRunItemId(), CString(u"C.D.Run"));
  auto* derived = static_cast<CAdvancedDerivedTag*>(root.GetTags().Find(u"Derived"));
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->GetKind(), CAdvancedTag::kDerived);
  EXPECT_EQ(derived->GetExpression(), CString(u"SQRT(TAG(C.D.Flow)) * 2.5 + 10 # <&>"));
  EXPECT_EQ(derived->GetTriggerMode(), nx::computed::ComputeTrigger::kByTag);
  EXPECT_EQ(derived->GetTriggerTag(), CString(u"C.D.Trigger"));
  EXPECT_EQ(derived->GetCompleteTag(), CString(u"C.D.Done"));
  EXPECT_EQ(derived->GetDataType(), DATATYPE_LONG);
  auto* byRate = static_cast<CAdvancedDerivedTag*>(root.GetTags().Find(u"ByRate"));
  ASSERT_NE(byRate, nullptr);
  DWORD rate = 0;
  DWORD resolution = 0;
  byRate->GetRate(&rate, &resolution);
  EXPECT_EQ(byRate->GetTriggerMode(), nx::computed::ComputeTrigger::kByRate);
  EXPECT_EQ(rate, 250u);
  EXPECT_EQ(resolution, static_cast<DWORD>(CRate::kMilliseconds));
  EXPECT_EQ(byRate->GetDataType(), DATATYPE_DOUBLE);
  auto* complex = static_cast<CAdvancedComplexTag*>(root.GetTags().Find(u"Record"));
  ASSERT_NE(complex, nullptr);
  EXPECT_EQ(complex->GetKind(), CAdvancedTag::kComplex);
  EXPECT_EQ(complex->GetTriggerTag(), CString(u"C.D.Trigger"));
  EXPECT_EQ(complex->GetCompleteTag(), CString(u"C.D.Done"));
  CAdvancedComplexTag::Elements elements;
  complex->GetElements(elements);
  ASSERT_EQ(elements.size(), 2u);
  // Reuses rate and resolution from the check above. The expected 3 minutes differ from the 250
  // milliseconds read there, so stale values would not pass.
  elements[CString(u"C.D.Flow")]->Trigger().GetRate(&rate, &resolution);
  EXPECT_EQ(rate, 3u);
  EXPECT_EQ(resolution, static_cast<DWORD>(CRate::kMinutes));
  const nx::computed::ComputeTrigger& sampled = elements[CString(u"C.D.Text")]->Trigger();
  EXPECT_EQ(sampled.GetMode(), nx::computed::ComputeTrigger::kByTag);
  EXPECT_EQ(sampled.GetTriggerItemId(), CString(u"C.D.Sample"));
  EXPECT_EQ(sampled.GetCompleteItemId(), CString(u"C.D.Sampled"));
  auto* emptyComplex = static_cast<CAdvancedComplexTag*>(root.GetTags().Find(u"Empty"));
  ASSERT_NE(emptyComplex, nullptr);
  std::vector<CString> names;
  emptyComplex->GetElementNames(names);
  EXPECT_TRUE(names.empty());
  CAdvancedTagTable* line = root.FindTagTable(u"Line");
  ASSERT_NE(line, nullptr);
  // Exactly the maximum, minimum and cumulative tags, so a tag that strayed in from the root would
  // be noticed.
  ASSERT_EQ(line->GetCount(), 3);
  auto* maximum = static_cast<CAdvancedMaximumTag*>(line->Find(u"Max"));
  ASSERT_NE(maximum, nullptr);
  EXPECT_EQ(maximum->GetKind(), CAdvancedTag::kMaximum);
  EXPECT_EQ(maximum->GetValueItemId(), CString(u"_AdvancedTags.Avg"));
  EXPECT_EQ(static_cast<CAdvancedTag*>(line->Find(u"Min"))->GetKind(), CAdvancedTag::kMinimum);
  auto* cumulative = static_cast<CAdvancedOracleCumulativeTag*>(line->Find(u"Count"));
  ASSERT_NE(cumulative, nullptr);
  EXPECT_EQ(cumulative->GetCounterItemId(), CString(u"C.D.Counter"));
  EXPECT_EQ(cumulative->GetDataType(), DATATYPE_DWORD);
  EXPECT_EQ(cumulative->GetMaximumValue(), 4294967295u);
  // Groups and tags have separate record versions: 0 for a group, 1 for a tag.
  EXPECT_EQ(root.GetVersion(), 0);
  EXPECT_EQ(average->GetVersion(), 1);
}

TEST(ComputedBinaryTest, AGroupRoundTripsWithEveryKindAndTheOptionFlag) {
  CAdvancedTagGroup source;
  Fill(source);
  const std::vector<BYTE> bytes = Saved(source);
  CAdvancedTagGroup loaded;
  ASSERT_TRUE(Load(loaded, bytes));
  EXPECT_EQ(CString(loaded.GetName()), CString(u"Root"));
  ExpectFilled(loaded, true);
  // Saving the loaded group must give the same bytes, which covers the fields that ExpectFilled
  // does not compare.
  EXPECT_EQ(Saved(loaded), bytes);
  // The load fills the group through its members, and that must not leave it marked as changed.
  EXPECT_FALSE(loaded.IsModified());
}

// A load into a group that has contents replaces them instead of merging: the sub-group Old is
// gone, and the single group left is the one from the source.
TEST(ComputedBinaryTest, PastedDataReplacesTheGroupsContents) {
  CAdvancedTagGroup source;
  Fill(source);
  CAdvancedTagGroup target;
  auto* old = new CAdvancedTagGroup();
  old->SetName(u"Old");
  target.AddTagGroup(old);
  ASSERT_TRUE(Load(target, Saved(source)));
  EXPECT_EQ(target.GetGroups().Find(u"Old"), nullptr);
  EXPECT_EQ(target.GetGroups().GetCount(), 1);
}

TEST(ComputedBinaryTest, ATagRecordOfAnUnknownKindFailsTheTableLoad) {
  CAdvancedTagGroup source;
  Fill(source);
  std::vector<BYTE> bytes = Saved(source);
  // The first tag record's kind follows the group head ("Root") and the tag table framing.
  const std::size_t kindAt = 2 + 2 + 2 + 1 + 4 + 2 * 4 + 2 + 2 + 4 + 4;
  // The offset above adds up to 31, of which 2 * 4 bytes are the name's characters. This check
  // stops the test if the layout moves, before it overwrites some other byte.
  ASSERT_EQ(bytes[kindAt], CAdvancedTag::kAverage);
  bytes[kindAt] = 7;
  CAdvancedTagGroup loaded;
  EXPECT_FALSE(Load(loaded, bytes));
  EXPECT_EQ(loaded.GetTags().GetCount(), 0);
}

TEST(ComputedBinaryTest, NestingDeeperThanGroupsCanBeIsRefused) {
  // Builds a chain with the given number of groups below the top one and returns the top. The
  // caller deletes only that one, since each child was added to its parent.
  auto nested = [](int levels) {
    auto* top = new CAdvancedTagGroup();
    top->SetName(u"L0");
    CAdvancedTagGroup* group = top;
    for (int level = 1; level <= levels; ++level) {
      auto* child = new CAdvancedTagGroup();
      CString name;
      name.Format(u"L%d", level);
      child->SetName(name);
      group->GetGroups().Add(child);
      group = child;
    }
    return top;
  };
  // Nine levels below the top make ten groups, L0 to L9, which is the deepest tree a load accepts.
  // The eleventh group, at level 10, makes the whole load fail.
  CAdvancedTagGroup* deepest = nested(9);
  CAdvancedTagGroup loaded;
  EXPECT_TRUE(Load(loaded, Saved(*deepest)));
  delete deepest;
  CAdvancedTagGroup* tooDeep = nested(10);
  EXPECT_FALSE(Load(loaded, Saved(*tooDeep)));
  delete tooDeep;
}

TEST(ComputedBinaryTest, AnAliasOfVersion0HasNoScanRate) {
  CAlias alias(u"Pump", u"C.D");
  alias.SetScanRate(250);
  // The current form, which the steps below turn into an old record. The scan rate takes the last
  // 4 bytes and the version is the byte at index 4.
  std::vector<BYTE> bytes = Saved(alias);
  CAlias loaded;
  ASSERT_TRUE(Load(loaded, bytes));
  EXPECT_EQ(loaded.GetMappedTo(), CString(u"C.D"));
  EXPECT_EQ(loaded.GetScanRate(), 250u);

  bytes[4] = 0;  // record version 0, and no scan rate after the path
  bytes.resize(bytes.size() - 4);
  CAlias old;
  ASSERT_TRUE(Load(old, bytes));
  EXPECT_EQ(old.GetScanRate(), 0u);
  EXPECT_EQ(old.GetVersion(), 1) << "saved again in the current form";
  // Saving writes the current form whatever was loaded, so the scan rate's 4 bytes are back.
  EXPECT_EQ(Saved(old).size(), bytes.size() + 4);
}

// Saves go to project.xml in a temporary folder, and loads come from that file or from a string.
// In both cases the group lies in an AdvancedTags root element.
class ComputedXmlTest : public ::testing::Test {
 protected:
  // Saves the group into the root element of a document and returns its text.
  std::string SaveDocument(CAdvancedTagGroup& group) {
    {
      // The inner block ends the writer before ReadAll opens the file, so the text is never read
      // while it is still being written.
      CXmlFile xml;
      EXPECT_TRUE(xml.Open(m_dir.Wide("project.xml").c_str(), CXmlFile::modeWrite, nullptr));
      void* root = xml.WriteElement(nullptr, nullptr, u"AdvancedTags", false, CString());
      EXPECT_EQ(group.Save(&xml, root, nullptr), 1);
      xml.ReleaseElement(root);
    }
    return m_dir.ReadAll("project.xml");
  }
  // Loads a group from the document's root element; the XML file's error text comes back.
  int LoadDocument(CAdvancedTagGroup& group, const std::u16string& text, CString* errorText = nullptr) {
    CXmlFile xml;
    EXPECT_TRUE(xml.OpenFragment(text.c_str()));
    const int loaded = group.Load(&xml, xml.GetElement(nullptr, nullptr, u"AdvancedTags", false), nullptr);
    // The text belongs to the XML file object, so it is copied out before that object goes out of
    // scope. It stays empty when a load is refused without a message.
    if (errorText != nullptr) *errorText = xml.GetErrorText();
    return loaded;
  }
  // Reads the file that SaveDocument leaves behind, so it has to run after it in the same test.
  int LoadFile(CAdvancedTagGroup& group) {
    CXmlFile xml;
    EXPECT_TRUE(xml.Open(m_dir.Wide("project.xml").c_str(), CXmlFile::modeRead, nullptr));
    return group.Load(&xml, xml.GetElement(nullptr, nullptr, u"AdvancedTags", false), nullptr);
  }

  TempFolder m_dir;
};

// Wraps handwritten records in a group named Root, so that a case spells out only the AdvancedTag
// elements it is about.
std::u16string TagList(const std::u16string& tags) {
  return u"<AdvancedTags><Name>Root</Name><AdvancedTagList>" + tags + u"</AdvancedTagList></AdvancedTags>";
}

TEST_F(ComputedXmlTest, AGroupRoundTripsWithoutTheOptionFlag) {
  CAdvancedTagGroup source;
  Fill(source);
  const std::string text = SaveDocument(source);
  // The match includes the neighbouring elements, so it fixes their order and spelling as well as
  // the values, and no option flag can appear between them.
  EXPECT_NE(text.find("<AdvancedTag><AdvancedAverageTag><Name>Avg</Name><Description>mean flow</Description>"
                      "<AverageTag>C.D.Flow</AverageTag><RunTag>C.D.Run</RunTag><DataType>Float</DataType>"),
            std::string::npos)
      << text;
  // The maximum 4294967295 is written as a signed 32-bit number, hence -1.
  EXPECT_NE(text.find("<MaximumValue>-1</MaximumValue>"), std::string::npos) << text;
  EXPECT_NE(
      text.find("<AdvancedDerivedTag><Name>Derived</Name><Description/><Expression>SQRT(TAG(C.D.Flow)) * 2.5 + 10 # "
                "&lt;&amp;&gt;</Expression><Trigger><ByTag><TriggerTag>C.D.Trigger</TriggerTag>"
                "<CompleteTag>C.D.Done</CompleteTag></ByTag></Trigger><DataType>Long</DataType>"),
      std::string::npos)
      << text;
  EXPECT_NE(
      text.find("<AdvancedComplexTag><Name>Record</Name><Description/><ElementList><Element><Tag>C.D.Flow</Tag>"
                "<Trigger><ByRate><Rate>3</Rate><Resolution>minutes</Resolution></ByRate></Trigger></Element>"
                "<Element><Tag>C.D.Text</Tag><Trigger><ByTag><TriggerTag>C.D.Sample</TriggerTag>"
                "<CompleteTag>C.D.Sampled</CompleteTag></ByTag></Trigger></Element></ElementList><Trigger><ByTag>"),
      std::string::npos)
      << text;
  // Trigger follows Description directly: without elements no ElementList is written, not even an
  // empty one.
  EXPECT_NE(text.find("<AdvancedComplexTag><Name>Empty</Name><Description/><Trigger><ByRate>"), std::string::npos)
      << text;
  EXPECT_NE(text.find("<Trigger><ByRate><Rate>250</Rate><Resolution>milliseconds</Resolution></ByRate></Trigger>"),
            std::string::npos)
      << text;
  // The order of the two lists is part of the format, so it is checked apart from the contents.
  EXPECT_LT(text.find("<AdvancedTagGroupList>"), text.find("<AdvancedTagList>")) << "sub-groups before tags";
  CAdvancedTagGroup loaded;
  ASSERT_EQ(LoadFile(loaded), 1);
  ExpectFilled(loaded, false);
}

// Neither list is written when it has no entries, so the closing tag must follow the name
// directly.
TEST_F(ComputedXmlTest, AnEmptyGroupWritesOnlyItsName) {
  CAdvancedTagGroup group;
  group.SetName(u"Empty");
  const std::string text = SaveDocument(group);
  EXPECT_NE(text.find("<AdvancedTags><Name>Empty</Name></AdvancedTags>"), std::string::npos) << text;
}

// The complex element stands first in the document, yet the average one is loaded: the load tries
// the kinds in an order of its own and takes the first it finds. The name X therefore never
// appears.
TEST_F(ComputedXmlTest, TheFirstKindElementInProbeOrderDecidesTheKind) {
  CAdvancedTagGroup group;
  ASSERT_EQ(LoadDocument(group, TagList(u"<AdvancedTag>"
                                        u"<AdvancedComplexTag><Name>X</Name></AdvancedComplexTag>"
                                        u"<AdvancedAverageTag><Name>Both</Name><AverageTag>A.B.C</AverageTag>"
                                        u"<RunTag>A.B.R</RunTag></AdvancedAverageTag>"
                                        u"</AdvancedTag>")),
            1);
  auto* tag = static_cast<CAdvancedTag*>(group.GetTags().Find(u"Both"));
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->GetKind(), CAdvancedTag::kAverage);
  EXPECT_EQ(tag->GetDataType(), DATATYPE_DOUBLE) << "DataType missing";
}

// Only the name and the counter item are given. The data type falls back to DATATYPE_WORD and the
// maximum to 65535, the largest value that type can hold.
TEST_F(ComputedXmlTest, MissingOptionalElementsTakeTheirDefaults) {
  CAdvancedTagGroup group;
  ASSERT_EQ(LoadDocument(group, TagList(u"<AdvancedTag><AdvancedOracleCumulativeTag><Name>Count</Name>"
                                        u"<CumulativeTag>A.B.C</CumulativeTag></AdvancedOracleCumulativeTag>"
                                        u"</AdvancedTag>")),
            1);
  auto* tag = static_cast<CAdvancedOracleCumulativeTag*>(group.GetTags().Find(u"Count"));
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->GetDataType(), DATATYPE_WORD);
  EXPECT_EQ(tag->GetMaximumValue(), 65535u);
  EXPECT_EQ(tag->GetDescription(), CString());
}

// Records a load refuses: the list's content and the XML file's error text it leaves.
struct RefusalCase {
  const char* name;
  std::u16string records;
  // Compared exactly. An empty text means that the load fails without setting a message.
  std::u16string errorText;
};

TEST_F(ComputedXmlTest, RefusedRecordsFailTheLoad) {
  // Names are compared without regard to case, so Flow and FLOW collide, and the message quotes
  // the later of the two. The cases with an empty text lack something the record needs, while
  // those with a message have a name that breaks a rule.
  const RefusalCase cases[] = {
      {"duplicate name",
       u"<AdvancedTag><AdvancedMinimumTag><Name>Flow</Name><MinimumTag>A</MinimumTag><RunTag>R</RunTag>"
       u"</AdvancedMinimumTag></AdvancedTag>"
       u"<AdvancedTag><AdvancedMaximumTag><Name>FLOW</Name><MaximumTag>A</MaximumTag><RunTag>R</RunTag>"
       u"</AdvancedMaximumTag></AdvancedTag>",
       u"An element with the same 'Name' attribute 'FLOW' already exists at the same level in the XML document."},
      {"no kind element", u"<AdvancedTag><Other><Name>X</Name></Other></AdvancedTag>", u""},
      {"kind this server does not compute",
       u"<AdvancedTag><AdvancedDerivedTag><Name>X</Name></AdvancedDerivedTag></AdvancedTag>", u""},
      {"value item missing",
       u"<AdvancedTag><AdvancedAverageTag><Name>X</Name><RunTag>R</RunTag></AdvancedAverageTag></AdvancedTag>", u""},
      {"run item missing",
       u"<AdvancedTag><AdvancedAverageTag><Name>X</Name><AverageTag>A</AverageTag></AdvancedAverageTag></AdvancedTag>",
       u""},
      {"counter missing",
       u"<AdvancedTag><AdvancedOracleCumulativeTag><Name>X</Name></AdvancedOracleCumulativeTag></AdvancedTag>", u""},
      {"name with a period",
       u"<AdvancedTag><AdvancedOracleCumulativeTag><Name>A.B</Name><CumulativeTag>C</CumulativeTag>"
       u"</AdvancedOracleCumulativeTag></AdvancedTag>",
       u"An element with the 'Name' attribute 'A.B' contains one or more invalid characters (period and/or "
       u"double-quote characters) which is not allowed."},
  };
  for (const RefusalCase& c : cases) {
    // A new group for each case keeps one refused load from affecting the next.
    CAdvancedTagGroup group;
    CString errorText;
    EXPECT_EQ(LoadDocument(group, TagList(c.records), &errorText), 0) << c.name;
    EXPECT_EQ(std::u16string(errorText), c.errorText) << c.name;
    // Nothing may stay behind, even in the duplicate case, where the first record is valid by
    // itself.
    EXPECT_EQ(group.GetTags().GetCount(), 0) << c.name;
  }
}

TEST_F(ComputedXmlTest, NestingDeeperThanGroupsCanBeIsRefused) {
  // Makes the same chain as the binary test, as text. Each level opens a list and a group, and the
  // second loop closes them all. The name has a single digit, so level 10 is called L0 again,
  // which does no harm as the groups are not siblings.
  auto nested = [](int levels) {
    std::u16string text = u"<AdvancedTags><Name>L0</Name>";
    for (int level = 1; level <= levels; ++level)
      text += u"<AdvancedTagGroupList><AdvancedTagGroup><Name>L" + std::u16string(1, u'0' + level % 10) + u"</Name>";
    for (int level = 1; level <= levels; ++level) text += u"</AdvancedTagGroup></AdvancedTagGroupList>";
    return text + u"</AdvancedTags>";
  };
  CAdvancedTagGroup group;
  // The limit matches the binary load: nine levels below the top pass and ten are refused.
  EXPECT_EQ(LoadDocument(group, nested(9)), 1);
  EXPECT_EQ(LoadDocument(group, nested(10)), 0);
}

// Builds a small project document with prefixed elements, lets the reader check it against the
// schema on opening, and then loads both parts. A change to the saved form that the schema does
// not allow fails here even if it still round-trips.
TEST_F(ComputedXmlTest, AProjectsAliasesAndComputedTagsValidateAgainstTheProjectSchema) {
  constexpr const WCHAR* kNamespace = u"http://nexhost.local/schemas/nexhost";
  constexpr const WCHAR* kPrefix = u"nexhost";
  CAdvancedTagGroup source;
  Fill(source);
  CAliasTable aliases;
  auto* alias = new CAlias(u"Pump", u"C.D");
  alias->SetScanRate(250);
  aliases.Add(alias);
  {
    // The block closes the writer before the reader below opens the same file.
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(m_dir.Wide("project.xml").c_str(), CXmlFile::modeWrite, nullptr));
    void* root = xml.WriteElement(nullptr, kPrefix, u"Project", false, CString());
    // The elements carry the prefix, so the root has to declare the namespace it stands for;
    // otherwise the document could not be parsed again.
    ASSERT_TRUE(xml.WriteAttribute(root, u"xmlns:nexhost", kNamespace));
    ASSERT_EQ(aliases.Save(&xml, root, kPrefix, u"AliasList", u"Alias"), 1);
    void* computed = xml.WriteElement(root, kPrefix, u"AdvancedTags", false, CString());
    ASSERT_EQ(source.SaveLists(&xml, computed, kPrefix), 1);
    xml.ReleaseElement(computed);
    xml.ReleaseElement(root);
  }
  CXmlFile xml;
  // The reader needs the prefix bound as well, because the lookups below ask for elements by
  // prefix and name. The binding and the schema are in place before Open, which is where the
  // document is checked.
  xml.AddNamespace(u"xmlns:nexhost='http://nexhost.local/schemas/nexhost'");
  ASSERT_TRUE(xml.AddSchema(kNamespace, CString(NX_PROJECT_SCHEMA)));
  CString errorText;
  ASSERT_TRUE(xml.Open(m_dir.Wide("project.xml").c_str(), CXmlFile::modeRead, &errorText))
      << m_dir.ReadAll("project.xml");
  void* root = xml.GetElement(nullptr, kPrefix, u"Project", false);
  CAliasTable loadedAliases;
  ASSERT_EQ(loadedAliases.Load(&xml, root, kPrefix, u"AliasList", u"Alias"), 1);
  EXPECT_EQ(static_cast<CAlias*>(loadedAliases.Find(u"Pump"))->GetScanRate(), 250u);
  CAdvancedTagGroup loaded;
  // LoadLists is handed the lists' parent element, and the name is given by hand instead of being
  // taken from the document.
  loaded.SetName(u"Root");
  ASSERT_EQ(loaded.LoadLists(&xml, xml.GetElement(root, kPrefix, u"AdvancedTags", false), kPrefix), 1);
  ExpectFilled(loaded, false);
}

// Loads aliases from a short project text into one table that the whole test shares.
class AliasXmlTest : public ::testing::Test {
 protected:
  int LoadAliases(const std::u16string& aliases, CString* errorText = nullptr) {
    CXmlFile xml;
    const std::u16string text = u"<Project><AliasList>" + aliases + u"</AliasList></Project>";
    EXPECT_TRUE(xml.OpenFragment(text.c_str()));
    const int loaded =
        m_table.Load(&xml, xml.GetElement(nullptr, nullptr, u"Project", false), nullptr, u"AliasList", u"Alias");
    // Copied before the XML file is destroyed, as in LoadDocument.
    if (errorText != nullptr) *errorText = xml.GetErrorText();
    return loaded;
  }

  // The refusal test reuses this table for case after case, which works because each refused load
  // has to leave it empty.
  CAliasTable m_table;
};

TEST_F(AliasXmlTest, AliasesLoadWithTheirRules) {
  ASSERT_EQ(LoadAliases(u"<Alias><Name></Name><MappedTo>C.D</MappedTo></Alias>"
                        u"<Alias><Name>Line.Pump</Name><MappedTo>C.E</MappedTo>"
                        u"<ScanRateMilliseconds>505</ScanRateMilliseconds></Alias>"),
            1);
  // The empty name was replaced during the load, yet the alias must not count as modified.
  auto* blank = static_cast<CAlias*>(m_table.Find(u" "));
  ASSERT_NE(blank, nullptr) << "an empty name loads as one space";
  EXPECT_EQ(blank->GetScanRate(), 0u);
  EXPECT_FALSE(blank->IsModified());
  // The lookup ignores case: the document says Line.Pump. Aliases may contain periods, while
  // computed tags with one are refused.
  auto* pump = static_cast<CAlias*>(m_table.Find(u"line.pump"));
  ASSERT_NE(pump, nullptr) << "periods are allowed";
  EXPECT_EQ(pump->GetMappedTo(), CString(u"C.E"));
  // The setter drops the units: 505 becomes 500, and 1234 in the round trip below becomes 1230.
  EXPECT_EQ(pump->GetScanRate(), 500u) << "rounded as the setter rounds";
}

TEST_F(AliasXmlTest, RefusedAliasesFailTheListWithTheirTexts) {
  // Aliases have rules of their own: a leading underscore is refused, and the message about
  // invalid characters names only the double quote, since a period is allowed.
  const RefusalCase cases[] = {
      {"underscore", u"<Alias><Name>_Pump</Name><MappedTo>C.D</MappedTo></Alias>",
       u"An element with the 'Name' attribute '_Pump' starts with an underscore character which is not allowed."},
      {"double quote", u"<Alias><Name>A\"B</Name><MappedTo>C.D</MappedTo></Alias>",
       u"An element with the 'Name' attribute 'A\"B' contains one or more invalid characters (double-quote "
       u"characters) which is not allowed."},
      {"no mapping", u"<Alias><Name>Pump</Name></Alias>", u""},
      {"duplicate",
       u"<Alias><Name>Pump</Name><MappedTo>C.D</MappedTo></Alias>"
       u"<Alias><Name>PUMP</Name><MappedTo>C.E</MappedTo></Alias>",
       u"An element with the same 'Name' attribute 'PUMP' already exists at the same level in the XML document."},
  };
  for (const RefusalCase& c : cases) {
    CString errorText;
    EXPECT_EQ(LoadAliases(c.records, &errorText), 0) << c.name;
    EXPECT_EQ(std::u16string(errorText), c.errorText) << c.name;
    // In the duplicate case the first alias is valid, but it must not stay in the table either.
    EXPECT_EQ(m_table.GetCount(), 0) << c.name;
  }
}

TEST_F(AliasXmlTest, AliasesRoundTrip) {
  m_table.Add(new CAlias(u"Pump", u"C.D"));
  // Rounded to 1230 when it is set, so both the text and the loaded alias show that value.
  static_cast<CAlias*>(m_table.Find(u"Pump"))->SetScanRate(1234);
  TempFolder dir;
  {
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(dir.Wide("aliases.xml").c_str(), CXmlFile::modeWrite, nullptr));
    void* root = xml.WriteElement(nullptr, nullptr, u"Project", false, CString());
    ASSERT_EQ(m_table.Save(&xml, root, nullptr, u"AliasList", u"Alias"), 1);
    xml.ReleaseElement(root);
  }
  const std::string text = dir.ReadAll("aliases.xml");
  EXPECT_NE(text.find("<Alias><Name>Pump</Name><MappedTo>C.D</MappedTo><ScanRateMilliseconds>1230"), std::string::npos)
      << text;
  // A separate table, so the values checked below can only have come from the file.
  CAliasTable loaded;
  CXmlFile xml;
  ASSERT_TRUE(xml.Open(dir.Wide("aliases.xml").c_str(), CXmlFile::modeRead, nullptr));
  ASSERT_EQ(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Project", false), nullptr, u"AliasList", u"Alias"), 1);
  auto* pump = static_cast<CAlias*>(loaded.Find(u"Pump"));
  ASSERT_NE(pump, nullptr);
  EXPECT_EQ(pump->GetScanRate(), 1230u);
}

}  // namespace
