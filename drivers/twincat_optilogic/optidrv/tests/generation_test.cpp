#include <gtest/gtest.h>

#include "drivers/protocols/opti/base_definition.h"
#include "drivers/twincat_optilogic/optidrv/addresses.h"
#include "drivers/twincat_optilogic/optidrv/rack/rack.h"
#include "drivers/twincat_optilogic/optidrv/tag_generation.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/utf.h"

namespace nx::optilogic {
namespace {

namespace opti = protocols::opti;

struct Tag {
  std::string group, name, address, description;
  int type;
};

std::vector<Tag> Generate(const opti::BaseDefinition& definition) {
  const opti::Bytes data = opti::BaseDefinitionData(definition);
  const opti::ReplySection section{.address = opti::kBaseAddress,
                                   .moduleType = 0,
                                   .command = opti::kReadBaseDefinition,
                                   .status = opti::kAck,
                                   .data = data};
  OptiRack rack;
  EXPECT_TRUE(rack.ApplyBaseDefinition(std::span(&section, 1)));
  CTagDatabaseContainer container(64);
  GenerateRackTags(rack, container);
  std::vector<Tag> tags;
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry entry;
    container.GetTag(i, entry);
    tags.push_back({text::Utf16ToUtf8(static_cast<const WCHAR*>(entry.groupPath)),
                    text::Utf16ToUtf8(static_cast<const WCHAR*>(entry.name)),
                    text::Utf16ToUtf8(static_cast<const WCHAR*>(entry.address)),
                    text::Utf16ToUtf8(static_cast<const WCHAR*>(entry.description)), entry.dataType});
  }
  return tags;
}

void ExpectAllValid(const std::vector<Tag>& tags) {
  for (const Tag& tag : tags) {
    int type = tag.type;
    int access = kAccessDriverChooses;
    OptiAddress parsed;
    EXPECT_EQ(CheckOptiAddress(text::Utf8ToUtf16(tag.address), type, access, parsed), kAddressValid) << tag.address;
  }
}

TEST(OptiGenerationTest, EmptyRackGivesTheBasePort) {
  const auto tags = Generate({.baseType = 2, .major = 1, .minor = 0, .slots = {}, .panel = {}});
  ASSERT_EQ(tags.size(), 10u);
  for (const Tag& tag : tags) EXPECT_EQ(tag.group, "BASE_OL4508");
  EXPECT_EQ(tags[0].name, "SI0_DATA");
  EXPECT_EQ(tags[0].address, "B:SI0.DATA [48]");
  EXPECT_EQ(tags[0].description, "Bytes received on Serial Port 0");
  EXPECT_EQ(tags[9].address, "B:SCFG0.SET");
  ExpectAllValid(tags);
}

TEST(OptiGenerationTest, SixteenPointInputInSlotTwo) {
  opti::BaseDefinition definition{.baseType = 1, .major = 1, .minor = 0, .slots = {}, .panel = {}};
  definition.slots = {{}, {}, {.type = 2, .subtype = 1, .third = 0}};
  const auto all = Generate(definition);
  const std::vector<Tag> tags(all.begin() + 10, all.end());
  ASSERT_EQ(tags.size(), 19u);
  EXPECT_EQ(tags[0].group, "SLOT2");
  EXPECT_EQ(tags[0].name, "DI0_POINT");
  EXPECT_EQ(tags[0].address, "S2:DI0");
  EXPECT_EQ(tags[0].description, "Discrete Input Point 0");
  EXPECT_EQ(tags[15].name, "DI15_POINT");
  EXPECT_EQ(tags[16].name, "DI0_BYTE");
  EXPECT_EQ(tags[16].description, "Discrete Input Points 0 - 7");
  EXPECT_EQ(tags[17].name, "DI1_BYTE");
  EXPECT_EQ(tags[17].description, "Discrete Input Points 8 - 15");
  EXPECT_EQ(tags[18].name, "DI0_WORD");
  ExpectAllValid(all);
}

TEST(OptiGenerationTest, EveryModuleKindGeneratesValidAddresses) {
  opti::BaseDefinition definition{.baseType = 1, .major = 1, .minor = 0, .slots = {}, .panel = {}};
  definition.slots = {{.type = 12, .subtype = 1}, {.type = 9, .subtype = 1},   {.type = 18, .subtype = 1},
                      {.type = 25, .subtype = 1}, {.type = 112, .subtype = 1}, {.type = 4, .subtype = 1},
                      {.type = 80, .subtype = 1}, {.type = 82, .subtype = 1}};
  definition.panel = {.type = 185, .subtype = 1};
  const auto tags = Generate(definition);
  ExpectAllValid(tags);
  bool sawFsType = false;
  for (const Tag& tag : tags) {
    if (tag.group == "SLOT1_OL2108" && tag.name == "FS_TYPE") sawFsType = tag.address == "S1:FS.TYPE";
  }
  EXPECT_TRUE(sawFsType);
  EXPECT_EQ(tags[10].group, "PANEL_OL3850");
}

}  // namespace
}  // namespace nx::optilogic
