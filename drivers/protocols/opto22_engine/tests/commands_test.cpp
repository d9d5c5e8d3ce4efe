// The engine's commands character for character, and the references of each object type.
#include "drivers/protocols/opto22_engine/commands.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/protocols/opto22_engine/objects.h"

namespace nx::protocols::opto22_engine {
namespace {

using namespace std::string_literals;

// The indices passed in appear only in the table references, both of them even when the first is
// 0. A write reference leaves them out, as the table write commands below carry their index
// themselves.
TEST(OptoEngineCommands, ReferencesNameEachObjectForm) {
  EXPECT_EQ(ReadReference(ObjectType::I32, "A", 0, 0), "^A");
  EXPECT_EQ(ReadReference(ObjectType::S, "C", 0, 0), "*C");
  EXPECT_EQ(ReadReference(ObjectType::FT, "Tab", 3, 5), "}Tab 3 5");
  EXPECT_EQ(ReadReference(ObjectType::ST, "Names", 0, 2), "{Names 0 2");
  EXPECT_EQ(ReadReference(ObjectType::DPoint, "Pump", 0, 0), "~Pump");
  EXPECT_EQ(ReadReference(ObjectType::PtrF, "P", 0, 0), "PTR_P");
  EXPECT_EQ(WriteReference(ObjectType::I64T, "Tab"), "}Tab");
  EXPECT_EQ(WriteReference(ObjectType::T, "Timer"), "^Timer");
}

TEST(OptoEngineCommands, GoldenCommands) {
  const std::vector<std::string> references{"^A", "^B", "*C"};
  // The string cases need the s suffix: without it the expected text would stop at its first zero
  // byte. Their four-byte length counts the closing zero, so "ab" gives 3 and an empty string
  // gives 1. The range case turns 3 and 4 into "5 3", the upper number raised by one and sent
  // first.
  const struct {
    std::string got;
    std::string want;
  } cases[] = {
      {BatchReadCommand(7, references), "0.0 TX.OBJS\r7 ^A ^B *C\r"},
      {FloatWriteCommand(25.5, "^Setpoint"), "25.500000 ^Setpoint @!\r"},
      {IntegerBitCommand("^Flags", 3, true), "^Flags @@ 3 >MASK OR ^Flags @!\r"},
      {IntegerBitCommand("^Flags", 3, false), "^Flags @@ 3 >MASK NOT AND ^Flags @!\r"},
      {TableBitCommand(4, "}T", 2, true), "4 }T 2 TableBitSet\r"},
      {IntegerWriteCommand(-12, "^N"), "-12 ^N @!\r"},
      {Integer64WriteCommand(1, 2, "^W"), "1 2 HiLo32>D ^W @!\r"},
      {StringWriteCommand("*S", "ab"), "*S $#IN\r\x03\0\0\0ab\0"s},
      {StringTableWriteCommand(2, "{T", ""), "2 {T $TABLE@ $#IN\r\x01\0\0\0\0"s},
      {TableRangeWriteCommand(3, 4, "}T", std::vector<std::uint8_t>{1, 2}), "5 3 }T TRange!\r\x01\x02\r"},
      {PowerUpClearCommand(), "A\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(OptoEngineCommands, AStringSendsAtMostItsLimit) {
  // The text before the length is eight characters, so command[8] is the length's lowest byte. The
  // cast keeps a byte above 127 from comparing as a negative char.
  const std::string command = StringWriteCommand("*S", std::string(2000, 'x'));
  EXPECT_EQ(command.size(), std::string("*S $#IN\r").size() + 4 + kMaxStringBytes + 1);
  EXPECT_EQ(static_cast<unsigned char>(command[8]), (kMaxStringBytes + 1) & 0xFF);
}

TEST(OptoEngineCommands, TypesAndPropertiesAreFoundByName) {
  EXPECT_EQ(FindObjectType("PTR_DPOINT"), ObjectType::PtrDPoint);
  // Lookup is case-sensitive, so the lower-case name finds nothing.
  EXPECT_FALSE(FindObjectType("i32"));
  EXPECT_EQ(FindProperty("STATE"), Property::State);
  EXPECT_TRUE(RulesOf(ObjectType::I64T).table);
  EXPECT_FALSE(RulesOf(ObjectType::F).bits);
}

}  // namespace
}  // namespace nx::protocols::opto22_engine
