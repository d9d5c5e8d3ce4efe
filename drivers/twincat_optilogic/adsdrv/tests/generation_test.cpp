// Tag generation from a symbol file's model and from uploaded symbol tables: names, groups,
// addresses and access of the generated tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/protocols/ads/ads_layouts.h"
#include "drivers/twincat_optilogic/adsdrv/generation/file_generation.h"
#include "drivers/twincat_optilogic/adsdrv/generation/upload_generation.h"
#include "drivers/twincat_optilogic/adsdrv/symbols/tpy_reader.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/utf.h"

namespace nx::adsdrv {
namespace {

// Feeds symbol descriptions straight into the two generators, without module or controller, and
// compares the resulting tags as plain values. A Generation holds the container, the builder over
// it and the GeneratedTags that a generator writes to; TagsOf then copies the container into Tag
// values. Uploaded runs the whole path for an upload, from entries to byte blocks, symbol table
// and tags. The lists are compared element by element, so the tests fix the order of the tags as
// well.
struct Tag {
  std::string group;
  std::string name;
  std::string address;
  // 1 is read and write, 0 is read-only.
  DWORD access = 1;
  bool operator==(const Tag&) const = default;
};

// GoogleTest finds this operator through the namespace and prints tags with it when a comparison
// fails; without it the output would be raw bytes.
std::ostream& operator<<(std::ostream& out, const Tag& tag) {
  return out << "{" << tag.group << ", " << tag.name << ", " << tag.address << ", " << tag.access << "}";
}

std::string Narrow(const CString& text) { return text::Utf16ToUtf8(ViewOf(text)); }

std::vector<Tag> TagsOf(const CTagDatabaseContainer& container) {
  std::vector<Tag> tags;
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry entry;
    container.GetTag(i, entry);
    tags.push_back({Narrow(entry.groupPath), Narrow(entry.name), Narrow(entry.address), entry.access});
  }
  return tags;
}

// The order of the members matters: they are constructed as declared, so the container exists
// before the builder that takes it, and the builder before the tags. Moving tags up would hand it
// a builder that is not yet constructed.
struct Generation {
  explicit Generation(OpcSettings options = {}) : tags(builder, u"Channel1.PLC", std::move(options)) {}
  CTagDatabaseContainer container{64};
  nx::kit::TagBuilder builder{container};
  GeneratedTags tags;
};

// One symbol per naming or address rule: a plain name, a leading underscore, a global name that
// starts with a dot, a string, a two-dimensional array, a pointer and a symbol with an OPC
// property.
constexpr const char16_t* kSymbolFile =
    uR"(<PlcProjectInfo><DataTypes>
  <DataType><Name Decoration="33333333">ARRAY [1..2,0..1] OF INT</Name><BitSize>64</BitSize><Type>INT</Type>
    <ArrayInfo><LBound>1</LBound><Elements>2</Elements></ArrayInfo>
    <ArrayInfo><LBound>0</LBound><Elements>2</Elements></ArrayInfo></DataType>
</DataTypes><Symbols>
  <Symbol><Name>MAIN.nCount</Name><Type>INT</Type><IGroup>16448</IGroup><IOffset>0</IOffset><BitSize>16</BitSize></Symbol>
  <Symbol><Name>MAIN._tmp</Name><Type>INT</Type><IGroup>16448</IGroup><IOffset>2</IOffset><BitSize>16</BitSize></Symbol>
  <Symbol><Name>.gFlag</Name><Type>BOOL</Type><IGroup>16448</IGroup><IOffset>4</IOffset><BitSize>8</BitSize></Symbol>
  <Symbol><Name>MAIN.sText</Name><Type>STRING(80)</Type><IGroup>16448</IGroup><IOffset>8</IOffset><BitSize>648</BitSize></Symbol>
  <Symbol><Name>MAIN.aVal</Name><Type Decoration="33333333">ARRAY [1..2,0..1] OF INT</Type><IGroup>16448</IGroup><IOffset>100</IOffset><BitSize>64</BitSize></Symbol>
  <Symbol><Name>MAIN.p</Name><Type Pointer="true">INT</Type><IGroup>16448</IGroup><IOffset>200</IOffset><BitSize>32</BitSize></Symbol>
  <Symbol><Name>MAIN.ro</Name><Type>INT</Type><IGroup>16448</IGroup><IOffset>210</IOffset><BitSize>16</BitSize>
    <Properties><Property><Name>OPC_PROP[0005]</Name><Value>1</Value></Property></Properties></Symbol>
</Symbols></PlcProjectInfo>)";

TEST(AdsTagGeneration, TheSymbolFileGivesItsTagsNamedAndAddressedInUpperCase) {
  CXmlFile xml;
  ASSERT_TRUE(xml.OpenFragment(kSymbolFile));
  OfflineSymbolModel model;
  CString error;
  ASSERT_TRUE(ReadSymbolFile(xml, u"", model, error)) << Narrow(error);
  // MAIN.ro carries OPC_PROP[0005], the OPC access rights, with value 1 for readable. Its expected
  // access of 0 depends on this option.
  Generation generation({.respectOpcProperties = true});
  GenerateFromSymbolFile(model, generation.tags);
  // The name of _tmp gains a U, but its address keeps the name known to the controller. Array
  // elements run with the last index fastest and are written [1][0] in the name but [1,0] in the
  // address. The pointer MAIN.p gives no tag.
  EXPECT_EQ(TagsOf(generation.container), (std::vector<Tag>{
                                              {"MAIN", "NCOUNT", "MAIN.NCOUNT", 1},
                                              {"MAIN", "U_TMP", "MAIN._TMP", 1},
                                              {"", "GFLAG", ".GFLAG", 1},
                                              {"MAIN", "STEXT", "MAIN.STEXT/80", 1},
                                              {"MAIN", "AVAL[1][0]", "MAIN.AVAL[1,0]", 1},
                                              {"MAIN", "AVAL[1][1]", "MAIN.AVAL[1,1]", 1},
                                              {"MAIN", "AVAL[2][0]", "MAIN.AVAL[2,0]", 1},
                                              {"MAIN", "AVAL[2][1]", "MAIN.AVAL[2,1]", 1},
                                              {"MAIN", "RO", "MAIN.RO", 0},
                                          }));
}

TEST(AdsTagGeneration, GroupsStopAtTheEighthLevel) {
  EXPECT_EQ(GroupPathOf("A.B.C.D.E.F.G.H.I.J", false), "A\\B\\C\\D\\E\\F\\G\\H");
  // With false the U goes before the underscore of the first level alone; with true the second
  // level gets it too.
  EXPECT_EQ(GroupPathOf("_A._B.C", false), "U_A\\_B");
  EXPECT_EQ(GroupPathOf("_A._B.C", true), "U_A\\U_B");
  // Nothing stands before the dot of a global name, so the tag has no group.
  EXPECT_EQ(GroupPathOf(".FLAG", false), "");
}

// Puts the entries one after another as an upload carries them, with no count or separator between
// them.
nx::ads::AmsBytes Block(const std::vector<nx::ads::SymbolEntry>& symbols) {
  nx::ads::AmsBytes block;
  for (const auto& symbol : symbols) {
    const auto entry = nx::ads::SymbolEntryBytes(symbol);
    block.insert(block.end(), entry.begin(), entry.end());
  }
  return block;
}

// An empty dataTypes stands for a controller that gives no type information: the type block is
// then empty, and the generator is told to work without it.
std::vector<Tag> Uploaded(const std::vector<nx::ads::SymbolEntry>& symbols,
                          const std::vector<nx::ads::DataTypeEntry>& dataTypes, OpcSettings options = {}) {
  nx::ads::AmsBytes types;
  for (const auto& type : dataTypes) {
    const auto entry = nx::ads::DataTypeEntryBytes(type);
    types.insert(types.end(), entry.begin(), entry.end());
  }
  std::string problem;
  const auto table = CAdsSymbolTable::FromBlocks(Block(symbols), types, problem);
  EXPECT_NE(table, nullptr) << problem;
  // A failed EXPECT does not leave the function, so this return keeps the null table from being
  // dereferenced below.
  if (table == nullptr) return {};
  Generation generation(std::move(options));
  GenerateFromUpload(*table, !dataTypes.empty(), generation.tags);
  return TagsOf(generation.container);
}

TEST(AdsTagGeneration, UploadedArraysGiveTheirElementsAndStringsTheirLength) {
  const std::vector<nx::ads::SymbolEntry> symbols{
      {0x4020, 0, 20, 65, 0, "MAIN.aData", "ARRAY [0..9] OF INT", ""},
      {0x4020, 20, 21, 30, 0, "MAIN.sName", "STRING(20)", ""},
  };
  // The name has to equal the symbol's type text, since that links the two. The dimension is lower
  // bound 0 with 10 elements, and 10 INTs of 2 bytes make the size of 20.
  const nx::ads::DataTypeEntry array{
      .size = 20, .dataType = 2, .name = "ARRAY [0..9] OF INT", .type = "INT", .dimensions = {{0, 10}}};
  std::vector<Tag> expected;
  for (int i = 0; i < 10; ++i) {
    const std::string index = std::to_string(i);
    expected.push_back({"MAIN", "aData[" + index + "]", "MAIN.aData[" + index + "]", 1});
  }
  expected.push_back({"MAIN", "sName", "MAIN.sName/20", 1});
  EXPECT_EQ(Uploaded(symbols, {array}), expected);
  // The string needs no type entry, because its length of 20 is in the type text itself.
  EXPECT_EQ(Uploaded(symbols, {}), (std::vector<Tag>{{"MAIN", "sName", "MAIN.sName/20", 1}}))
      << "without data types an array gives no tags";
}

// MAIN.st.x has no comment of its own in either list. It gets a tag when the comment of its parent
// MAIN.st holds ~OPC:1: and none when that mark is absent. The structure itself gives no tag but
// becomes the group MAIN\st.
TEST(AdsTagGeneration, WithoutDataTypesMembersFollowTheMarkingOfTheirParent) {
  const std::vector<nx::ads::SymbolEntry> marked{
      {0x4020, 0, 4, 65, 0, "MAIN.st", "ST_A", "axis ~OPC:1:"},
      {0x4020, 0, 2, 2, 0, "MAIN.st.x", "INT", ""},
  };
  EXPECT_EQ(Uploaded(marked, {}), (std::vector<Tag>{{"MAIN\\st", "x", "MAIN.st.x", 1}}));
  const std::vector<nx::ads::SymbolEntry> unmarked{
      {0x4020, 0, 4, 65, 0, "MAIN.st", "ST_A", "axis"},
      {0x4020, 0, 2, 2, 0, "MAIN.st.x", "INT", ""},
  };
  EXPECT_TRUE(Uploaded(unmarked, {}).empty());
}

TEST(AdsTagGeneration, UploadedNamesThatEndInNothingOrHoldAZeroByteGiveNoTag) {
  // "MAIN." leaves nothing after its last dot to name a tag. The second name is built with an
  // explicit length, because a plain literal would end at the zero byte and become "MA". MAIN.Y
  // shows that the rejected entries do not stop the ones after them.
  const std::vector<nx::ads::SymbolEntry> symbols{
      {0x4020, 0, 2, 2, 0, "MAIN.", "INT", ""},
      {0x4020, 2, 2, 2, 0, std::string("MA\0IN.X", 8), "INT", ""},
      {0x4020, 4, 2, 2, 0, "MAIN.Y", "INT", ""},
  };
  EXPECT_EQ(Uploaded(symbols, {}), (std::vector<Tag>{{"MAIN", "Y", "MAIN.Y", 1}}));
}

// ST_LOOP has a member of its own type, so expanding without a check would never end. The
// expansion stops when the type comes up again below itself: x gives one tag, and self gives none.
TEST(AdsTagGeneration, AnUploadedTypeThatContainsItselfIsExpandedOnce) {
  nx::ads::DataTypeEntry loop{.size = 4, .name = "ST_LOOP"};
  loop.members = {{.size = 2, .offset = 0, .dataType = 2, .name = "x", .type = "INT"},
                  {.size = 4, .offset = 2, .dataType = 65, .name = "self", .type = "ST_LOOP"}};
  const std::vector<nx::ads::SymbolEntry> symbols{{0x4020, 0, 4, 65, 0, "MAIN.st", "ST_LOOP", ""}};
  EXPECT_EQ(Uploaded(symbols, {loop}), (std::vector<Tag>{{"MAIN\\st", "x", "MAIN.st.x", 1}}));
}

}  // namespace
}  // namespace nx::adsdrv
