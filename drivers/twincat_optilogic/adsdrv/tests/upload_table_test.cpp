/*
 * Builds symbol and data type blocks byte for byte as a controller uploads them, has
 * CAdsSymbolTable check and index them, and asks the table for symbols and their children. A child
 * is found from the parent's group, offset, name and type name, so a test can ask about parents
 * that are not in the symbol block at all. Array elements and structure members are worked out
 * from the data type, then placed relative to the parent's offset. Further tests damage single
 * bytes to see blocks refused, and the last one takes its blocks from the simulated controller.
 */
#include "drivers/twincat_optilogic/adsdrv/symbols/upload_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/twincat_optilogic/tests/sim/ads/ads_target.h"
#include "platform/ui/message_box.h"

namespace nx::adsdrv {
namespace {

using nx::ads::AmsBytes;
using nx::ads::DataTypeEntry;
using nx::ads::SymbolEntry;

constexpr std::uint32_t kAdsInt = 2;
constexpr std::uint32_t kAdsBigType = 65;

// Entries follow each other without gaps, each beginning with its own length. The four zero bytes
// are a length of 0, which ends the block; ended = false leaves them out.
AmsBytes Block(const std::vector<AmsBytes>& entries, bool ended = true) {
  AmsBytes block;
  for (const AmsBytes& entry : entries) block.insert(block.end(), entry.begin(), entry.end());
  if (ended) block.insert(block.end(), {0, 0, 0, 0});
  return block;
}

// A dimension is a lower bound and a number of elements, not an upper bound: [0..1000] is {0,
// 1001} and [1..2] is {1, 2}.
DataTypeEntry IntArray(std::string name, std::vector<nx::ads::ArrayDimension> dimensions, std::uint32_t size) {
  return {
      .size = size, .dataType = kAdsInt, .name = std::move(name), .type = "INT", .dimensions = std::move(dimensions)};
}

// Data types in ascending name order, as the controller uploads them.
AmsBytes DataTypes() {
  // The members are packed: COUNT starts at 2, right after the INT, and 2 + 4 gives the size of 6.
  DataTypeEntry motor{.size = 6, .dataType = kAdsBigType, .name = "ST_MOTOR", .type = "", .comment = "a motor"};
  motor.members.push_back({.size = 2, .offset = 0, .dataType = kAdsInt, .name = "SPEED", .type = "INT"});
  motor.members.push_back({.size = 4, .offset = 2, .dataType = 19, .name = "COUNT", .type = "UDINT"});
  // The order is by bytes: "[0" comes before "[1..0", that before "[1..2", and ST_MOTOR last. A
  // type added here has to go in its place by name.
  return Block({nx::ads::DataTypeEntryBytes(IntArray("ARRAY [0..1000] OF INT", {{0, 1001}}, 2002)),
                nx::ads::DataTypeEntryBytes(IntArray("ARRAY [1..0] OF INT", {{1, 0}}, 0)),
                nx::ads::DataTypeEntryBytes(IntArray("ARRAY [1..2,0..1] OF INT", {{1, 2}, {0, 2}}, 8)),
                nx::ads::DataTypeEntryBytes(motor)});
}

AmsBytes Symbols(bool ended = true) {
  // Tests rely on this order: MAIN.GRID is symbol 0 and MAIN.MOTOR symbol 1.
  return Block(
      {nx::ads::SymbolEntryBytes({0x4020, 100, 8, kAdsBigType, 8, "MAIN.GRID", "ARRAY [1..2,0..1] OF INT", ""}),
       nx::ads::SymbolEntryBytes({0x4020, 200, 6, kAdsBigType, 8, "MAIN.MOTOR", "ST_MOTOR", "drive"})},
      ended);
}

std::unique_ptr<CAdsSymbolTable> Table(const AmsBytes& symbols, const AmsBytes& dataTypes) {
  std::string problem;
  auto table = CAdsSymbolTable::FromBlocks(symbols, dataTypes, problem);
  // A failed check does not end the calling test, so callers assert that the table is not null
  // before using it.
  EXPECT_NE(table, nullptr) << problem;
  return table;
}

// Passed as the last argument of GetChild, it answers the question whether to skip a large array
// with no. Without it the question goes to a message box.
bool Never(std::string_view, std::uint64_t) { return false; }

TEST(AdsUploadTable, ATwoDimensionalArrayGivesItsElementsInOrder) {
  const auto table = Table(Symbols(), DataTypes());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetSymbolCount(), 2U);
  EXPECT_EQ(table->GetDataTypeCount(), 4U);
  EXPECT_EQ(table->GetSymbolElementCount(0), 4U);
  // The last index runs fastest. Element 3 is row 3 / 2 = 1 and column 3 % 2 = 1, which with lower
  // bounds 1 and 0 gives [2,1], at offset 100 + 3 * 2 = 106.
  const std::pair<const char*, std::uint32_t> expected[] = {
      {"MAIN.GRID[1,0]", 100}, {"MAIN.GRID[1,1]", 102}, {"MAIN.GRID[2,0]", 104}, {"MAIN.GRID[2,1]", 106}};
  for (std::uint64_t i = 0; i < 4; ++i) {
    UploadedSymbolRecord element;
    ASSERT_TRUE(table->GetChild(0x4020, 100, "MAIN.GRID", "ARRAY [1..2,0..1] OF INT", nullptr, i, element, Never));
    EXPECT_EQ(element.name, expected[i].first);
    EXPECT_EQ(element.indexOffset, expected[i].second);
    EXPECT_EQ(element.size, 2U);
    EXPECT_EQ(element.indexGroup, 0x4020U);
  }
  UploadedSymbolRecord past;
  // Children count from 0, so 4 is the first number past the end of a 2 by 2 array.
  EXPECT_FALSE(table->GetChild(0x4020, 100, "MAIN.GRID", "ARRAY [1..2,0..1] OF INT", nullptr, 4, past, Never));
  EXPECT_FALSE(table->GetChild(0x4020, 0, "MAIN.E", "ARRAY [1..0] OF INT", nullptr, 0, past, Never))
      << "an array of no elements has none";
}

TEST(AdsUploadTable, StructureMembersSitAtTheirOffsetsInTheParent) {
  const auto table = Table(Symbols(), DataTypes());
  ASSERT_NE(table, nullptr);
  UploadedSymbolRecord symbol;
  ASSERT_TRUE(table->GetSymbolInfo(1, symbol));
  EXPECT_EQ(symbol.fullName, "MAIN.MOTOR");
  EXPECT_EQ(symbol.comment, "drive");
  // Past the last symbol, the record lookup returns false and the name lookup null.
  EXPECT_FALSE(table->GetSymbolInfo(2, symbol));
  EXPECT_EQ(table->GetSymbolName(2), nullptr);
  UploadedSymbolRecord member;
  ASSERT_TRUE(table->GetChild(symbol.indexGroup, symbol.indexOffset, symbol.name, symbol.typeName, nullptr, 1, member));
  EXPECT_EQ(member.name, "COUNT");
  EXPECT_EQ(member.fullName, "MAIN.MOTOR.COUNT");
  // The parent's offset 200 plus the member's offset 2.
  EXPECT_EQ(member.indexOffset, 202U);
  EXPECT_EQ(member.size, 4U);
  EXPECT_EQ(member.typeName, "UDINT");
  EXPECT_FALSE(table->GetChild(0x4020, 200, "MAIN.MOTOR", "ST_MOTOR", nullptr, 2, member));
  // A type name missing from the data type block simply has no children.
  EXPECT_FALSE(table->GetChild(0x4020, 200, "MAIN.X", "ST_GONE", nullptr, 0, member));
}

TEST(AdsUploadTable, TypeLookupsCompareBytesAndRefuseOverlongNames) {
  const auto table = Table(Symbols(), DataTypes());
  ASSERT_NE(table, nullptr);
  EXPECT_NE(table->FindDataType("ST_MOTOR"), nullptr);
  EXPECT_EQ(table->FindDataType("st_motor"), nullptr);
  // A prefix of a name must not match, nor one that differs in case.
  EXPECT_EQ(table->FindDataType("ST_MOTO"), nullptr);
  EXPECT_EQ(table->FindDataType(std::string(300, 'A')), nullptr);
  EXPECT_EQ(table->GetTypeElementCount("ST_MOTOR"), 2U);
  // INT has no entry in the block, and an unknown type counts 0 elements rather than failing.
  EXPECT_EQ(table->GetTypeElementCount("INT"), 0U);
}

TEST(AdsUploadTable, ALargeArrayAsksOnceAndNoEnumeratesIt) {
  const auto table = Table(Symbols(), DataTypes());
  ASSERT_NE(table, nullptr);
  const char* type = "ARRAY [0..1000] OF INT";
  {
    // One scripted answer for 1001 elements: the question belongs to the first child, and the
    // later calls must go on without asking again.
    nx::ui::ScriptedMessageBoxes boxes{IDNO};
    std::uint64_t children = 0;
    UploadedSymbolRecord element;
    while (table->GetChild(0x4020, 0, "MAIN.BIG", type, nullptr, children, element)) ++children;
    EXPECT_EQ(children, 1001U);
    ASSERT_EQ(boxes.Boxes().size(), 1U);
    EXPECT_EQ(boxes.Boxes()[0].text,
              u"The array 'MAIN.BIG' contains 1001 elements. It may take a long time to show each element!\n"
              u"Skip these elements");
    // The call that ended the loop left the record alone, so it still holds element 1000, at 1000
    // * 2 bytes.
    EXPECT_EQ(element.indexOffset, 2000U);
  }
  nx::ui::ScriptedMessageBoxes boxes{IDYES};
  UploadedSymbolRecord element;
  // After a yes even the first element is refused, so a caller that loops until false shows none.
  EXPECT_FALSE(table->GetChild(0x4020, 0, "MAIN.BIG", type, nullptr, 0, element));
}

TEST(AdsUploadTable, BlocksEndWithoutTheirEndEntryAndFalseLengthsAreRefused) {
  // The end of the data serves as well as an end entry.
  EXPECT_EQ(Table(Symbols(false), DataTypes())->GetSymbolCount(), 2U);
  // Each case overwrites one byte of a block that is otherwise valid, so the refusal can only be
  // due to that byte.
  struct Case {
    const char* name;
    std::size_t at;
    std::uint8_t value;
  };
  // Byte 0 is the low byte of the first entry's length: 0xF0 claims 240 bytes, more than the block
  // has, and 2 is less than the four bytes of the length itself. Byte 24 starts the length of the
  // name.
  const Case cases[] = {
      {"an entry length past the block", 0, 0xF0},
      {"an entry length inside its own length field", 0, 2},
      {"a name length past the entry", 24, 0x7F},
  };
  for (const Case& c : cases) {
    AmsBytes symbols = Symbols();
    symbols[c.at] = c.value;
    std::string problem;
    EXPECT_EQ(CAdsSymbolTable::FromBlocks(symbols, DataTypes(), problem), nullptr) << c.name;
    // The message has to say which of the two blocks is at fault.
    EXPECT_NE(problem.find("symbol block"), std::string::npos) << problem;
  }
  AmsBytes dataTypes = DataTypes();
  // The entry has room for the one dimension of ARRAY [0..1000], so 40 of them would run past its
  // end.
  dataTypes[38] = 40;  // the first type's dimension count
  std::string problem;
  EXPECT_EQ(CAdsSymbolTable::FromBlocks(Symbols(), dataTypes, problem), nullptr);
  EXPECT_NE(problem.find("data type block"), std::string::npos) << problem;
}

TEST(AdsUploadTable, TheSimulatorsBlocksMakeItsTable) {
  nx::sim::ads::AdsTarget target(nx::ads::AmsAddress{});
  DataTypeEntry motor{.size = 6, .dataType = kAdsBigType, .name = "ST_MOTOR", .type = ""};
  motor.members.push_back({.size = 2, .offset = 0, .dataType = kAdsInt, .name = "SPEED", .type = "INT"});
  motor.members.push_back({.size = 4, .offset = 2, .dataType = 19, .name = "COUNT", .type = "UDINT"});
  // The structure is added before the array, against the order of names, and both types must still
  // be found in the finished table.
  target.AddDataType(motor);
  target.AddDataType(IntArray("ARRAY [1..2,0..1] OF INT", {{1, 2}, {0, 2}}, 8));
  target.AddSymbol({.name = "MAIN.MOTOR", .group = 0x4020, .offset = 40, .size = 6, .type = "ST_MOTOR"});
  target.AddSymbol({.name = "MAIN.GRID", .group = 0x4020, .offset = 60, .size = 8, .type = "ARRAY [1..2,0..1] OF INT"});
  const auto table = Table(target.SymbolBlock(), target.DataTypeBlock());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetSymbolCount(), 2U);
  UploadedSymbolRecord child;
  ASSERT_TRUE(table->GetChild(0x4020, 60, "MAIN.GRID", "ARRAY [1..2,0..1] OF INT", nullptr, 3, child, Never));
  EXPECT_EQ(child.name, "MAIN.GRID[2,1]");
  // Element 3 of two-byte INTs: 60 + 3 * 2 = 66.
  EXPECT_EQ(child.indexOffset, 66U);
  ASSERT_TRUE(table->GetChild(0x4020, 40, "MAIN.MOTOR", "ST_MOTOR", nullptr, 1, child, Never));
  EXPECT_EQ(child.fullName, "MAIN.MOTOR.COUNT");
  // COUNT lies 2 bytes into the structure at 40.
  EXPECT_EQ(child.indexOffset, 42U);
}

}  // namespace
}  // namespace nx::adsdrv
