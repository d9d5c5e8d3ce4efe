/*
 * Runs the value converter over tables of field formats and compares bytes and values with results
 * worked out by hand. Each test builds a format from a numeric code, a data length and numbered
 * options, then encodes, decodes or does both. The format is an input and an output at once: a
 * call may write the length it used back into it, and decoding then relies on that length. Rows
 * therefore run on their own copy of the format. Numbers, strings and dates go through separate
 * converter calls, and each kind has cases that must be refused.
 */
#include "drivers/usercfg/txndrv/value_converter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tools/txnedit/model/format_table.h"

namespace nx::txndrv {
namespace {

using Bytes = std::vector<BYTE>;
using Options = std::initializer_list<std::pair<int, LONG>>;

// Options not listed keep whatever the format holds after SetFormat. The meaning of an index
// depends on the code: for 32 the options 0 and 1 are the first bit and the number of bits, while
// for 21 option 1 is the number of decimals.
txn::CTxnDataFormat Format(DWORD code, DWORD length, Options options = {}) {
  txn::CTxnDataFormat format;
  format.SetFormat(code);
  format.SetDataLength(length);
  for (const auto& [index, value] : options) format.SetOption(index, value);
  return format;
}

// Takes the characters as they are, with no terminating NUL, so the size of the result is the
// length of the text.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Holds the one converter that the calls of a test share, and a helper that turns an encoding into
// a list that can be compared whole.
class ConverterTest : public ::testing::Test {
 protected:
  // The bytes written, as many as the format's data length says after the call.
  Bytes Encode(txn::CTxnDataFormat& format, double value, bool isSigned = false) {
    // The 0xEE filling makes a byte the converter leaves unwritten show up in the comparison; a
    // buffer of zeros would hide it in fields that expect zeros.
    Bytes out(kFieldSize, 0xEE);
    // A refused value comes back as an empty list, so a comparison with expected bytes fails
    // without a separate check.
    if (!converter.EncodeNumber(out, value, isSigned, format)) return {};
    // The length must be read after the call: for variable formats it starts as 0 and is only
    // known once the value has been written.
    out.resize(format.GetDataLength());
    return out;
  }

  TxnValueConverter converter;
};

// Covers the limits as well as the plain layouts: a value that does not fit is clamped, filled
// with nines or Fs, or written as zeros, depending on the family, and the call still succeeds.
TEST_F(ConverterTest, EncodesTheFieldsOfEachFamily) {
  struct Case {
    const char* what;
    txn::CTxnDataFormat format;
    double value;
    bool isSigned;
    Bytes expected;
  };
  // Some rows traced: 1e39 is above the largest float, so 7F7FFFFF is written. Three bits from bit
  // 4 hold at most 7, so 9 becomes 7 << 4 = 0x70, and -1 fills the same bits. For 0x5A the low
  // nibble goes first as 0x30 + 0xA = ':', then the high one as 0x40 + 5 = 'E'. In five characters
  // -123456 becomes "-9999", as the minus takes a place. The fixed-width real cuts 123.456 to
  // 123.45 and does not round it.
  const Case cases[] = {
      {"float clamps", Format(6, 4), 1e39, false, {0x7F, 0x7F, 0xFF, 0xFF}},
      {"float clamps below", Format(38, 4), -1e39, false, {0xFF, 0xFF, 0x7F, 0xFF}},
      {"24-bit signed", Format(52, 3), -1, true, {0xFF, 0xFF, 0xFF}},
      {"32-bit word swap", Format(39, 4), 0x11223344, false, {0x33, 0x44, 0x11, 0x22}},
      {"BCD out of range", Format(7, 2), 12345, false, {0x00, 0x00}},
      {"BCD negative", Format(8, 4), -5, false, {0, 0, 0, 0}},
      {"BCD byte swap", Format(43, 4), 12345678, false, {0x34, 0x12, 0x78, 0x56}},
      {"1-byte BCD", Format(64, 1), 1234, false, {0x34}},
      {"bit 3 true", Format(12, 1), 0.5, false, {0x08}},
      {"bit 3 false", Format(12, 1), 1e-8, false, {0x00}},
      {"hex bit 7", Format(31, 2), -1, false, Text("80")},
      {"multi-bit limited", Format(32, 1, {{0, 4}, {1, 3}, {2, 0}}), 9, false, {0x70}},
      {"multi-bit negative", Format(32, 1, {{0, 4}, {1, 3}, {2, 0}}), -1, false, {0x70}},
      {"multi-bit bits", Format(23, 8), 0xA5, false, Text("10100101")},
      {"hex word", Format(18, 4), 0xBEEF, false, Text("BEEF")},
      {"lower-case byte-swapped word", Format(49, 4), 0xBEEF, false, Text("efbe")},
      {"hex nibble", Format(37, 1), 0x1C, false, Text("C")},
      {"ASCII float reversed", Format(50, 8), 1.0, false, Text("0000803f")},
      {"offset nibbles", Format(46, 2), 0x5A, false, Text(":E")},
      {"integer zero-padded", Format(20, 5, {{0, 1}, {1, 1}}), -42, false, Text("00-42")},
      {"integer too long", Format(20, 5, {{0, 1}, {1, 1}}), 123456, false, Text("99999")},
      {"negative integer too long", Format(20, 5, {{0, 1}, {1, 1}}), -123456, false, Text("-9999")},
      {"real", Format(21, 8, {{0, 0}, {1, 2}, {2, 1}}), 123.456, false, Text("  123.45")},
      {"real below one", Format(21, 8, {{0, 0}, {1, 2}, {2, 1}}), 0.05, false, Text("     .05")},
      {"negative real", Format(21, 8, {{0, 0}, {1, 2}, {2, 1}}), -123.45, false, Text(" -123.45")},
      {"real too long", Format(21, 8, {{0, 0}, {1, 2}, {2, 1}}), 1234567.0, false, Text("99999.99")},
      {"real zero-padded", Format(21, 8, {{0, 1}, {1, 2}, {2, 1}}), 5.5, false, Text("00005.50")},
      {"hex integer padded", Format(51, 6, {{0, 1}, {1, 1}}), 0xABC, false, Text("000ABC")},
      {"hex integer too long", Format(51, 2, {{0, 1}, {1, 1}}), 0xABC, false, Text("FF")},
  };
  for (const Case& c : cases) {
    // The rows are const and EncodeNumber may change the format's length, so a copy is passed.
    txn::CTxnDataFormat format = c.format;
    EXPECT_EQ(Encode(format, c.value, c.isSigned), c.expected) << c.what;
  }
}

// The unsigned 32-bit fields take every value they decode, 0 to 4294967295; negative values
// go in two's complement, and only values outside both ranges (and NaN) become 0x80000000.
TEST_F(ConverterTest, ThirtyTwoBitFieldsTakeTheWholeUnsignedRange) {
  struct Case {
    const char* what;
    txn::CTxnDataFormat format;
    double value;
    Bytes expected;
  };
  // 3000000000 is 0xB2D05E00. Code 4 drops the fraction, stores the low byte first and swaps the
  // words: 00 5E D0 B2 becomes D0 B2 00 5E. The 16-bit code 2 keeps only 0x5E00, high byte first.
  // The two range rows lie one step outside: 2^32 above and -2^31 - 1 below.
  const Case cases[] = {
      {"Intel from 2^31", Format(3, 4), 2147483648.0, {0x00, 0x00, 0x00, 0x80}},
      {"Motorola, the largest", Format(5, 4), 4294967295.0, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"word swap", Format(4, 4), 3000000000.5, {0xD0, 0xB2, 0x00, 0x5E}},
      {"Motorola word swap", Format(39, 4), 0xB8DC81F6, {0x81, 0xF6, 0xB8, 0xDC}},
      {"negative", Format(5, 4), -2.0, {0xFF, 0xFF, 0xFF, 0xFE}},
      {"above the range", Format(5, 4), 4294967296.0, {0x80, 0x00, 0x00, 0x00}},
      {"below the range", Format(5, 4), -2147483649.0, {0x80, 0x00, 0x00, 0x00}},
      {"NaN", Format(5, 4), std::numeric_limits<double>::quiet_NaN(), {0x80, 0x00, 0x00, 0x00}},
      {"16 bits: the low ones", Format(2, 2), 3000000000.0, {0x5E, 0x00}},
      {"hex dword", Format(19, 8), 4294967295.0, Text("FFFFFFFF")},
      {"hex integer", Format(51, 8, {{0, 1}, {1, 1}}), 3000000000.0, Text("B2D05E00")},
      {"multi-bit of 32 bits", Format(32, 4, {{0, 0}, {1, 32}, {2, 5}}), 0xB8DC81F6, {0xB8, 0xDC, 0x81, 0xF6}},
  };
  for (const Case& c : cases) {
    txn::CTxnDataFormat format = c.format;
    EXPECT_EQ(Encode(format, c.value), c.expected) << c.what;
  }
  // Both values have the top bit set, so a conversion through a signed 32-bit integer on the way
  // back would give a negative number. The data length of 0 leaves the width to the code.
  for (const DWORD code : {3u, 4u, 5u, 39u, 19u}) {
    txn::CTxnDataFormat format = Format(code, 0);
    for (const double value : {2147483648.0, 4294967295.0}) {
      double back = 0;
      ASSERT_TRUE(converter.DecodeNumber(back, false, Encode(format, value), format)) << code;
      EXPECT_EQ(back, value) << "code " << code;
    }
  }
}

TEST_F(ConverterTest, VariableLengthsAreWrittenBackToTheFormat) {
  // Option 5 selects the comma. No zero is written before it, so -0.5 with two decimals is "-,50",
  // and those four characters are the length written back.
  txn::CTxnDataFormat comma = Format(21, 0, {{1, 2}, {2, 0}, {5, 1}});
  EXPECT_EQ(Encode(comma, -0.5), Text("-,50"));
  EXPECT_EQ(comma.GetDataLength(), 4u);
  // Without decimals the separator is left out too.
  txn::CTxnDataFormat whole = Format(21, 0, {{1, 0}, {2, 0}});
  EXPECT_EQ(Encode(whole, 123.4), Text("123"));
  // With a variable length the last decimal is rounded, unlike the fixed-width real that is cut.
  // 0.125 is exact in binary, so it is a true tie and goes up to .13; 99.999 carries into a new
  // digit, which the length has to follow.
  txn::CTxnDataFormat rounded = Format(21, 0, {{1, 2}, {2, 0}});
  EXPECT_EQ(Encode(rounded, 0.125), Text(".13"));
  EXPECT_EQ(Encode(rounded, 99.999), Text("100.00"));
  // Integers drop the fraction towards zero: -42.9 gives -42, not -43.
  txn::CTxnDataFormat integer = Format(20, 0, {{1, 0}});
  EXPECT_EQ(Encode(integer, -42.9), Text("-42"));
  txn::CTxnDataFormat hex = Format(51, 0, {{1, 0}});
  EXPECT_EQ(Encode(hex, 255), Text("FF"));
  // A negative number has no variable-length hex text, so the encoding is refused and the helper
  // returns an empty list.
  EXPECT_TRUE(Encode(hex, -1).empty());
  // Packed 6-bit: "  -42" padded to four characters is " -42", three bytes.
  txn::CTxnDataFormat packed = Format(67, 0, {{0, 0}, {1, 0}});
  const Bytes bytes = Encode(packed, -42);
  ASSERT_EQ(bytes.size(), 3u);
  double value = 0;
  ASSERT_TRUE(converter.DecodeNumber(value, false, bytes, packed));
  EXPECT_EQ(value, -42.0);
  // Fixed: six bytes hold the eight characters "  -12.50".
  txn::CTxnDataFormat packedReal = Format(68, 6, {{0, 0}, {1, 2}, {2, 1}});
  const Bytes real = Encode(packedReal, -12.5);
  ASSERT_EQ(real.size(), 6u);
  ASSERT_TRUE(converter.DecodeNumber(value, false, real, packedReal));
  EXPECT_EQ(value, -12.5);
  // A NUL pad cannot be packed: the pad is a space.
  txn::CTxnDataFormat nulPadded = Format(67, 3, {{0, 2}, {1, 1}});
  EXPECT_EQ(Encode(nulPadded, 7).size(), 3u);
}

// Shows what the decoder tolerates as well as what it reads: stray characters, nibbles above 9 and
// an infinite float all give a number and not a failure.
TEST_F(ConverterTest, DecodesTheFieldsOfEachFamily) {
  struct Case {
    const char* what;
    txn::CTxnDataFormat format;
    Bytes field;
    bool isSigned;
    double expected;
  };
  // Some rows traced: isSigned changes the 24-bit field but not the 16-bit one, which stays 65535.
  // The BCD bytes 0A 12 give 10 * 100 + 12 = 1012. 0x00F0 shifted right by 4 is 15, and three bits
  // of it are 7. Spaces between digits are skipped, and text before a minus is ignored. In " 1Fz"
  // the z is not refused but counts as 3, hence 0x1F3.
  const Case cases[] = {
      {"16-bit Intel", Format(1, 2), {0xFF, 0xFF}, true, 65535.0},
      {"24-bit signed", Format(52, 3), {0xFF, 0xFF, 0xFF}, true, -1.0},
      {"24-bit unsigned", Format(52, 3), {0xFF, 0xFF, 0xFF}, false, 16777215.0},
      {"float infinity", Format(6, 4), {0x7F, 0x80, 0x00, 0x00}, false, 0.0},
      {"float", Format(41, 4), {0x00, 0x00, 0x3F, 0x80}, false, 1.0},
      {"BCD unchecked nibbles", Format(7, 2), {0x0A, 0x12}, false, 1012.0},
      {"BCD reversed", Format(45, 4), {0x78, 0x56, 0x34, 0x12}, false, 12345678.0},
      {"bit 3", Format(12, 1), {0x08}, false, 1.0},
      {"multi-bit", Format(32, 0, {{0, 4}, {1, 3}, {2, 2}}), {0x00, 0xF0}, false, 7.0},
      {"hex dword", Format(19, 8), Text("DEADBEEF"), false, 3735928559.0},
      {"lower-case hex", Format(48, 2), Text("ff"), false, 255.0},
      {"ASCII float", Format(34, 8), Text("3F800000"), false, 1.0},
      {"offset-nibble float", Format(47, 8), Text("0@0@0H?C"), false, 1.0},
      {"integer", Format(20, 6), Text(" 1 2 3"), false, 123.0},
      {"integer from the minus", Format(20, 6), Text("00-42x"), false, -42.0},
      {"real", Format(21, 8), Text("  123.45"), false, 123.45},
      {"real with zeros before the minus", Format(21, 6), Text("00-1.5"), false, -1.5},
      {"real with a comma", Format(21, 4, {{5, 1}}), Text("-,50"), false, -0.5},
      {"hex integer", Format(51, 4), Text(" 1Fz"), false, double(0x1F3)},
      {"text format", Format(22, 4), Text("abcd"), false, 0.0},
  };
  for (const Case& c : cases) {
    // Starts at a value no row expects, so the rows that decode to 0 prove that the zero was
    // written and not just left there.
    double value = -99;
    ASSERT_TRUE(converter.DecodeNumber(value, c.isSigned, c.field, c.format)) << c.what;
    EXPECT_DOUBLE_EQ(value, c.expected) << c.what;
  }
}

// Ties both directions together: what is encoded must decode to the same number, and a field one
// byte shorter must be refused and not read past its end.
TEST_F(ConverterTest, EveryFixedLayoutReadsBackWhatItWrote) {
  for (const DWORD code : {0u,  1u,  2u,  3u,  4u,  5u,  39u, 52u, 6u,  38u, 40u, 41u, 35u, 7u,  42u, 8u, 43u,
                           44u, 45u, 64u, 17u, 18u, 19u, 37u, 48u, 49u, 34u, 62u, 63u, 50u, 46u, 47u, 23u}) {
    txn::CTxnDataFormat format = Format(code, 0);
    // The value has to fit the narrowest field of its code: 9 for a single hex digit, 42 for one
    // byte, two digits or eight bits, and 1234 for four digits or 16 bits and up.
    const double value = code == 37                                                                        ? 9
                         : code == 0 || code == 17 || code == 48 || code == 46 || code == 23 || code == 64 ? 42
                                                                                                           : 1234;
    const Bytes field = Encode(format, value);
    double back = 0;
    ASSERT_TRUE(converter.DecodeNumber(back, false, field, format)) << "code " << code;
    EXPECT_EQ(back, value) << "code " << code;
    // Needs a field of at least one byte, or the size would wrap below zero.
    EXPECT_FALSE(converter.DecodeNumber(back, false, Bytes(field.size() - 1), format)) << "short field, code " << code;
  }
}

// Refusal is something else than a zero: text code 22 decodes to 0 with success in the table
// above, while these codes return false in both directions.
TEST_F(ConverterTest, CodesWithoutNumbersFail) {
  double value = 0;
  Bytes out(kFieldSize);
  for (const DWORD code : {36u, 53u, 58u, 69u, 500u}) {
    txn::CTxnDataFormat format = Format(code, 4);
    EXPECT_FALSE(converter.DecodeNumber(value, false, out, format)) << code;
    EXPECT_FALSE(converter.EncodeNumber(out, 1, false, format)) << code;
  }
  txn::CTxnDataFormat packedText = Format(66, 4);
  EXPECT_FALSE(converter.EncodeNumber(out, 1, false, packedText));
  // The multi-bit rows that work have 0, 2 or 5 as option 2; 6, a float code elsewhere in these
  // tests, cannot carry bits and is refused.
  txn::CTxnDataFormat badRaw = Format(32, 0, {{0, 0}, {1, 4}, {2, 6}});
  EXPECT_FALSE(converter.EncodeNumber(out, 1, false, badRaw));
  txn::CTxnDataFormat real = Format(21, 0, {{1, 2}});
  // NaN has no digits to write, so real text refuses it, whereas the binary 32-bit fields turn it
  // into 0x80000000.
  EXPECT_FALSE(converter.EncodeNumber(out, std::numeric_limits<double>::quiet_NaN(), false, real));
}

// Here one character of the field tells the power of ten of its digits. Encoding picks the item
// that suits the value, and decoding looks the item up by its character.
TEST_F(ConverterTest, DynamicTableChoosesTheItemOfTheExponent) {
  txn::CTxnFormatTable table;
  table.SetDataCharacterCount(4);
  table.SetFormatCharacterPosition(0);
  auto* hundredths = new txn::CTxnFormatItem;
  hundredths->SetFormatCharacter('A');
  // Digits marked A count hundredths, so 12.34 is sent as 1234 and A; digits marked B count units,
  // so "0012B" is 12.
  hundredths->SetMultiplier(0, -2);
  auto* units = new txn::CTxnFormatItem;
  units->SetFormatCharacter('B');
  units->SetMultiplier(0, 0);
  ASSERT_TRUE(table.AddItem(hundredths));
  ASSERT_TRUE(table.AddItem(units));
  txn::CTxnDataFormat format = Format(33, 5, {{1, 2}});
  // The format is given the address of a local table. The table is declared first, so it is
  // destroyed after the format.
  format.SetFormatTable(&table);

  Bytes out(kFieldSize);
  ASSERT_TRUE(converter.EncodeNumber(out, 12.34, false, format));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 5), Text("1234A"));
  double value = 0;
  ASSERT_TRUE(converter.DecodeNumber(value, false, Text("0012B"), format));
  EXPECT_EQ(value, 12.0);
  // C belongs to no item, so there is no exponent to apply and the field is refused.
  EXPECT_FALSE(converter.DecodeNumber(value, false, Text("0012C"), format));
  // No item for a negative value.
  EXPECT_FALSE(converter.EncodeNumber(out, -12.34, false, format));
  // Without a table the field that decoded a moment ago must fail.
  format.SetFormatTable(nullptr);
  EXPECT_FALSE(converter.DecodeNumber(value, false, Text("0012B"), format));
}

TEST_F(ConverterTest, StringFormats) {
  struct Case {
    const char* what;
    txn::CTxnDataFormat format;
    std::u16string text;
    Bytes expected;
    DWORD length;
  };
  // The length is not always the number of bytes: "1a2" is filled up to four hex digits, so the
  // format says 4 while only the two bytes 1A 20 are written. Packed 6-bit text numbers A to D as
  // 1 to 4, and 000001 000010 000011 000100 regrouped in eights is 04 20 C4.
  const Case cases[] = {
      {"nibbles", Format(65, 0, {{1, 0}}), u"1a2", {0x1A, 0x20}, 4},
      {"text padded", Format(22, 5, {{0, 0}, {1, 1}}), u"ab", Text("ab   "), 5},
      {"text cut", Format(22, 2, {{1, 1}}), u"abcdef", Text("ab"), 2},
      {"hex text", Format(36, 0, {{1, 0}}), u"A1", Text("4131"), 4},
      {"alternating", Format(59, 0, {{1, 0}}), u"ab", {0, 'a', 0, 'b'}, 4},
      {"UTF-16 high byte first, padded", Format(61, 4, {{0, 1}, {1, 1}}), u"\u20ac", {0x20, 0xAC, 0, '0'}, 4},
      {"packed 6-bit", Format(66, 0, {{0, 0}, {1, 0}}), u"ABCD", {0x04, 0x20, 0xC4}, 3},
  };
  for (const Case& c : cases) {
    txn::CTxnDataFormat format = c.format;
    Bytes out(kFieldSize);
    ASSERT_TRUE(converter.EncodeString(out, c.text, format)) << c.what;
    // Compares as many bytes as the row expects, not as many as the data length says, because the
    // nibble row has fewer bytes than its length.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.expected.size())), c.expected) << c.what;
    EXPECT_EQ(format.GetDataLength(), c.length) << c.what;
  }
  Bytes out(kFieldSize);
  txn::CTxnDataFormat nibbles = Format(65, 0, {{1, 0}});
  // 'g' is no hex digit, so the whole string is refused.
  EXPECT_FALSE(converter.EncodeString(out, u"1g", nibbles));
  txn::CTxnDataFormat number = Format(1, 2);
  EXPECT_FALSE(converter.EncodeString(out, u"1", number));
}

TEST_F(ConverterTest, DatesTravelAsBinaryOrHexText) {
  // SYSTEMTIME lists the day of the week before the day: this is 28 December 2026, 12:30:15. It
  // stands in for the clock that supplies what a field does not carry.
  const SYSTEMTIME now{2026, 12, 1, 28, 12, 30, 15, 0};
  txn::CTxnDataFormat date = Format(53, 12, {{0, 1}, {1, 0}, {2, '/'}, {3, -2}, {4, -2}});
  Bytes out(kFieldSize);
  const SYSTEMTIME christmas{2008, 12, 4, 25, 0, 0, 0, 0};
  ASSERT_TRUE(converter.EncodeDateTime(out, date, christmas));
  // Six binary bytes, each as two hex characters: month 0C = 12, '/' = 2F, day 19 = 25, '/' again,
  // and the year 07D8 = 2008 with its high byte first.
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), Text("0C2F192F07D8"));
  SYSTEMTIME read{};
  ASSERT_TRUE(converter.DecodeDateTime(Text("0C2F192F07D8"), date, now, read));
  EXPECT_EQ(read.wYear, 2008);
  EXPECT_EQ(read.wMonth, 12);
  EXPECT_EQ(read.wDay, 25);
  EXPECT_EQ(read.wHour, 12);  // from the clock

  // The year takes a single byte here, and 8 is read as 2008.
  txn::CTxnDataFormat shortYear = Format(54, 3, {{0, 0}, {2, -2}});
  ASSERT_TRUE(converter.DecodeDateTime(Bytes{3, 4, 8}, shortYear, now, read));
  EXPECT_EQ(read.wYear, 2008);

  // Twelve-hour time with delimiters and a separator: 13:05:09 is 1:05:09 PM.
  txn::CTxnDataFormat time = Format(57, 0, {{0, 0}, {1, 1}, {3, ':'}, {4, ' '}});
  const SYSTEMTIME afternoon{2026, 1, 1, 1, 13, 5, 9, 0};
  ASSERT_TRUE(converter.EncodeDateTime(out, time, afternoon));
  const Bytes written{1, ':', 5, ':', 9, ' ', 'P', 'M'};
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), written);
  ASSERT_TRUE(converter.DecodeDateTime(written, time, now, read));
  EXPECT_EQ(read.wHour, 13);
  // Midnight and noon are both 12 on a twelve-hour clock, so only the AM or PM text keeps hours 0
  // and 12 apart on the way back.
  for (const WORD hour : {0, 12}) {
    const SYSTEMTIME edge{2026, 1, 1, 1, hour, 0, 0, 0};
    ASSERT_TRUE(converter.EncodeDateTime(out, time, edge));
    ASSERT_TRUE(converter.DecodeDateTime(out, time, now, read));
    EXPECT_EQ(read.wHour, hour);
  }
  // The field ends after the first delimiter, so the time is refused, not completed from the
  // clock.
  EXPECT_FALSE(converter.DecodeDateTime(Bytes{1, ':'}, time, now, read));
  // Twice hex-coded: four characters a byte.
  txn::CTxnDataFormat twice = Format(56, 0, {{0, 2}, {2, -2}});
  const SYSTEMTIME day{2026, 3, 0, 7, 0, 0, 0, 0};
  ASSERT_TRUE(converter.EncodeDateTime(out, twice, day));
  // Undoing one hex layer gives "07031A", and undoing the second gives 7, 3 and 26: day, month and
  // short year. Three bytes thus take twelve characters.
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), Text("303730333141"));
  ASSERT_TRUE(converter.DecodeDateTime(out, twice, now, read));
  EXPECT_EQ(read.wDay, 7);
  EXPECT_EQ(read.wMonth, 3);
  EXPECT_EQ(read.wYear, 2026);
}

}  // namespace
}  // namespace nx::txndrv
