/*
 * Checks that the read and link macro lists survive the way through XML, and that loading fills in
 * absent elements, derives ends and counts, and refuses bad lists whole. SavedText writes lists to
 * a file in a temporary folder and returns its text, while LoadFragment parses a body held in
 * memory and hands back the result, the lists and the numbers left out. Sample gives the lists
 * that the round trip and the failure test compare with.
 */
#include "drivers/ti505/hiunet/macro_xml.h"

#include <gtest/gtest.h>

#include <string>

#include "common/xml/xml_file.h"
#include "drivers/ti505/hiunet/macro_records.h"
#include "tests/support/temp_folder.h"

namespace nx::ti505 {
namespace {

struct Loaded {
  bool ok = false;
  TiwayMacroLists lists;
  std::vector<std::uint32_t> leftOut;
};

// The lists in `before` are in place when the load starts, so a test can tell a failed load that
// left them alone from one that emptied or half filled them.
Loaded LoadFragment(const std::u16string& body, const TiwayMacroLists& before = {}) {
  Loaded loaded{false, before, {}};
  CXmlFile xml;
  EXPECT_TRUE(xml.OpenFragment((u"<Adapter>" + body + u"</Adapter>").c_str()));
  loaded.ok = LoadTiwayMacroListsXml(&xml, xml.GetElement(nullptr, nullptr, u"Adapter", false), nullptr, loaded.lists,
                                     loaded.leftOut);
  return loaded;
}

std::string SavedText(const TiwayMacroLists& lists, TempFolder& dir) {
  const auto path = dir.Wide("out.xml");
  {
    // The writer is destroyed at the end of this block, before ReadAll looks at the file.
    CXmlFile xml;
    EXPECT_TRUE(xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
    void* root = xml.WriteElement(nullptr, nullptr, u"Adapter", false, u"");
    EXPECT_TRUE(SaveTiwayMacroListsXml(&xml, root, nullptr, lists));
  }
  return dir.ReadAll("out.xml");
}

TiwayMacroLists Sample() {
  TiwayMacroLists lists;
  // Each count agrees with its range, as 10 to 19 is 10 elements and 1 to 32 is 32; the round trip
  // compares whole lists, so they have to be consistent.
  lists.reads = {{.number = 1, .secondary = 3, .start = 10, .end = 19, .sourceId = 4, .count = 10, .reissueDelay = 250},
                 {.number = 4, .start = 1, .end = 32, .count = 32, .addressType = 10, .flags = 0x60}};
  lists.links = {
      {.number = 2, .trigger = 1, .secondary = 9, .start = 100, .end = 109, .sourceId = 4, .count = 10, .flags = 0xE0}};
  return lists;
}

TEST(TiwayMacroXml, RoundTripOfBothLists) {
  TempFolder dir;
  const std::string text = SavedText(Sample(), dir);
  // Address type 10 is saved under its name, X, not as a number.
  EXPECT_NE(text.find("<AddressType>X</AddressType>"), std::string::npos);
  EXPECT_EQ(text.find("EndingAddress>109"), std::string::npos);  // a link's end is derived
  CXmlFile xml;
  ASSERT_TRUE(xml.Open(dir.Wide("out.xml").c_str(), IXmlFile::modeRead, nullptr));
  TiwayMacroLists loaded;
  std::vector<std::uint32_t> leftOut;
  ASSERT_TRUE(
      LoadTiwayMacroListsXml(&xml, xml.GetElement(nullptr, nullptr, u"Adapter", false), nullptr, loaded, leftOut));
  EXPECT_TRUE(SameMacroLists(loaded, Sample()));
  EXPECT_TRUE(leftOut.empty());
}

TEST(TiwayMacroXml, NoReadMacroWritesNothing) {
  TempFolder dir;
  TiwayMacroLists lists;
  lists.links = Sample().links;
  // Both ReadMacroList and LinkMacroList contain this text, so its absence shows that neither was
  // written, although a link was there.
  EXPECT_EQ(SavedText(lists, dir).find("MacroList"), std::string::npos);
}

TEST(TiwayMacroXml, AbsentElementsAndNames) {
  const Loaded loaded = LoadFragment(
      u"<ReadMacroList><ReadMacro><AddressType>lpv</AddressType>"
      u"<EndingAddress>5</EndingAddress></ReadMacro></ReadMacroList>");
  ASSERT_TRUE(loaded.ok);
  ASSERT_EQ(loaded.lists.reads.size(), 1u);
  const TiwayMacro& read = loaded.lists.reads[0];
  // Only a type name and an end were given. The number becomes 1, the lower case name still finds
  // type 51, and a count of 5 follows from a start of 1 and the end of 5.
  EXPECT_EQ(read.number, 1u);
  EXPECT_EQ(read.addressType, 51u);
  EXPECT_EQ(read.count, 5u);
  EXPECT_EQ(read.reissueDelay, 1u);
  EXPECT_EQ(read.flags, kMacroRepetitive | kMacroAutoEnable);
}

TEST(TiwayMacroXml, ALinkWithoutItsTriggerIsLeftOut) {
  const Loaded loaded = LoadFragment(
      u"<ReadMacroList><ReadMacro><ReadMacroNumber>1</ReadMacroNumber><EndingAddress>8</EndingAddress></ReadMacro>"
      u"</ReadMacroList><LinkMacroList>"
      u"<LinkMacro><TriggerMacroNumber>7</TriggerMacroNumber><ActionMacroNumber>2</ActionMacroNumber></LinkMacro>"
      u"<LinkMacro><TriggerMacroNumber>1</TriggerMacroNumber><ActionMacroNumber>3</ActionMacroNumber>"
      u"<StartingAddress>50</StartingAddress></LinkMacro></LinkMacroList>");
  ASSERT_TRUE(loaded.ok);
  // Link 2 names trigger 7, which no read macro has. It is reported by number and the load still
  // succeeds with the other link.
  EXPECT_EQ(loaded.leftOut, std::vector<std::uint32_t>{2});
  ASSERT_EQ(loaded.lists.links.size(), 1u);
  EXPECT_EQ(loaded.lists.links[0].number, 3u);
  // The link takes its length from its trigger: read macro 1 covers 8 elements, so 50 + 8 - 1 =
  // 57.
  EXPECT_EQ(loaded.lists.links[0].end, 57u);
}

TEST(TiwayMacroXml, BadListsFailAndKeepTheLists) {
  std::u16string many = u"<ReadMacroList>";
  for (int i = 0; i < 255; ++i) many += u"<ReadMacro/>";
  many += u"</ReadMacroList>";
  // A range that ends before it starts (5 to 4) and a list of 255 macros must each fail the load
  // as a whole.
  const std::u16string cases[] = {
      u"<ReadMacroList><ReadMacro><StartingAddress>5</StartingAddress><EndingAddress>4</EndingAddress>"
      u"</ReadMacro></ReadMacroList>",
      many,
  };
  for (const std::u16string& body : cases) {
    const Loaded loaded = LoadFragment(body, Sample());
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(SameMacroLists(loaded.lists, Sample()));
  }
}

}  // namespace
}  // namespace nx::ti505
