/*
 * Checks ParsePcccAddress, first over a table of texts and then over longer cases on one reused
 * address. A table row gives the text, the syntax rules and the model, then the verdict and the
 * numbers expected, which the parameterized test compares. The second test covers what the table
 * has no columns for: letters, sub-element, array sizes and the numbers as typed. Both set the
 * model before parsing, since it decides how I/O addresses are read.
 */
#include "drivers/protocols/pccc/address.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::pccc {
namespace {

// Two letters, octal I/O on model 2, slot I/O on model 0 only, no "W", no '_'.
constexpr PcccSyntax kCardSyntax{2, 2, 0x1u, false, false};

// A row may stop early: the defaults then expect no file number, element or bit (-1) and slot word
// 0. For "N7" the -1 is itself the point, a file without an element.
struct SyntaxCase {
  const char16_t* text;
  const PcccSyntax* syntax;
  int model;
  bool ok;
  int fileNumber = -1;
  int element = -1;
  int bit = -1;
  int slotWord = 0;
};

class AddressSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(AddressSyntax, ReadsFieldsOrFails) {
  const SyntaxCase& c = GetParam();
  PcccAddress a;
  // The model is an input that the reset must leave alone: under kCardSyntax, I:3.1 parses on
  // model 0 and fails on model 1.
  a.model = c.model;
  a.element = 77;  // every field is reset before parsing
  ASSERT_EQ(ParsePcccAddress(c.text, *c.syntax, a), c.ok);
  // After a refused text only the verdict counts; the fields are not compared.
  if (!c.ok) return;
  EXPECT_EQ(a.model, c.model);
  EXPECT_EQ(a.fileNumber, c.fileNumber);
  EXPECT_EQ(a.element, c.element);
  EXPECT_EQ(a.bit, c.bit);
  EXPECT_EQ(a.slotWord, c.slotWord);
}

// B3/35 names no element, so 35 / 16 gives element 2 and 35 % 16 gives bit 3; 12345 likewise gives
// 771 and 9. Octal 077 is 63 and octal 17 is 15, while N7:18 stays decimal even on the octal
// model.
const SyntaxCase kSyntaxCases[] = {
    {u"N7:0", &kSerialSyntax, 4, true, 7, 0},
    {u"n7:12", &kSerialSyntax, 4, true, 7, 12},
    // A bit past 15 moves into the following words.
    {u"N7:0/16", &kSerialSyntax, 4, true, 7, 1, 0},
    {u"N7:0/20", &kSerialSyntax, 4, true, 7, 1, 4},
    {u"B3/15", &kSerialSyntax, 4, true, 3, 0, 15},
    {u"B3/16", &kSerialSyntax, 4, true, 3, 1, 0},
    {u"B3/35", &kSerialSyntax, 4, true, 3, 2, 3},
    {u"B3/123456", &kSerialSyntax, 4, false},
    {u"B3/12345", &kSerialSyntax, 4, true, 3, 771, 9},
    // PLC-5 O and I are octal, elements and bits.
    {u"O:077/17", &kSerialSyntax, 7, true, -1, 63, 15},
    {u"O:08", &kSerialSyntax, 7, false},
    {u"I/17", &kSerialSyntax, 7, true, -1, 0, 15},
    {u"O:17/17", &kCardSyntax, 2, true, -1, 15, 15},
    {u"O:18", &kCardSyntax, 2, false},
    {u"N7:18", &kCardSyntax, 2, true, 7, 18},
    // Slot I/O: element is the slot; a bit past 15 moves into the slot's next words.
    {u"I:3.1/2", &kSerialSyntax, 4, true, -1, 3, 2, 1},
    {u"I:3.1/20", &kSerialSyntax, 4, true, -1, 3, 4, 2},
    {u"I:3.1", &kSerialSyntax, 1, false},
    {u"I:3.1", &kCardSyntax, 0, true, -1, 3, -1, 1},
    {u"I:3.1", &kCardSyntax, 1, false},
    {u"I:3.", &kCardSyntax, 0, false},
    // Texts that end too early.
    {u"", &kSerialSyntax, 4, false},
    {u"N", &kSerialSyntax, 4, false},
    {u"N7:", &kSerialSyntax, 4, false},
    {u"B3/", &kSerialSyntax, 4, false},
    {u"N7:0[", &kSerialSyntax, 4, false},
    {u"N7:0[3][", &kSerialSyntax, 4, false},
    {u"N7:0[3][4", &kSerialSyntax, 4, false},
    {u"N7:0[0]", &kSerialSyntax, 4, false},
    {u"N7:0[]", &kSerialSyntax, 4, false},
    {u"N7", &kSerialSyntax, 4, true, 7, -1},
    {u"ST", &kSerialSyntax, 4, true, -1, -1},
    // Letters: three for the serial syntax, two for the card's.
    {u"HSC:0.ACC", &kSerialSyntax, 0, true, -1, 0},
    {u"HSC:0.ACC", &kCardSyntax, 0, false},
    {u"N7A:0", &kSerialSyntax, 4, false},
    {u"7:0", &kSerialSyntax, 4, false},
    {u"N7:0 x", &kSerialSyntax, 4, false},
    {u"RTC:0._SET", &kSerialSyntax, 0, true, -1, 0},
    {u"RTC:0._SET", &kCardSyntax, 0, false},
    {u"T4:0.ABCDE", &kSerialSyntax, 4, false},
    {u"T4:0.ACC  ", &kSerialSyntax, 4, true, 4, 0},
    {u"ST9:0W", &kSerialSyntax, 4, true, 9, 0},
    {u"ST9:0W", &kCardSyntax, 0, false},
    {u"N9:0W", &kSerialSyntax, 4, false},
    // Numbers past every limit stop growing rather than overflowing.
    {u"N99999999999:99999999999", &kSerialSyntax, 4, true, 1000000, 1000000},
};

INSTANTIATE_TEST_SUITE_P(Texts, AddressSyntax, ::testing::ValuesIn(kSyntaxCases));

TEST(AddressSyntax, KeepsSubElementsArraysAndTypedNumbers) {
  PcccAddress a;
  // Set once for all the parses below, because each parse keeps the model.
  a.model = 4;
  ASSERT_TRUE(ParsePcccAddress(u"t4:1.acc", kSerialSyntax, a));
  EXPECT_EQ(a.fileLetter1, u'T');
  // Letters are raised to upper case and packed with the first one highest: 0x41, 0x43, 0x43.
  EXPECT_EQ(a.subElementName, 0x414343u);
  EXPECT_EQ(a.subElementName, PackSubElement("ACC"));

  ASSERT_TRUE(ParsePcccAddress(u"N7:10 [4][8]", kSerialSyntax, a));
  EXPECT_EQ(a.arrayRows, 4);
  EXPECT_EQ(a.arrayColumns, 8);
  EXPECT_EQ(a.oneDimensional, 0);

  // A single bracket counts columns in one row; the flag keeps [33] apart from [1][33].
  ASSERT_TRUE(ParsePcccAddress(u"N7:10 [ 33 ]", kSerialSyntax, a));
  EXPECT_EQ(a.arrayRows, 1);
  EXPECT_EQ(a.arrayColumns, 33);
  EXPECT_EQ(a.oneDimensional, 1);

  ASSERT_TRUE(ParsePcccAddress(u"A9:2/10", kSerialSyntax, a));
  EXPECT_EQ(a.bitAsTyped, 10);
  EXPECT_EQ(a.elementAsTyped, 2);

  // The typed numbers escape the folding: bit and element become 3 and 2, yet 35 stays readable
  // and -1 tells that no element was written.
  ASSERT_TRUE(ParsePcccAddress(u"B3/35", kSerialSyntax, a));
  EXPECT_EQ(a.bitAsTyped, 35);
  EXPECT_EQ(a.elementAsTyped, -1);

  ASSERT_TRUE(ParsePcccAddress(u"ST9:0W", kSerialSyntax, a));
  EXPECT_EQ(a.keepWrittenString, 1);
  EXPECT_EQ(a.fileLetter2, u'T');

  ASSERT_TRUE(ParsePcccAddress(u"CS1:3", kSerialSyntax, a));
  EXPECT_EQ(a.fileLetter2, u'S');
  EXPECT_EQ(a.fileNumber, 1);
}

}  // namespace
}  // namespace nx::pccc
