/*
 * Runs address texts through CheckVirelAddress and compares the outcome with tables: first the
 * result code, canonical text, type and access, then the Modbus address, functions and row. The
 * last test checks how neighbouring rows of a model's range table merge into one range. The
 * address tests use default block sizes, on which the array limits in the first table depend.
 */
#include "drivers/plc_protocols/common/virel/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::virel {
namespace {

// A rejected address needs only its code; the last three members are compared for valid ones
// alone.
struct Case {
  Model model;
  const char16_t* text;
  int dataType;
  int access;
  int code;
  const char16_t* canonical = nullptr;  // valid addresses
  int typeAfter = 0;
  int accessAfter = 0;
};

// Asks the check to choose the type, so `typeAfter` shows the one it picked.
constexpr int D = DATATYPE_DEFAULT;
// Leaves the access to the check: X17 then becomes read only, whereas asking for read and write is
// refused.
constexpr int kAny = kAccessDriverChooses;

TEST(VirelAddressTest, ChecksTheAddressTable) {
  // Many rows come in pairs on either side of a limit. X numbers are octal, so X78 is a syntax
  // error and X377 is followed by X400. D4990.32H needs 16 registers and would end at D5005,
  // beyond the range. A double takes two four-byte counters, so C254 fits and C255 does not.
  // Counter bits are accepted only when read-only access is asked for, while T5.4 may be written.
  // A scalar type with array brackets comes back as the array type, and spellings such as "d 100",
  // "TO3" and "MO5" come back as "D100", "To3" and "M5".
  const Case cases[] = {
      // Types from the ranges, counters and bits.
      {Model::R1, u"D100", D, kAny, kAddressValid, u"D100", DATATYPE_WORD, kAccessReadWrite},
      {Model::R3, u"d 100", D, kAny, kAddressValid, u"D100", DATATYPE_WORD, kAccessReadWrite},
      {Model::R1, u"C210", D, kAny, kAddressValid, u"C210", DATATYPE_DWORD, kAccessReadWrite},
      {Model::R1, u"C210", DATATYPE_SHORT, kAny, kAddressBadDataType},
      {Model::R1, u"C210.31", D, kAccessReadOnly, kAddressValid, u"C210.31", DATATYPE_BOOLEAN, kAccessReadOnly},
      {Model::R1, u"C210.5", D, kAny, kAddressReadOnly},
      {Model::R1, u"C210.5", D, kAccessReadWrite, kAddressReadOnly},
      {Model::R1, u"C100.16", D, kAny, kAddressOutOfRange},
      {Model::R1, u"T5.4", D, kAny, kAddressValid, u"T5.4", DATATYPE_BOOLEAN, kAccessReadWrite},
      // Octal inputs and outputs.
      {Model::R1, u"X8", D, kAny, kAddressSyntaxError},
      {Model::R1, u"X78", D, kAny, kAddressSyntaxError},
      {Model::R1, u"X17", D, kAny, kAddressValid, u"X17", DATATYPE_BOOLEAN, kAccessReadOnly},
      {Model::R1, u"X17", D, kAccessReadWrite, kAddressReadOnly},
      {Model::R4, u"X377", D, kAny, kAddressValid, u"X377", DATATYPE_BOOLEAN, kAccessReadOnly},
      {Model::R4, u"X400", D, kAny, kAddressOutOfRange},
      {Model::R1, u"Y200", D, kAny, kAddressOutOfRange},
      // Strings.
      {Model::R1, u"d100.10h", D, kAny, kAddressValid, u"D100.10H", DATATYPE_STRING, kAccessReadWrite},
      {Model::R1, u"D100.10L", DATATYPE_STRING, kAny, kAddressValid, u"D100.10L", DATATYPE_STRING, kAccessReadWrite},
      {Model::R1, u"D100.33H", D, kAny, kAddressOutOfRange},
      {Model::R1, u"D100.3H", D, kAny, kAddressSyntaxError},
      {Model::R1, u"D100.0L", D, kAny, kAddressSyntaxError},
      {Model::R1, u"T5.4H", D, kAny, kAddressSyntaxError},
      {Model::R1, u"D100", DATATYPE_STRING, kAny, kAddressBadDataType},
      {Model::R1, u"D4990.32H", D, kAny, kAddressOutOfRange},
      // Bits only after register letters.
      {Model::R1, u"M5.2", D, kAny, kAddressSyntaxError},
      {Model::R1, u"To5.2", D, kAny, kAddressSyntaxError},
      // Arrays.
      {Model::R1, u"D100[10]", DATATYPE_WORD_ARRAY, kAny, kAddressValid, u"D100 [10]", DATATYPE_WORD_ARRAY,
       kAccessReadWrite},
      {Model::R1, u"D100[2][5]", DATATYPE_WORD, kAny, kAddressValid, u"D100 [2][5]", DATATYPE_WORD_ARRAY,
       kAccessReadWrite},
      {Model::R1, u"D100[0]", D, kAny, kAddressSyntaxError},
      {Model::R1, u"D100[10", D, kAny, kAddressSyntaxError},
      {Model::R1, u"D100[]", D, kAny, kAddressSyntaxError},
      {Model::R1, u"D100.5[2]", D, kAny, kAddressSyntaxError},
      {Model::R1, u"D100[13]", D, kAny, kAddressBadArraySize},  // 26 bytes, holding block 12
      {Model::R1, u"M0[300]", D, kAny, kAddressBadArraySize},   // output block 256
      {Model::R1, u"M4090[8]", D, kAny, kAddressBadArraySize},  // past M4095
      {Model::R1, u"Y0[16]", D, kAny, kAddressValid, u"Y0 [16]", DATATYPE_BOOLEAN_ARRAY, kAccessReadWrite},
      {Model::R1, u"C200[3]", DATATYPE_DWORD, kAny, kAddressValid, u"C200 [3]", DATATYPE_DWORD_ARRAY, kAccessReadWrite},
      {Model::R1, u"D100[2]", DATATYPE_BOOLEAN, kAny, kAddressBadDataType},
      // Wide values at the end of a range.
      {Model::R1, u"D4999", DATATYPE_DOUBLE, kAny, kAddressOutOfRange},
      {Model::R1, u"D4090", DATATYPE_LONG, kAny, kAddressValid, u"D4090", DATATYPE_LONG, kAccessReadWrite},
      {Model::R1, u"D4999", DATATYPE_LONG, kAny, kAddressOutOfRange},
      {Model::R1, u"D4095", DATATYPE_LONG, kAny, kAddressValid, u"D4095", DATATYPE_LONG, kAccessReadWrite},
      {Model::R1, u"C255", DATATYPE_DOUBLE, kAny, kAddressOutOfRange},
      {Model::R1, u"C254", DATATYPE_DOUBLE, kAny, kAddressValid, u"C254", DATATYPE_DOUBLE, kAccessReadWrite},
      // Write-only, contacts and kinds.
      {Model::R1, u"WD100", D, kAny, kAddressValid, u"WD100", DATATYPE_WORD, kAccessReadWrite},
      {Model::R1, u"TO3", D, kAny, kAddressValid, u"To3", DATATYPE_BOOLEAN, kAccessReadWrite},
      {Model::R1, u"To3", D, kAny, kAddressValid, u"To3", DATATYPE_BOOLEAN, kAccessReadWrite},
      {Model::R1, u"MO5", D, kAny, kAddressValid, u"M5", DATATYPE_BOOLEAN, kAccessReadWrite},
      {Model::R1, u"D", D, kAny, kAddressOutOfRange},
      {Model::R1, u"Q5", D, kAny, kAddressSyntaxError},
      {Model::R1, u"5", D, kAny, kAddressSyntaxError},
      {Model::R1, u"D100", DATATYPE_CHAR, kAny, kAddressBadDataType},
      {Model::R1, u"D100", DATATYPE_BYTE, kAny, kAddressBadDataType},
      {Model::R1, u"M100", DATATYPE_WORD, kAny, kAddressBadDataType},
      // "R2 Series".
      {Model::R2, u"M1500", D, kAny, kAddressOutOfRange},
      {Model::R2, u"Co240", D, kAny, kAddressValid, u"Co240", DATATYPE_BOOLEAN, kAccessReadWrite},
      {Model::R2, u"C240", D, kAny, kAddressValid, u"C240", DATATYPE_DWORD, kAccessReadWrite},
      {Model::R2, u"C130", D, kAny, kAddressOutOfRange},
  };
  for (const Case& c : cases) {
    // Copies the UTF-16 text unit by unit into a narrow string to name the failing row. This keeps
    // the text intact because the table holds only ASCII.
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    // The default sizes are 256 coils and 12 registers, so D100[13] and M0[300] are too large;
    // changing the defaults changes these results.
    const AddressCheck check = CheckVirelAddress(c.text, c.model, BlockSizes{}, c.dataType, c.access);
    EXPECT_EQ(check.code, c.code);
    // Rejected rows have a null `canonical`, which must not reach the comparison below. A wrong
    // code has already been reported by then, and the loop goes on to the next row.
    if (c.code != kAddressValid || check.code != kAddressValid) continue;
    EXPECT_EQ(check.canonical, c.canonical);
    EXPECT_EQ(check.dataType, c.typeAfter);
    EXPECT_EQ(check.access, c.accessAfter);
  }
}

// Checks where an address lands on the wire, which the first test does not look at.
TEST(VirelAddressTest, FindsModbusAddressesAndFunctions) {
  // `read` and `write` are Modbus function codes; `row` is the index in the model's own range
  // table, so the same element can have different rows on different models.
  struct Where {
    Model model;
    const char16_t* text;
    int dataType;
    std::uint16_t modbus;
    std::uint8_t area, read, write;
    int row;
  };
  // Expected addresses are a row's base plus the element's distance from the row's start. X17 is
  // octal for 15, giving 0x0400 + 15 = 0x040F. M1536 starts a new row at 0xB000, so M2000 is 464
  // further on, at 0xB1D0. The write function follows the width: D30 as a word uses 6 and as a
  // float 16, a single coil uses 5 and the array Y0[16] uses 15. A counter uses 16 even for one
  // value.
  const Where cases[] = {
      {Model::R1, u"X17", D, 0x040F, 1, 2, 5, 0},
      {Model::R1, u"Y1", D, 0x0501, 0, 1, 5, 1},
      {Model::R1, u"M1535", D, 0x0800 + 1535, 0, 1, 5, 2},
      {Model::R1, u"M1536", D, 0xB000, 0, 1, 5, 3},
      {Model::R1, u"D30", D, 0x101E, 2, 3, 6, 10},
      {Model::R1, u"D30", DATATYPE_FLOAT, 0x101E, 2, 3, 16, 10},
      {Model::R4, u"D9999", D, 0x9000 + 9999 - 4096, 2, 3, 6, 11},
      {Model::R1, u"C210", D, 0x0ED2, 2, 3, 16, 8},
      {Model::R1, u"Y0[16]", D, 0x0500, 0, 1, 15, 1},
      {Model::R2, u"M2000", D, 0xB1D0, 0, 1, 5, 7},
      {Model::R2, u"D1000", D, 0x13E8, 2, 3, 6, 16},
  };
  for (const Where& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    const AddressCheck check = CheckVirelAddress(c.text, c.model, BlockSizes{}, c.dataType, kAny);
    // Ends the test at the first rejected address, since the fields compared below mean nothing
    // without a valid check.
    ASSERT_EQ(check.code, kAddressValid);
    EXPECT_EQ(check.address.modbus, c.modbus);
    EXPECT_EQ(check.address.area, c.area);
    EXPECT_EQ(check.address.readFunction, c.read);
    EXPECT_EQ(check.address.writeFunction, c.write);
    EXPECT_EQ(check.address.row, c.row);
  }
}

TEST(VirelAddressTest, MergesAdjacentRows) {
  // M1535 is on the row before, so the merged range reaches back to 0 although the two rows are
  // far apart in Modbus addresses.
  const auto& r1 = RangesOf(Model::R1)[3];  // M1536-M4095
  EXPECT_EQ(MergedRangeOf(Model::R1, r1).first, 0);
  EXPECT_EQ(MergedRangeOf(Model::R1, r1).last, 4095);
  // Nothing adjoins this row from below: M1500 is out of range on this model, so the merged range
  // still starts at 2000.
  const auto& r2 = RangesOf(Model::R2)[7];  // M2000-M4095
  EXPECT_EQ(MergedRangeOf(Model::R2, r2).first, 2000);
  EXPECT_EQ(MergedRangeOf(Model::R2, RangesOf(Model::R2)[2]).last, 1279);
  // D9999 is on row 11 of this model, so a last element of 9999 shows that row 10 was joined with
  // its successor.
  EXPECT_EQ(MergedRangeOf(Model::R4, RangesOf(Model::R4)[10]).last, 9999);
}

}  // namespace
}  // namespace nx::virel
