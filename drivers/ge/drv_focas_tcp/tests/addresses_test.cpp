/*
 * Checks how address and device ID texts are parsed, for master and slave devices and for several
 * CNC models. Most tests feed rows of texts to CheckAddress through RunCases, which compares the
 * result code and, where a row asks for it, the data type, the access and the canonical text. The
 * other tests look at where an address lands in a read block, at the normal form of device IDs and
 * at the model tables and their hints. Nothing here needs the driver, the library or a CNC.
 */
#include "drivers/ge/drv_focas_tcp/addresses.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "common/contract/model_info.h"
#include "drivers/ge/drv_focas_tcp/models.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::focas_tcp {
namespace {

constexpr std::uint8_t k15i = 0;
constexpr std::uint8_t k16i = 1;
constexpr std::uint8_t kPowerMate = 4;

// A type or access of -1 leaves the choice to the checker: "r100" then comes back as a read-write
// byte, and "X0.3" as a read-only boolean. Asking for read-write access on a read-only address is
// an error, not a silent downgrade.
struct Case {
  const char16_t* text;
  int type;
  int access;
  int code;
  // The skip value is -2 because -1 already means "not asked for" in the input columns.
  int wantType = -2;  // -2: not checked
  int wantAccess = -2;
  const char16_t* normal = nullptr;
  std::uint8_t model = k16i;
};

// Copies each UTF-16 unit into one char, which holds for the ASCII texts of these tables.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

AddressDevice Master(std::uint8_t model) { return {.model = model}; }

// The device comes by value because each row puts its own model into it; the model the caller set
// is overwritten before the first check.
void RunCases(std::span<const Case> cases, AddressDevice device) {
  for (const Case& c : cases) {
    device.model = c.model;
    const AddressCheck check = CheckAddress(c.text, device, c.type, c.access);
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(check.code, c.code);
    if (c.wantType != -2) {
      EXPECT_EQ(check.dataType, c.wantType);
    }
    if (c.wantAccess != -2) {
      EXPECT_EQ(check.access, c.wantAccess);
    }
    if (c.normal != nullptr) {
      EXPECT_EQ(CanonicalText(check.address), CString(c.normal));
    }
  }
}

TEST(FocasAddresses, PmcOffsetAndMacroAddressesOfAMasterDevice) {
  // Ranges count the whole value, not just its first byte. D9998 as a long would need bytes 9998
  // to 10001 and fails, while D9996 ends exactly at 9999. D9990 [6] as words needs 12 bytes and
  // passes the same end. M0 on the 15i shows a limit of 0: one byte fits, a word does not. A macro
  // array may hold 32 variables, so [33] fails.
  const Case kCases[] = {
      {u"r100", -1, -1, kAddressValid, DATATYPE_BYTE, kAccessReadWrite, u"R00100"},
      {u"X0.3", -1, -1, kAddressValid, DATATYPE_BOOLEAN, kAccessReadOnly, u"X00000.3"},
      {u"X0.3", -1, kAccessReadWrite, kAddressReadOnly},
      {u"X0.3", -1, -1, kAddressValid, DATATYPE_BOOLEAN, kAccessReadOnly, nullptr, kPowerMate},
      {u"D100.20 M", -1, -1, kAddressValid, DATATYPE_STRING, kAccessReadWrite, u"D00100.020 M"},
      {u"D100.20 m", DATATYPE_STRING, -1, kAddressValid, DATATYPE_STRING},
      {u"D100.20 M", DATATYPE_WORD, -1, kAddressBadDataType},
      {u"D100.121 M", -1, -1, kAddressOutOfRange},
      {u"D100.0 M", -1, -1, kAddressOutOfRange},
      {u"D100.20M", -1, -1, kAddressSyntaxError},
      {u"D100.20 MX", -1, -1, kAddressSyntaxError},
      {u"D9998", DATATYPE_LONG, -1, kAddressOutOfRange},
      {u"D9996", DATATYPE_LONG, -1, kAddressValid, DATATYPE_LONG},
      {u"D0 [10]", DATATYPE_WORD, -1, kAddressValid, DATATYPE_WORD_ARRAY, kAccessReadWrite, u"D00000 [10]"},
      {u"D0[2][3]", DATATYPE_BYTE, -1, kAddressValid, DATATYPE_BYTE_ARRAY, -2, u"D00000 [2][3]"},
      {u"D0 [2] [3]", DATATYPE_BYTE, -1, kAddressValid, DATATYPE_BYTE_ARRAY, -2, u"D00000 [2][3]"},
      {u"D0 [1][5]", DATATYPE_BYTE, -1, kAddressValid, DATATYPE_BYTE_ARRAY, -2, u"D00000 [5]"},
      {u"D0 [200]", DATATYPE_WORD, -1, kAddressBadArraySize},
      {u"D0 [0]", DATATYPE_WORD, -1, kAddressBadArraySize},
      {u"D9990 [6]", DATATYPE_WORD, -1, kAddressBadArraySize},
      {u"D0 [10", DATATYPE_WORD, -1, kAddressSyntaxError},
      {u"D0 [10]x", DATATYPE_WORD, -1, kAddressSyntaxError},
      {u"D0 [10]", DATATYPE_BOOLEAN, -1, kAddressBadDataType},
      {u"R100.8", -1, -1, kAddressOutOfRange},
      {u"R100 .3", -1, -1, kAddressSyntaxError},
      {u"R100.3", DATATYPE_BYTE, -1, kAddressBadDataType},
      {u"R100", DATATYPE_BOOLEAN, -1, kAddressBadDataType},
      {u"R100", DATATYPE_DOUBLE, -1, kAddressBadDataType},
      {u"R65536", -1, -1, kAddressOutOfRange},
      {u"R9120", -1, -1, kAddressOutOfRange},
      {u"R9199", -1, -1, kAddressValid, -2, -2, nullptr, k15i},
      {u"Q100", -1, -1, kAddressSyntaxError},
      {u"R", -1, -1, kAddressSyntaxError},
      {u"5100", -1, -1, kAddressSyntaxError},
      {u"M0", DATATYPE_WORD, -1, kAddressOutOfRange, -2, -2, nullptr, k15i},
      {u"M0", DATATYPE_BYTE, -1, kAddressValid, -2, kAccessReadOnly, nullptr, k15i},
      {u"R100", -1, -1, kAddressModelNotServed, -2, -2, nullptr, kUnknownModel},
      {u"#34", -1, -1, kAddressOutOfRange},
      {u"#0", -1, -1, kAddressOutOfRange},
      {u"#10000", -1, -1, kAddressOutOfRange},
      {u"#1000 [2]", -1, -1, kAddressNoArrays},
      {u"#1000", -1, -1, kAddressValid, DATATYPE_FLOAT, kAccessReadWrite, u"#1000"},
      {u"#1 [5]", DATATYPE_FLOAT, -1, kAddressValid, DATATYPE_FLOAT_ARRAY, kAccessReadOnly, u"#0001 [5]"},
      {u"#1 [32]", DATATYPE_FLOAT, -1, kAddressValid},
      {u"#1 [33]", DATATYPE_FLOAT, -1, kAddressBadArraySize},
      {u"#1 [34]", DATATYPE_FLOAT, -1, kAddressBadArraySize},
      {u"#100 [33]", DATATYPE_FLOAT, -1, kAddressBadArraySize},
      {u"#1", DATATYPE_LONG, -1, kAddressBadDataType},
      {u"#1", -1, kAccessReadWrite, kAddressReadOnly},
      {u"#100", -1, -1, kAddressValid, DATATYPE_FLOAT, kAccessReadWrite, u"#0100"},
      {u"#1.5", -1, -1, kAddressSyntaxError},
      {u"TOFS:64:9", -1, -1, kAddressValid, DATATYPE_LONG, kAccessReadWrite, u"TOFS:64:9"},
      {u"tofs:1:0", DATATYPE_DWORD, -1, kAddressValid, DATATYPE_DWORD, -2, u"TOFS:01:0"},
      {u"TOFS:64:9", DATATYPE_WORD, -1, kAddressBadDataType},
      {u"TOFS:65:0", -1, -1, kAddressOutOfRange},
      {u"TOFS:1", -1, -1, kAddressOutOfRange},
      {u"TOFS:1:", -1, -1, kAddressSyntaxError},
      {u"TOFS:1:0[2]", -1, -1, kAddressSyntaxError},
      {u"TOFS:1:0 [2]", -1, -1, kAddressSyntaxError},
      {u"TOOL:1:0", -1, -1, kAddressSyntaxError},
      {u"TOFS:1:70000", -1, -1, kAddressOutOfRange},
      {u"ABCDEFGHIJKLMNOPQ:1:0", -1, -1, kAddressSyntaxError},
      {u"ZOFS:32:306", -1, -1, kAddressValid},
      {u"ZOFS:1:307", -1, -1, kAddressOutOfRange},
      {u"ZOFS:1:7", -1, -1, kAddressValid, DATATYPE_LONG, kAccessReadWrite, u"ZOFS:01:007"},
  };
  RunCases(kCases, Master(k16i));
}

TEST(FocasAddresses, SlaveDevicesTakePmcAddressesOfTheirDataAreasOnly) {
  AddressDevice slave{.model = k16i, .slave = true, .dataAreaCount = 2};
  // Both ends of an area belong to it: a word at R98 uses bytes 98 and 99 and is valid, a word at
  // R99 would need byte 100 and is not.
  slave.dataAreas[0] = {kAreaR, 0, 99};
  slave.dataAreas[1] = {kAreaD, 100, 199};
  const Case kCases[] = {
      {u"R50", -1, -1, kAddressValid, DATATYPE_BYTE, kAccessReadOnly},
      {u"R98", DATATYPE_WORD, -1, kAddressValid},
      {u"R99", DATATYPE_WORD, -1, kAddressOutOfRange},
      {u"R100", -1, -1, kAddressOutOfRange},
      {u"R50", -1, kAccessReadWrite, kAddressReadOnly},
      {u"D150", -1, -1, kAddressValid},
      {u"D50", -1, -1, kAddressOutOfRange},
      {u"#100", -1, -1, kAddressSyntaxError},
      {u"R50", -1, -1, kAddressOutOfRange, -2, -2, nullptr, kPowerMate},
      {u"R50", -1, -1, kAddressOutOfRange, -2, -2, nullptr, k15i},
  };
  RunCases(kCases, slave);
  // The index of the data area counts from 0, so an address in D100 to D199, the second area,
  // gives 1.
  const AddressCheck check = CheckAddress(u"D150", slave, -1, -1);
  EXPECT_EQ(check.address.dataArea, 1);
}

TEST(FocasAddresses, BlockPlacementFollowsTheRequestSize) {
  // With 256 bytes to a block, R300 falls into block 300 / 256 = 1 at offset 300 - 256 = 44, and
  // bit 5 gives the mask 32.
  AddressDevice device{.model = k16i, .maxRequestSize = 256};
  AddressCheck check = CheckAddress(u"R300.5", device, -1, -1);
  EXPECT_EQ(check.address.block, 1);
  EXPECT_EQ(check.address.byteOffset, 44);
  EXPECT_EQ(check.address.bitMask, 1 << 5);
  // 32 variables per block: #96 to #127 are block 3.
  check = CheckAddress(u"#105", device, -1, -1);
  EXPECT_EQ(check.address.block, 3);
  // The offset counts four bytes for a variable: 105 - 96 = 9 variables into the block, so byte
  // 36.
  EXPECT_EQ(check.address.byteOffset, 9 * 4);
}

TEST(FocasAddresses, DeviceIds) {
  // An empty result means the ID was refused. Leading zeros go as long as a part has at most three
  // digits, so "000" becomes 0 but "0010" fails. A blank inside the first part is dropped, yet one
  // inside the last part is an error. The all-zero and all-255 addresses are refused although
  // their parts are in range.
  const std::pair<const char16_t*, const char16_t*> kCases[] = {
      {u"192.168.000.010", u"192.168.0.10"},
      {u" 192 . 168 . 0 . 10 ", u"192.168.0.10"},
      {u"1 92.168.0.10", u"192.168.0.10"},
      {u"192.168.0.1 0", u""},
      {u"192.168.0.256", u""},
      {u"192.168.0.0010", u""},
      {u"0.0.0.0", u""},
      {u"255.255.255.255", u""},
      {u"192.168.0", u""},
      {u"host", u""},
      {u"", u""},
  };
  for (const auto& [text, normal] : kCases) EXPECT_EQ(NormalDeviceId(text), normal) << Narrow(text);
}

TEST(FocasModels, NamesLimitsAndHints) {
  // Names match in any case, and an unknown model or PMC letter gives -1, so a caller has to test
  // the index before using it.
  EXPECT_EQ(ModelIndex(u"series 16I"), 1);
  EXPECT_EQ(ModelIndex(u"Series 17i"), -1);
  EXPECT_EQ(AreaName(18), CString(u"???"));
  EXPECT_EQ(FindPmcType(u'e'), kAreaE);
  EXPECT_EQ(FindPmcType(u'Z'), -1);
  EXPECT_TRUE(IsUnsolicitedModel(5));
  EXPECT_FALSE(IsUnsolicitedModel(4));
  CModelInfo info;
  AddModelHints(info, k15i);
  bool sawTool = false;
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    const CString text = info.GetHint(i).GetText();
    // Find gives -1 when the text is absent, so this asks that no hint mentions M00000 on the 15i.
    EXPECT_EQ(text.Find(u"M00000"), -1) << "no hints for an area of limit 0";
    sawTool = sawTool || text == CString(u"TOFS:01:0 - TOFS:64:9 Long");
  }
  EXPECT_TRUE(sawTool);
}

}  // namespace
}  // namespace nx::focas_tcp
