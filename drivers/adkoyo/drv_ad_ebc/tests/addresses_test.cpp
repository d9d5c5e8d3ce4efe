#include "drivers/adkoyo/drv_ad_ebc/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ebc {
namespace {

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

using namespace std::string_view_literals;

TEST(EbcAddresses, Codes) {
  struct Case {
    int model;
    std::u16string_view text;
    int type;
    int access;
    int code;
    const char16_t* canonical;  // of a valid address
    int typeOut;
  };
  constexpr int D = DATATYPE_DEFAULT;
  const Case cases[] = {
      {kH2, u"s1:di5", D, -1, kAddressValid, u"S1:DI5", DATATYPE_BOOLEAN},
      {kH4, u"s1:di5", D, -1, kAddressNotSupportedByModel, nullptr, 0},
      {kH4, u"B0:S1:DI5", D, -1, kAddressValid, u"B0:S1:DI5", DATATYPE_BOOLEAN},
      {kH4, u" b 3 : s 253 : wo 255 ", DATATYPE_SHORT, 1, kAddressValid, u"B3:S253:WO255", DATATYPE_SHORT},
      {kH4, u"B4:S1:DI5", D, -1, kAddressOutOfRange, nullptr, 0},
      {kH2, u"S1:X8", DATATYPE_BYTE, -1, kAddressValid, u"S1:X8", DATATYPE_BYTE},
      {kH2, u"S1:X9", DATATYPE_BYTE, -1, kAddressOutOfRange, nullptr, 0},
      {kH2, u"S1:X248", DATATYPE_WORD, -1, kAddressOutOfRange, nullptr, 0},
      {kH2, u"S1:X240", DATATYPE_WORD, -1, kAddressValid, u"S1:X240", DATATYPE_WORD},
      {kH2, u"S1:X224", DATATYPE_DWORD, -1, kAddressValid, u"S1:X224", DATATYPE_DWORD},
      {kH2, u"S1:X256", D, -1, kAddressOutOfRange, nullptr, 0},
      {kH2, u"S1:K16", D, -1, kAddressOutOfRange, nullptr, 0},
      {kH2, u"S1:K3", DATATYPE_FLOAT, -1, kAddressBadDataType, nullptr, 0},
      {kH2, u"S1:K3", D, 1, kAddressReadOnly, nullptr, 0},
      {kH2, u"S1:V3", D, 1, kAddressValid, u"S1:V3", DATATYPE_WORD},
      {kH2, u"S254:DI0", D, -1, kAddressOutOfRange, nullptr, 0},
      {kH2, u"S253:FO255", D, -1, kAddressValid, u"S253:FO255", DATATYPE_FLOAT},
      {kH2, u"S1:DI0[4]", D, -1, kAddressNoArrays, nullptr, 0},
      {kH2, u"EBC:SP0.DATAIN[127]", DATATYPE_BYTE_ARRAY, -1, kAddressValid, u"EBC:SP0.DATAIN[1][127]",
       DATATYPE_BYTE_ARRAY},
      {kH2, u"EBC:SP0.DATAIN[2][10]", DATATYPE_CHAR, -1, kAddressValid, u"EBC:SP0.DATAIN[2][10]", DATATYPE_CHAR_ARRAY},
      {kH2, u"EBC:SP0.DATAIN[128]", DATATYPE_BYTE_ARRAY, -1, kAddressBadArraySize, nullptr, 0},
      {kH2, u"EBC:SP0.DATAIN[127]", DATATYPE_WORD, -1, kAddressBadDataType, nullptr, 0},
      {kH2, u"EBC:SP0.DATAIN", DATATYPE_BYTE, -1, kAddressBadDataType, nullptr, 0},
      {kH2, u"EBC:SP0.DATAIN", DATATYPE_STRING, -1, kAddressValid, u"EBC:SP0.DATAIN", DATATYPE_STRING},
      {kH2, u"EBC:SP0.DATAIN", DATATYPE_STRING, 1, kAddressReadOnly, nullptr, 0},
      {kH2, u"EBC:SP1.BAUD", D, -1, kAddressOutOfRange, nullptr, 0},
      {kH2, u"ebc:sp0.baud", DATATYPE_LONG, -1, kAddressValid, u"EBC:SP0.BAUD", DATATYPE_LONG},
      {kH2, u"S3:SP768.USERTS", D, -1, kAddressValid, u"S3:SP768.USERTS", DATATYPE_BOOLEAN},
      {kH2, u"S3:SP769.USERTS", D, -1, kAddressOutOfRange, nullptr, 0},
      {kH4, u"B1:S3:SP2.STOPBITS", DATATYPE_CHAR, -1, kAddressValid, u"B1:S3:SP2.STOPBITS", DATATYPE_CHAR},
      {kH2, u"S3:SP1.NOSUCH", D, -1, kAddressNotSupportedByModel, nullptr, 0},
      {kTerminatorIo, u"S2:STS.EXT63", D, -1, kAddressValid, u"S2:STS.EXT63", DATATYPE_BYTE},
      {kTerminatorIo, u"S2:STS.EXT64", D, -1, kAddressOutOfRange, nullptr, 0},
      {kTerminatorIo, u"S2:X0", D, -1, kAddressNotSupportedByModel, nullptr, 0},
      {kH2, u"S2:STS.EXT1", D, -1, kAddressNotSupportedByModel, nullptr, 0},
      {kGs1, u"P1.1", D, -1, kAddressValid, u"P01.01", DATATYPE_FLOAT},
      {kGs1, u"p01.01", DATATYPE_WORD, -1, kAddressValid, u"P01.01", DATATYPE_WORD},
      {kGs1, u"P0.0", DATATYPE_FLOAT, -1, kAddressBadDataType, nullptr, 0},
      {kGs1, u"P00.05", D, -1, kAddressNotSupportedByModel, nullptr, 0},
      {kGs3, u"P00.05", D, -1, kAddressValid, u"P00.05", DATATYPE_WORD},
      {kGs2, u"P10.05", D, -1, kAddressNotSupportedByModel, nullptr, 0},
      {kGs1, u"ST0.17", D, 1, kAddressReadOnly, nullptr, 0},
      {kGs1, u"ST00.16", D, 1, kAddressValid, u"ST00.16", DATATYPE_WORD},
      {kGs1, u"P1.1[2]", DATATYPE_BYTE, -1, kAddressSyntaxError, nullptr, 0},
      {kGs1, u"S1:DI0", D, -1, kAddressNotSupportedByModel, nullptr, 0},
      {kH2, u"X0", D, -1, kAddressSyntaxError, nullptr, 0},
      {kH2, u"", D, -1, kAddressMissing, nullptr, 0},
      {kH2, u"   ", D, -1, kAddressMissing, nullptr, 0},
      {kH2, u"S1:DI", D, -1, kAddressSyntaxError, nullptr, 0},
      {kH2, u"S1:DI5.", D, -1, kAddressSyntaxError, nullptr, 0},
      {kH2, u"S1:DI5[2]x", D, -1, kAddressSyntaxError, nullptr, 0},
      {kH2, u"S1:ABCDEFGHI5", D, -1, kAddressSyntaxError, nullptr, 0},
      {kH2, u"S99999999999:DI0", D, -1, kAddressOutOfRange, nullptr, 0},
      {kH2, u"S1:DI\0001"sv, D, -1, kAddressSyntaxError, nullptr, 0},
      {-1, u"S1:DI5", D, -1, kAddressModelNotServed, nullptr, 0},
  };
  for (const auto& c : cases) {
    int type = c.type;
    int access = c.access;
    EbcAddress address;
    EXPECT_EQ(CheckAddress(c.model, c.text, type, access, address), c.code) << Narrow(c.text);
    if (c.code == kAddressValid) {
      EXPECT_EQ(Narrow(address.canonical), Narrow(c.canonical));
      EXPECT_EQ(type, c.typeOut) << Narrow(c.text);
    }
  }
}

TEST(EbcAddresses, Fields) {
  struct Case {
    int model;
    const char16_t* text;
    int type;
    std::uint32_t offset;
    std::uint32_t mask;
  };
  const Case cases[] = {
      {kH2, u"S1:X37", DATATYPE_BOOLEAN, 4, 1u << 5},
      {kH2, u"S1:X31", DATATYPE_BOOLEAN, 0, 1u << 31},
      {kH2, u"S1:X16", DATATYPE_BYTE, 2, 0},
      {kH2, u"S1:Y32", DATATYPE_WORD, 4, 0},
      {kH2, u"S1:WI7", DATATYPE_WORD, 14, 0},
      {kH2, u"S1:DWO3", DATATYPE_DWORD, 12, 0},
      {kH2, u"S1:BI9", DATATYPE_BYTE, 9, 0},
      {kH2, u"S1:DBI2", DATATYPE_FLOAT, 8, 0},
      {kH2, u"EBC:SP0.PARITY", DATATYPE_BYTE, 4, 0x0C},
      {kH2, u"S1:SP1.RXAVAIL", DATATYPE_WORD, 8, 0},
      {kTerminatorIo, u"S1:STS.EXT7", DATATYPE_BYTE, 7, 0},
  };
  for (const auto& c : cases) {
    int type = c.type;
    int access = -1;
    EbcAddress address;
    ASSERT_EQ(CheckAddress(c.model, c.text, type, access, address), kAddressValid) << Narrow(c.text);
    EXPECT_EQ(address.byteOffset, c.offset) << Narrow(c.text);
    EXPECT_EQ(address.mask, c.mask) << Narrow(c.text);
  }
  int type = DATATYPE_DEFAULT;
  int access = -1;
  EbcAddress address;
  ASSERT_EQ(CheckAddress(kGs1, u"P1.1", type, access, address), kAddressValid);
  EXPECT_EQ(address.row->modbusAddress, 40258u);
  EXPECT_EQ(address.row->scaling, 1);
  EXPECT_EQ(access, 1);
  ASSERT_EQ(CheckAddress(kH2, u"EBC:SP0.BAUD", type = DATATYPE_DEFAULT, access = -1, address), kAddressValid);
  EXPECT_TRUE(address.ebcPrefix);
  EXPECT_EQ(address.row->readCode, 0x87);
  EXPECT_EQ(address.row->writeCode, 0x85);
}

TEST(EbcModels, NamesAndOlderNames) {
  EXPECT_EQ(ModelIndex(u"h4"), kH4);
  EXPECT_EQ(ModelIndex(u"terminator i/o"), kTerminatorIo);
  EXPECT_EQ(ModelIndex(u"GS3 Drive"), -1);
  EXPECT_EQ(CurrentModelName(u"gs3 drive"), u"DURApulse (GS3) Drive");
  EXPECT_EQ(CurrentModelName(u"GS2 Drive"), u"GS2 Drive");
}

}  // namespace
}  // namespace nx::ebc
