// The UDC address analysis as a table of cases: the map's coils, the registers typed as they
// go on the wire, the refused types and arrays, write functions by type, zones and block sizes.
#include "drivers/honeywell_roc/hw_udc_eth/address.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::udc {
namespace {

namespace fc = modbus::fc;

constexpr int kDefault = DATATYPE_DEFAULT;
constexpr int kAny = kAccessDriverChooses;

struct Case {
  const char16_t* text;
  int type = kDefault;
  int access = kAny;
  // Expected.
  int code = kAddressValid;
  const char16_t* normal = nullptr;  // null: the text itself
  int wire = -1;                     // -1: not checked
  int writeFunction = -1;
  int zone = -1;
  int blockSize = -1;
  bool special = false;
};

std::string Name(const Case& c) { return std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)); }

TEST(UdcAddressTest, CasesOfTheMap) {
  const Case cases[] = {
      // Typed from 1; the first holding register in zone 54.
      {.text = u"400001", .wire = 0, .writeFunction = fc::kWriteSingleRegister, .zone = 54, .blockSize = 22},
      {.text = u"400000", .code = kAddressOutOfRange},
      {.text = u"465536", .type = DATATYPE_SHORT, .wire = 65535},
      {.text = u"465536", .type = DATATYPE_FLOAT, .code = kAddressOutOfRange},
      {.text = u"465535", .type = DATATYPE_FLOAT, .wire = 65534, .writeFunction = fc::kWriteMultipleRegisters},
      {.text = u"H4000FF", .normal = u"H400FF", .wire = 0xFE},
      // Write functions by type: 16-bit values with 6, 32-bit values and whole-register
      // Booleans with 16, bits with 6 (read, then written back).
      {.text = u"400001", .type = DATATYPE_WORD, .writeFunction = fc::kWriteSingleRegister},
      {.text = u"400001", .type = DATATYPE_LONG, .writeFunction = fc::kWriteMultipleRegisters},
      {.text = u"400001", .type = DATATYPE_BOOLEAN, .writeFunction = fc::kWriteMultipleRegisters},
      {.text = u"400001.15", .writeFunction = fc::kWriteSingleRegister},
      {.text = u"400001.16", .code = kAddressOutOfRange},
      {.text = u"300001", .access = kAccessReadWrite, .code = kAddressReadOnly},
      {.text = u"300001", .zone = 3},
      {.text = u"100001", .type = DATATYPE_WORD, .code = kAddressBadDataType},
      // Refused types, BCD among them, and any array.
      {.text = u"400001", .type = DATATYPE_BCD, .code = kAddressBadDataType},
      {.text = u"400001", .type = DATATYPE_LBCD, .code = kAddressBadDataType},
      {.text = u"400001", .type = DATATYPE_DATE, .code = kAddressBadDataType},
      {.text = u"400001", .type = DATATYPE_DOUBLE, .code = kAddressBadDataType},
      {.text = u"400001 [4]", .code = kAddressNoArrays},
      {.text = u"400001[200]", .code = kAddressNoArrays},
      {.text = u"400001.3[2]", .code = kAddressNoArrays},
      {.text = u"000001[2]", .code = kAddressNoArrays},
      // Eight coils of each kind, in blocks of eight.
      {.text = u"000008", .wire = 7, .writeFunction = fc::kWriteSingleCoil, .zone = 0, .blockSize = 8},
      {.text = u"000009", .code = kAddressOutOfRange},
      {.text = u"100008", .wire = 7, .writeFunction = 0, .zone = 1},
      {.text = u"100009", .code = kAddressOutOfRange},
      // Registers 56 and 57 go on the wire as typed; 58 goes to 57 and is shown so.
      {.text = u"400055", .wire = 54, .zone = 55},
      {.text = u"400056", .wire = 56, .zone = 56},
      {.text = u"400057", .wire = 57, .zone = 57},
      {.text = u"400058", .normal = u"400057", .wire = 57, .zone = 57},
      {.text = u"300056", .wire = 56, .zone = 5},
      // Zones apart where the map has gaps; small blocks above 10240.
      {.text = u"400010", .zone = 54},
      {.text = u"400039", .zone = 55},
      {.text = u"410240", .zone = 73, .blockSize = 22},
      {.text = u"410241", .zone = 74, .blockSize = 4},
      {.text = u"407692", .zone = 69},
      {.text = u"407693", .type = DATATYPE_BOOLEAN, .zone = 70, .special = true},
      {.text = u"407694", .zone = 70, .special = true},
      {.text = u"407695", .zone = 71},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c));
    const UdcAddress udc = AnalyseUdcAddress(c.text, {}, c.type, c.access);
    const hc900::AnalysedAddress& a = udc.analysed;
    ASSERT_EQ(a.code, c.code);
    if (c.code != kAddressValid) continue;
    const std::u16string normal(a.normalForm, static_cast<std::size_t>(a.normalForm.GetLength()));
    if (c.normal != nullptr) {
      EXPECT_EQ(normal, std::u16string(c.normal));
    }
    if (c.wire >= 0) {
      EXPECT_EQ(a.wireAddress, c.wire);
    }
    if (c.writeFunction >= 0) {
      EXPECT_EQ(a.writeFunction, c.writeFunction);
    }
    if (c.zone >= 0) {
      EXPECT_EQ(udc.zone, static_cast<std::uint32_t>(c.zone));
    }
    if (c.blockSize >= 0) {
      EXPECT_EQ(a.blockSize, static_cast<DWORD>(c.blockSize));
    }
    EXPECT_EQ(udc.specialRegister, c.special);
  }
}

TEST(UdcAddressTest, ZonesFollowTheGapsOfTheMap) {
  const std::pair<std::uint32_t, std::uint32_t> firsts[] = {
      {1, 0},     {38, 0},    {39, 1},    {55, 1},    {56, 2},     {57, 3},     {58, 4},     {63, 4},
      {64, 5},    {65, 6},    {177, 6},   {178, 7},   {250, 7},    {251, 8},    {255, 8},    {256, 9},
      {6144, 9},  {6145, 10}, {6147, 10}, {6148, 11}, {7152, 11},  {7153, 12},  {7168, 12},  {7169, 13},
      {7175, 13}, {7176, 14}, {7680, 14}, {7681, 15}, {7692, 15},  {7693, 16},  {7694, 16},  {7695, 17},
      {7994, 17}, {7995, 18}, {8003, 18}, {8004, 19}, {10240, 19}, {10241, 20}, {65536, 20},
  };
  for (const auto& [number, step] : firsts) {
    EXPECT_EQ(RegisterZone(54, number), 54 + step) << number;
  }
}

}  // namespace
}  // namespace nx::udc
