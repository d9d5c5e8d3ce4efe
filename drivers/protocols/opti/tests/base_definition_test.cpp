#include "drivers/protocols/opti/base_definition.h"

#include <gtest/gtest.h>

namespace nx::protocols::opti {
namespace {

std::optional<BaseDefinition> Parse(const Bytes& data, std::uint8_t address = kBaseAddress,
                                    std::uint8_t status = kAck) {
  const ReplySection section{
      .address = address, .moduleType = 0, .command = kReadBaseDefinition, .status = status, .data = data};
  return ParseBaseDefinition(std::span(&section, 1));
}

TEST(BaseDefinitionTest, SlotsAndPanel) {
  const auto definition = Parse({2, 3, 4, 3, 9, 1, 0, 0, 0, 0, 185, 1, 7});
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->baseType, 2);
  EXPECT_EQ(definition->major, 3);
  ASSERT_EQ(definition->slots.size(), 2u);
  EXPECT_EQ(definition->slots[0].type, 9);
  EXPECT_EQ(definition->slots[1].type, 0);
  EXPECT_EQ(definition->panel.type, 185);
  EXPECT_EQ(definition->panel.third, 7);
  EXPECT_EQ(BaseDefinitionData(*definition), (Bytes{2, 3, 4, 3, 9, 1, 0, 0, 0, 0, 185, 1, 7}));
}

TEST(BaseDefinitionTest, ShapesTable) {
  const struct {
    const char* name;
    Bytes data;
    std::optional<std::size_t> slots;
  } cases[] = {
      {"length 7: base and panel", {1, 1, 0, 5, 0, 0, 0}, 0},
      {"N = 1", {1, 1, 0, 1, 1, 1, 0, 2, 1, 0, 0, 0, 0}, 0},
      {"N larger than the entries", {1, 1, 0, 9, 1, 1, 0, 0, 0, 0}, 1},
      {"more than eight entries", Bytes(4 + 3 * 10, 0), 0},
      {"shorter than 7", {1, 1, 0, 1, 0, 0}, std::nullopt},
      {"empty", {}, std::nullopt},
      {"not a multiple of 3", {1, 1, 0, 2, 1, 1, 0, 0}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto definition = Parse(c.data);
    ASSERT_EQ(definition.has_value(), c.slots.has_value()) << c.name;
    if (definition) {
      EXPECT_EQ(definition->slots.size(), *c.slots) << c.name;
    }
  }
  Bytes nine(4 + 3 * 10, 0);
  nine[3] = 12;
  EXPECT_EQ(Parse(nine)->slots.size(), 8u);
}

TEST(BaseDefinitionTest, OnlyTheBasesAck) {
  const Bytes data{1, 1, 0, 1, 0, 0, 0};
  EXPECT_TRUE(Parse(data, kBaseAddressInReply));
  EXPECT_FALSE(Parse(data, 0));
  EXPECT_FALSE(Parse(data, kBaseAddress, kNak));
  const ReplySection twice[2] = {
      {.address = kBaseAddress, .command = kReadBaseDefinition, .status = kAck, .data = data},
      {.address = kBaseAddress, .command = kReadBaseDefinition, .status = kAck, .data = data}};
  EXPECT_FALSE(ParseBaseDefinition(twice));
}

}  // namespace
}  // namespace nx::protocols::opti
