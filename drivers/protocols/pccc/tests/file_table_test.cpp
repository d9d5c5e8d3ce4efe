/*
 * Checks ValidateTableAddress against a small file table: which addresses it accepts, the data
 * type it settles on, and where the value lies in the read. Device supplies the table, the syntax
 * rules and the request size. The parameterized test walks the rows of kCases and compares the
 * code and then the placement; the last test checks how tags share read blocks at different
 * request sizes.
 */
#include "drivers/protocols/pccc/file_table.h"

#include <gtest/gtest.h>

namespace nx::pccc {
namespace {

using C = AddressCode;

// A small table: a word file, a structure with a word and a bit member, the A and ST files
// and the input image; model 1 is the PLC-5, model 0 addresses I/O by slot.
const PcccFileEntry kTable[] = {
    {"I", 0, 0x83, 1, -1, -1, 192, DATATYPE_WORD, FileKind::Io, 0, true, 0, 0xFFFF, false, true, true, false},
    {"N", 0, 0x89, 7, 9, 999, 1000, DATATYPE_WORD, FileKind::Word, 0, true, 0, 0xFFFF, true, true, true, true},
    {"T", PackSubElement("ACC"), 0x8086, 4, 9, 999, 1000, DATATYPE_WORD, FileKind::WordMember, 6, true, 4, 0xFFFF,
     false, false, true, true, true, 0x0E},
    {"T", PackSubElement("DN"), 0x8086, 4, 9, 999, 1000, DATATYPE_BOOLEAN, FileKind::BitMember, 6, true, 0, 0x2000,
     false, false, false, true},
    {"A", 0, 0x8E, 9, 9, 999, 2000, DATATYPE_CHAR, FileKind::Ascii, 0, true, 0, 0xFFFF, true, false, true, true},
    {"ST", 0, 0x808D, 9, 9, 999, 1000, DATATYPE_STRING, FileKind::String, 84, false, 0, 0xFFFF, false, false, true,
     true},
};

// Model 1 reads I/O in octal and model 0 by slot. Model 2 lies above highestModel, so it gives
// C::Model. The default of 230 bytes is the limit that the array rows probe: 115 words fill it
// exactly and 116 need 232.
PcccTableDevice Device(int model, int requestSize = 230) {
  PcccTableDevice d;
  d.model = model;
  d.highestModel = 1;
  d.syntax = PcccSyntax{2, 1, 0x1u, false, false};
  d.table = kTable;
  d.requestSize = requestSize;
  return d;
}

// A dataType or writable of -1 leaves the choice to the table. Rows that expect an error stop at
// the code, as the remaining fields are compared only for Valid.
struct Case {
  const char16_t* text;
  int model;
  int dataType;
  int writable;
  C code;
  int outType = DATATYPE_DEFAULT;
  int readSize = 0;
  int bitMask = 0;
  int frameElement = 0;
};

class TableCheck : public ::testing::TestWithParam<Case> {};

TEST_P(TableCheck, GivesCodeTypeAndPlacement) {
  const Case& c = GetParam();
  SlcSlotTable slots{};
  // Entry 0 is slot 1, and the second number counts input words. Slot 1 has one and slot 2 has
  // two, so I:2.1 is word 1 + 1 = 2 of the image, and I:2.2 is out of range.
  slots[0] = {0, 1, 0};
  slots[1] = {2, 2, 0};
  PcccTableDevice d = Device(c.model);
  d.slots = slots;
  // Both are passed by reference and type comes back resolved, so the constant row is copied
  // first.
  int type = c.dataType;
  int writable = c.writable;
  PcccTableAddress out;
  ASSERT_EQ(ValidateTableAddress(c.text, d, type, writable, out), c.code);
  if (c.code != C::Valid) return;
  EXPECT_EQ(type, c.outType);
  EXPECT_EQ(out.address.readSize, c.readSize);
  EXPECT_EQ(out.address.bitMask, c.bitMask);
  EXPECT_EQ(out.address.frameElement, c.frameElement);
}

// N7:996 [2] as DWORD takes words 996 to 999 and fits, while starting at 997 would need word 1000.
// The huge array sizes multiply past 32 bits and must still be refused rather than wrap to a small
// count. A structure member reads all 6 bytes of its element. A9:3 is a character, the second of
// word 1, but A9:2/10 is a string of 10 characters from word 2; A9:999/2 ends exactly at character
// 2000.
const Case kCases[] = {
    {u"N7:3", 1, -1, -1, C::Valid, DATATYPE_WORD, 2, 0xFFFF, 3},
    {u"N7:3/4", 1, -1, -1, C::Valid, DATATYPE_BOOLEAN, 2, 0x0010, 3},
    {u"N7:3/4", 1, DATATYPE_WORD, -1, C::DataType},
    {u"N7:3", 1, DATATYPE_BOOLEAN, -1, C::Syntax},
    {u"N7:3", 1, DATATYPE_FLOAT, -1, C::DataType},
    {u"N7:3 [2]", 1, DATATYPE_BOOLEAN, -1, C::NoArrays},
    {u"N7:3 [4]", 1, -1, -1, C::Valid, DATATYPE_WORD_ARRAY, 8, 0xFFFF, 3},
    {u"N7:3 [115]", 1, -1, -1, C::Valid, DATATYPE_WORD_ARRAY, 230, 0xFFFF, 3},
    {u"N7:3 [116]", 1, -1, -1, C::ArraySize},
    {u"N7:3 [451615][9551615]", 1, -1, -1, C::ArraySize},
    {u"A9:0 [451615][9551615]", 1, DATATYPE_CHAR, 0, C::ArraySize},
    // A 32-bit value takes two words of the file, arrays too.
    {u"N7:998", 1, DATATYPE_LONG, -1, C::Valid, DATATYPE_LONG, 4, 0xFFFF, 998},
    {u"N7:999", 1, DATATYPE_LONG, -1, C::Range},
    {u"N7:997 [2]", 1, DATATYPE_DWORD, -1, C::Range},
    {u"N7:996 [2]", 1, DATATYPE_DWORD, -1, C::Valid, DATATYPE_DWORD_ARRAY, 8, 0xFFFF, 996},
    {u"N7:999", 1, -1, -1, C::Valid, DATATYPE_WORD, 2, 0xFFFF, 999},
    {u"N7:1000", 1, -1, -1, C::Range},
    // File numbers: the default or the typed range.
    {u"N8:0", 1, -1, -1, C::Range},
    {u"N9:0", 1, -1, -1, C::Valid, DATATYPE_WORD, 2, 0xFFFF, 0},
    {u"N:0", 1, -1, -1, C::Range},
    {u"N1000:0", 1, -1, -1, C::Range},
    {u"X7:0", 1, -1, -1, C::Syntax},
    {u"N7:0", 2, -1, -1, C::Model},
    // Structures: members from the table, bit members read-only.
    {u"T4:2.ACC", 1, -1, -1, C::Valid, DATATYPE_WORD, 6, 0xFFFF, 2},
    {u"T4:2", 1, -1, -1, C::Syntax},
    {u"T4:2.DN", 1, -1, -1, C::Valid, DATATYPE_BOOLEAN, 6, 0x2000, 2},
    {u"T4:2.DN", 1, -1, 1, C::ReadOnly},
    {u"T4:2.ACC", 1, DATATYPE_FLOAT, -1, C::DataType},
    // Characters: the byte of the word follows the model.
    {u"A9:3", 0, -1, -1, C::Valid, DATATYPE_CHAR, 2, 0x00FF, 1},
    {u"A9:2", 0, -1, -1, C::Valid, DATATYPE_CHAR, 2, 0xFF00, 1},
    {u"A9:3", 1, -1, -1, C::Valid, DATATYPE_CHAR, 2, 0xFF00, 1},
    {u"A9:2", 1, -1, -1, C::Valid, DATATYPE_CHAR, 2, 0x00FF, 1},
    {u"A9:3 [4]", 0, DATATYPE_CHAR, 1, C::ReadOnly},
    {u"A9:3 [5]", 0, DATATYPE_CHAR, 0, C::Valid, DATATYPE_CHAR_ARRAY, 5, 0xFFFF, 1},
    {u"A9:2/10", 0, -1, -1, C::Valid, DATATYPE_STRING, 10, 0xFFFF, 2},
    {u"A9:2/0", 0, -1, -1, C::ArraySize},
    {u"A9:2/231", 0, -1, -1, C::Range},
    {u"A9:999/2", 0, -1, -1, C::Valid, DATATYPE_STRING, 2, 0xFFFF, 999},
    {u"A9:999/3", 0, -1, -1, C::Range},
    {u"A9:2/10", 0, DATATYPE_CHAR, -1, C::DataType},
    {u"ST9:5", 0, -1, -1, C::Valid, DATATYPE_STRING, 84, 0xFFFF, 5},
    {u"ST9:5 [2]", 0, -1, -1, C::NoArrays},
    // Slot I/O on model 0: slot 2's second word follows slot 1's one word.
    {u"I:2.1", 0, -1, -1, C::Valid, DATATYPE_WORD, 2, 0xFFFF, 2},
    {u"I:2.2", 0, -1, -1, C::Range},
    {u"I:3.0", 0, -1, -1, C::Range},
    {u"I:0.0", 0, -1, -1, C::Range},
    {u"I1:1.0/3", 0, -1, -1, C::Valid, DATATYPE_BOOLEAN, 2, 0x0008, 0},
    {u"I2:1.0", 0, -1, -1, C::Range},
    {u"I:17/17", 1, -1, -1, C::Valid, DATATYPE_BOOLEAN, 2, 0x8000, 15},
    {u"I:2.1", 1, -1, -1, C::Syntax},
    {u"I:1 [2]", 1, -1, -1, C::NoArrays},
};

INSTANTIATE_TEST_SUITE_P(Addresses, TableCheck, ::testing::ValuesIn(kCases));

// A block holds as many whole elements as fit the request. With 64 bytes N7 gets 32 words, so
// element 120 is in block 3, which starts at 96, at byte 24 * 2 = 48. T4 gets ten 6-byte elements,
// hence 60, and its offset points to the element, not the member. Strings get one block each.
// A9:65 starts its block at character 64 and has offset 0, that of the word holding it.
TEST(TableCheckBlocks, PlacesTagsInBlocksOfTheRequestSize) {
  struct Placement {
    const char16_t* text;
    int requestSize;
    int blockSize;
    int blockNumber;
    int blockOffset;
    int blockStart;
  } cases[] = {
      {u"N7:0", 230, 230, 0, 0, 0},     {u"N7:115", 230, 230, 1, 0, 115}, {u"N7:120", 64, 64, 3, 48, 96},
      {u"T4:10.ACC", 64, 60, 1, 0, 10}, {u"T4:3.DN", 230, 228, 0, 18, 0}, {u"ST9:7", 230, 84, 7, 0, 7},
      {u"A9:65", 64, 64, 1, 0, 64},     {u"A9:3/4", 64, 64, 0, 6, 0},
  };
  for (const Placement& c : cases) {
    PcccTableDevice d = Device(1, c.requestSize);
    // Fresh for each row: validation writes its result here, and a type left from the row before
    // would be taken as a request.
    int type = -1;
    int writable = -1;
    PcccTableAddress out;
    ASSERT_EQ(ValidateTableAddress(c.text, d, type, writable, out), C::Valid);
    // Narrows the first three characters for the failure message, so every text needs at least
    // three.
    EXPECT_EQ(out.blockSize, c.blockSize) << std::string(c.text, c.text + 3);
    EXPECT_EQ(out.blockNumber, c.blockNumber);
    EXPECT_EQ(out.address.blockOffset, c.blockOffset);
    EXPECT_EQ(out.address.blockStart, c.blockStart);
  }
}

}  // namespace
}  // namespace nx::pccc
