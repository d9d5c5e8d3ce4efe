#include "drivers/protocols/koyo/address_notation.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::koyo {
namespace {

constexpr std::int64_t kNoDot = -1;

struct Case {
  const AddressNotation& notation;
  std::u16string_view text;
  PartsRead read;
  // On Read:
  std::u16string_view prefix = {};
  std::uint32_t octal = 0;
  std::uint32_t decimal = 0;
  std::int64_t dot = kNoDot;
  char16_t letter = 0;
  bool bcd = false;
  int brackets = 0;
  std::uint64_t rows = 0;
  std::uint64_t columns = 0;
};

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

const AddressNotation& kDn = kDirectNetNotation;
const AddressNotation& kKs = kKSequenceNotation;
const AddressNotation& kEc = kEcomNotation;
constexpr PartsRead kRead = PartsRead::Read;
constexpr PartsRead kSyntax = PartsRead::Syntax;
constexpr PartsRead kTooLarge = PartsRead::DimensionTooLarge;

TEST(AddressNotation, ReadsEveryDriversNotation) {
  const std::u16string longDirectNet = u"V" + std::u16string(40, u'0') + u"1";
  const std::u16string longEcom = u"V2000" + std::u16string(59, u' ') + u"x";  // the x is past what is read
  const Case cases[] = {
      // Prefixes: the longest that starts the text, in any case, with no blank before or inside it.
      {kDn, u"x17", kRead, u"X", 017, 17},
      {kDn, u"ct17", kRead, u"CT", 017, 17},
      {kDn, u"SR420", kRead, u"SR", 0420, 420},
      {kDn, u"IO700", kRead, u"IO", 0700, 700},
      {kDn, u"R3", kRead, u"R", 3, 3},
      {kDn, u"G1", kSyntax},
      {kDn, u" X1", kSyntax},
      {kDn, u"C T17", kSyntax},
      {kKs, u"gy3777", kRead, u"GY", 03777, 3777},
      {kKs, u"SR1", kSyntax},
      {kKs, u"R1", kSyntax},
      {kEc, u"SP540", kRead, u"SP", 0540, 540},
      {kEc, u"SPX1", kSyntax},
      {kEc, u"IO1", kSyntax},
      // DirectNet: blanks count nowhere after the prefix; at most five digits, none reading as 0;
      // a bit of two digits at most; brackets of decimal numbers; at most 40 characters.
      {kDn, u"X 1 7", kRead, u"X", 017, 17},
      {kDn, u"X000017", kSyntax},
      {kDn, u"X", kSyntax},
      {kDn, u"X ", kRead, u"X", 0, 0},
      {kDn, u"X18", kSyntax},
      {kDn, u"V.3", kRead, u"V", 0, 0, 3},
      {kDn, u"V2000.31", kRead, u"V", 02000, 2000, 31},
      {kDn, u"V2000.031", kSyntax},
      {kDn, u"V2000. 3", kRead, u"V", 02000, 2000, 3},
      {kDn, u"V2000[4]", kRead, u"V", 02000, 2000, kNoDot, 0, false, 1, 1, 4},
      {kDn, u"V2000 [2] [3]", kRead, u"V", 02000, 2000, kNoDot, 0, false, 2, 2, 3},
      {kDn, u"V2000[4].3", kSyntax},
      {kDn, u"V2000.3[4]", kSyntax},
      {kDn, u"V2000[]", kSyntax},
      {kDn, u"V2000[4]x", kSyntax},
      {kDn, u"V2000:B", kSyntax},
      {kDn, u"V2000.8H", kSyntax},
      {kDn, longDirectNet, kSyntax},
      // K-Sequence: a digit at least, the value at most 65535; blanks between digits, around the
      // bit and inside brackets; ":B"; brackets after a bit; an empty bracket reads as 0.
      {kKs, u"X 1 7", kRead, u"X", 017, 17},
      {kKs, u"X", kSyntax},
      {kKs, u"X ", kSyntax},
      {kKs, u"V.3", kSyntax},
      {kKs, u"V177777", kRead, u"V", 0177777, 177777},
      {kKs, u"V200000", kSyntax},
      {kKs, u"V0000000002000", kRead, u"V", 02000, 2000},
      {kKs, u"v2000:b ", kRead, u"V", 02000, 2000, kNoDot, 0, true},
      {kKs, u"V2000 :B", kRead, u"V", 02000, 2000, kNoDot, 0, true},
      {kKs, u"V2000: B", kSyntax},
      {kKs, u"V2000:C", kSyntax},
      {kKs, u"V2000:B [2]", kSyntax},
      {kKs, u"V2000. 1 5 ", kRead, u"V", 02000, 2000, 15},
      {kKs, u"V2000.", kSyntax},
      {kKs, u"V2000.3H", kSyntax},
      {kKs, u"V2000.3 [2]", kRead, u"V", 02000, 2000, 3, 0, false, 1, 1, 2},
      {kKs, u"V2000 [2] [3] ", kRead, u"V", 02000, 2000, kNoDot, 0, false, 2, 2, 3},
      {kKs, u"V2000 [ 1 2 ]", kRead, u"V", 02000, 2000, kNoDot, 0, false, 1, 1, 12},
      {kKs, u"V2000 []", kRead, u"V", 02000, 2000, kNoDot, 0, false, 1, 1, 0},
      {kKs, u"V2000 [2", kSyntax},
      {kKs, u"V2000 [2]x", kSyntax},
      {kKs, u"V2000 [x]", kSyntax},
      {kKs, u"V2000 [1048577]", kTooLarge},
      // ECOM: a character other than a blank after the prefix, no digit reading as 0; the digits
      // read as decimal at most 65535; ".nH" and ".nL"; blanks inside brackets but not inside
      // their numbers; 63 characters read.
      {kEc, u"X 0017", kRead, u"X", 017, 17},
      {kEc, u"V  ", kSyntax},
      {kEc, u"V.3", kRead, u"V", 0, 0, 3},
      {kEc, u"V177777", kSyntax},
      {kEc, u"V65535", kRead, u"V", 065535, 65535},
      {kEc, u"v2000.8h", kRead, u"V", 02000, 2000, 8, u'H'},
      {kEc, u"V2000.8L ", kRead, u"V", 02000, 2000, 8, u'L'},
      {kEc, u"V2000.8 H", kSyntax},
      {kEc, u"V2000.8Q", kSyntax},
      {kEc, u"V2000. 3", kSyntax},
      {kEc, u"V2000.99999999H", kRead, u"V", 02000, 2000, 1 << 20, u'H'},
      {kEc, u"V2000:B", kSyntax},
      {kEc, u"V2000 [ 1 ] [ 3 ]", kRead, u"V", 02000, 2000, kNoDot, 0, false, 2, 1, 3},
      {kEc, u"V2000[1 2]", kSyntax},
      {kEc, u"V2000[]", kSyntax},
      {kEc, u"V2000[99999999]", kTooLarge},
      {kEc, u"V2000[99999999]x", kTooLarge},
      {kEc, u"V2000[2]x", kSyntax},
      {kEc, longEcom, kRead, u"V", 02000, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    AddressParts parts;
    ASSERT_EQ(ReadAddressParts(c.text, c.notation, parts), c.read);
    if (c.read != kRead) continue;
    EXPECT_EQ(Narrow(c.notation.prefixes[parts.prefix]), Narrow(c.prefix));
    EXPECT_EQ(parts.octal, c.octal);
    EXPECT_EQ(parts.decimal, c.decimal);
    EXPECT_EQ(parts.dot, c.dot != kNoDot);
    if (c.dot != kNoDot) {
      EXPECT_EQ(parts.dotNumber, static_cast<std::uint64_t>(c.dot));
    }
    EXPECT_EQ(parts.lengthLetter, c.letter);
    EXPECT_EQ(parts.bcd, c.bcd);
    EXPECT_EQ(parts.brackets, c.brackets);
    if (c.brackets != 0) {
      EXPECT_EQ(parts.rows, c.rows);
      EXPECT_EQ(parts.columns, c.columns);
    }
  }
}

}  // namespace
}  // namespace nx::koyo
