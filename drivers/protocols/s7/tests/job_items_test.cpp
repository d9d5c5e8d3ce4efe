/*
 * Checks how a memory place with a byte count or a value becomes the address and length fields of
 * an S7 read or write item. The read cases run through one table, compared field by field by Same;
 * each write case builds one item and looks at its address, then mostly at its transport size and
 * length field. Byte areas and analog words carry a bit address, while counters and timers carry
 * an element number and count elements.
 */
#include "drivers/protocols/s7/job_items.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace nx::protocols::s7 {
namespace {

struct ReadCase {
  const char* name;
  ItemPlace place;
  std::uint32_t bytes;
  ItemAddress expected;
};

bool Same(const ItemAddress& a, const ItemAddress& b) {
  return a.transportSize == b.transportSize && a.count == b.count && a.dataBlock == b.dataBlock && a.area == b.area &&
         a.address == b.address;
}

TEST(S7JobItems, ReadsAskForTheirClassesTransportSizeCountAndAddress) {
  using enum MemoryClass;
  // A start byte becomes a bit address, so byte 10 gives 80; analog words do the same but count
  // words, 8 bytes being 4. S7-300 counters and timers divide start and size by 2, S7-200 counters
  // by 3, S7-200 timers and high-speed counters by 5: start 9 with 6 bytes is two counters from
  // number 3.
  const ReadCase kCases[] = {
      {"DB5 block of 32", {DataBlock, 5, 0}, 32, {kAddressByte, 32, 5, 0x84, 0}},
      {"DB5 from byte 10", {DataBlock, 5, 10}, 2, {kAddressByte, 2, 5, 0x84, 80}},
      {"V memory", {S200VMemory, 1, 4}, 4, {kAddressByte, 4, 1, 0x84, 32}},
      {"flags take no block number", {Flags, 7, 3}, 1, {kAddressByte, 1, 0, 0x83, 24}},
      {"analog words", {S200AnalogInputs, 0, 4}, 8, {kAddressWord, 4, 0, 0x06, 32}},
      {"S7-300 counters C3 and C4", {Counter, 0, 6}, 4, {0x1C, 2, 0, 0x1C, 3}},
      {"S7-300 timer T5", {Timer, 0, 10}, 2, {0x1D, 1, 0, 0x1D, 5}},
      {"S7-200 counters", {S200Counter, 0, 9}, 6, {0x1E, 2, 0, 0x1E, 3}},
      {"S7-200 timer", {S200Timer, 0, 25}, 5, {0x1F, 1, 0, 0x1F, 5}},
      {"high-speed counter", {S200HighSpeed, 0, 10}, 5, {0x20, 1, 0, 0x20, 2}},
  };
  for (const ReadCase& c : kCases) EXPECT_TRUE(Same(ReadItemAddress(c.place, c.bytes), c.expected)) << c.name;
}

TEST(S7JobItems, WritesCarryTheirValueAsTheClassAsks) {
  // Bit 3 of flag byte 10 has the bit address 10 * 8 + 3 = 83, which is 0x53.
  const WriteItem bit = WriteItemOf({MemoryClass::Flags, 0, 10}, DATATYPE_BOOLEAN, 3, {0x01});
  EXPECT_TRUE(Same(bit.address, {kAddressBit, 1, 0, 0x83, 0x53}));
  EXPECT_EQ(bit.dataTransportSize, kDataBit);
  EXPECT_EQ(bit.lengthField, 1);

  const WriteItem counter = WriteItemOf({MemoryClass::Counter, 0, 10}, DATATYPE_WORD, -1, {0x01, 0x23});
  EXPECT_TRUE(Same(counter.address, {0x1C, 1, 0, 0x1C, 5}));
  EXPECT_EQ(counter.dataTransportSize, kDataOctets);
  EXPECT_EQ(counter.lengthField, 2);

  const WriteItem words = WriteItemOf({MemoryClass::DataBlock, 2, 4}, DATATYPE_WORD_ARRAY, -1, {1, 2, 3, 4});
  EXPECT_TRUE(Same(words.address, {kAddressByte, 4, 2, 0x84, 32}));
  EXPECT_EQ(words.dataTransportSize, kDataBytes);
  EXPECT_EQ(words.lengthField, 32);

  const WriteItem analog = WriteItemOf({MemoryClass::S200AnalogOutputs, 0, 2}, DATATYPE_WORD, -1, {0, 7});
  EXPECT_TRUE(Same(analog.address, {kAddressWord, 1, 0, 0x07, 16}));

  // The five bytes are a single timer, so the address counts 1 while the length field counts 5 * 8
  // = 40 bits.
  const WriteItem s200Timer = WriteItemOf({MemoryClass::S200Timer, 0, 25}, DATATYPE_DWORD, -1, {0, 0, 0, 1, 0});
  EXPECT_TRUE(Same(s200Timer.address, {0x1F, 1, 0, 0x1F, 5}));
  EXPECT_EQ(s200Timer.dataTransportSize, kDataBytes);
  EXPECT_EQ(s200Timer.lengthField, 40);
}

}  // namespace
}  // namespace nx::protocols::s7
