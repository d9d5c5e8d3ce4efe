// The card driver's address checks on its SLC and PLC-5 tables.
#include "drivers/ab_pccc/cardnet/addresses.h"

#include <gtest/gtest.h>

#include "drivers/ab_pccc/cardnet/models.h"

namespace nx::cardnet {
namespace {

using C = pccc::AddressCode;

constexpr int kModular = kModelSlcModular;
constexpr int kFixed = kModelSlcFixed;
constexpr int kPlc5 = kModelPlc5;

// One address check and its expected result. The first five fields are the input and the code; the
// others, in the order of the declarations, are compared only when the code is Valid, so a row for
// a refused address stops after its code.
struct Case {
  const char16_t* text;
  int model;
  int dataType;
  int writable;
  C code;
  int outType = DATATYPE_DEFAULT;
  // For slot I/O this is the word's place in the whole input or output file, not its number within
  // the slot.
  int element = 0;  // frameElement
  int bitMask = 0;
  int subOffset = 0;
  int fileNumber = 0;  // frameFileNumber
  int readSize = 0;
};

class CardAddress : public ::testing::TestWithParam<Case> {};

// Runs one row through CheckCardAddress, which reads the requested type and write access and may
// replace them. With a type of -1 the address itself decides: N7:0 comes back as DATATYPE_WORD.
TEST_P(CardAddress, GivesCodeAndFields) {
  const Case& c = GetParam();
  // Slots 1 and 2 hold 1 and 2 input words, slot 3 one output word, slot 4 is empty.
  pccc::SlcSlotTable slots{};
  // The index is the slot number less one, and the last two numbers of an entry are its input and
  // output words.
  slots[0] = {0, 1, 0};
  slots[1] = {2, 2, 0};
  slots[2] = {3, 0, 1};
  // This is slot 5, with four input words. I:5.3 is word 6 of the input file: 1 + 2 words from
  // slots 1 and 2, none from slots 3 and 4, then word 3 of its own.
  slots[4] = {39, 4, 0};
  // The 230 is the limit in bytes that the array rows meet: [4][8] words take 64 bytes and pass,
  // while [116] words take 232 and give ArraySize.
  const CardAddressDevice device{c.model, 230, slots};
  // Copies, because the check changes both through references and the row is const.
  int type = c.dataType;
  int writable = c.writable;
  pccc::PcccTableAddress out;
  ASSERT_EQ(CheckCardAddress(c.text, device, type, writable, out), c.code);
  // For a refused address the output fields are not looked at, so the test promises nothing about
  // them.
  if (c.code != C::Valid) return;
  EXPECT_EQ(type, c.outType);
  EXPECT_EQ(out.address.frameElement, c.element);
  EXPECT_EQ(out.address.bitMask, c.bitMask);
  EXPECT_EQ(out.address.subElementOffset, c.subOffset);
  EXPECT_EQ(out.address.frameFileNumber, c.fileNumber);
  EXPECT_EQ(out.address.readSize, c.readSize);
}

// The numbers follow from the address text. PLC-5 words are octal: I:277 is 2 * 64 + 7 * 8 + 7 =
// 191. A bit past 15 moves on to a later word, so N7:0/16 is bit 0 of word 1. A timer is read
// whole, 6 bytes, with PRE at byte 2 and ACC at byte 4. A character address counts bytes, so A9:3
// lies in word 1 and its mask picks the half.
const Case kCases[] = {
    // Slot I/O on the modular SLC only: I:3.1 is the word after slots 1 and 2's three.
    {u"I:2.1", kModular, -1, -1, C::Valid, DATATYPE_WORD, 2, 0xFFFF, 0, 1, 2},
    {u"I:5.3/15", kModular, -1, -1, C::Valid, DATATYPE_BOOLEAN, 6, 0x8000, 0, 1, 2},
    {u"I:3.0", kModular, -1, -1, C::Range},
    {u"O:3.0", kModular, -1, -1, C::Valid, DATATYPE_WORD, 0, 0xFFFF, 0, 0, 2},
    {u"I:4.0", kModular, -1, -1, C::Range},
    {u"I:31.0", kModular, -1, -1, C::Range},
    {u"I:3.1", kFixed, -1, -1, C::Syntax},
    {u"I:3", kFixed, -1, -1, C::Valid, DATATYPE_WORD, 3, 0xFFFF, 0, 1, 2},
    // PLC-5 I/O is octal.
    {u"O:17/17", kPlc5, -1, -1, C::Valid, DATATYPE_BOOLEAN, 15, 0x8000, 0, 0, 2},
    {u"O:18", kPlc5, -1, -1, C::Syntax},
    {u"I:277", kPlc5, -1, -1, C::Valid, DATATYPE_WORD, 191, 0xFFFF, 0, 1, 2},
    {u"I:300", kPlc5, -1, -1, C::Range},
    {u"I:1 [2]", kPlc5, -1, -1, C::NoArrays},
    // File numbers: the SLC's B files are 3 or 9-999, the PLC-5's 3-999.
    {u"B10:0", kModular, -1, -1, C::Valid, DATATYPE_WORD, 0, 0xFFFF, 0, 10, 2},
    {u"B10:0", kFixed, -1, -1, C::Valid, DATATYPE_WORD, 0, 0xFFFF, 0, 10, 2},
    {u"B10:0", kPlc5, -1, -1, C::Valid, DATATYPE_WORD, 0, 0xFFFF, 0, 10, 2},
    {u"B4:0", kModular, -1, -1, C::Range},
    {u"B4:0", kFixed, -1, -1, C::Range},
    {u"B4:0", kPlc5, -1, -1, C::Valid, DATATYPE_WORD, 0, 0xFFFF, 0, 4, 2},
    {u"N:0", kFixed, -1, -1, C::Range},
    {u"S:5", kFixed, -1, -1, C::Valid, DATATYPE_WORD, 5, 0xFFFF, 0, 2, 2},
    {u"S2:5", kFixed, -1, -1, C::Valid, DATATYPE_WORD, 5, 0xFFFF, 0, 2, 2},
    {u"S3:5", kFixed, -1, -1, C::Range},
    {u"N7:999", kFixed, -1, -1, C::Valid, DATATYPE_WORD, 999, 0xFFFF, 0, 7, 2},
    {u"N7:1000", kFixed, -1, -1, C::Range},
    {u"N7:1999", kPlc5, -1, -1, C::Valid, DATATYPE_WORD, 1999, 0xFFFF, 0, 7, 2},
    {u"N7:0/16", kFixed, -1, -1, C::Valid, DATATYPE_BOOLEAN, 1, 0x0001, 0, 7, 2},
    {u"N7:0", kFixed, DATATYPE_LONG, -1, C::Valid, DATATYPE_LONG, 0, 0xFFFF, 0, 7, 4},
    {u"N7:0", kFixed, DATATYPE_FLOAT, -1, C::DataType},
    {u"N7:0 [4][8]", kFixed, -1, -1, C::Valid, DATATYPE_WORD_ARRAY, 0, 0xFFFF, 0, 7, 64},
    {u"N7:0 [116]", kFixed, -1, -1, C::ArraySize},
    {u"F8:0", kFixed, DATATYPE_WORD, -1, C::DataType},
    {u"F8:2", kFixed, -1, -1, C::Valid, DATATYPE_FLOAT, 2, 0xFFFF, 0, 8, 4},
    {u"D9:0", kFixed, -1, -1, C::Syntax},
    {u"D9:0", kPlc5, -1, -1, C::Valid, DATATYPE_BCD, 0, 0xFFFF, 0, 9, 2},
    // Structures: T4:0 is ACC on the SLC and needs a sub-element on the PLC-5.
    {u"T4:0", kFixed, -1, -1, C::Valid, DATATYPE_WORD, 0, 0xFFFF, 4, 4, 6},
    {u"T4:0", kPlc5, -1, -1, C::Syntax},
    {u"T4:0.ACC", kPlc5, -1, -1, C::Valid, DATATYPE_WORD, 0, 0xFFFF, 4, 4, 6},
    {u"T4:1.PRE", kModular, DATATYPE_SHORT, 1, C::Valid, DATATYPE_SHORT, 1, 0xFFFF, 2, 4, 6},
    {u"T4:0.DN", kFixed, -1, -1, C::Valid, DATATYPE_BOOLEAN, 0, 0x2000, 0, 4, 6},
    {u"T4:0.DN", kFixed, -1, 1, C::ReadOnly},
    {u"C5:0", kFixed, -1, -1, C::Valid, DATATYPE_WORD, 0, 0xFFFF, 4, 5, 6},
    {u"R6:0", kFixed, -1, -1, C::Syntax},
    {u"R6:2.LEN", kFixed, -1, -1, C::Valid, DATATYPE_WORD, 2, 0xFFFF, 2, 6, 6},
    {u"T4:0.XX", kFixed, -1, -1, C::Syntax},
    {u"BT9:0.EN", kFixed, -1, -1, C::Syntax},
    {u"BT9:0.EN", kPlc5, -1, 1, C::Valid, DATATYPE_BOOLEAN, 0, 0x8000, 0, 9, 10},
    {u"MG9:3.ERR", kPlc5, -1, -1, C::Valid, DATATYPE_WORD, 3, 0xFFFF, 2, 9, 8},
    {u"PD9:0.SP", kPlc5, -1, -1, C::Valid, DATATYPE_FLOAT, 0, 0xFFFF, 4, 9, 164},
    {u"PD9:0.SP", kPlc5, DATATYPE_WORD, -1, C::DataType},
    {u"PD9:0.INI", kPlc5, -1, -1, C::Valid, DATATYPE_BOOLEAN, 0, 0x1000, 2, 9, 164},
    // Characters: A9:3 shares word 1 with A9:2; the byte masks swap on the PLC-5.
    {u"A9:3", kFixed, -1, -1, C::Valid, DATATYPE_CHAR, 1, 0x00FF, 0, 9, 2},
    {u"A9:2", kFixed, -1, -1, C::Valid, DATATYPE_CHAR, 1, 0xFF00, 1, 9, 2},
    {u"A9:3", kPlc5, -1, -1, C::Valid, DATATYPE_CHAR, 1, 0xFF00, 0, 9, 2},
    {u"A9:2", kPlc5, DATATYPE_BYTE, -1, C::Valid, DATATYPE_BYTE, 1, 0x00FF, 1, 9, 2},
    {u"A8:0", kFixed, -1, -1, C::Range},
    {u"A3:0", kPlc5, -1, -1, C::Valid, DATATYPE_CHAR, 0, 0x00FF, 1, 3, 2},
    {u"A9:3 [4]", kFixed, DATATYPE_CHAR, 1, C::ReadOnly},
    {u"A9:3 [4]", kFixed, DATATYPE_CHAR, 0, C::Valid, DATATYPE_CHAR_ARRAY, 1, 0xFFFF, 1, 9, 4},
    {u"A9:2/10", kFixed, -1, -1, C::Valid, DATATYPE_STRING, 2, 0xFFFF, 0, 9, 10},
    {u"ST9:0", kFixed, -1, -1, C::Valid, DATATYPE_STRING, 0, 0xFFFF, 0, 9, 84},
    {u"ST9:0", kFixed, DATATYPE_WORD, -1, C::DataType},
    {u"ST9:0W", kFixed, -1, -1, C::Syntax},
};

INSTANTIATE_TEST_SUITE_P(Addresses, CardAddress, ::testing::ValuesIn(kCases));

// Covers a model index with no address table, and the lookup of model names: it ignores case but
// wants the whole name, so "PLC-5" alone finds nothing.
TEST(CardAddressModels, ModelOutsideTheTableIsNotServed) {
  int type = -1;
  int writable = -1;
  pccc::PcccTableAddress out;
  EXPECT_EQ(CheckCardAddress(u"N7:0", CardAddressDevice{3, 230, {}}, type, writable, out), C::Model);
  EXPECT_EQ(ModelIndex(u"plc-5 family"), kPlc5);
  EXPECT_EQ(ModelIndex(u"PLC-5"), -1);
  EXPECT_TRUE(IsSlcModularModelName(u"SLC 500 Modular I/O"));
  EXPECT_FALSE(IsSlcModularModelName(u"SLC 500 Fixed I/O"));
}

TEST(CardAddressBlocks, KeyHoldsDeviceFileAndBlock) {
  int type = -1;
  int writable = -1;
  pccc::PcccTableAddress out;
  // A block of 128 bytes holds 64 words. Word 200 is therefore in block 200 / 64 = 3, at word 8 of
  // it, which is byte 16.
  ASSERT_EQ(CheckCardAddress(u"N7:200", CardAddressDevice{kFixed, 128, {}}, type, writable, out), C::Valid);
  EXPECT_EQ(out.blockSize, 128);
  EXPECT_EQ(out.blockNumber, 3);
  EXPECT_EQ(out.address.blockOffset, 16);
  // The key packs the driver number, the file number (below 1024) and the block number (below
  // 4096), here 21000195. A file or block number past its share would run into the field above and
  // could equal another block's key.
  EXPECT_EQ(BlockKey(5, out), (5u * 1024u + 7u) * 4096u + 3u);
}

}  // namespace
}  // namespace nx::cardnet
