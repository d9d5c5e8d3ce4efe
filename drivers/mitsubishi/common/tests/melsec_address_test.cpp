/*
 * Checks how MELSEC address texts are parsed, normalised and placed in read blocks. A table drives
 * CheckMelsecAddress through accepted and rejected texts and compares the canonical form, type and
 * access that come back. The placement tests pass texts through Checked first, so PlaceInBlock
 * gets addresses in the form the check produces. The last test covers the device texts used in
 * messages, whose number base and width depend on the device.
 */
#include "drivers/mitsubishi/common/melsec_address.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::mitsubishi {
namespace {

// Short names keep each row of the table on one line; FX stands for the FX3U series here.
constexpr MelsecSeries A = MelsecSeries::A;
constexpr MelsecSeries Q = MelsecSeries::Q;
constexpr MelsecSeries FX = MelsecSeries::FX3U;

// Rows that expect a rejection leave the last three fields at null and 0, and the test does not
// look at them. An access of -1 leaves the choice to the check, 1 asks for read/write, and 0 comes
// back for a read-only address.
struct Case {
  MelsecSeries series;
  const char16_t* text;
  int type;    // requested
  int access;  // requested
  bool bitAddressIsBoolean;
  int code;
  const char16_t* canonical;  // when valid
  int typeOut;
  int accessOut;
};

// Requests no particular type, so the check picks it from the device and the suffix.
constexpr int D = DATATYPE_DEFAULT;

// X counts in octal on the FX3U, so X17 passes and X18 does not. A value must fit to its last bit
// or register: M9224 as DWORD ends at 9224 + 31 = M9255, but M9240 would end at M9271, and a LONG
// at D12287 would need D12288. A text counts its number plus half its length: DSH8190.2 gives
// 8191, the A series' highest, and DSH8191.2 gives 8192. With bitAddressIsBoolean, bit 20 of D100
// becomes bit 4 of D101, as 20 = 16 + 4; without it the address stays and the type becomes LONG.
const Case kCases[] = {
    {A, u"x1f", D, -1, false, kMelsecValid, u"X001F", DATATYPE_BOOLEAN, 1},
    {FX, u"X17", D, -1, false, kMelsecValid, u"X0017", DATATYPE_BOOLEAN, 1},
    {FX, u"X18", D, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {Q, u"XA0", D, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {Q, u"X0A0", D, -1, false, kMelsecValid, u"X00A0", DATATYPE_BOOLEAN, 1},
    {Q, u"BA0", D, -1, false, kMelsecValid, u"B00A0", DATATYPE_BOOLEAN, 1},
    {Q, u"D100L", D, -1, false, kMelsecValid, u"D00100", DATATYPE_LONG, 1},
    {Q, u"D100 L", D, -1, false, kMelsecValid, u"D00100", DATATYPE_LONG, 1},
    {Q, u"X10L", D, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {Q, u"X10 L", D, -1, false, kMelsecValid, u"X0010", DATATYPE_LONG, 1},
    {Q, u"D100L", DATATYPE_WORD, -1, false, kMelsecTypeNotValid, nullptr, 0, 0},
    {Q, u"TN100 L", D, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {A, u"M9000", D, -1, false, kMelsecValid, u"M9000", DATATYPE_BOOLEAN, 0},
    {A, u"M9000", D, 1, false, kMelsecReadOnly, nullptr, 0, 0},
    {A, u"M9001", DATATYPE_WORD, -1, false, kMelsecOutOfRange, nullptr, 0, 0},
    {A, u"M9016", DATATYPE_WORD, -1, false, kMelsecValid, u"M9016", DATATYPE_WORD, 0},
    {A, u"M9224", DATATYPE_DWORD, -1, false, kMelsecValid, u"M9224", DATATYPE_DWORD, 0},
    {A, u"M9240", DATATYPE_DWORD, -1, false, kMelsecOutOfRange, nullptr, 0, 0},
    {A, u"D9000", D, 1, false, kMelsecReadOnly, nullptr, 0, 0},
    {FX, u"D8000", D, -1, false, kMelsecValid, u"D08000", DATATYPE_SHORT, 1},
    {Q, u"D100.20", D, -1, false, kMelsecValid, u"D00100.20", DATATYPE_LONG, 1},
    {Q, u"D100.20", D, -1, true, kMelsecValid, u"D00101.04", DATATYPE_BOOLEAN, 1},
    {Q, u"D100.20", DATATYPE_BOOLEAN, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {Q, u"D100.3", D, -1, true, kMelsecValid, u"D00100.03", DATATYPE_BOOLEAN, 1},
    {Q, u"D100.3", D, -1, false, kMelsecValid, u"D00100.03", DATATYPE_SHORT, 1},
    {Q, u"D100:3", D, -1, false, kMelsecValid, u"D00100.03", DATATYPE_SHORT, 1},
    {Q, u"D100", DATATYPE_BOOLEAN, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {Q, u"D100.3", DATATYPE_FLOAT, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {Q, u"D100", DATATYPE_DOUBLE, -1, false, kMelsecTypeNotValid, nullptr, 0, 0},
    {Q, u"D12287", DATATYPE_LONG, -1, false, kMelsecOutOfRange, nullptr, 0, 0},
    {A, u"DSH100.7", D, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {A, u"DSH8190.2", D, -1, false, kMelsecValid, u"DSH08190.002", DATATYPE_STRING, 1},
    {A, u"DSH8191.2", D, -1, false, kMelsecOutOfRange, nullptr, 0, 0},
    {Q, u"DSH100", D, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {Q, u"WSLA0.10", D, -1, false, kMelsecValid, u"WSL00A0.010", DATATYPE_STRING, 1},
    {Q, u"DSH100.10", DATATYPE_WORD, -1, false, kMelsecTypeNotValid, nullptr, 0, 0},
    {FX, u"CN250", D, -1, false, kMelsecValid, u"CN0250", DATATYPE_DWORD, 1},
    {FX, u"CN250", DATATYPE_WORD, -1, false, kMelsecTypeNotValid, nullptr, 0, 0},
    {FX, u"CN256", DATATYPE_DWORD, -1, false, kMelsecOutOfRange, nullptr, 0, 0},
    {Q, u"CN250", D, -1, false, kMelsecValid, u"CN0250", DATATYPE_WORD, 1},
    {Q, u"D100[10]", D, -1, false, kMelsecValid, u"D00100[1][10]", DATATYPE_WORD_ARRAY, 1},
    {Q, u"D100[2] [3]", DATATYPE_FLOAT, -1, false, kMelsecValid, u"D00100[2][3]", DATATYPE_FLOAT_ARRAY, 1},
    {Q, u"D100[255]", D, -1, false, kMelsecOutOfRange, nullptr, 0, 0},
    {Q, u"M0[2]", DATATYPE_BOOLEAN, -1, false, kMelsecOutOfRange, nullptr, 0, 0},
    {Q, u"M0[2]", D, -1, false, kMelsecValid, u"M0000[1][2]", DATATYPE_WORD_ARRAY, 1},
    {Q, u"D100[2]x", D, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {Q, u"Z16", D, -1, false, kMelsecOutOfRange, nullptr, 0, 0},
    {Q, u"Z15.4", D, -1, false, kMelsecValid, u"Z0015.04", DATATYPE_SHORT, 1},
    {Q, u"SD2047", D, -1, false, kMelsecValid, u"SD2047", DATATYPE_SHORT, 1},
    {A, u"SM0", D, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {Q, u"TN5", DATATYPE_FLOAT, -1, false, kMelsecTypeNotValid, nullptr, 0, 0},
    {Q, u"TN5.1", D, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {Q, u"M16", DATATYPE_FLOAT, -1, false, kMelsecTypeNotValid, nullptr, 0, 0},
    {Q, u"W1F.3", D, -1, false, kMelsecValid, u"W001F.03", DATATYPE_SHORT, 1},
    {Q, u"D123456", D, -1, false, kMelsecSyntax, nullptr, 0, 0},
    {Q, u"", D, -1, false, kMelsecSyntax, nullptr, 0, 0},
};

TEST(MelsecAddress, EdgeCasesOfTheCheck) {
  for (const Case& c : kCases) {
    // Names the row in a failure message. Copying the char16_t units into a narrow string works
    // because the table's texts are ASCII.
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    // The check takes type and access by reference and writes its choice back, so each row works
    // on copies.
    int type = c.type;
    int access = c.access;
    MelsecAddress address;
    const int code = CheckMelsecAddress(c.series, MelsecOptions{.bitAddressIsBoolean = c.bitAddressIsBoolean}, c.text,
                                        type, access, address);
    // A wrong code ends the test at that row, as the outputs would mean nothing.
    ASSERT_EQ(code, c.code);
    if (code != kMelsecValid) continue;
    EXPECT_EQ(MelsecCanonicalForm(address), c.canonical);
    EXPECT_EQ(type, c.typeOut);
    EXPECT_EQ(access, c.accessOut);
  }
}

// Returns the address even when the check fails: the fatal ASSERT macros need a function returning
// void, so EXPECT records the failure instead.
MelsecAddress Checked(MelsecSeries series, std::u16string_view text, int type = DATATYPE_DEFAULT) {
  int access = -1;
  MelsecAddress address;
  EXPECT_EQ(CheckMelsecAddress(series, {}, text, type, access, address), kMelsecValid);
  return address;
}

// Offsets count words, and bit is -1 for a whole value. M2017 lies 17 relays after M2000, which is
// word 1, bit 1. X20 is hexadecimal on the Q series, so it is 32 inputs after X0 and word 2. CN240
// on the FX3U is 9 counters after CN231 at two words each, hence offset 18. D300, D300.5 and D300
// as LONG share the start 254 and the offset 46.
TEST(MelsecAddress, ReadGroupingPlacesValuesInTheirBlocks) {
  struct Place {
    MelsecSeries series;
    const char16_t* text;
    int type;
    std::int32_t start;
    std::uint32_t offset;
    std::int32_t bit;
  } places[] = {
      {Q, u"M2017", D, 2000, 1, 1},   {FX, u"M500", D, 480, 1, 4},    {A, u"M9020", D, 9000, 1, 4},
      {Q, u"D300", D, 254, 46, -1},   {Q, u"D300.5", D, 254, 46, 5},  {Q, u"D300", DATATYPE_LONG, 254, 46, -1},
      {FX, u"D8070", D, 8062, 8, -1}, {FX, u"CN240", D, 231, 18, -1}, {Q, u"X20", DATATYPE_WORD, 0, 2, -1},
  };
  for (const Place& p : places) {
    const MelsecBlockPlace place = PlaceInBlock(Checked(p.series, p.text, p.type));
    EXPECT_EQ(place.blockStart, p.start) << std::string(p.text, p.text + std::char_traits<char16_t>::length(p.text));
    EXPECT_EQ(place.offsetWords, p.offset);
    EXPECT_EQ(place.bit, p.bit);
  }
}

// With the default grouping the LONG at D200 goes into a block from D127 of 128 words. With
// RegisterBlocks it joins the block from D0, 200 words in, and a plain D200 reports the same 255
// words, so both kinds of value ask for one block of one length.
TEST(MelsecAddress, ThirtyTwoBitValuesGroupedWithTheRegistersShareTheirBlocks) {
  const MelsecBlockPlace own = PlaceInBlock(Checked(Q, u"D200", DATATYPE_LONG));
  EXPECT_EQ(own.blockStart, 127);
  EXPECT_EQ(own.blockWords, 128u);
  const MelsecBlockPlace shared = PlaceInBlock(Checked(Q, u"D200", DATATYPE_LONG), WideGrouping::RegisterBlocks);
  EXPECT_EQ(shared.blockStart, 0);
  EXPECT_EQ(shared.offsetWords, 200u);
  EXPECT_EQ(shared.blockWords, 255u) << "a value at the last start reaches a word past it";
  EXPECT_EQ(PlaceInBlock(Checked(Q, u"D200"), WideGrouping::RegisterBlocks).blockWords, 255u);
}

// Numbers are passed as plain integers and printed in the device's base: 15 becomes X0017 in octal
// on the FX3U, and 0x1A0 stays hexadecimal for B. Widths differ too: SD takes five digits here,
// though the canonical form of SD2047 has four.
TEST(MelsecAddress, DeviceTextsOfMessages) {
  EXPECT_EQ(MelsecDeviceText(kDevD, Q, 100), "D00100");
  EXPECT_EQ(MelsecDeviceText(kDevSD, Q, 10), "SD00010");
  EXPECT_EQ(MelsecDeviceText(kDevX, FX, 15), "X0017");
  EXPECT_EQ(MelsecDeviceText(kDevB, Q, 0x1A0), "B01A0");
  EXPECT_EQ(MelsecDeviceText(kDevTN, Q, 5), "TN0005");
}

}  // namespace
}  // namespace nx::mitsubishi
