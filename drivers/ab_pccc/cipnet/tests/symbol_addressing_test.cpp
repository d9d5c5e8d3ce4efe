#include "drivers/ab_pccc/cipnet/upload/symbol_addressing.h"

#include <gtest/gtest.h>

#include "tests/support/hex.h"

namespace nx::cipnet {
namespace {

using test::Hex;

constexpr std::uint32_t kA = 0x00100000;
constexpr std::uint32_t kVersion = 3;
constexpr std::uint16_t kOneDimension = 0x2000;
constexpr std::uint16_t kTwoDimensions = 0x4000;

LogixSymbol Symbol(std::u16string name, std::uint16_t typeWord, Subscripts dimensions, const LogixDataType* type,
                   std::uint32_t address) {
  LogixSymbol symbol;
  symbol.name = std::move(name);
  symbol.typeWord = typeWord;
  symbol.dimensions = dimensions;
  symbol.dataType = type;
  symbol.address = address;
  return symbol;
}

// A controller with DINT[10] Arr, INT[4,5] Grid, 64 BOOLs Bits, a BOOL at bit 3, a DINT, a
// structure Tank {Level REAL, Valves DINT[4]}, and program MAIN with Count.
class SymbolAddressingTest : public ::testing::Test {
 protected:
  SymbolAddressingTest() {
    const LogixDataType* dint = upload.dataTypes.FindTypeByCode(0xC4);
    const LogixDataType* real = upload.dataTypes.FindTypeByCode(0xCA);
    LogixDataType& tank = *upload.dataTypes.OwnType(upload.dataTypes.FindOrAddType(u"TANK"));
    tank.SetTypeWord(0x8100);
    tank.SetSize(20);
    LogixTypeMember& level = tank.AddMember(*real, u"Level");
    level.cipType = 0xCA;
    level.byteOffset = 0;
    LogixTypeMember& valves = tank.AddMember(*dint, u"Valves", 4);
    valves.cipType = 0xC4;
    valves.dimensionCount = 1;
    valves.byteOffset = 4;
    LogixSymbolTable& c = upload.controller;
    c.Add(Symbol(u"Arr", kOneDimension | 0xC4, {10, 0, 0}, dint, kA));
    c.Add(Symbol(u"Grid", kTwoDimensions | 0xC3, {4, 5, 0}, upload.dataTypes.FindTypeByCode(0xC3), kA));
    c.Add(Symbol(u"Bits", kOneDimension | 0xD3, {64, 0, 0}, upload.dataTypes.FindTypeByCode(0xD3), kA));
    c.Add(Symbol(u"Flag", 0x03C1, {}, upload.dataTypes.FindTypeByCode(0x03C1), kA));
    c.Add(Symbol(u"Count", 0xC4, {}, dint, kA));
    c.Add(Symbol(u"Tank", 0x8100, {}, &tank, kA));
    c.Add(Symbol(u"Lost", 0xC4, {}, dint, 0));
    upload.programs[0] = std::make_unique<LogixSymbolTable>();
    upload.programs[0]->name = u"MAIN";
    upload.programs[0]->Add(Symbol(u"Count", 0xC4, {}, dint, kA + 0x100));
  }
  UploadState upload;
};

TEST_F(SymbolAddressingTest, AddressesOffsetsAndSegments) {
  const struct {
    std::u16string_view address;
    TagShape shape;
    std::uint32_t dataAddress;
    std::uint32_t offset;
    std::uint32_t remainder;
    std::vector<std::uint8_t> path;
    std::optional<std::uint32_t> mask;
  } cases[] = {
      {u"Arr[3]", {}, kA + 20, 12, 0, Hex("0400 2803"), {}},
      {u"Grid[2,3]", {}, kA + 24, 26, 0, Hex("0600 2802 2803"), {}},
      {u"Grid[2,3]{4}", {u"", true, 4}, kA + 24, 24, 2, Hex("0600 2802 2803"), {}},
      {u"Bits[40]", {}, kA + 20, 4, 0, Hex("0400 2801"), {}},
      {u"Flag", {}, kA, 0, 0, {}, 0x08},
      {u"count", {}, kA, 0, 0, {}, {}},
      {u"Tank.Level", {}, kA, 0, 0, Hex("0400 2800"), {}},
      {u"Tank.Valves[2]", {}, kA, 12, 0, Hex("0600 2801 2802"), {}},
      {u"Program:Main.Count", {u"Main", false, 1}, kA + 0x100, 0, 0, {}, {}},
  };
  for (const auto& c : cases) {
    const std::optional<PhysicalAddress> physical = ResolveTagSymbol(upload, kVersion, c.address, c.shape);
    ASSERT_TRUE(physical) << std::string(c.address.begin(), c.address.end());
    EXPECT_EQ(physical->dataAddress, c.dataAddress);
    EXPECT_EQ(physical->dataOffset, c.offset);
    EXPECT_EQ(physical->offsetRemainder, c.remainder);
    EXPECT_EQ(physical->memberPath, c.path);
    EXPECT_EQ(physical->bitMask, c.mask);
    EXPECT_NE(FindSymbol(upload, kVersion, physical->symbol), nullptr);
    EXPECT_EQ(FindSymbol(upload, kVersion + 1, physical->symbol), nullptr) << "a later upload";
  }
}

TEST_F(SymbolAddressingTest, WhatCannotBeServedStaysSymbolic) {
  const struct {
    std::u16string_view address;
    TagShape shape;
  } cases[] = {
      {u"Arr[10]", {}},                                // past its dimension
      {u"Arr[8]{4}", {u"", true, 4}},                  // past the symbol's data
      {u"Tank", {}},                                   // a structure without a member
      {u"Tank.Pressure", {}},                          // a member the type lacks
      {u"Nothing", {}},                                // no symbol of the name
      {u"Lost", {}},                                   // no address
      {u"Program:Other.Count", {u"Other", false, 1}},  // a program without a table
      {u"Count", {u"Main", false, 1}},                 // a program tag without "."
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ResolveTagSymbol(upload, kVersion, c.address, c.shape))
        << std::string(c.address.begin(), c.address.end());
  }
}

TEST_F(SymbolAddressingTest, SizesAndLongIndexes) {
  const LogixSymbolTable& c = upload.controller;
  EXPECT_EQ(SymbolDataSize(*c.Find(u"Arr")), 40u);
  EXPECT_EQ(SymbolDataSize(*c.Find(u"Bits")), 8u);
  EXPECT_EQ(SymbolDataSize(*c.Find(u"Grid")), 40u);
  LogixSymbolTable big;
  big.Add(Symbol(u"Big", kOneDimension | 0xC4, {400, 0, 0}, upload.dataTypes.FindTypeByCode(0xC4), kA));
  UploadState state;
  state.controller = std::move(big);
  const std::optional<PhysicalAddress> physical = ResolveTagSymbol(state, kVersion, u"Big[300]", {});
  ASSERT_TRUE(physical);
  EXPECT_EQ(physical->memberPath, Hex("0600 29002C01"));
  EXPECT_EQ(physical->dataOffset, 1200u);
}

}  // namespace
}  // namespace nx::cipnet
