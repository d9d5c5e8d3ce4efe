/*
 * Runs tables of address texts through CheckSerialAddress and compares what comes back. The first
 * test looks at the verdict: the result code and, for an accepted text, its canonical form and the
 * data type the check settles on. The second takes accepted texts further, to the access the check
 * chooses and to the place of the value in its block: start, word offset, bit mask and byte count.
 * Type and access go in as requests and come back as answers, so both loops hand over fresh local
 * copies for each row.
 */
#include "drivers/mitsubishi/mel_ser/addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nx::mitsubishi {
namespace {

// Turns each UTF-16 unit into one char, which keeps the text intact for ASCII alone; the addresses
// and canonical forms here are ASCII.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

struct Case {
  const char16_t* text;
  bool aSeries;
  // The requested type. DATATYPE_DEFAULT leaves the choice to the check, while an explicit type
  // can clash with the text: "D100 L" gives a long by default but is refused when a short is asked
  // for.
  int type;
  // -1 requests no particular access and 1 requests writing. D9000 on the A series shows the
  // difference: it passes with -1 and is refused as read-only with 1.
  int access;
  // Decides how a bit number on a register is understood. With it set, D100.17 becomes the Boolean
  // D00101.01, since 17 is one past the sixteen bits of D100; without it the text stays D00100.17
  // and becomes a long.
  bool bitIsBoolean;
  int code;
  const char* canonical;  // on code 0
  int typeOut;            // on code 0
};

TEST(MelSerialAddress, EdgeCasesOfTheSyntaxAndTheLimits) {
  constexpr bool A = true;
  constexpr bool Q = false;
  constexpr int D = DATATYPE_DEFAULT;
  // Several rows come in pairs on either side of a limit. A two-register value at D8191 would need
  // D8192, so on the A series D8190 is the last start that passes. A word of bits must begin on a
  // multiple of 16 points, so X10 (hex) passes and X11 does not; from M9000 the count starts at
  // 9000, so M9016 passes and M9010 does not.
  const std::vector<Case> cases{
      {u"x1f", A, D, -1, false, kSerialValid, "X001F", DATATYPE_BOOLEAN},
      {u"X1 F", A, D, -1, false, kSerialValid, "X001F", DATATYPE_BOOLEAN},
      {u"XA0", A, D, -1, false, kSerialValid, "X00A0", DATATYPE_BOOLEAN},
      {u"D100 L", Q, D, -1, false, kSerialValid, "D00100", DATATYPE_LONG},
      {u"D100 L", Q, DATATYPE_SHORT, -1, false, kSerialTypeNotValid, nullptr, 0},
      {u"D100L", Q, D, -1, false, kSerialSyntax, nullptr, 0},
      {u"X10 L", Q, D, -1, false, kSerialValid, "X0010", DATATYPE_LONG},
      {u"D100.5", Q, D, -1, false, kSerialValid, "D00100.05", DATATYPE_SHORT},
      {u"D100.5", Q, D, -1, true, kSerialValid, "D00100.05", DATATYPE_BOOLEAN},
      {u"D100.17", Q, D, -1, true, kSerialValid, "D00101.01", DATATYPE_BOOLEAN},
      {u"D100.17", Q, D, -1, false, kSerialValid, "D00100.17", DATATYPE_LONG},
      {u"D100", Q, DATATYPE_BOOLEAN, -1, false, kSerialSyntax, nullptr, 0},
      {u"D9000", A, D, 1, false, kSerialReadOnly, nullptr, 0},
      {u"D9000", A, D, -1, false, kSerialValid, "D09000", DATATYPE_SHORT},
      {u"D9256", A, D, -1, false, kSerialOutOfRange, nullptr, 0},
      {u"D9000", Q, D, 1, false, kSerialValid, "D09000", DATATYPE_SHORT},
      {u"M9010", A, DATATYPE_WORD, -1, false, kSerialOutOfRange, nullptr, 0},
      {u"M9008", A, DATATYPE_BOOLEAN, -1, false, kSerialValid, "M9008", DATATYPE_BOOLEAN},
      {u"M9016", A, DATATYPE_WORD, -1, false, kSerialValid, "M9016", DATATYPE_WORD},
      {u"X11", Q, DATATYPE_WORD, -1, false, kSerialOutOfRange, nullptr, 0},
      {u"X10", Q, DATATYPE_WORD, -1, false, kSerialValid, "X0010", DATATYPE_WORD},
      {u"X1FF0", A, DATATYPE_LONG, -1, false, kSerialOutOfRange, nullptr, 0},
      {u"X1FF0", Q, DATATYPE_LONG, -1, false, kSerialValid, "X1FF0", DATATYPE_LONG},
      {u"DSH100.7", Q, D, -1, false, kSerialSyntax, nullptr, 0},
      {u"DSH100.130", Q, D, -1, false, kSerialSyntax, nullptr, 0},
      {u"DSH100", Q, D, -1, false, kSerialSyntax, nullptr, 0},
      {u"DSH100.20", Q, D, -1, false, kSerialValid, "DSH00100.020", DATATYPE_STRING},
      {u"WSHA.4", Q, D, -1, false, kSerialValid, "WSH000A.004", DATATYPE_STRING},
      {u"D8191", A, DATATYPE_LBCD, -1, false, kSerialOutOfRange, nullptr, 0},
      {u"D8191", A, DATATYPE_LONG, -1, false, kSerialOutOfRange, nullptr, 0},
      {u"D8190", A, DATATYPE_LBCD, -1, false, kSerialValid, "D08190", DATATYPE_LBCD},
      {u"D0[2][3]", Q, DATATYPE_SHORT, -1, false, kSerialValid, "D00000[2][3]", DATATYPE_SHORT_ARRAY},
      {u"D0[64]", Q, DATATYPE_SHORT, -1, false, kSerialValid, "D00000[1][64]", DATATYPE_SHORT_ARRAY},
      {u"D0[65]", Q, DATATYPE_SHORT, -1, false, kSerialOutOfRange, nullptr, 0},
      {u"X0[33]", Q, DATATYPE_WORD, -1, false, kSerialOutOfRange, nullptr, 0},
      {u"X0[32]", Q, DATATYPE_WORD, -1, false, kSerialValid, "X0000[1][32]", DATATYPE_WORD_ARRAY},
      {u"TS0[16]", Q, DATATYPE_WORD, -1, false, kSerialOutOfRange, nullptr, 0},
      {u"X0[2]", Q, DATATYPE_BOOLEAN, -1, false, kSerialOutOfRange, nullptr, 0},
      {u"SM0", A, D, -1, false, kSerialSyntax, nullptr, 0},
      {u"SM0", Q, D, -1, false, kSerialValid, "SM0000", DATATYPE_BOOLEAN},
      {u"TN5", Q, DATATYPE_LONG, -1, false, kSerialTypeNotValid, nullptr, 0},
      {u"CN5", Q, D, -1, false, kSerialValid, "CN0005", DATATYPE_WORD},
      {u"X0", Q, DATATYPE_FLOAT, -1, false, kSerialTypeNotValid, nullptr, 0},
      {u"D0", Q, DATATYPE_CHAR, -1, false, kSerialTypeNotValid, nullptr, 0},
      {u"W1F.3", Q, D, -1, false, kSerialValid, "W001F.03", DATATYPE_SHORT},
      {u"Z16", Q, D, -1, false, kSerialOutOfRange, nullptr, 0},
      {u"1D0", Q, D, -1, false, kSerialSyntax, nullptr, 0},
      {u"D0[2]x", Q, D, -1, false, kSerialSyntax, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text) + (c.aSeries ? " on A" : " on Q"));
    int type = c.type;
    int access = c.access;
    SerialAddress address;
    const int code = CheckSerialAddress({.aSeries = c.aSeries, .bitAddressIsBoolean = c.bitIsBoolean}, c.text, type,
                                        access, address);
    EXPECT_EQ(code, c.code);
    // A refused row has a null canonical text, which must not reach the string comparison below.
    // Testing both codes also covers a row that is accepted against expectation; the mismatch is
    // already reported above.
    if (code != kSerialValid || c.code != kSerialValid) continue;
    EXPECT_EQ(Narrow(SerialCanonicalForm(address)), c.canonical);
    EXPECT_EQ(type, c.typeOut);
  }
}

TEST(MelSerialAddress, DefaultAccessAndBlockPlaces) {
  struct Place {
    const char16_t* text;
    bool aSeries;
    int type;
    int access;
    std::int32_t blockStart;
    // Counted in 16-bit words from the block's start, for bit devices too: X111 lies 17 points
    // past X100, so it is word 1, bit 1.
    std::uint32_t wordOffset;
    std::int32_t mask;
    // A Boolean takes 2 bytes, because its value is picked by the mask out of a whole word.
    int bytes;
  };
  // D100 falls in the block from 96 (6 * 16), 4 words in; D120 in the one from 112, 8 words in.
  // Special devices on the A series count their blocks from 9000, so D9040 belongs to 9032 (9000 +
  // 32) at word 8. A text starts its own block, hence DSH50.8 at 50 with offset 0.
  const std::vector<Place> places{
      {u"M9017", true, DATATYPE_BOOLEAN, 0, 9000, 1, 1 << 1, 2},
      {u"X111", false, DATATYPE_BOOLEAN, 1, 0x100, 1, 1 << 1, 2},
      {u"TS230", false, DATATYPE_BOOLEAN, 1, 224, 0, 1 << 6, 2},
      {u"SS245", false, DATATYPE_BOOLEAN, 1, 240, 0, 1 << 5, 2},
      {u"D100", false, DATATYPE_SHORT, 1, 96, 4, kSerialNoMask, 2},
      {u"D100", false, DATATYPE_LONG, 1, 96, 4, kSerialNoMask, 4},
      {u"D120", false, DATATYPE_FLOAT, 1, 112, 8, kSerialNoMask, 4},
      {u"D100.5", false, DATATYPE_BOOLEAN, 1, 96, 4, 1 << 5, 2},
      {u"D9040", true, DATATYPE_SHORT, 0, 9032, 8, kSerialNoMask, 2},
      {u"DSH50.8", false, DATATYPE_STRING, 1, 50, 0, kSerialNoMask, 8},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(Narrow(p.text));
    int type = p.type;
    // Left open so that the check must supply the default: 0 for M9017 and D9040 on the A series,
    // 1 for the other rows.
    int access = -1;
    SerialAddress address;
    // A refused address has no place worth comparing, so a failure here ends the test instead of
    // moving on to the next row.
    ASSERT_EQ(CheckSerialAddress({.aSeries = p.aSeries}, p.text, type, access, address), kSerialValid);
    EXPECT_EQ(access, p.access);
    EXPECT_EQ(address.blockStart, p.blockStart);
    EXPECT_EQ(address.wordOffset, p.wordOffset);
    EXPECT_EQ(address.bitMask, p.mask);
    EXPECT_EQ(SerialValueBytes(address), p.bytes);
  }
}

}  // namespace
}  // namespace nx::mitsubishi
