/*
 * Pins down how controller bytes and tag values turn into each other, how declared type names map
 * to data types, and how an index is checked against a declaration. The tests work on a bare scan
 * tag built in memory, so no controller or ADS library takes part. A test sets the tag's fields,
 * then passes the record to DecodeValue with the symbol's bytes or to EncodeValue with a buffer to
 * fill. CheckElement stands before both: it works out the element position that the decoding tests
 * otherwise set by hand.
 */
#include "drivers/twincat_optilogic/adsdrv/tags/value_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drivers/twincat_optilogic/adsdrv/settings/models.h"
#include "drivers/twincat_optilogic/adsdrv/tags/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::adsdrv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A tag of the type as the address check leaves it, resolved to a symbol of `symbolSize`.
struct TagOf {
  // Only a string gets a length; other types carry -1. The symbol size starts equal to the tag's
  // own size, so a test with an array or a longer string must raise it through fields().
  TagOf(DATATYPE type, int dataSize, int model = kModelTwinCatPlc) {
    record.dataType = type;
    record.dataSize = dataSize;
    AdsTagFields fields;
    fields.modelIndex = static_cast<std::uint8_t>(model);
    fields.stringLength = type == DATATYPE_STRING ? dataSize : -1;
    fields.symbolSize = dataSize;
    SetTagFields(record, fields);
  }
  AdsTagFields& fields() { return TagFields<AdsTagFields>(record); }
  // The "?" keeps a value that is not a string from being read as one, and makes the comparison
  // fail visibly instead.
  std::u16string Text() const { return record.value.vt == VT_BSTR ? std::u16string(record.value.bstrVal) : u"?"; }

  CScanTag record;
};

// Low byte first, as the codec expects it on the wire: 0x3F800000 (1.0) becomes 00 00 80 3F.
Bytes FloatBytes(std::uint32_t bits) {
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits >> 16),
          static_cast<std::uint8_t>(bits >> 24)};
}

TEST(AdsValues, IecTypeNames) {
  // Names match by exact case, so "int" finds nothing. A string may carry its length, while a
  // whole array declaration is no type by itself; CheckElement deals with those.
  const std::pair<const char*, std::optional<DATATYPE>> cases[] = {
      {"BOOL", DATATYPE_BOOLEAN},
      {"SINT", DATATYPE_CHAR},
      {"USINT", DATATYPE_BYTE},
      {"INT", DATATYPE_SHORT},
      {"UINT", DATATYPE_WORD},
      {"UINT16", DATATYPE_WORD},
      {"DINT", DATATYPE_LONG},
      {"TIME", DATATYPE_DWORD},
      {"REAL", DATATYPE_FLOAT},
      {"LREAL", DATATYPE_DOUBLE},
      {"STRING", DATATYPE_STRING},
      {"STRING(80)", DATATYPE_STRING},
      {"LINT", std::nullopt},
      {"TOD", std::nullopt},
      {"DATE", std::nullopt},
      {"DT", std::nullopt},
      {"int", std::nullopt},
      {"ST_MOTOR", std::nullopt},
      {"ARRAY [0..9] OF INT", std::nullopt},
  };
  for (const auto& [name, type] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(MapIecType(name), type);
  }
}

TEST(AdsValues, InvalidRealsReadAsZero) {
  // In order: a NaN, both infinities, the smallest positive denormal and the largest negative one,
  // then two ordinary numbers that must pass unchanged. Since -0.0f equals 0.0f, the comparison
  // does not tell the sign of a zero result.
  const std::pair<std::uint32_t, float> floats[] = {
      {0x7FC00000, 0.0f},
      {0x7F800000, 0.0f},
      {0xFF800000, 0.0f},
      {0x00000001, 0.0f},
      {0x807FFFFF, 0.0f},
      {0x3F800000, 1.0f},
      {0xC0490FDB, std::bit_cast<float>(0xC0490FDBu)},
  };
  for (const auto& [bits, value] : floats) {
    SCOPED_TRACE(bits);
    EXPECT_EQ(FloatFromBits(bits), value);
    TagOf tag(DATATYPE_FLOAT, 4);
    ASSERT_TRUE(DecodeValue(tag.record, FloatBytes(bits)));
    EXPECT_EQ(tag.record.value.GetFloat(), value);
  }
  EXPECT_EQ(DoubleFromBits(std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN())), 0.0);
  EXPECT_EQ(DoubleFromBits(std::bit_cast<std::uint64_t>(std::numeric_limits<double>::denorm_min())), 0.0);
  EXPECT_EQ(DoubleFromBits(std::bit_cast<std::uint64_t>(-2.5)), -2.5);
}

TEST(AdsValues, ABcBxControllerSwapsTheHalvesOfAReal) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(1.5f);
  // 1.5f is 0x3FC00000, so the swapped form is 0x00003FC0: C0 3F 00 00 on the wire instead of 00
  // 00 C0 3F.
  const std::uint32_t swapped = (bits >> 16) | (bits << 16);
  for (const int model : {kModelTwinCatPlc, kModelBcBx}) {
    SCOPED_TRACE(model);
    const Bytes wire = FloatBytes(model == kModelBcBx ? swapped : bits);
    TagOf tag(DATATYPE_FLOAT, 4, model);
    ASSERT_TRUE(DecodeValue(tag.record, wire));
    EXPECT_EQ(tag.record.value.GetFloat(), 1.5f);
    // Writing the same number must give back the very bytes that were read, which proves that both
    // directions swap for the same model.
    tag.record.writeValue.SetFloat(1.5f);
    Bytes out(4);
    ASSERT_TRUE(EncodeValue(tag.record, out));
    EXPECT_EQ(out, wire);
  }
}

TEST(AdsValues, StringsEndAtTheirZeroOrLength) {
  // 80 characters and the closing zero, like the symbol of a STRING(80).
  Bytes symbol(81, 0);
  const std::string text = "ABCDEFGHIJKLMNOP";
  std::copy(text.begin(), text.end(), symbol.begin());
  symbol[3] = 0;  // the controller's text is "ABC"
  TagOf whole(DATATYPE_STRING, 10);
  ASSERT_TRUE(DecodeValue(whole.record, symbol));
  EXPECT_EQ(whole.Text(), u"ABC");

  // With the zero gone, the text runs on to byte 16, so from here the tag's length of 10 is what
  // ends it.
  symbol[3] = 'D';
  TagOf slice(DATATYPE_STRING, 10);
  // Positions count characters from 0, so 5 starts at 'F' and ten characters reach 'O'.
  slice.fields().elementPosition = 5;
  ASSERT_TRUE(DecodeValue(slice.record, symbol));
  EXPECT_EQ(slice.Text(), u"FGHIJKLMNO");
  // A BC/BX controller has no slices: the text starts at the symbol.
  TagOf bcbx(DATATYPE_STRING, 10, kModelBcBx);
  bcbx.fields().elementPosition = 5;
  ASSERT_TRUE(DecodeValue(bcbx.record, symbol));
  EXPECT_EQ(bcbx.Text(), u"ABCDEFGHIJ");
}

TEST(AdsValues, WrittenTextsAreCutToTheTagsLength) {
  struct Case {
    const char16_t* text;
    int length;
    Bytes want;
  };
  // The fourth byte lies outside the tag and must keep its filler. A text that fills the length
  // gets no closing zero; a shorter one gets a single zero and the bytes after it stay as they
  // were.
  const Case cases[] = {
      {u"HELLO", 3, {'H', 'E', 'L', 0xEE}},
      {u"HI", 3, {'H', 'I', 0, 0xEE}},
      {u"", 3, {0, 0xEE, 0xEE, 0xEE}},
  };
  for (const Case& c : cases) {
    TagOf tag(DATATYPE_STRING, c.length);
    tag.record.writeValue.SetString(c.text);
    // The filler is neither zero nor a letter used here, so each byte that EncodeValue leaves
    // alone shows up.
    Bytes out(4, 0xEE);
    ASSERT_TRUE(EncodeValue(tag.record, out));
    EXPECT_EQ(out, c.want);
  }
  // A number in the write value of a string tag is not turned into digits: it encodes as an empty
  // text, and the call still succeeds.
  TagOf number(DATATYPE_STRING, 3);
  number.record.writeValue.SetLong(12);
  Bytes out(4, 0xEE);
  ASSERT_TRUE(EncodeValue(number.record, out));
  EXPECT_EQ(out, (Bytes{0, 0xEE, 0xEE, 0xEE}));
}

TEST(AdsValues, ElementsArePlacedByTheirWidth) {
  const Bytes symbol{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  TagOf word(DATATYPE_WORD, 2);
  // The position counts elements, not bytes: word 3 starts at byte 6, and bytes 7 and 8 read low
  // byte first give 0x0807.
  word.fields().elementPosition = 3;
  ASSERT_TRUE(DecodeValue(word.record, symbol));
  EXPECT_EQ(word.record.value.GetWord(), 0x0807);
  TagOf dword(DATATYPE_LONG, 4);
  // The same position starts at byte 12 for a four-byte type.
  dword.fields().elementPosition = 3;
  ASSERT_TRUE(DecodeValue(dword.record, symbol));
  EXPECT_EQ(dword.record.value.GetLong(), 0x100F0E0D);
  // An element beyond the bytes read leaves the value alone.
  dword.fields().elementPosition = 4;
  // Element 4 would take bytes 16 to 19 of a symbol that ends at 15.
  EXPECT_FALSE(DecodeValue(dword.record, symbol));
  TagOf shortOne(DATATYPE_DOUBLE, 8);
  // Encoding checks the room as well: eight bytes do not fit an empty buffer.
  EXPECT_FALSE(EncodeValue(shortOne.record, std::span<std::uint8_t>()));
}

TEST(AdsValues, BitTagsChangeOnlyTheirBit) {
  TagOf tag(DATATYPE_BOOLEAN, 2);
  tag.record.flags.bitAddressed = true;
  // Bit 9 is bit 1 of the second byte, hence the 0x02 expected below. The set bits around it and
  // the two bytes after the word show whether anything else is touched.
  tag.record.bitMask = 1u << 9;
  Bytes word{0xFF, 0x00, 0x00, 0x80};
  tag.record.writeValue.SetBool(TRUE);
  ASSERT_TRUE(EncodeValue(tag.record, word));
  EXPECT_EQ(word, (Bytes{0xFF, 0x02, 0x00, 0x80}));
  ASSERT_TRUE(DecodeValue(tag.record, word));
  EXPECT_TRUE(tag.record.value.GetBool());
  tag.record.writeValue.SetBool(FALSE);
  ASSERT_TRUE(EncodeValue(tag.record, word));
  EXPECT_EQ(word, (Bytes{0xFF, 0x00, 0x00, 0x80}));
}

TEST(AdsValues, ArrayElementsMustLieInsideTheirBounds) {
  struct Case {
    const char* type;
    int index1, index2;
    int symbolSize;
    bool valid;
    int position, end;
  };
  // Positions count from the lower bounds with the last index running fastest: [2,3] in
  // [1..2,1..3] is (2-1)*3 + (3-1) = 5. The end is (position + 1) * 2 bytes, here 12. An index2 of
  // -1 goes with the one-dimensional declarations.
  const Case cases[] = {
      {"ARRAY [0..9] OF INT", 3, -1, 20, true, 3, 8},
      {"ARRAY [-5..4] OF INT", -5, -1, 20, true, 0, 2},
      {"ARRAY [-5..4] OF INT", 5, -1, 20, false, 0, 0},
      {"ARRAY [1..2,1..3] OF INT", 2, 3, 12, true, 5, 12},
      {"ARRAY [1..2,1..3] OF INT", 2, 4, 12, false, 0, 0},
      {"ARRAY [0..9] OF INT", 9, -1, 10, false, 0, 0},  // the element ends beyond the symbol
      {"ARRAY [0..] OF INT", 0, -1, 20, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TagOf tag(DATATYPE_SHORT, 2);
    tag.fields().index1 = c.index1;
    tag.fields().index2 = c.index2;
    tag.fields().symbolSize = c.symbolSize;
    ASSERT_EQ(CheckElement(tag.record, c.type), c.valid);
    // The position and end listed for refused cases are fillers and are not compared.
    if (!c.valid) continue;
    EXPECT_EQ(tag.fields().elementPosition, c.position);
    // Despite its name, elementSize holds the byte offset at which the element ends, counted from
    // the start of the symbol; it is also the byte count ElementByteCount returns.
    EXPECT_EQ(tag.fields().elementSize, c.end);
    EXPECT_EQ(ElementByteCount(tag.record), c.end);
  }
  // An index on a plain string selects a slice: characters 5 to 14 end at byte 15.
  TagOf slice(DATATYPE_STRING, 10);
  slice.fields().index1 = 5;
  slice.fields().symbolSize = 81;
  ASSERT_TRUE(CheckElement(slice.record, "STRING(80)"));
  EXPECT_EQ(slice.fields().elementPosition, 5);
  EXPECT_EQ(slice.fields().elementSize, 15);
  // 71 + 10 = 81 would still fit the symbol's 81 bytes but goes past the 80 declared characters,
  // so the declaration sets the limit.
  slice.fields().index1 = 71;
  EXPECT_FALSE(CheckElement(slice.record, "STRING(80)"));
}

}  // namespace
}  // namespace nx::adsdrv
