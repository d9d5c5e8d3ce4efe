/*
 * Runs address texts through ParsePcccAddress and compares the result with literal expectations. A
 * table-driven test passes the model, requested type and access with each text; a row that expects
 * code 0 goes on to compare the chosen type and the placement, and any other row stops at the
 * code. Type and access are handed over as variables the parser may rewrite, so each run starts
 * from fresh copies. Two plain tests add the write and function-file flags, the number of rows per
 * model's file table and the packing of a block key.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_address.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"

namespace nx::cipnet {
namespace {

// Must differ from every value a row can expect: 0 is a real expectation for file, element, block,
// offset and count, so it cannot mean "skip".
constexpr int kAny = -2;  // not checked
constexpr int D = DATATYPE_DEFAULT;

// Filled by position, so the field order is the column order of kCases and a new field belongs at
// the end. Columns left off a row keep kAny and are not compared.
struct Case {
  const char16_t* text;
  int model;
  // The type asked for. With DATATYPE_DEFAULT the parser picks one, as WORD for N7:0 or BOOLEAN
  // for N7:0/3; asking WORD for N7:0/3 expects code 2 instead.
  int type;
  int access;
  // The expected return value; 0 means the address was accepted, and only then do the columns
  // after it count.
  int code;
  int outType = kAny;
  int file = kAny;
  int element = kAny;
  int size = kAny;
  int mask = kAny;
  int block = kAny;
  // Bytes from the start of the block: N7:115 is at 115 * 2 = 230, the last word that fits in a
  // block of 232.
  int offset = kAny;
  // Words for the numeric arrays, characters for strings and character arrays: four LONG elements
  // expect 8. A scalar such as N7:0 expects 0, not 1.
  int count = kAny;
};

// Narrows each char16_t to a char for the failure messages, which keeps the text intact only while
// the addresses are plain ASCII.
std::string Name(const Case& c) { return std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)); }

class PcccAddressCheck : public ::testing::TestWithParam<Case> {};

TEST_P(PcccAddressCheck, GivesCodeTypeAndPlacement) {
  const Case& c = GetParam();
  // Slot 1 holds 4 input words, slot 2 two, slot 3 is empty.
  pccc::SlcSlotTable slots{};
  // Index 0 is slot 1. The second number counts input words and the third output words, so I:2.1
  // is element 4 + 1 = 5, while I:2.2 lies past the two words of slot 2 and O:2.0 finds no output
  // words there.
  slots[0] = {1, 4, 4};
  slots[1] = {2, 2, 0};
  const PcccDevice device{c.model, 232, slots};
  int type = c.type;
  int access = c.access;
  pccc::PcccTableAddress out;
  // An assertion rather than an expectation, so a wrong code ends the row before a half-filled
  // result is compared.
  ASSERT_EQ(ParsePcccAddress(c.text, device, type, access, out), c.code) << Name(c);
  if (c.code != 0) return;
  const pccc::PcccAddress& a = out.address;
  // Takes the expected value first and skips it when it is kAny; the other comparisons still run
  // after one fails.
  const auto check = [&](int want, int got, const char* what) {
    if (want != kAny) {
      EXPECT_EQ(got, want) << Name(c) << ": " << what;
    }
  };
  check(c.outType, type, "type");
  check(c.file, a.frameFileNumber, "file");
  check(c.element, a.frameElement, "element");
  check(c.size, a.readSize, "size");
  check(c.mask, a.bitMask, "mask");
  check(c.block, out.blockNumber, "block");
  check(c.offset, a.blockOffset, "offset");
  check(c.count, static_cast<int>(PcccValueCount(out)), "count");
  // Rows may pass -1 for access, but an accepted address has to come back with a definite 0 or 1.
  EXPECT_TRUE(access == 0 || access == 1);
}

constexpr int kSlc = kEniSlcModular;
constexpr int kPlc5 = kDhPlusPlc5;
constexpr int kMl = kEniMicroLogix;

// Worked rows: N7:200 starts at byte 400 = 1 * 232 + 168, hence block 1, offset 168. B3/17 is word
// 1, bit 1, mask 0x0002. On a PLC-5 I:017/17 is octal, word 15 and bit 15, mask 0x8000, but N7:18
// stays decimal. A9:3 is the second character of word 1, the low byte on the SLC and the high byte
// on the PLC-5. N7:999 fits as a WORD but not as a LONG, which would need word 1000.
const Case kCases[] = {
    // text, model, type, access, code, type, file, element, size, mask, block, offset, count
    {u"N7:0", kSlc, D, -1, 0, DATATYPE_WORD, 7, 0, 2, 0xFFFF, 0, 0, 0},
    {u"N7:200", kSlc, D, -1, 0, DATATYPE_WORD, 7, 200, 2, 0xFFFF, 1, 168},
    {u"n7:115", kSlc, D, -1, 0, DATATYPE_WORD, 7, 115, 2, 0xFFFF, 0, 230},
    {u"N8:0", kSlc, D, -1, 5},
    {u"N9:0", kSlc, D, -1, 0, DATATYPE_WORD, 9},
    {u"N1000:0", kSlc, D, -1, 5},
    {u"N3:0", kPlc5, D, -1, 0, DATATYPE_WORD, 3},
    {u"X7:0", kSlc, D, -1, 6},
    {u"N7:0", kControlLogix, D, -1, 4},
    {u"N7:0", kEniCompactLogix, D, -1, 4},
    {u"N7:", kSlc, D, -1, 1},
    // Bits carry into the following words.
    {u"B3/17", kSlc, D, -1, 0, DATATYPE_BOOLEAN, 3, 1, 2, 0x0002},
    {u"N7:0/16", kSlc, D, -1, 0, DATATYPE_BOOLEAN, 7, 1, 2, 0x0001},
    {u"N7:0/3", kSlc, DATATYPE_WORD, -1, 2},
    {u"N7:0", kSlc, DATATYPE_BOOLEAN, -1, 1},
    {u"N7:0/123456", kSlc, D, -1, 1},
    // Timers: no element form on the PLC-5, the ACC word elsewhere.
    {u"T4:0", kPlc5, D, -1, 6},
    {u"T4:0", kSlc, D, -1, 0, DATATYPE_WORD, 4, 0, 6, 0xFFFF},
    {u"T4:0", kMl, D, -1, 0, DATATYPE_WORD, 4, 0, 6},
    {u"T4:0.ACC", kPlc5, D, -1, 0, DATATYPE_WORD, 4, 0, 6},
    {u"T4:0.AC C", kSlc, D, -1, 0, DATATYPE_WORD, 4, 0, 6},
    {u"T4:0.DN", kSlc, D, -1, 0, DATATYPE_BOOLEAN, 4, 0, 6, 0x2000},
    {u"T4:0.DN", kSlc, D, 1, 3},
    {u"T4:0.XX", kSlc, D, -1, 6},
    {u"T4:0[2]", kSlc, D, -1, 8},
    {u"R6:0", kSlc, D, -1, 6},
    {u"BT9:0.EN", kPlc5, D, 1, 0, DATATYPE_BOOLEAN, 9, 0, 10, 0x8000},
    {u"MG9:0.DN", kSlc, D, -1, 0, DATATYPE_BOOLEAN, 9, 0, 48, 0x2000},
    {u"PD9:0.KP", kPlc5, D, -1, 0, DATATYPE_FLOAT, 9, 0, 164},
    {u"D9:0", kSlc, D, -1, 6},
    // The image files: a fixed number; octal on the PLC-5, slots on the SLC modular.
    {u"O0:0", kMl, D, -1, 0, DATATYPE_WORD, 0, 0},
    {u"O:0", kMl, D, -1, 0, DATATYPE_WORD, 0, 0},
    {u"O:2.0", kSlc, D, -1, 5},
    {u"O:1.3", kSlc, D, -1, 0, DATATYPE_WORD, 0, 3},
    {u"O1:0", kMl, D, -1, 5},
    {u"I:2.1", kSlc, D, -1, 0, DATATYPE_WORD, 1, 5},
    {u"I:2.2", kSlc, D, -1, 5},
    {u"I:3.0", kSlc, D, -1, 5},
    {u"I:0", kSlc, D, -1, 5},
    {u"I:31", kSlc, D, -1, 5},
    {u"I:1.0/17", kSlc, D, -1, 0, DATATYPE_BOOLEAN, 1, 1, 2, 0x0002},
    {u"I:1.0", kPlc5, D, -1, 1},
    {u"I:1.0", kEniSlcFixed, D, -1, 1},
    {u"I:1.0", kMl, D, -1, 1},
    {u"I:017/17", kPlc5, D, -1, 0, DATATYPE_BOOLEAN, 1, 15, 2, 0x8000},
    {u"I:017/17", kEniPlc5, D, -1, 0, DATATYPE_BOOLEAN, 1, 15},
    {u"I:0/20", kControlNetPlc5C, D, -1, 0, DATATYPE_BOOLEAN, 1, 1, 2, 0x0001},
    {u"I:018", kPlc5, D, -1, 1},
    {u"N7:18", kPlc5, D, -1, 0, DATATYPE_WORD, 7, 18},
    // Arrays: words of the request, never placed in a block.
    {u"N7:0[10]", kSlc, DATATYPE_WORD, -1, 0, DATATYPE_WORD_ARRAY, 7, 0, 20, kAny, kAny, kAny, 10},
    {u"N7:0 [2] [5]", kSlc, DATATYPE_WORD, -1, 0, DATATYPE_WORD_ARRAY, 7, 0, 20, kAny, kAny, kAny, 10},
    {u"N7:0[0]", kSlc, D, -1, 1},
    {u"N7:0[200]", kSlc, D, -1, 7},
    {u"N7:0[10]", kSlc, DATATYPE_BOOLEAN, -1, 8},
    {u"N7:995[10]", kSlc, D, -1, 5},
    {u"N7:0[4]", kSlc, DATATYPE_LONG, -1, 0, DATATYPE_LONG_ARRAY, 7, 0, 16, kAny, kAny, kAny, 8},
    {u"N7:999", kSlc, DATATYPE_LONG, -1, 5},
    {u"N7:999", kSlc, DATATYPE_WORD, -1, 0, DATATYPE_WORD, 7, 999},
    {u"L9:0", kMl, D, -1, 0, DATATYPE_DWORD, 9, 0, 4},
    {u"L9:0", kSlc, D, -1, 6},
    {u"F8:1", kSlc, DATATYPE_WORD, -1, 2},
    // The A file: strings from a word, characters in the byte order of the model.
    {u"A9:0/10", kSlc, D, -1, 0, DATATYPE_STRING, 9, 0, 10, 0xFFFF, kAny, kAny, 10},
    {u"A9:5/20", kPlc5, D, -1, 0, DATATYPE_STRING, 9, 5, 20, 0xFFFF, kAny, kAny, 20},
    {u"A9:0/0", kSlc, D, -1, 7},
    {u"A9:3", kSlc, D, -1, 0, DATATYPE_CHAR, 9, 1, 2, 0x00FF},
    {u"A9:3", kPlc5, D, -1, 0, DATATYPE_CHAR, 9, 1, 2, 0xFF00},
    {u"A9:2", kSlc, D, -1, 0, DATATYPE_CHAR, 9, 1, 2, 0xFF00},
    {u"A9:1[4]", kSlc, DATATYPE_CHAR, -1, 3},
    {u"A9:1[4]", kSlc, DATATYPE_CHAR, 0, 0, DATATYPE_CHAR_ARRAY, 9, 0, 4, kAny, kAny, kAny, 4},
    {u"A9:0", kMicroLogix1100, D, -1, 6},
    // Strings are read by themselves.
    {u"ST9:0", kSlc, D, -1, 0, DATATYPE_STRING, 9, 0, 84, kAny, kAny, kAny, 84},
    {u"ST9:0/5", kSlc, D, -1, 1},
    {u"ST9:0W", kSlc, D, -1, 1},
    // Function files of the MicroLogix.
    {u"CS0:5", kMl, D, -1, 0, DATATYPE_WORD, 72, 5, 2, 0xFFFF, 0, 10},
    {u"CS1:5", kMicroLogix1100, D, -1, 0, DATATYPE_WORD, 72, 5, 2, 0xFFFF, 0, 10},
    {u"CS1:20", kMl, D, -1, 0, DATATYPE_WORD, 72, 20, 2, 0xFFFF, 1, 2},
    {u"CS2:0", kMl, D, -1, 5},
    {u"CS:0", kMl, D, -1, 5},
    {u"CS0:0", kSlc, D, -1, 6},
    {u"IOS7:3", kMl, D, -1, 0, DATATYPE_WORD, 106, 3},
    {u"RTC:0.HR", kMicroLogix1400, D, -1, 0, DATATYPE_WORD, 228, 0, 16, 0xFFFF, 0, 0},
    {u"RTC:0._SET", kMl, D, 1, 0, DATATYPE_BOOLEAN, 228, 0, 16, 0xFFFF},
    {u"RTC:0", kMl, D, 1, 3},
    {u"RTC:0.DS", kMl, D, 1, 3},
    {u"HSC:0.ACC", kMl, DATATYPE_LONG, 0, 0, DATATYPE_LONG, 224, 0, 36},
    {u"HSC:0.ACC", kMl, DATATYPE_WORD, 0, 2},
    {u"HSC:0.ACC", kMl, D, 1, 3},
    {u"HSC:0.HIP", kMl, D, 1, 0, DATATYPE_DWORD, 224, 0, 36},
    {u"HSC1:0.HIP", kMl, D, -1, 5},
};

// Makes one test per row. The generated names carry only an index, so the row is recognised by the
// address text in the failure message.
INSTANTIATE_TEST_SUITE_P(Addresses, PcccAddressCheck, ::testing::ValuesIn(kCases));

// Covers what the case table leaves out: the instance of a function file, whether a write has to
// be masked, and the block size.
TEST(PcccAddressFlags, FunctionFilesAndWritesTheirWay) {
  struct Flags {
    const char16_t* text;
    int model;
    int access;
    int instance;
    bool functionFile;
    // True where a write changes part of a word: bit 17 of B3, or one character of an A file.
    // T4:0.PRE is a whole word, yet expects it on the PLC-5 and not on the SLC.
    bool maskedWrite;
    // The 232-byte limit rounded down to whole elements: a timer takes 6 bytes, so 38 of them give
    // 228, and one PD element gives 164. CS keeps 38, which is why CS1:20 at byte 40 falls in
    // block 1, offset 2.
    int blockSize;
  } cases[] = {
      {u"CS0:5", kMl, -1, 0, true, false, 38},        {u"CS1:5", kMl, -1, 1, true, false, 38},
      {u"RTC:0.HR", kMl, -1, 0, true, false, 16},     {u"B3/17", kSlc, -1, 0, false, true, 232},
      {u"T4:0.PRE", kPlc5, -1, 0, false, true, 228},  {u"T4:0.PRE", kSlc, -1, 0, false, false, 228},
      {u"A9:3", kSlc, -1, 0, false, true, 232},       {u"N7:0", kSlc, 1, 0, false, false, 232},
      {u"PD9:0.SP", kPlc5, -1, 0, false, false, 164},
  };
  // Left zeroed, since no row here addresses an input or output image.
  pccc::SlcSlotTable slots{};
  for (const Flags& c : cases) {
    int type = D;
    int access = c.access;
    pccc::PcccTableAddress out;
    ASSERT_EQ(ParsePcccAddress(c.text, PcccDevice{c.model, 232, slots}, type, access, out), 0);
    EXPECT_EQ(out.address.functionFileInstance, c.instance) << std::u16string(c.text).size();
    EXPECT_EQ(out.address.isFunctionFile != 0, c.functionFile);
    EXPECT_EQ(out.readModifyWrite, c.maskedWrite);
    EXPECT_EQ(out.blockSize, c.blockSize);
  }
}

// Pins the row counts, so adding or dropping a file type for a model group has to be matched here.
TEST(PcccAddressTables, EachModelGroupHasItsRows) {
  EXPECT_EQ(PcccFileTable(kDhPlusPlc5).size(), 100u);
  EXPECT_EQ(PcccFileTable(kControlNetPlc5C).size(), 100u);
  EXPECT_EQ(PcccFileTable(kDhPlusSlc504).size(), 81u);
  EXPECT_EQ(PcccFileTable(kEniSlcFixed).size(), 78u);
  EXPECT_EQ(PcccFileTable(kMicroLogix1400).size(), 132u);
  EXPECT_EQ(PcccFileTable(kMicroLogix1100).size(), 131u);
  // A model without data-table files yields an empty table, not an error.
  EXPECT_TRUE(PcccFileTable(kSoftLogix).empty());
  // The third argument fills the low 12 bits, the second the 10 bits above and the first starts at
  // bit 22. The second must therefore stay below 1024 to keep keys distinct.
  EXPECT_EQ(NumberedBlockKey(3, 7, 1), (3u << 22) | (7u << 12) | 1u);
}

}  // namespace
}  // namespace nx::cipnet
