/*
 * Checks the rules of the 505 serial address check: which result code a text gets for a requested
 * type, access and bit numbering, and what a valid address is turned into. The tests go through
 * Check, which hands the request over in variables that the address check may overwrite and
 * returns them together with the code and the address. One test runs a table of texts against
 * codes, one looks at default types, bit masks and normal forms, and one at what a failed check
 * leaves behind.
 */
#include "drivers/ti505/cpser/addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ti505 {
namespace {

// type and access hold the request before the check and the driver's choice after a valid one.
struct Checked {
  int code;
  int type;
  int access;
  _tag505SERADDRESS address;
};

// By default type and access are left to the driver, so a test names just what it is about.
Checked Check(std::u16string_view text, int type = DATATYPE_DEFAULT, int access = kAccessDriverChooses,
              BitOptions bits = {}) {
  Checked checked{0, type, access, {}};
  checked.code = Check505SerialAddress(text, checked.type, checked.access, bits, checked.address);
  return checked;
}

// Cuts each character to one byte for the failure messages, which is enough for the ASCII texts
// used here.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

TEST(Ti505SerialAddress, CheckCodesOfEachRule) {
  struct Case {
    std::u16string text;
    int type;
    int access;
    BitOptions bits;
    int code;
  };
  // Bits 1 to 16 with bit 1 the least significant; the default options number them 0 to 15, so
  // V100.16 is valid here and out of range there.
  const BitOptions oneBased{1, true};
  // Limits are tested on both sides. V65437[100] ends at V65536 and fits, while V65500[40] would
  // end at V65539. An array holds at most 100 words, so [10][10] passes and [10][11] fails. A
  // 32-bit value needs two words: WX1023 has room and WX1024 has not, but V1024 may run on into
  // V1025. Drum preset steps are 1 to 16 whatever the bit options say, and a missing step counts
  // as out of range, not as a syntax error. The 14-digit number must not wrap round into a valid
  // one.
  const std::vector<Case> cases{
      {u"V100", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"v100", DATATYPE_FLOAT, 1, {}, kAddressValid},
      {u"  V100  ", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"V100.0", DATATYPE_DEFAULT, -1, oneBased, kAddressOutOfRange},
      {u"V100.16", DATATYPE_DEFAULT, -1, oneBased, kAddressValid},
      {u"V100.16", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"V100.3", DATATYPE_WORD, -1, {}, kAddressBadDataType},
      {u"V100", DATATYPE_BOOLEAN, -1, {}, kAddressBadDataType},
      {u"K100", DATATYPE_DEFAULT, 1, {}, kAddressReadOnly},
      {u"K100", DATATYPE_DEFAULT, 0, {}, kAddressValid},
      {u"DCC5", DATATYPE_DEFAULT, 1, {}, kAddressReadOnly},
      {u"WX5.1", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"WX5", DATATYPE_BOOLEAN, -1, {}, kAddressBadDataType},
      {u"WX1024", DATATYPE_LONG, -1, {}, kAddressOutOfRange},
      {u"WX1023", DATATYPE_FLOAT, -1, {}, kAddressValid},
      {u"V1024", DATATYPE_DWORD, -1, {}, kAddressValid},
      {u"V1[10][10]", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"V1[10][11]", DATATYPE_DEFAULT, -1, {}, kAddressBadArraySize},
      {u"V65500[40]", DATATYPE_DEFAULT, -1, {}, kAddressBadArraySize},
      {u"V65437[100]", DATATYPE_WORD, -1, {}, kAddressValid},
      {u"V1[10]", DATATYPE_LONG, -1, {}, kAddressBadDataType},
      {u"V1", DATATYPE_WORD_ARRAY, -1, {}, kAddressBadDataType},
      {u"V1[10]x", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V1[10", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V1[0]", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V1[2][3] ", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"V1[2] [3]", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"K1[2]", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"DCP3", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"DCP3.16", DATATYPE_DEFAULT, -1, oneBased, kAddressValid},
      {u"DCP3.16", DATATYPE_DEFAULT, -1, {0, false}, kAddressValid},
      {u"DCP3.0", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"DCP32768.1", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"TCC65535", DATATYPE_SHORT, -1, {}, kAddressValid},
      {u"TCC65536", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"TCP1", DATATYPE_FLOAT, -1, {}, kAddressBadDataType},
      {u"V0", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"V65537", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"V99999999999999", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"V100", DATATYPE_CHAR, -1, {}, kAddressBadDataType},
      {u"V100", DATATYPE_DOUBLE, -1, {}, kAddressBadDataType},
      {u"Y5", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"Y5", DATATYPE_WORD, -1, {}, kAddressBadDataType},
      {u"Y5.1", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"STWX1", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"Q1", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"100", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V 100", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V100.", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V100.3 ", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V100.123", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V100 x", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Check(c.text, c.type, c.access, c.bits).code, c.code) << Narrow(c.text);
  }
}

TEST(Ti505SerialAddress, DefaultsMasksAndNormalForms) {
  const Checked word = Check(u"v100");
  ASSERT_EQ(word.code, kAddressValid);
  EXPECT_EQ(word.type, DATATYPE_WORD);
  EXPECT_EQ(word.access, kAccessReadWrite);
  // The normal form has the memory type in capitals and the number padded to five digits.
  EXPECT_EQ(SerialNormalForm(word.address), u"V00100");

  const Checked k = Check(u"K7");
  EXPECT_EQ(k.access, kAccessReadOnly);

  struct MaskCase {
    std::u16string text;
    BitOptions bits;
    std::uint16_t mask;
  };
  // The base is taken off the bit number first; the rest counts from the low end or, without
  // lsbFirst, from the high end. V100.1 with base 1 is thus position 0 from the top, 0x8000, and
  // V100.16 is position 15, 0x0001.
  const std::vector<MaskCase> masks{
      {u"V100.0", {0, true}, 0x0001},  {u"V100.15", {0, true}, 0x8000},  {u"V100.0", {0, false}, 0x8000},
      {u"V100.1", {1, false}, 0x8000}, {u"V100.16", {1, false}, 0x0001}, {u"STW2.3", {0, true}, 0x0008},
  };
  for (const MaskCase& m : masks) {
    const Checked bit = Check(m.text, DATATYPE_DEFAULT, -1, m.bits);
    ASSERT_EQ(bit.code, kAddressValid) << Narrow(m.text);
    EXPECT_EQ(bit.type, DATATYPE_BOOLEAN);
    EXPECT_EQ(bit.address.mask, m.mask) << Narrow(m.text);
  }
  EXPECT_EQ(SerialNormalForm(Check(u"V100.15").address), u"V00100.15");
  // A bit or step is written without padding, unlike the number.
  EXPECT_EQ(SerialNormalForm(Check(u"dcp3.2").address), u"DCP00003.2");

  const Checked array = Check(u"V1[10][10]");
  EXPECT_EQ(array.type, DATATYPE_WORD_ARRAY);
  EXPECT_EQ(array.address.Elements(), 100u);
  EXPECT_EQ(SerialNormalForm(array.address), u"V00001[10][10]");
  // A single bracket gives the columns of one row, so [4] comes back as [1][4].
  const Checked row = Check(u"V7[4]", DATATYPE_SHORT_ARRAY);
  EXPECT_EQ(row.type, DATATYPE_SHORT_ARRAY);
  EXPECT_EQ(SerialNormalForm(row.address), u"V00007[1][4]");
  // An element type asked for together with brackets becomes the matching array type.
  EXPECT_EQ(Check(u"V7[4]", DATATYPE_SHORT).type, DATATYPE_SHORT_ARRAY);
}

TEST(Ti505SerialAddress, AFailedCheckLeavesTypeAndAccessAsAsked) {
  // K is read-only, so asking for read and write fails; neither the default type nor the access
  // may have been replaced by then.
  const Checked failed = Check(u"K100", DATATYPE_DEFAULT, kAccessReadWrite);
  EXPECT_EQ(failed.type, DATATYPE_DEFAULT);
  EXPECT_EQ(failed.access, kAccessReadWrite);
}

}  // namespace
}  // namespace nx::ti505
