/*
 * Checks the 505 Ethernet address parser through tables of typed addresses, with the result code,
 * data type, normal form or mask expected of them. Check runs the parser on one text and returns
 * its code together with the type, access and parsed address it left behind, so the address tests
 * state just their inputs and what should come out. The tests share no state; options such as bit
 * order, bit base, request size and model are passed with the call.
 */
#include "drivers/ti505/cpnet/addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ti505 {
namespace {

// The result code beside the values the check may change: type and access go in as asked for and
// come out as resolved, as V100 with the default type comes out as a word.
struct Checked {
  int code;
  int type;
  int access;
  _tag505ETHADDRESS address;
};

Checked Check(std::u16string_view text, int type = DATATYPE_DEFAULT, int access = kAccessDriverChooses,
              EthernetAddressOptions options = {}) {
  Checked checked{0, type, access, {}};
  checked.code = Check505EthernetAddress(text, checked.type, checked.access, options, checked.address);
  return checked;
}

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

TEST(Ti505EthernetMemoryTypes, TheTableHoldsEveryRow) {
  const auto types = EthernetMemoryTypes();
  // The count must hold before the fixed indexes below are used, so a mismatch ends the test here.
  ASSERT_EQ(types.size(), 98u);
  for (const EthernetMemoryType& type : types) EXPECT_FALSE(type.name.empty());
  EXPECT_EQ(types[14].name, u"DCC");
  EXPECT_EQ(types[91].name, u"AACK");
  EXPECT_EQ(types[97].name, u"FFSTART");
  // Both spellings must find a row with the same code, and the lower-case text shows that case is
  // ignored.
  EXPECT_EQ(FindEthernetMemoryType(u"apshr")->code, FindEthernetMemoryType(u"ASPHR")->code);
}

TEST(Ti505EthernetAddress, CheckCodesOfEachRule) {
  struct Case {
    std::u16string text;
    int type;
    int access;
    EthernetAddressOptions options;
    int code;
  };
  // Bits count from 1 here: V1.0 is then out of range and V1.16 is the last bit.
  EthernetAddressOptions oneBased;
  oneBased.words.base = 1;
  // A request of 32 bytes holds 16 words, so V100[20] with its 40 bytes is refused, though it is
  // far below the 125 words that the default 250 bytes allow.
  EthernetAddressOptions small;
  small.requestSize = 32;
  // Several rows come in pairs around a limit. V16777215 is valid as a word but not as a float,
  // whose second word would be V16777216. An array has to fit one request: V100[125] is 250 bytes
  // and passes, V100[126] is 252 and fails; with LPV's 4-byte elements the edge lies between 62
  // (248 bytes) and 63 (252). Bits end at 15 on LVF, while bit 31 is accepted on LCF.
  const std::vector<Case> cases{
      {u"V100", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"v 100", DATATYPE_FLOAT, 1, {}, kAddressValid},
      {u"V16777215", DATATYPE_WORD, -1, {}, kAddressValid},
      {u"V16777215", DATATYPE_FLOAT, -1, {}, kAddressOutOfRange},
      {u"V0", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"V100:3", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"V100.3", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"V100.16", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"V100.", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"V100.3", DATATYPE_FLOAT, -1, {}, kAddressOutOfRange},
      {u"V100.3", DATATYPE_DWORD, -1, {}, kAddressBadDataType},
      {u"V100.10H", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"V100.10L", DATATYPE_STRING, -1, {}, kAddressValid},
      {u"V100.9H", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"V100.252H", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"V100.10H", DATATYPE_WORD, -1, {}, kAddressBadDataType},
      {u"K100.10H", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V100", DATATYPE_STRING, -1, {}, kAddressBadDataType},
      {u"V100-V110", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"V100-V110C", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"V100-K110", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V100-V110.2", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V110-V100", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"TCP1-TCP4", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"FFWX", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"FFWX", DATATYPE_DEFAULT, 1, {}, kAddressReadOnly},
      {u"FFWX1", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"FFSTART", DATATYPE_WORD, -1, {}, kAddressBadDataType},
      {u"FFSTART", DATATYPE_DWORD, 1, {}, kAddressValid},
      {u"FFQ", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"LPV1", DATATYPE_FLOAT, -1, {}, kAddressValid},
      {u"LPV1", DATATYPE_WORD, -1, {}, kAddressBadDataType},
      {u"LCF1.31", DATATYPE_BOOLEAN, -1, {}, kAddressValid},
      {u"LVF1.16", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"LVF1.15", DATATYPE_BOOLEAN, -1, {}, kAddressValid},
      {u"LPV1.2", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"LERR1", DATATYPE_DEFAULT, 1, {}, kAddressReadOnly},
      {u"V1.0", DATATYPE_DEFAULT, -1, oneBased, kAddressOutOfRange},
      {u"V1.16", DATATYPE_DEFAULT, -1, oneBased, kAddressValid},
      {u"DCP3", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"DCP3.16", DATATYPE_DEFAULT, -1, oneBased, kAddressValid},
      {u"DCP3.16", DATATYPE_FLOAT, -1, {}, kAddressBadDataType},
      {u"TCC3.1", DATATYPE_DEFAULT, -1, {}, kAddressOutOfRange},
      {u"X5", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"X5", DATATYPE_WORD, -1, {}, kAddressBadDataType},
      {u"DCC1", DATATYPE_FLOAT, 0, {}, kAddressValid},
      {u"DCC1", DATATYPE_DEFAULT, 1, {}, kAddressReadOnly},
      {u"V100 [4][2]", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"V100[125]", DATATYPE_WORD, -1, {}, kAddressValid},
      {u"V100[126]", DATATYPE_WORD, -1, {}, kAddressOutOfRange},
      {u"V100[20]", DATATYPE_WORD, -1, small, kAddressOutOfRange},
      {u"LPV1[62]", DATATYPE_FLOAT, -1, {}, kAddressValid},
      {u"LPV1[63]", DATATYPE_FLOAT, -1, {}, kAddressOutOfRange},
      {u"X1[4]", DATATYPE_DEFAULT, -1, {}, kAddressBadDataType},
      {u"V100[0]", DATATYPE_DEFAULT, -1, {}, kAddressBadArraySize},
      {u"V100[4]x", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V100.3[4]", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V100", DATATYPE_WORD_ARRAY, -1, {}, kAddressBadDataType},
      {u"V100D", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"V100Q", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V100D.3", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V100", DATATYPE_CHAR, -1, {}, kAddressBadDataType},
      {u"V100", DATATYPE_DOUBLE, -1, {}, kAddressBadDataType},
      {u"APSHR1", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"ASPHR1", DATATYPE_DEFAULT, -1, {}, kAddressValid},
      {u"Q1", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"", DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
      {u"V" + std::u16string(70, u'1'), DATATYPE_DEFAULT, -1, {}, kAddressSyntaxError},
  };
  // EXPECT lets the loop go on after a mismatch, and the streamed text names the row that failed.
  for (const Case& c : cases) EXPECT_EQ(Check(c.text, c.type, c.access, c.options).code, c.code) << Narrow(c.text);
}

TEST(Ti505EthernetAddress, DefaultTypesMasksAndNormalForms) {
  struct Case {
    std::u16string text;
    int type;
    std::u16string normal;
    std::uint32_t mask;
  };
  // Numbers are padded with zeros to the width of their row, eight digits for V and five for WY,
  // and the suffixes SD and BR come out as D and B. A bit's mask is 1 shifted by its number, so
  // bit 3 gives 0x0008. A discrete's mask comes from its place in a word of 16: X17 is first in
  // the second word, 0x0001, and Y16 is last in the first, 0x8000.
  const std::vector<Case> cases{
      {u"V100", DATATYPE_WORD, u"V00000100", 0},
      {u"V100:3", DATATYPE_BOOLEAN, u"V00000100:03", 0x0008},
      {u"V100,3", DATATYPE_BOOLEAN, u"V00000100,03", 0x0008},
      {u"V100.3", DATATYPE_WORD, u"V00000100.03", 0x0008},
      {u"V100.", DATATYPE_FLOAT, u"V00000100.", 0},
      {u"V100S", DATATYPE_SHORT, u"V00000100S", 0},
      {u"V100SD", DATATYPE_DWORD, u"V00000100D", 0},
      {u"V100BR", DATATYPE_BCD, u"V00000100B", 0},
      {u"V100P", DATATYPE_FLOAT, u"V00000100P", 0},
      {u"V100.10H", DATATYPE_STRING, u"V00000100.010H", 0},
      {u"V100-V110", DATATYPE_STRING, u"V00000100-V00000110", 0},
      {u"WY7-WY9P", DATATYPE_STRING, u"WY00007-WY00009P", 0},
      {u"V100 [4]", DATATYPE_WORD_ARRAY, u"V00000100 [1][4]", 0},
      {u"V100D [2][3]", DATATYPE_DWORD_ARRAY, u"V00000100D [2][3]", 0},
      {u"lpv3", DATATYPE_FLOAT, u"LPV00003", 0},
      {u"LCF1.31", DATATYPE_DWORD, u"LCF00001.31", 0x80000000},
      {u"X17", DATATYPE_BOOLEAN, u"X00017", 0x0001},
      {u"Y16", DATATYPE_BOOLEAN, u"Y00016", 0x8000},
      {u"FFSTART", DATATYPE_DWORD, u"FFSTART", 0},
      {u"DCP3.2", DATATYPE_WORD, u"DCP00003.02", 0},
  };
  for (const Case& c : cases) {
    // Only the text is given, so the type that comes back is the one the address itself implies.
    const Checked checked = Check(c.text);
    ASSERT_EQ(checked.code, kAddressValid) << Narrow(c.text);
    EXPECT_EQ(checked.type, c.type) << Narrow(c.text);
    EXPECT_EQ(EthernetNormalForm(checked.address), c.normal) << Narrow(c.text);
    // A 0 in the table means that the mask is not compared for that row.
    if (c.mask != 0) {
      EXPECT_EQ(checked.address.mask, c.mask) << Narrow(c.text);
    }
  }
  // The length is in bytes: as typed for the string form, and 11 words of 2 bytes for the range,
  // both ends included.
  EXPECT_EQ(Check(u"V100.10H").address.length, 10u);
  EXPECT_EQ(Check(u"V100-V110").address.length, 22u);
  EXPECT_EQ(Check(u"FFWX").access, kAccessReadOnly);
}

TEST(Ti505EthernetAddress, MasksFollowTheirBitOrders) {
  // With the highest bit first, V100.0 becomes 0x8000. Loop and alarm rows have a switch of their
  // own, loopAlarmLsb, so LVF1.0 stays 0x0001 until that is cleared.
  EthernetAddressOptions msb;
  msb.words.lsbFirst = false;
  EXPECT_EQ(Check(u"V100.0", DATATYPE_DEFAULT, -1, msb).address.mask, 0x8000u);
  EXPECT_EQ(Check(u"LVF1.0", DATATYPE_BOOLEAN, -1, msb).address.mask, 0x0001u) << "loops keep their own order";
  EthernetAddressOptions loopsMsb;
  loopsMsb.loopAlarmLsb = false;
  EXPECT_EQ(Check(u"LVF1.0", DATATYPE_BOOLEAN, -1, loopsMsb).address.mask, 0x8000u);
  // ACF has 32-bit elements, so bit 0 counted from the top is 0x80000000 and not 0x8000.
  EXPECT_EQ(Check(u"ACF1.0", DATATYPE_BOOLEAN, -1, loopsMsb).address.mask, 0x80000000u);
  EthernetAddressOptions oneBased;
  // Base 1 shifts the mask but not the text: typed bit 16 is bit 15 counted from 0, which gives
  // 0x8000.
  oneBased.words.base = 1;
  const Checked typed = Check(u"V100.16", DATATYPE_DEFAULT, -1, oneBased);
  EXPECT_EQ(typed.address.mask, 0x8000u);
  EXPECT_EQ(EthernetNormalForm(typed.address), u"V00000100.16") << "the bit is shown as typed";
  // Model 1 swaps the two bytes of a discrete's word, which moves X1 from 0x0001 to 0x0100.
  EthernetAddressOptions swapped;
  swapped.model = 1;
  EXPECT_EQ(Check(u"X1", DATATYPE_DEFAULT, -1, swapped).address.mask, 0x0100u);
}

}  // namespace
}  // namespace nx::ti505
