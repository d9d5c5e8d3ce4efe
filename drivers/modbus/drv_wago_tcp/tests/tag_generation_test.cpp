#include "drivers/modbus/drv_wago_tcp/tag_generation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/tag_database_container.h"

namespace nx::wago {
namespace {

struct Tag {
  std::u16string name;
  std::u16string address;
  DATATYPE type;
  DWORD access;
};

std::vector<Tag> Generate(const SlotList& slots) {
  CTagDatabaseContainer container(64);
  GenerateModuleTags(slots, TagWords{}, container);
  std::vector<Tag> tags;
  GeneratedTagEntry entry;
  for (int i = 0; container.GetTag(i, entry); ++i) {
    tags.push_back({static_cast<const WCHAR*>(entry.name), static_cast<const WCHAR*>(entry.address), entry.dataType,
                    entry.access});
    EXPECT_EQ(entry.scanRate, 100u);
  }
  return tags;
}

const Tag* Find(const std::vector<Tag>& tags, std::u16string_view name) {
  for (const Tag& tag : tags) {
    if (tag.name == name) return &tag;
  }
  return nullptr;
}

TEST(WagoTagGeneration, DigitalInputsAndABinarySpacer) {
  SlotList slots;
  slots[0] = ModuleFromCatalogue(3);  // 750-402
  slots[1] = ModuleFromCatalogue(kBinarySpacer);
  slots[1].counts.digitalInputs = 4;
  slots[2] = ModuleFromCatalogue(1);  // 750-400
  const std::vector<Tag> tags = Generate(slots);
  ASSERT_EQ(tags.size(), 6u);
  EXPECT_EQ(tags[0].name, u"Slot1_750_402_DI1");
  EXPECT_EQ(tags[0].address, u"11");
  EXPECT_EQ(tags[3].address, u"14");
  EXPECT_EQ(tags[4].name, u"Slot3_750_400_DI1");
  EXPECT_EQ(tags[4].address, u"19");
  EXPECT_EQ(tags[4].type, DATATYPE_BOOLEAN);
  EXPECT_EQ(tags[4].access, 0u);
}

TEST(WagoTagGeneration, SerialInterfaceBytes) {
  SlotList slots;
  slots[0] = ModuleFromCatalogue(1);    // 750-400: no registers
  slots[1] = ModuleFromCatalogue(101);  // 750-650/001, 5 bytes
  slots[1].inputType = DATATYPE_BYTE;
  slots[1].outputType = DATATYPE_BYTE;
  slots[2] = ModuleFromCatalogue(5);  // 750-404: its registers follow the serial module's
  const std::vector<Tag> tags = Generate(slots);
  const std::u16string prefix = u"Slot2_750_650_001_";
  struct Expect {
    const char16_t* name;
    const char16_t* address;
  };
  const Expect expected[] = {
      {u"SB1_Bit0", u"31.0"}, {u"SB1_Bit7", u"31.7"}, {u"ByteIn1", u"31H"}, {u"ByteIn2", u"32L"},
      {u"ByteIn3", u"32H"},   {u"ByteIn4", u"33L"},   {u"ByteIn5", u"33H"}, {u"CB1_Bit3", u"41.3"},
      {u"ByteOut1", u"41H"},  {u"ByteOut5", u"43H"},
  };
  for (const Expect& e : expected) {
    const Tag* tag = Find(tags, prefix + e.name);
    ASSERT_NE(tag, nullptr) << std::string(e.name, e.name + std::char_traits<char16_t>::length(e.name));
    EXPECT_EQ(tag->address, e.address);
  }
  EXPECT_EQ(Find(tags, prefix + u"ByteIn5")->type, DATATYPE_BYTE);
  EXPECT_EQ(Find(tags, prefix + u"ByteOut5")->access, 1u);
  // 750-404: status register 34, counter value at 35 (two words).
  EXPECT_EQ(Find(tags, u"Slot3_750_404_SB1_Bit0")->address, u"34.0");
  EXPECT_EQ(Find(tags, u"Slot3_750_404_AI1")->address, u"35");
  EXPECT_EQ(Find(tags, u"Slot3_750_404_AI1")->type, DATATYPE_DWORD);
  EXPECT_EQ(Find(tags, u"Slot3_750_404_AO1")->address, u"45");

  // As Words, the serial module is two channels of words: no byte tags.
  slots[1].inputType = DATATYPE_WORD;
  EXPECT_EQ(Find(Generate(slots), prefix + u"ByteIn1"), nullptr);
}

TEST(WagoTagGeneration, SiemensFormatChannelsCarryOverAndCircuitBits) {
  SlotList slots;
  slots[0] = ModuleFromCatalogue(36);  // 750-452/200
  const std::vector<Tag> tags = Generate(slots);
  ASSERT_EQ(tags.size(), 6u);
  EXPECT_EQ(tags[0].name, u"Slot1_750_452_200_Over1");
  EXPECT_EQ(tags[0].address, u"31.0");
  EXPECT_EQ(tags[1].name, u"Slot1_750_452_200_Circuit1");
  EXPECT_EQ(tags[1].address, u"31.1");
  EXPECT_EQ(tags[2].name, u"Slot1_750_452_200_AI1");
  EXPECT_EQ(tags[5].address, u"32");
}

TEST(WagoTagGeneration, EveryModuleOfTheCatalogueInOnePass) {
  // 64 slots of the catalogue's largest modules, the generic module at its largest first.
  SlotList slots;
  slots[0] = ModuleFromCatalogue(kGenericModule);
  slots[0].counts = {255, 255, 255, 255, 255, 255, 255, 255};
  slots[0].inputType = DATATYPE_WORD;
  slots[0].outputType = DATATYPE_WORD;
  for (int slot = 1; slot < kSlotCount; ++slot)
    slots[static_cast<std::size_t>(slot)] = ModuleFromCatalogue(slot % kCatalogueSize);
  const std::vector<Tag> tags = Generate(slots);
  EXPECT_GT(tags.size(), 2000u);
  EXPECT_EQ(tags.front().name, u"Slot1_Generic_Module_SB1_Bit0");
}

}  // namespace
}  // namespace nx::wago
