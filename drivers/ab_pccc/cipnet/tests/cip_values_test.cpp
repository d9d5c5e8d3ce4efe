/*
 * Checks the conversions between CIP data bytes and tag values both ways: DecodeCipValue for a
 * single reply value, DecodeCipBlock for a run of elements and EncodeCipValue for writes. The
 * large tables cross tag data types with CIP type codes and mark a refused pair with kX when
 * decoding and kNo when encoding. Shape() describes the tag, ReadValue() prepares the variant that
 * the decoder fills, and Element(), Number() and Text() turn the result into something comparable.
 * Columns are paired with reply values or codes by index alone, so the two orders must change
 * together.
 */
#include "drivers/ab_pccc/cipnet/tags/cip_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "common/values/datatype.h"

namespace nx::cipnet {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kBool = 0xC1, kSint = 0xC2, kInt = 0xC3, kDint = 0xC4, kLint = 0xC5, kReal = 0xCA, kDreal = 0xCB,
                       kDword = 0xD3;
// NaN never compares equal, not even to itself, so the tests must look for this mark with
// std::isnan.
constexpr double kX = NAN;                              // refused
// Variant dates count days from 1899-12-30, which puts 1970-01-01 at 25569; one second is 1/86400
// of a day.
constexpr double kOneSecond = 25569.0 + 1.0 / 86400.0;  // 1970-01-01 00:00:01

// Copies each value's memory as it lies, so the result is little-endian only on a little-endian
// host. T sets the width of an element: Le<std::uint16_t>({0x41}) gives two bytes, 0x41 and 0x00.
template <typename T>
Bytes Le(std::initializer_list<T> values) {
  Bytes bytes;
  for (const T value : values) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
  }
  return bytes;
}

// Sets only the type and the count. A test that needs a string length, a bit mask or a Boolean
// layout must add it, and some tests leave it out to see the refusal.
CipTagShape Shape(int type, std::uint32_t count = 1) {
  CipTagShape shape;
  shape.dataType = type;
  shape.elementCount = count;
  return shape;
}

// A read value as the framework makes it for the data type.
CVariantValue ReadValue(int type, WORD count = 1) {
  // A String stays an empty variant, since the decoder makes the text itself. For arrays, taking
  // DATATYPE_STRING_ARRAY off the type leaves the element type, and the array is created as one
  // row of `count` columns.
  CVariantValue value;
  if (type == DATATYPE_STRING) return value;
  if (type >= DATATYPE_STRING_ARRAY) {
    value.vt = DataTypeToVarType(static_cast<DATATYPE>(type - DATATYPE_STRING_ARRAY));
    value.CreateArray(1, count);
  } else {
    value.vt = DataTypeToVarType(static_cast<DATATYPE>(type));
  }
  return value;
}

// Reads element `i` straight from the array's memory. `elementType` must be the scalar type, since
// it sets both the stride and the way the bytes are read; nothing here checks `i` against the
// array's size.
double Element(CVariantValue& value, int elementType, std::size_t i) {
  const BYTE* at =
      static_cast<const BYTE*>(value.GetDataPtr()) + i * GetDataTypeSize(static_cast<DATATYPE>(elementType));
  const auto load = [at](auto v) {
    std::memcpy(&v, at, sizeof v);
    return static_cast<double>(v);
  };
  switch (elementType) {
    case DATATYPE_BOOLEAN:
      // A variant Boolean is 16 bits wide with true stored as -1, so it is brought to 1 or 0 for
      // the tables.
      return load(std::int16_t{}) != 0 ? 1 : 0;
    case DATATYPE_CHAR:
      return load(std::int8_t{});
    case DATATYPE_BYTE:
      return load(std::uint8_t{});
    case DATATYPE_SHORT:
      return load(std::int16_t{});
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return load(std::uint16_t{});
    case DATATYPE_LONG:
      return load(std::int32_t{});
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      return load(std::uint32_t{});
    case DATATYPE_FLOAT:
      return load(float{});
    default:
      return load(double{});
  }
}

// Each UTF-16 unit is cut to one char, which is exact for ASCII only. Text beyond that has to be
// compared with another result of Text(), as the block test does.
std::string Text(const CVariantValue& value) {
  if (value.vt != VT_BSTR || value.bstrVal == nullptr) return "(none)";
  const std::u16string_view text(value.bstrVal);
  return std::string(text.begin(), text.end());
}

// The number a scalar read value holds.
double Number(const CVariantValue& value) {
  return value.vt == VT_BOOL ? (value.GetBool() ? 1 : 0) : value.GetDouble();
}

// Call this only after a conversion succeeded: a NaN expectation then means the pair should have
// been refused. The opposite mistake, a refusal where a number was expected, is caught in the
// callers.
void ExpectNumber(double actual, double expected, const std::string& where) {
  if (std::isnan(expected)) {
    ADD_FAILURE() << where << ": converted although refused";
  } else {
    EXPECT_DOUBLE_EQ(actual, expected) << where;
  }
}

// One reply value of each CIP type.
const struct {
  // The values are picked to strain the targets: SINT 0xFF is -1, INT 0x1234 is 4660, DINT 70000
  // needs more than 16 bits, REAL has a sign and a fraction, and DREAL 1e10 needs more than 32
  // bits.
  std::uint8_t code;
  Bytes bytes;
} kReplyValues[8] = {
    {kBool, {0x01}},
    {kSint, {0xFF}},
    {kInt, Le<std::uint16_t>({0x1234})},
    {kDint, Le<std::uint32_t>({70000})},
    {kLint, Le<std::int64_t>({1000000})},
    {kReal, Le<float>({-1.5f})},
    {kDreal, Le<double>({1e10})},
    {kDword, Le<std::uint32_t>({0x21})},
};

// A number that does not fit an integer type comes out with all bits set: DINT 70000 reads as 255
// in a Byte, 65535 in a Word and -1 in a Char or Short. LINT converts only to Double and to a
// scalar Date, where it counts microseconds, so 1000000 is one second into 1970. DWORD is refused
// for all these types.
TEST(CipScalarDecode, EveryDataTypeFromEveryCipType) {
  const struct {
    int type;
    // The BCD rows weigh each hex digit by its decimal place, even digits above 9. 0x1234 gives
    // 1234, 0xFF gives 15 * 10 + 15 = 165, and 0xFFFF gives 15 * 1111 = 16665. DINT 70000 is
    // 0x11170, so it saturates to 16665 in BCD but gives 11170 in LBCD.
    double expected[8];  // BOOL SINT INT DINT LINT REAL DREAL DWORD
  } rows[] = {
      {DATATYPE_BOOLEAN, {1, 1, 1, 1, kX, 1, 1, kX}},
      {DATATYPE_CHAR, {1, -1, -1, -1, kX, -1, -1, kX}},
      {DATATYPE_BYTE, {1, 255, 255, 255, kX, 255, 255, kX}},
      {DATATYPE_SHORT, {1, -1, 4660, -1, kX, -1, -1, kX}},
      {DATATYPE_WORD, {1, 65535, 4660, 65535, kX, 65535, 65535, kX}},
      {DATATYPE_LONG, {1, -1, 4660, 70000, kX, -1, -1, kX}},
      {DATATYPE_DWORD, {1, 4294967295.0, 4660, 70000, kX, 4294967295.0, 4294967295.0, kX}},
      {DATATYPE_FLOAT, {1, -1, 4660, 70000, kX, -1.5, static_cast<float>(1e10), kX}},
      {DATATYPE_DOUBLE, {1, -1, 4660, 70000, 1e6, -1.5, 1e10, kX}},
      {DATATYPE_BCD, {1, 165, 1234, 16665, kX, 16665, 16665, kX}},
      {DATATYPE_LBCD, {1, 165, 1234, 11170, kX, 166666665, 166666665, kX}},
      {DATATYPE_DATE, {kX, kX, kX, kX, kOneSecond, kX, kX, kX}},
      // arrays: element 0 as the scalar row of the element type
      {DATATYPE_WORD_ARRAY, {1, 65535, 4660, 65535, kX, 65535, 65535, kX}},
      {DATATYPE_DOUBLE_ARRAY, {1, -1, 4660, 70000, 1e6, -1.5, 1e10, kX}},
      {DATATYPE_DATE_ARRAY, {kX, kX, kX, kX, kX, kX, kX, kX}},
  };
  for (const auto& row : rows) {
    for (int column = 0; column < 8; ++column) {
      const std::string where =
          "type " + std::to_string(row.type) + " from " + std::to_string(kReplyValues[column].code);
      // A fresh value for each pair keeps an earlier result from passing for this one.
      CVariantValue read = ReadValue(row.type);
      const bool converted =
          DecodeCipValue(Shape(row.type), kReplyValues[column].code, kReplyValues[column].bytes, read);
      if (!converted) {
        EXPECT_TRUE(std::isnan(row.expected[column])) << where << ": refused";
        continue;
      }
      // Array types follow DATATYPE_STRING_ARRAY in the numbering, which is what tells them from
      // scalars here.
      const bool array = row.type >= DATATYPE_STRING_ARRAY;
      ExpectNumber(array ? Element(read, row.type - DATATYPE_STRING_ARRAY, 0) : Number(read), row.expected[column],
                   where);
    }
  }
}

// The controller's integers are signed: a negative SINT, INT or DINT keeps its value in every
// wider type, a type of its own width takes its bits, and a narrower one clamps.
TEST(CipScalarDecode, NegativeIntegersWidenWithTheirSign) {
  const struct {
    int type;
    // Same width or wider: SINT -6 in a Word is 65536 - 6 = 65530. Narrower: any of these
    // negatives becomes all ones, so DINT -7 reads as -1 in a Short although -7 would fit. BCD
    // works on the bits: -6 is 0xFA, 15 * 10 + 10 = 160, and -1000 is 0xFC18, 15000 + 1200 + 10 +
    // 8 = 16218.
    double expected[3];  // SINT -6, INT -1000, DINT -7
  } rows[] = {
      {DATATYPE_CHAR, {-6, -1, -1}},          {DATATYPE_BYTE, {250, 255, 255}},
      {DATATYPE_SHORT, {-6, -1000, -1}},      {DATATYPE_WORD, {65530, 64536, 65535}},
      {DATATYPE_LONG, {-6, -1000, -7}},       {DATATYPE_DWORD, {4294967290.0, 4294966296.0, 4294967289.0}},
      {DATATYPE_FLOAT, {-6, -1000, -7}},      {DATATYPE_DOUBLE, {-6, -1000, -7}},
      {DATATYPE_BCD, {160, 16218, 16665}},  // the bits, as they are
      {DATATYPE_LONG_ARRAY, {-6, -1000, -7}},
  };
  const struct {
    std::uint8_t code;
    Bytes bytes;
    const char* text;
  } values[3] = {{kSint, Le<std::int8_t>({-6}), "-6"},
                 {kInt, Le<std::int16_t>({-1000}), "-1000"},
                 {kDint, Le<std::int32_t>({-7}), "-7"}};
  for (const auto& row : rows) {
    for (int column = 0; column < 3; ++column) {
      const std::string where = "type " + std::to_string(row.type) + " from " + std::to_string(values[column].code);
      CVariantValue read = ReadValue(row.type);
      ASSERT_TRUE(DecodeCipValue(Shape(row.type), values[column].code, values[column].bytes, read)) << where;
      const bool array = row.type >= DATATYPE_STRING_ARRAY;
      ExpectNumber(array ? Element(read, row.type - DATATYPE_STRING_ARRAY, 0) : Number(read), row.expected[column],
                   where);
    }
  }
  for (const auto& value : values) {
    CVariantValue read;
    ASSERT_TRUE(DecodeCipValue(Shape(DATATYPE_STRING), value.code, value.bytes, read));
    EXPECT_EQ(Text(read), value.text);
  }
  // A block of SINTs into a Long array.
  CVariantValue block = ReadValue(DATATYPE_LONG_ARRAY, 2);
  // The block path must extend the sign as the single-value path does: the byte 0xFA has to arrive
  // as -6, not 250.
  ASSERT_TRUE(DecodeCipBlock(Shape(DATATYPE_LONG_ARRAY, 2), kSint, Le<std::int8_t>({-6, 7}), block));
  EXPECT_EQ(Element(block, DATATYPE_LONG, 0), -6);
  EXPECT_EQ(Element(block, DATATYPE_LONG, 1), 7);
}

TEST(CipScalarDecode, StringsBooleansAndBits) {
  // SINT keeps its sign in text, but reals go through an unsigned 32-bit integer: -1.5 is cut to
  // -1 and printed as 4294967295, and 1e10 saturates to the same digits. LINT and DWORD have no
  // text form.
  const char* const strings[8] = {"1", "-1", "4660", "70000", nullptr, "4294967295", "4294967295", nullptr};
  for (int column = 0; column < 8; ++column) {
    CVariantValue read;
    const bool converted =
        DecodeCipValue(Shape(DATATYPE_STRING), kReplyValues[column].code, kReplyValues[column].bytes, read);
    EXPECT_EQ(converted, strings[column] != nullptr) << column;
    if (converted) {
      EXPECT_EQ(Text(read), strings[column]);
    }
  }

  // A bit-addressed Boolean takes its bit of any integer, of a real's truncation and of a DWORD.
  CipTagShape bit = Shape(DATATYPE_BOOLEAN);
  bit.bitAddressed = true;
  // Mask 0x20 is bit 5, which 0x21 has and 0x01 lacks. The low bit is set in both, so a test for
  // any nonzero value would fail the second check.
  bit.bitMask = 0x20;
  for (const std::uint8_t code : {kSint, kDint, kDword}) {
    CVariantValue read = ReadValue(DATATYPE_BOOLEAN);
    // Four bytes are passed for the SINT too, so data longer than the type is accepted; only data
    // that is too short is refused.
    ASSERT_TRUE(DecodeCipValue(bit, code, Le<std::uint32_t>({0x21}), read)) << int{code};
    EXPECT_TRUE(read.GetBool());
    ASSERT_TRUE(DecodeCipValue(bit, code, Le<std::uint32_t>({0x01}), read));
    EXPECT_FALSE(read.GetBool());
  }
  // A BOOL packed in a host word is the masked bit of its byte.
  CipTagShape packed = Shape(DATATYPE_BOOLEAN);
  packed.packedBool = true;
  packed.bitMask = 0x04;
  CVariantValue read = ReadValue(DATATYPE_BOOLEAN);
  // 0x03 is nonzero, yet bit 2 is clear, so the result must be false: the mask decides, not the
  // byte as a whole.
  ASSERT_TRUE(DecodeCipValue(packed, kBool, Bytes{0x03}, read));
  EXPECT_FALSE(read.GetBool());

  // Reals that are no number read as 0.
  CVariantValue word = ReadValue(DATATYPE_WORD);
  // Starting from 7 shows that the decoder really stores the 0 and does not just leave the value
  // alone.
  word.SetWord(7);
  // These bits are a quiet NaN. The call still succeeds, so a tag reading such a real gets 0
  // rather than an error.
  ASSERT_TRUE(DecodeCipValue(Shape(DATATYPE_WORD), kReal, Le<std::uint32_t>({0x7FC00000}), word));
  EXPECT_EQ(word.GetWord(), 0);
  CVariantValue real = ReadValue(DATATYPE_FLOAT);
  // The smallest denormal float is treated like a NaN and flushed to zero.
  ASSERT_TRUE(DecodeCipValue(Shape(DATATYPE_FLOAT), kReal, Le<std::uint32_t>({0x00000001}), real));
  EXPECT_EQ(real.GetFloat(), 0.0f);
  CVariantValue dword = ReadValue(DATATYPE_DWORD);
  // 1e10 lies above the 32-bit range and saturates at 0xFFFFFFFF.
  ASSERT_TRUE(DecodeCipValue(Shape(DATATYPE_DWORD), kReal, Le<float>({1e10f}), dword));
  EXPECT_EQ(dword.GetDWord(), 4294967295u);

  // LINT 0 is the first moment of 1970.
  CVariantValue date = ReadValue(DATATYPE_DATE);
  ASSERT_TRUE(DecodeCipValue(Shape(DATATYPE_DATE), kLint, Le<std::int64_t>({0}), date));
  EXPECT_DOUBLE_EQ(date.GetDouble(), 25569.0);
  // A reply shorter than its type is refused.
  EXPECT_FALSE(DecodeCipValue(Shape(DATATYPE_LONG), kDint, Bytes{1, 2}, date));
  // Types with no conversion are refused.
  for (const std::uint8_t code : {0xC6, 0xC8, 0xCC, 0xD2})
    EXPECT_FALSE(DecodeCipValue(Shape(DATATYPE_LONG), code, Bytes(8), date));
}

TEST(CipScalarDecode, BooleanArraysSpreadTheBits) {
  CipTagShape run = Shape(DATATYPE_BOOLEAN_ARRAY, 8);
  // Element i is bit i + 2 of the integer, so element 1 is bit 3, mask 0x08. The DINT case sends
  // 0x04, which sets element 0 only and must leave element 1 at 0. REAL 8.0 is cut to the integer
  // 8 and so sets it. The single SINT byte is accepted although the run extends to bit 9.
  run.bools = BoolArrayLayoutOf(DATATYPE_BOOLEAN_ARRAY, 16, 2, false);  // 8 bits of an integer from bit 2
  const double none = kX;
  const struct {
    std::uint8_t code;
    Bytes bytes;
    double element1;  // bit 3
  } cases[] = {
      {kBool, {1}, none},
      {kSint, {0x08}, 1},
      {kInt, Le<std::uint16_t>({0x08}), 1},
      {kDint, Le<std::uint32_t>({0x04}), 0},
      {kLint, Le<std::int64_t>({8}), none},
      {kReal, Le<float>({8.0f}), 1},
      {kDreal, Le<double>({8.0}), none},
      {kDword, Le<std::uint32_t>({0x08}), 1},
  };
  for (const auto& c : cases) {
    CVariantValue read = ReadValue(DATATYPE_BOOLEAN_ARRAY, 8);
    const bool converted = DecodeCipValue(run, c.code, c.bytes, read);
    EXPECT_EQ(converted, !std::isnan(c.element1)) << int{c.code};
    if (converted) {
      EXPECT_EQ(Element(read, DATATYPE_BOOLEAN, 1), c.element1) << int{c.code};
    }
  }
  // Without a layout the decoder cannot place the bits, so even DWORD data, accepted above, is
  // refused.
  CipTagShape noLayout = Shape(DATATYPE_BOOLEAN_ARRAY, 8);
  CVariantValue read = ReadValue(DATATYPE_BOOLEAN_ARRAY, 8);
  EXPECT_FALSE(DecodeCipValue(noLayout, kDword, Le<std::uint32_t>({1}), read));
}

// Two reply elements of each CIP type a block carries.
const struct {
  // The first element strains the narrow types. The second is 65, 'A' as a character, in the SINT,
  // INT and DINT blocks, and 65.5 and 66.9 show that reals are cut, not rounded.
  std::uint8_t code;
  Bytes bytes;
} kBlocks[7] = {
    {kSint, {0xFF, 0x41}},
    {kInt, Le<std::uint16_t>({0x1234, 0x41})},
    {kDint, Le<std::uint32_t>({70000, 0x41})},
    {kLint, Le<std::int64_t>({1000000, -1})},
    {kReal, Le<float>({300.0f, 65.5f})},
    {kDreal, Le<double>({1e10, 66.9})},
    {kDword, Le<std::uint32_t>({0x21, 0x01})},
};

// Blocks follow the same saturation as single values. REAL 300 becomes 255 in a Byte Array and 300
// in a Word Array; for BCD it is 0x012C, 100 + 2 * 10 + 12 = 132. DREAL 66.9 is cut to 66, which
// is 0x42 and so 42 in BCD. LINT fills only a Double Array, and DWORD none of these.
TEST(CipBlockDecode, EveryArrayTypeFromEveryCipType) {
  const struct {
    int type;
    double first[7];  // SINT INT DINT LINT REAL DREAL DWORD
    double second[7];
  } rows[] = {
      {DATATYPE_BYTE_ARRAY, {255, 255, 255, kX, 255, 255, kX}, {65, 65, 65, kX, 65, 66, kX}},
      {DATATYPE_CHAR_ARRAY, {-1, -1, -1, kX, -1, -1, kX}, {65, 65, 65, kX, 65, 66, kX}},
      {DATATYPE_WORD_ARRAY, {65535, 4660, 65535, kX, 300, 65535, kX}, {65, 65, 65, kX, 65, 66, kX}},
      {DATATYPE_SHORT_ARRAY, {-1, 4660, -1, kX, 300, -1, kX}, {65, 65, 65, kX, 65, 66, kX}},
      {DATATYPE_DWORD_ARRAY, {4294967295.0, 4660, 70000, kX, 300, 4294967295.0, kX}, {65, 65, 65, kX, 65, 66, kX}},
      {DATATYPE_LONG_ARRAY, {-1, 4660, 70000, kX, 300, -1, kX}, {65, 65, 65, kX, 65, 66, kX}},
      {DATATYPE_FLOAT_ARRAY,
       {-1, 4660, 70000, kX, 300, static_cast<float>(1e10), kX},
       {65, 65, 65, kX, 65.5, static_cast<float>(66.9), kX}},
      {DATATYPE_DOUBLE_ARRAY, {-1, 4660, 70000, 1e6, 300, 1e10, kX}, {65, 65, 65, -1, 65.5, 66.9, kX}},
      {DATATYPE_BCD_ARRAY, {165, 1234, 16665, kX, 132, 16665, kX}, {41, 41, 41, kX, 41, 42, kX}},
      {DATATYPE_LBCD_ARRAY, {165, 1234, 11170, kX, 132, 166666665, kX}, {41, 41, 41, kX, 41, 42, kX}},
  };
  for (const auto& row : rows) {
    const int element = row.type - DATATYPE_STRING_ARRAY;
    for (int column = 0; column < 7; ++column) {
      const std::string where = "type " + std::to_string(row.type) + " from " + std::to_string(kBlocks[column].code);
      CVariantValue read = ReadValue(row.type, 2);
      if (!DecodeCipBlock(Shape(row.type, 2), kBlocks[column].code, kBlocks[column].bytes, read)) {
        // Looking at the first element is enough, since a refusal covers the whole block and both
        // tables carry kX in the same places.
        EXPECT_TRUE(std::isnan(row.first[column])) << where << ": refused";
        continue;
      }
      ExpectNumber(Element(read, element, 0), row.first[column], where);
      ExpectNumber(Element(read, element, 1), row.second[column], where);
    }
  }
}

TEST(CipBlockDecode, StringsBooleanArraysAndCounts) {
  // Each literal is split after \xFF because A and B are hex digits: written together they would
  // be read as part of the escape. Each reply element gives one character, so INT 0x1234 saturates
  // to 0xFF and DREAL 66.9 is cut to 66, 'B'.
  const char* const strings[7] = {
      "\xFF"
      "A",
      "\xFF"
      "A",
      "\xFF"
      "A",
      nullptr,
      "\xFF"
      "A",
      "\xFF"
      "B",
      nullptr};
  CipTagShape text = Shape(DATATYPE_STRING);
  text.stringLength = 2;
  for (int column = 0; column < 7; ++column) {
    CVariantValue read;
    const bool converted = DecodeCipBlock(text, kBlocks[column].code, kBlocks[column].bytes, read);
    ASSERT_EQ(converted, strings[column] != nullptr) << column;
    if (!converted) continue;
    // The expected text is built by the variant's own narrow-string conversion, so the character
    // that 0xFF maps to need not be written down here.
    CVariantValue expected;
    expected.SetStringA(strings[column]);
    EXPECT_EQ(Text(read), Text(expected)) << column;
  }
  CVariantValue read;
  // A zero element ends the text early, though the reply still has to carry both elements.
  ASSERT_TRUE(DecodeCipBlock(text, kSint, Bytes{'H', 0}, read));
  EXPECT_EQ(Text(read), "H");
  EXPECT_FALSE(DecodeCipBlock(text, kSint, Bytes{'H', 'i', '!'}, read)) << "the count must be the string length";

  CipTagShape bools = Shape(DATATYPE_BOOLEAN_ARRAY, 64);
  bools.bools = BoolArrayLayoutOf(DATATYPE_BOOLEAN_ARRAY, 128, 0, true);
  for (int column = 0; column < 7; ++column) {
    CVariantValue array = ReadValue(DATATYPE_BOOLEAN_ARRAY, 64);
    const bool converted = DecodeCipBlock(bools, kBlocks[column].code, kBlocks[column].bytes, array);
    ASSERT_EQ(converted, kBlocks[column].code == kDword) << column;
    if (!converted) continue;
    // The layout starts at bit 0 and covers two 32-bit words: 0x21 sets bits 0 and 5, and bit 0 of
    // the second word is element 32.
    for (int i = 0; i < 64; ++i)
      EXPECT_EQ(Element(array, DATATYPE_BOOLEAN, i), i == 0 || i == 5 || i == 32 ? 1 : 0) << i;
  }

  // The element count must be rows x columns; a LINT block fills at most that many doubles.
  CVariantValue longs = ReadValue(DATATYPE_LONG_ARRAY, 3);
  EXPECT_FALSE(DecodeCipBlock(Shape(DATATYPE_LONG_ARRAY, 3), kDint, Le<std::uint32_t>({1, 2}), longs));
  CVariantValue doubles = ReadValue(DATATYPE_DOUBLE_ARRAY, 2);
  // Three LINTs arrive for two doubles. The call succeeds and fills just the two, unlike the DINT
  // block above, whose count had to match exactly.
  ASSERT_TRUE(DecodeCipBlock(Shape(DATATYPE_DOUBLE_ARRAY, 2), kLint, Le<std::int64_t>({1, 2, 3}), doubles));
  EXPECT_EQ(Element(doubles, DATATYPE_DOUBLE, 1), 2);
  // Scalar types, BOOL data and a read value too small for the tag are refused.
  CVariantValue scalar = ReadValue(DATATYPE_LONG);
  EXPECT_FALSE(DecodeCipBlock(Shape(DATATYPE_LONG, 1), kDint, Le<std::uint32_t>({1}), scalar));
  CVariantValue bytes = ReadValue(DATATYPE_BYTE_ARRAY, 2);
  EXPECT_FALSE(DecodeCipBlock(Shape(DATATYPE_BYTE_ARRAY, 2), kBool, Bytes{1, 0}, bytes));
  CVariantValue small = ReadValue(DATATYPE_LONG_ARRAY, 1);
  // Shape and reply agree on two elements, but the variant has room for one; the refusal keeps the
  // second from being written past its end.
  EXPECT_FALSE(DecodeCipBlock(Shape(DATATYPE_LONG_ARRAY, 2), kDint, Le<std::uint32_t>({1, 2}), small));
}

// The write value of a tag: a scalar of the data type's own variant type, or an array of it.
template <typename T>
CVariantValue WriteArray(int type, std::initializer_list<T> values) {
  CVariantValue value = ReadValue(type, static_cast<WORD>(values.size()));
  // The elements are copied without conversion, so T must be exactly as wide as the element type:
  // std::int16_t for Booleans, std::uint16_t for BCD and double for dates.
  std::memcpy(value.GetDataPtr(), std::data(values), values.size() * sizeof(T));
  return value;
}

CVariantValue WriteScalar(int type, double number) {
  CVariantValue value = ReadValue(type);
  value.SetDouble(number);
  return value;
}

CVariantValue WriteText(const char16_t* text) {
  CVariantValue value;
  value.SetString(text);
  return value;
}

// An empty optional stands for a refused write, which EncodeCipValue reports by returning no
// bytes.
const std::optional<Bytes> kNo;

// BOOL true is sent as 0xFF. Integers are widened by their unsigned bits, the reverse of decoding:
// Char -1 goes into an INT as 255. Too large a value becomes all ones, so Word 300 is 0xFF in a
// SINT. LINT takes only Double, Double Array and Date.
TEST(CipEncode, EveryDataTypeIntoEveryCipType) {
  const std::uint8_t codes[7] = {kBool, kSint, kInt, kDint, kLint, kReal, kDreal};
  struct Row {
    const char* name;
    CipTagShape shape;
    CVariantValue value;
    std::uint16_t count;
    // In the Double Array row 1e40 becomes 0 in BOOL and integers up to DINT, INT64_MIN in LINT
    // and the largest float in REAL. BCD sends decimal digits as hex digits, 1234 as 0x1234, and a
    // number with too many digits as 0: above 9999 for BCD, above 99999999 for LBCD.
    std::optional<Bytes> expected[7];  // BOOL SINT INT DINT LINT REAL DREAL
  };
  CipTagShape text1 = Shape(DATATYPE_STRING);
  // The string length selects the meaning of the text. With length 1 it is parsed as a number,
  // skipping leading blanks and stopping at the first other character, so "  -7abc" sends -7. With
  // a greater length each character becomes one element, and 0xE9 widens with its sign to -23.
  text1.stringLength = 1;
  CipTagShape text10 = Shape(DATATYPE_STRING);
  text10.stringLength = 10;
  Row rows[] = {
      {"String, count 1",
       text1,
       WriteText(u"  -7abc"),
       1,
       {Bytes{0xFF}, Bytes{0xF9}, Le<std::int16_t>({-7}), Le<std::int32_t>({-7}), kNo, Le<float>({-7}),
        Le<double>({-7})}},
      {"String, count > 1",
       text10,
       WriteText(u"A\u00E9"),
       10,
       {kNo, Bytes{'A', 0xE9, 0}, Le<std::int16_t>({65, -23, 0}), Le<std::int32_t>({65, -23, 0}), kNo,
        Le<float>({65, -23, 0}), Le<double>({65, -23, 0})}},
      {"Boolean",
       Shape(DATATYPE_BOOLEAN),
       WriteScalar(DATATYPE_BOOLEAN, 1),
       1,
       {Bytes{0xFF}, Bytes{1}, Le<std::uint16_t>({1}), Le<std::uint32_t>({1}), kNo, Le<float>({1}), Le<double>({1})}},
      {"Byte",
       Shape(DATATYPE_BYTE),
       WriteScalar(DATATYPE_BYTE, 200),
       1,
       {Bytes{0xFF}, Bytes{200}, Le<std::uint16_t>({200}), Le<std::uint32_t>({200}), kNo, Le<float>({200}),
        Le<double>({200})}},
      {"Char",
       Shape(DATATYPE_CHAR),
       WriteScalar(DATATYPE_CHAR, -1),
       1,
       {Bytes{0xFF}, Bytes{0xFF}, Le<std::uint16_t>({255}), Le<std::uint32_t>({255}), kNo, Le<float>({255}),
        Le<double>({255})}},
      {"Word",
       Shape(DATATYPE_WORD),
       WriteScalar(DATATYPE_WORD, 300),
       1,
       {Bytes{0xFF}, Bytes{0xFF}, Le<std::uint16_t>({300}), Le<std::uint32_t>({300}), kNo, Le<float>({300}),
        Le<double>({300})}},
      {"Short",
       Shape(DATATYPE_SHORT),
       WriteScalar(DATATYPE_SHORT, -1),
       1,
       {Bytes{0xFF}, Bytes{0xFF}, Le<std::uint16_t>({65535}), Le<std::uint32_t>({65535}), kNo, Le<float>({65535}),
        Le<double>({65535})}},
      {"DWord",
       Shape(DATATYPE_DWORD),
       WriteScalar(DATATYPE_DWORD, 70000),
       1,
       {Bytes{0xFF}, Bytes{0xFF}, Le<std::uint16_t>({65535}), Le<std::uint32_t>({70000}), kNo, Le<float>({70000}),
        Le<double>({70000})}},
      {"Long",
       Shape(DATATYPE_LONG),
       WriteScalar(DATATYPE_LONG, -1),
       1,
       {Bytes{0xFF}, Bytes{0xFF}, Le<std::uint16_t>({65535}), Le<std::uint32_t>({0xFFFFFFFF}), kNo,
        Le<float>({4294967295.0f}), Le<double>({4294967295.0})}},
      {"Float",
       Shape(DATATYPE_FLOAT),
       WriteScalar(DATATYPE_FLOAT, -1.5),
       1,
       {Bytes{0xFF}, Bytes{0xFF}, Le<std::uint16_t>({65535}), Le<std::uint32_t>({0xFFFFFFFF}), kNo, Le<float>({-1.5f}),
        Le<double>({-1.5})}},
      {"Double",
       Shape(DATATYPE_DOUBLE),
       WriteScalar(DATATYPE_DOUBLE, 70000.5),
       1,
       {Bytes{0xFF}, Bytes{0xFF}, Le<std::uint16_t>({65535}), Le<std::uint32_t>({70000}), Le<std::int64_t>({70000}),
        Le<float>({70000.5f}), Le<double>({70000.5})}},
      {"BCD",
       Shape(DATATYPE_BCD),
       WriteScalar(DATATYPE_BCD, 1234),
       1,
       {Bytes{0xFF}, Bytes{0xFF}, Le<std::uint16_t>({0x1234}), Le<std::uint32_t>({0x1234}), kNo, Le<float>({0x1234}),
        Le<double>({0x1234})}},
      {"LBCD",
       Shape(DATATYPE_LBCD),
       WriteScalar(DATATYPE_LBCD, 70000),
       1,
       {Bytes{0xFF}, Bytes{0xFF}, Le<std::uint16_t>({65535}), Le<std::uint32_t>({0x70000}), kNo, Le<float>({0x70000}),
        Le<double>({0x70000})}},
      {"Date",
       Shape(DATATYPE_DATE),
       WriteScalar(DATATYPE_DATE, kOneSecond),
       1,
       {kNo, kNo, kNo, kNo, Le<std::int64_t>({1000000}), kNo, kNo}},
      {"Byte Array",
       Shape(DATATYPE_BYTE_ARRAY, 2),
       WriteArray<std::uint8_t>(DATATYPE_BYTE_ARRAY, {200, 7}),
       2,
       {Bytes{0xFF}, Bytes{200, 7}, Le<std::uint16_t>({200, 7}), Le<std::uint32_t>({200, 7}), kNo, Le<float>({200, 7}),
        Le<double>({200, 7})}},
      {"Word Array",
       Shape(DATATYPE_WORD_ARRAY, 2),
       WriteArray<std::uint16_t>(DATATYPE_WORD_ARRAY, {300, 7}),
       2,
       {Bytes{0xFF}, Bytes{0xFF, 7}, Le<std::uint16_t>({300, 7}), Le<std::uint32_t>({300, 7}), kNo, Le<float>({300, 7}),
        Le<double>({300, 7})}},
      {"DWord Array",
       Shape(DATATYPE_DWORD_ARRAY, 2),
       WriteArray<std::uint32_t>(DATATYPE_DWORD_ARRAY, {70000, 7}),
       2,
       {Bytes{0xFF}, Bytes{0xFF, 7}, Le<std::uint16_t>({65535, 7}), Le<std::uint32_t>({70000, 7}), kNo,
        Le<float>({70000, 7}), Le<double>({70000, 7})}},
      {"Float Array",
       Shape(DATATYPE_FLOAT_ARRAY, 2),
       WriteArray<float>(DATATYPE_FLOAT_ARRAY, {-1.5f, 7.5f}),
       2,
       {Bytes{0xFF}, Bytes{0xFF, 7}, Le<std::uint16_t>({65535, 7}), Le<std::uint32_t>({0xFFFFFFFF, 7}), kNo,
        Le<float>({-1.5f, 7.5f}), Le<double>({-1.5, 7.5})}},
      {"Double Array",
       Shape(DATATYPE_DOUBLE_ARRAY, 2),
       WriteArray<double>(DATATYPE_DOUBLE_ARRAY, {1e40, -7.5}),
       2,
       {Bytes{0x00}, Bytes{0, 0xFF}, Le<std::uint16_t>({0, 65535}), Le<std::int32_t>({0, -7}),
        Le<std::int64_t>({INT64_MIN, -7}), Le<float>({3.4028235e38f, -7.5f}), Le<double>({1e40, -7.5})}},
      {"BCD Array",
       Shape(DATATYPE_BCD_ARRAY, 2),
       WriteArray<std::uint16_t>(DATATYPE_BCD_ARRAY, {1234, 12345}),
       2,
       {Bytes{0xFF}, Bytes{0xFF, 0}, Le<std::uint16_t>({0x1234, 0}), Le<std::uint32_t>({0x1234, 0}), kNo,
        Le<float>({0x1234, 0}), Le<double>({0x1234, 0})}},
      {"LBCD Array",
       Shape(DATATYPE_LBCD_ARRAY, 2),
       WriteArray<std::uint32_t>(DATATYPE_LBCD_ARRAY, {70000, 100000000}),
       2,
       {Bytes{0xFF}, Bytes{0xFF, 0}, Le<std::uint16_t>({65535, 0}), Le<std::uint32_t>({0x70000, 0}), kNo,
        Le<float>({0x70000, 0}), Le<double>({0x70000, 0})}},
      {"Boolean Array",
       Shape(DATATYPE_BOOLEAN_ARRAY, 2),
       WriteArray<std::int16_t>(DATATYPE_BOOLEAN_ARRAY, {-1, 0}),
       2,
       {kNo, kNo, kNo, kNo, kNo, kNo, kNo}},
      {"Date Array",
       Shape(DATATYPE_DATE_ARRAY, 2),
       WriteArray<double>(DATATYPE_DATE_ARRAY, {kOneSecond, 0}),
       2,
       {kNo, kNo, kNo, kNo, kNo, kNo, kNo}},
  };
  for (Row& row : rows) {
    for (int column = 0; column < 7; ++column) {
      // A BOOL takes one element only, the first of an array; a String's count is its length.
      const bool string = row.shape.dataType == DATATYPE_STRING;
      // EncodeCipValue may change the count it is given, so each column starts again from the
      // row's own.
      std::uint16_t count = codes[column] == kBool && !string ? 1 : row.count;
      const Bytes sent = EncodeCipValue(row.shape, row.value, codes[column], count);
      const std::string where = std::string(row.name) + " into " + std::to_string(codes[column]);
      if (!row.expected[column]) {
        EXPECT_TRUE(sent.empty()) << where;
        continue;
      }
      EXPECT_EQ(sent, *row.expected[column]) << where;
      if (string && row.count > 1) {
        // The count drops from the 10 asked for to what is sent: two characters and the
        // terminating zero.
        EXPECT_EQ(count, 3) << where;
      }
    }
  }
}

TEST(CipEncode, CountsBcdAndBooleanWords) {
  std::uint16_t count = 2;
  CVariantValue scalar = WriteScalar(DATATYPE_LONG, 1);
  EXPECT_TRUE(EncodeCipValue(Shape(DATATYPE_LONG), scalar, kDint, count).empty()) << "a scalar takes count 1";
  count = 0;
  // A count of 0 is refused as well, so a scalar takes exactly 1.
  EXPECT_TRUE(EncodeCipValue(Shape(DATATYPE_LONG), scalar, kDint, count).empty());
  count = 2;
  CVariantValue array = WriteArray<std::uint16_t>(DATATYPE_WORD_ARRAY, {1, 2});
  EXPECT_TRUE(EncodeCipValue(Shape(DATATYPE_WORD_ARRAY, 2), array, kBool, count).empty()) << "BOOL takes count 1";
  count = 3;
  EXPECT_TRUE(EncodeCipValue(Shape(DATATYPE_WORD_ARRAY, 3), array, kInt, count).empty()) << "more than the value holds";

  count = 1;
  CVariantValue bcd = WriteScalar(DATATYPE_BCD, 12345);
  // Five digits do not fit four BCD places; the write goes out with 0 instead of being refused.
  EXPECT_EQ(EncodeCipValue(Shape(DATATYPE_BCD), bcd, kInt, count), Le<std::uint16_t>({0}));
  CVariantValue empty = WriteText(u"");
  CipTagShape text1 = Shape(DATATYPE_STRING);
  text1.stringLength = 1;
  // Text with no number in it is sent as 0.
  EXPECT_EQ(EncodeCipValue(text1, empty, kDint, count), Le<std::int32_t>({0}));

  // DWORD: only the words of a Boolean Array, from its first bit.
  CipTagShape bools = Shape(DATATYPE_BOOLEAN_ARRAY, 8);
  bools.bools = BoolArrayLayoutOf(DATATYPE_BOOLEAN_ARRAY, 16, 32, true);
  CVariantValue values = WriteArray<std::int16_t>(DATATYPE_BOOLEAN_ARRAY, {-1, 0, -1, -1, 0, 0, 0, 0});
  count = 1;
  // Elements 0, 2 and 3 are true: 1 + 4 + 8 = 0x0D. The run starts at bit 32, the first bit of a
  // word, so element 0 lands in bit 0 of the word sent.
  EXPECT_EQ(EncodeCipValue(bools, values, kDword, count), (Bytes{0x0D, 0, 0, 0}));
  // The count is still 1, which a Long accepts, so the refusal comes from the DWORD type itself.
  EXPECT_TRUE(EncodeCipValue(Shape(DATATYPE_LONG), scalar, kDword, count).empty());
}

}  // namespace
}  // namespace nx::cipnet
