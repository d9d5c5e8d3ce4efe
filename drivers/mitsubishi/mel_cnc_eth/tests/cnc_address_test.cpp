/*
 * Checks how CNC addresses are parsed and that the CNC's device table keeps its order. The first
 * test sends each row of a table through CheckCncAddress and compares the result code, and for
 * valid addresses also the canonical text, the resolved type and the access. The second walks the
 * device table by index and back again, and pins one device code.
 */
#include "drivers/mitsubishi/mel_cnc_eth/cnc_address.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::mitsubishi::mel_cnc_eth {
namespace {

// Requests no particular type, so the address decides: D100.3 becomes a short, X0AFF a Boolean,
// CN127 a word and DSH8189.4 a string.
constexpr int D = DATATYPE_DEFAULT;

struct Case {
  const char16_t* text;
  int type;  // requested
  int code;
  const char16_t* canonical;  // when valid
  int typeOut;
};

// Many rows come in pairs around a limit. D8191 is the last register, so a long there would need
// D8192 and is refused, while a float at D8190 fits. D8000[2][96] takes 192 registers and ends
// exactly at D8191; [2][97] takes 194 and runs past it. M0[125] as words covers 2000 relays and
// passes, [126] would cover 2016. A one-dimensional array gets a first dimension of 1 in its
// canonical form.
const Case kCases[] = {
    {u"V0", D, kMelsecOutOfRange, nullptr, 0},
    {u"D100", DATATYPE_BCD, kMelsecTypeNotValid, nullptr, 0},
    {u"D100", DATATYPE_LBCD, kMelsecTypeNotValid, nullptr, 0},
    {u"D100", DATATYPE_CHAR, kMelsecTypeNotValid, nullptr, 0},
    {u"D100", DATATYPE_DATE, kMelsecSyntax, nullptr, 0},
    {u"D100.3", D, kMelsecValid, u"D00100.03", DATATYPE_SHORT},
    {u"D100.3", DATATYPE_BOOLEAN, kMelsecValid, u"D00100.03", DATATYPE_BOOLEAN},
    {u"D100:3", D, kMelsecSyntax, nullptr, 0},
    {u"D100L", D, kMelsecSyntax, nullptr, 0},
    {u"D100 L", D, kMelsecSyntax, nullptr, 0},
    {u"D8191", D, kMelsecValid, u"D08191", DATATYPE_SHORT},
    {u"D8192", D, kMelsecOutOfRange, nullptr, 0},
    {u"D8191", DATATYPE_LONG, kMelsecOutOfRange, nullptr, 0},
    {u"D8190", DATATYPE_FLOAT, kMelsecValid, u"D08190", DATATYPE_FLOAT},
    {u"x0aff", D, kMelsecValid, u"X0AFF", DATATYPE_BOOLEAN},
    {u"X0B00", D, kMelsecOutOfRange, nullptr, 0},
    {u"Y0E70", DATATYPE_WORD, kMelsecValid, u"Y0E70", DATATYPE_WORD},
    {u"Y0E70", DATATYPE_DWORD, kMelsecOutOfRange, nullptr, 0},
    {u"M8176", DATATYPE_WORD, kMelsecValid, u"M8176", DATATYPE_WORD},
    {u"M8176", DATATYPE_FLOAT, kMelsecTypeNotValid, nullptr, 0},
    {u"L255", D, kMelsecValid, u"L0255", DATATYPE_BOOLEAN},
    {u"Z13", D, kMelsecValid, u"Z0013", DATATYPE_SHORT},
    {u"Z13", DATATYPE_LONG, kMelsecOutOfRange, nullptr, 0},
    {u"Z14", D, kMelsecOutOfRange, nullptr, 0},
    {u"SW1FF.15", D, kMelsecValid, u"SW01FF.15", DATATYPE_SHORT},
    {u"SD100", DATATYPE_BOOLEAN, kMelsecSyntax, nullptr, 0},
    {u"TN255", DATATYPE_LONG, kMelsecTypeNotValid, nullptr, 0},
    {u"CN127", D, kMelsecValid, u"CN0127", DATATYPE_WORD},
    {u"CN128", D, kMelsecOutOfRange, nullptr, 0},
    {u"DSH8189.4", D, kMelsecValid, u"DSH08189.004", DATATYPE_STRING},
    {u"DSH8190.4", D, kMelsecOutOfRange, nullptr, 0},
    {u"RSL0.3", D, kMelsecSyntax, nullptr, 0},
    {u"WSL1FFF.2", D, kMelsecOutOfRange, nullptr, 0},
    {u"D8000[2][96]", D, kMelsecValid, u"D08000[2][96]", DATATYPE_WORD + kArrayDataTypeOffset},
    {u"D8000[2][97]", D, kMelsecOutOfRange, nullptr, 0},
    {u"M0[125]", DATATYPE_WORD, kMelsecValid, u"M0000[1][125]", DATATYPE_WORD + kArrayDataTypeOffset},
    {u"M0[126]", DATATYPE_WORD, kMelsecOutOfRange, nullptr, 0},
    {u"M0[2]", DATATYPE_BOOLEAN, kMelsecOutOfRange, nullptr, 0},
    // Devices of the PLCs that the CNC lacks.
    {u"S0", D, kMelsecSyntax, nullptr, 0},
    {u"DX0", D, kMelsecSyntax, nullptr, 0},
    {u"SN0", D, kMelsecSyntax, nullptr, 0},
};

TEST(CncAddress, TableOfAddresses) {
  for (const Case& c : kCases) {
    // Copies each 16-bit character into a char, which loses nothing because the addresses are
    // plain ASCII.
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    // The call overwrites type with the resolved one, so it works on a copy. Access starts at -1
    // so that the later check for 1 proves it was set.
    int type = c.type;
    int access = -1;
    MelsecAddress address;
    ASSERT_EQ(CheckCncAddress(c.text, type, access, address), c.code);
    // A refused row has no canonical form or resolved type to compare.
    if (c.code != kMelsecValid) continue;
    EXPECT_EQ(MelsecCanonicalForm(address), c.canonical);
    EXPECT_EQ(type, c.typeOut);
    EXPECT_EQ(access, 1);
  }
}

TEST(CncAddress, TheCncTableKeepsItsOrderAndTheMelsecDeviceCodes) {
  // If the device count grew, the extra entries here would be null and the name comparison would
  // fail.
  const char* names[kCncDeviceCount] = {"X",  "Y",  "M",  "L",   "F",   "SB",  "B",   "SM",  "V",
                                        "SW", "SD", "TC", "TS",  "TN",  "CC",  "CS",  "CN",  "D",
                                        "R",  "W",  "Z",  "DSH", "DSL", "RSH", "RSL", "WSH", "WSL"};
  for (int i = 0; i < kCncDeviceCount; ++i) {
    EXPECT_STREQ(MelsecDeviceAt(CncDeviceAt(i).melsec).name, names[i]);
    EXPECT_EQ(CncIndexOf(CncDeviceAt(i).melsec), i);
  }
  // Index 9 is SW, the tenth name above.
  EXPECT_EQ(MelsecDeviceAt(CncDeviceAt(9).melsec).code3e, 0xB5);
  // S exists among the MELSEC devices but not in the CNC's table, so the lookup has no index to
  // give.
  EXPECT_EQ(CncIndexOf(kDevS), std::nullopt);
}

}  // namespace
}  // namespace nx::mitsubishi::mel_cnc_eth
