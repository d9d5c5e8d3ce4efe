#include "drivers/adkoyo/ecom/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/adkoyo/ecom/models.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ecom {
namespace {

constexpr int kDl05 = 0;
constexpr int kDl06 = 1;
constexpr int kDl240 = 2;
constexpr int kDl250 = 3;
constexpr int kDl260 = 4;
constexpr int kDl430 = 5;
constexpr int kDl440 = 6;
constexpr int kDl450 = 7;

std::string Narrow(const std::u16string& text) { return {text.begin(), text.end()}; }

struct Case {
  int model;
  const char16_t* text;
  int type;  // given
  int code;
  const char16_t* canonical;  // on success
  int resolved;               // on success
};

TEST(EcomAddresses, ChecksAndCanonicalForms) {
  const Case cases[] = {
      // Bit areas on every model.
      {kDl05, u"x17", DATATYPE_DEFAULT, kAddressValid, u"X17", DATATYPE_BOOLEAN},
      {kDl450, u"x17", DATATYPE_BOOLEAN, kAddressValid, u"X17", DATATYPE_BOOLEAN},
      {kDl05, u"X18", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"X400", DATATYPE_DEFAULT, kAddressOutOfRange, nullptr, 0},
      {kDl05, u"X377", DATATYPE_DEFAULT, kAddressValid, u"X377", DATATYPE_BOOLEAN},
      {kDl05, u"X 0017", DATATYPE_DEFAULT, kAddressValid, u"X17", DATATYPE_BOOLEAN},
      {kDl05, u"GX0", DATATYPE_DEFAULT, kAddressNotSupportedByModel, nullptr, 0},
      {kDl240, u"GX0", DATATYPE_DEFAULT, kAddressNotSupportedByModel, nullptr, 0},
      {kDl250, u"GX0", DATATYPE_DEFAULT, kAddressNotSupportedByModel, nullptr, 0},
      {kDl430, u"GY0", DATATYPE_DEFAULT, kAddressNotSupportedByModel, nullptr, 0},
      {kDl440, u"GY0", DATATYPE_DEFAULT, kAddressNotSupportedByModel, nullptr, 0},
      {kDl430, u"GX737", DATATYPE_DEFAULT, kAddressValid, u"GX737", DATATYPE_BOOLEAN},
      {kDl260, u"GY3777", DATATYPE_DEFAULT, kAddressValid, u"GY3777", DATATYPE_BOOLEAN},
      {kDl240, u"SP200", DATATYPE_DEFAULT, kAddressOutOfRange, nullptr, 0},
      {kDl240, u"SP540", DATATYPE_DEFAULT, kAddressValid, u"SP540", DATATYPE_BOOLEAN},
      {kDl240, u"SP617", DATATYPE_DEFAULT, kAddressValid, u"SP617", DATATYPE_BOOLEAN},
      {kDl240, u"CT177", DATATYPE_DEFAULT, kAddressValid, u"CT177", DATATYPE_BOOLEAN},
      {kDl240, u"CT200", DATATYPE_DEFAULT, kAddressOutOfRange, nullptr, 0},
      {kDl05, u"C0", DATATYPE_WORD, kAddressBadDataType, nullptr, 0},
      {kDl05, u"X0", DATATYPE_WORD_ARRAY, kAddressBadDataType, nullptr, 0},  // X: the type first
      {kDl05, u"C0[2]", DATATYPE_WORD, kAddressNoArrays, nullptr, 0},        // others: the array first
      {kDl05, u"C0.1", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"Y0[2]", DATATYPE_BOOLEAN, kAddressNoArrays, nullptr, 0},
      // Prefixes and syntax.
      {kDl05, u"Q0", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"V", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"V  ", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"V2000x", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"V2000.", DATATYPE_DEFAULT, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"V2000.8Q", DATATYPE_STRING, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"V2000[0]", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"V2000[2", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"V2000[2]x", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"V177777", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},  // above 65535 read as decimal
      {kDl05, u"V2000", DATATYPE_CHAR, kAddressBadDataType, nullptr, 0},
      {kDl05, u"V2000", DATATYPE_DOUBLE, kAddressBadDataType, nullptr, 0},
      {kDl05, u"V2000", DATATYPE_DATE, kAddressBadDataType, nullptr, 0},
      {-1, u"V2000", DATATYPE_WORD, kAddressNotSupportedByModel, nullptr, 0},
      // V-memory default types.
      {kDl05, u"V2000", DATATYPE_DEFAULT, kAddressValid, u"V2000", DATATYPE_SHORT},
      {kDl05, u"V100", DATATYPE_DEFAULT, kAddressValid, u"V100", DATATYPE_BCD},
      {kDl05, u"V1100", DATATYPE_DEFAULT, kAddressValid, u"V1100", DATATYPE_BCD},
      {kDl05, u"V2000.3", DATATYPE_DEFAULT, kAddressValid, u"V2000.3", DATATYPE_BOOLEAN},
      {kDl05, u"v2000.8h", DATATYPE_DEFAULT, kAddressValid, u"V2000.8H", DATATYPE_STRING},
      {kDl05, u"V2000.8L", DATATYPE_STRING, kAddressValid, u"V2000.8L", DATATYPE_STRING},
      // Bits of words.
      {kDl05, u"V2000.31", DATATYPE_LONG, kAddressValid, u"V2000.31", DATATYPE_LONG},
      {kDl05, u"V2000.31", DATATYPE_DWORD, kAddressValid, u"V2000.31", DATATYPE_DWORD},
      {kDl05, u"V2000.31", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"V2000.16", DATATYPE_BOOLEAN, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"V2000.7", DATATYPE_FLOAT, kAddressBadDataType, nullptr, 0},
      {kDl05, u"V2000.7", DATATYPE_STRING, kAddressSyntaxError, nullptr, 0},
      {kDl05, u"V2000", DATATYPE_BOOLEAN, kAddressBadDataType, nullptr, 0},
      {kDl05, u"V2000", DATATYPE_STRING, kAddressBadDataType, nullptr, 0},
      {kDl05, u"V2000.8H", DATATYPE_WORD, kAddressBadDataType, nullptr, 0},
      // Strings.
      {kDl05, u"V2000.7H", DATATYPE_STRING, kAddressOutOfRange, nullptr, 0},
      {kDl05, u"V2000.128H", DATATYPE_STRING, kAddressOutOfRange, nullptr, 0},
      {kDl05, u"V2000.126H", DATATYPE_STRING, kAddressValid, u"V2000.126H", DATATYPE_STRING},
      {kDl05, u"V100.4H", DATATYPE_STRING, kAddressOutOfRange, nullptr, 0},
      {kDl05, u"V7377.4H", DATATYPE_STRING, kAddressOutOfRange, nullptr, 0},  // past its region's end
      // Arrays.
      {kDl06, u"V2000[63]", DATATYPE_WORD, kAddressValid, u"V2000[63]", DATATYPE_WORD_ARRAY},
      {kDl06, u"V2000[64]", DATATYPE_WORD, kAddressBadArraySize, nullptr, 0},
      {kDl06, u"V2000[2][3]", DATATYPE_LONG_ARRAY, kAddressValid, u"V2000[2][3]", DATATYPE_LONG_ARRAY},
      {kDl06, u"V2000 [ 1 ] [ 3 ]", DATATYPE_WORD, kAddressValid, u"V2000[3]", DATATYPE_WORD_ARRAY},
      {kDl06, u"V2000[4]", DATATYPE_BOOLEAN, kAddressNoArrays, nullptr, 0},
      {kDl06, u"V1000[2]", DATATYPE_WORD, kAddressOutOfRange, nullptr, 0},
      {kDl06, u"V100[2]", DATATYPE_WORD, kAddressOutOfRange, nullptr, 0},
      {kDl06, u"V7376[4]", DATATYPE_WORD, kAddressBadArraySize, nullptr, 0},
      {kDl06, u"V2000[1]", DATATYPE_WORD, kAddressValid, u"V2000[1]", DATATYPE_WORD_ARRAY},
      {kDl06, u"V2000[99999999]", DATATYPE_WORD, kAddressBadArraySize, nullptr, 0},
      // Regions.
      {kDl240, u"V7740", DATATYPE_WORD, kAddressOutOfRange, nullptr, 0},
      {kDl240, u"V7746", DATATYPE_WORD, kAddressValid, u"V7746", DATATYPE_WORD},
      {kDl05, u"V41237", DATATYPE_WORD, kAddressValid, u"V41237", DATATYPE_WORD},
      {kDl05, u"V41240", DATATYPE_WORD, kAddressOutOfRange, nullptr, 0},
  };
  for (const Case& c : cases) {
    int type = c.type;
    EcomAddress address;
    const std::u16string text = c.text;
    const int code = CheckAddress(c.model, text, type, address);
    EXPECT_EQ(code, c.code) << Narrow(text) << " on model " << c.model;
    if (code != kAddressValid || c.code != kAddressValid) continue;
    EXPECT_EQ(Narrow(address.canonical), Narrow(c.canonical)) << Narrow(text);
    EXPECT_EQ(type, c.resolved) << Narrow(text);
  }
}

TEST(EcomAddresses, ProtocolFields) {
  int type = DATATYPE_DEFAULT;
  EcomAddress x;
  ASSERT_EQ(CheckAddress(kDl450, u"X17", type, x), kAddressValid);
  EXPECT_EQ(x.baseWord, 0x4101);
  EXPECT_EQ(x.wordOffset, 0);
  EXPECT_EQ(x.mask, 1 << 15);
  EXPECT_EQ(x.bitAddress, 0xE00F);
  EXPECT_EQ(x.areaId, 1);
  EXPECT_FALSE(x.wordMemory);

  // C, GX and GY are cut into 1024-bit blocks.
  type = DATATYPE_DEFAULT;
  EcomAddress c;
  ASSERT_EQ(CheckAddress(kDl450, u"C2001", type, c), kAddressValid);  // bit 1025
  EXPECT_EQ(c.segment, 1);
  EXPECT_EQ(c.wordOffset, 64);
  EXPECT_EQ(c.mask, 1 << 1);
  EXPECT_EQ(c.bitAddress, 0xF000 + 1025);
  type = DATATYPE_DEFAULT;
  EcomAddress s;
  ASSERT_EQ(CheckAddress(kDl450, u"S1777", type, s), kAddressValid);
  EXPECT_EQ(s.segment, 0);

  // Plain words are read in 63-word blocks.
  type = DATATYPE_WORD;
  EcomAddress v;
  ASSERT_EQ(CheckAddress(kDl06, u"V2000", type, v), kAddressValid);  // word 1024
  EXPECT_EQ(v.segment, 1024 / 63);
  EXPECT_EQ(v.wordOffset, 1024 % 63);
  EXPECT_EQ(v.baseWord, (1024 / 63) * 63 + 1);
  EXPECT_EQ(v.mask, -1);
  EXPECT_EQ(v.areaId, 8);
  EXPECT_TRUE(v.wordMemory);
  EXPECT_FALSE(v.Alone());

  type = DATATYPE_DWORD;
  EcomAddress bit;
  ASSERT_EQ(CheckAddress(kDl06, u"V2000.31", type, bit), kAddressValid);
  EXPECT_EQ(bit.mask, std::int64_t{1} << 31);
  EXPECT_EQ(bit.dotNumber, 31);

  // Arrays and strings go alone from their own word.
  type = DATATYPE_LONG;
  EcomAddress array;
  ASSERT_EQ(CheckAddress(kDl06, u"V2000[2][3]", type, array), kAddressValid);
  EXPECT_EQ(array.byteCount, 24u);
  EXPECT_EQ(array.baseWord, 02001);
  EXPECT_EQ(array.rows, 2u);
  EXPECT_EQ(array.columns, 3u);
  EXPECT_TRUE(array.Alone());

  type = DATATYPE_STRING;
  EcomAddress text;
  ASSERT_EQ(CheckAddress(kDl06, u"V2000.8L", type, text), kAddressValid);
  EXPECT_EQ(text.byteCount, 8u);
  EXPECT_EQ(text.baseWord, 02001);
  EXPECT_EQ(text.stringMode, StringMode::Low);
  EXPECT_TRUE(text.Alone());
}

TEST(EcomModels, NamesAndRegions) {
  EXPECT_EQ(ModelIndex(u"DL-250(-1)"), kDl250);
  EXPECT_EQ(ModelIndex(u"DL-350"), -1);
  EXPECT_TRUE(BitAreaRanges(kDl05, BitArea::GX).empty());
  EXPECT_EQ(BitAreaRanges(kDl440, BitArea::SP).size(), 2u);
  for (int model = 0; model < kModelCount; ++model) {
    const auto regions = VMemoryRegions(model);
    ASSERT_FALSE(regions.empty());
    for (const OctalRange& r : regions) EXPECT_LE(r.low, r.high) << model;
  }
}

}  // namespace
}  // namespace nx::ecom
