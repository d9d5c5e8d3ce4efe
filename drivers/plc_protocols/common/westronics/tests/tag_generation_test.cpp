#include "drivers/plc_protocols/common/westronics/tag_generation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "drivers/plc_protocols/common/westronics/regeneration.h"
#include "platform/text/utf.h"

namespace nx::westronics {
namespace {

struct Generated {
  std::map<std::string, GeneratedTagEntry> byName;
  int count = 0;
};

Generated Generate(Model model, bool oneBy32) {
  CTagDatabaseContainer container(16);
  GenerateTags(model, oneBy32, container);
  Generated g;
  g.count = container.GetCount();
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry entry;
    container.GetTag(i, entry);
    const std::u16string_view name(entry.name, static_cast<std::size_t>(entry.name.GetLength()));
    g.byName[text::Utf16ToUtf8(name)] = entry;
  }
  return g;
}

std::u16string Text(const CString& text) { return {text, static_cast<std::size_t>(text.GetLength())}; }

TEST(WestronicsTagGeneration, EachModelMakesTheTagsOfItsPointTable) {
  struct Tag {
    const char* name;
    const char16_t* address;
  };
  struct Case {
    Model model;
    bool oneBy32;
    int count;
    DATATYPE type;
    std::vector<Tag> tags;
  };
  const Case cases[] = {
      {Model::Series1200,
       true,
       27,
       DATATYPE_FLOAT,
       {{"PointData_001", u"307001"},
        {"PointData_009", u"307009"},
        {"PointDataScaleLow_002", u"307018"},
        {"PointDataScaleLow_009", u"307032"},
        {"PointDataScaleHigh_009", u"307033"}}},
      {Model::Series3000, true, 99, DATATYPE_SHORT, {{"PointData_001", u"300001"}, {"PointData_099", u"300099"}}},
      {Model::SM100,
       true,
       300,
       DATATYPE_SHORT,
       {{"PointData_001", u"400010"}, {"PointDataScaleLow_001", u"301013"}, {"PointDataScaleHigh_100", u"302002"}}},
      {Model::SV180v2,
       false,
       2997,
       DATATYPE_FLOAT,
       {{"PointData_999", u"401997"}, {"PointDataScaleLow_999", u"405993"}, {"PointDataScaleHigh_999", u"405995"}}},
      {Model::SV180v2, true, 2997, DATATYPE_FLOAT, {{"PointData_999", u"400999"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.model) << (c.oneBy32 ? " 1x32" : " 2x16"));
    const Generated g = Generate(c.model, c.oneBy32);
    EXPECT_EQ(g.count, c.count);
    for (const Tag& tag : c.tags) {
      const auto found = g.byName.find(tag.name);
      ASSERT_NE(found, g.byName.end()) << tag.name;
      EXPECT_EQ(Text(found->second.address), tag.address) << tag.name;
      EXPECT_EQ(found->second.dataType, c.type) << tag.name;
      EXPECT_EQ(found->second.scanRate, 100u);
    }
  }
  const Generated sm100 = Generate(Model::SM100, true);
  const GeneratedTagEntry& value = sm100.byName.at("PointData_001");
  EXPECT_EQ(Text(value.groupPath), u"PointData");
  EXPECT_EQ(Text(value.description), u"Point 1 data value");
  EXPECT_EQ(value.access, 1u) << "an SM100's point values are written";
  const GeneratedTagEntry& low = sm100.byName.at("PointDataScaleLow_001");
  EXPECT_EQ(Text(low.groupPath), u"PointDataScaleLow");
  EXPECT_EQ(Text(low.description), u"Point 1 data scale (low end)");
  EXPECT_EQ(low.access, 0u);
}

// A new device, a copy, another model and an SV180 (2.0)'s other float format have their tags
// generated, each once; a device loaded from its project does not.
TEST(WestronicsTagGeneration, TagsAreDueOnceForEachChange) {
  constexpr int kSv100 = 0;
  constexpr int kSv180v2 = 2;
  RegenerationWatch fresh;
  EXPECT_TRUE(fresh.Take(Model::SV100, kSv100, true)) << "a new device";
  EXPECT_FALSE(fresh.Take(Model::SV100, kSv100, true));
  EXPECT_FALSE(fresh.Take(Model::SV100, kSv100, false)) << "the format of an SV100";
  EXPECT_TRUE(fresh.Take(Model::SV180v2, kSv180v2, false)) << "another model";
  EXPECT_FALSE(fresh.Take(Model::SV180v2, kSv180v2, false));
  EXPECT_TRUE(fresh.Take(Model::SV180v2, kSv180v2, true)) << "the format of an SV180 (2.0)";
  EXPECT_FALSE(fresh.Take(Model::SV180v2, kSv180v2, true));

  RegenerationWatch loaded;
  loaded.Loaded(kSv100, true, false);
  EXPECT_FALSE(loaded.Take(Model::SV100, kSv100, true)) << "a project's device";
  RegenerationWatch copied;
  copied.Loaded(kSv100, true, true);
  EXPECT_TRUE(copied.Take(Model::SV100, kSv100, true)) << "a copy";
  EXPECT_FALSE(copied.Take(Model::SV100, kSv100, true));
}

}  // namespace
}  // namespace nx::westronics
