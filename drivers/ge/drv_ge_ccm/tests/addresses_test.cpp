// The CCM address syntax as tables: the letters-first and number-first forms, the Series Six
// group forms, data types, limits, windows and the normal form.
#include "drivers/ge/drv_ge_ccm/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/ge/drv_ge_ccm/models.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ge::ccm {
namespace {

// Keeps the low byte of each UTF-16 unit, which is enough for the ASCII addresses used here, so
// that a failed check prints readable text.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// One address and the expected outcome of its check. A type of -1 asks for the address's default
// type, and a model of -1 stands for no known model.
struct Case {
  const char16_t* text;
  int model;
  int type;  // asked for
  int code;
  // Left null for a refused address, where the loop compares the code alone.
  const char16_t* normal = nullptr;
  int typeOut = -1;
};

TEST(CcmAddress, CodesTypesAndNormalForms) {
  constexpr int k341 = 3, kSix = kCcmSeriesSix, kFive = kCcmSeriesFive, k311 = 0;
  const Case cases[] = {
      {u"R1", k341, -1, kAddressValid, u"R1", DATATYPE_WORD},
      {u"%r100", k341, -1, kAddressValid, u"%R100", DATATYPE_WORD},
      {u"R100.3", k341, -1, kAddressValid, u"R100.03", DATATYPE_BOOLEAN},
      {u"R100:12", k341, -1, kAddressValid, u"R100.12", DATATYPE_BOOLEAN},
      {u"R100.16", k341, -1, kAddressOutOfRange},
      {u"R100.3", k341, DATATYPE_WORD, kAddressBadDataType},
      {u"I5.3", k341, -1, kAddressSyntaxError},
      {u"R5 F", k341, DATATYPE_WORD, kAddressValid, u"R5 F", DATATYPE_FLOAT},
      {u"R5 (bcd)", k341, -1, kAddressValid, u"R5 (BCD)", DATATYPE_BCD},
      {u"R5 M", k341, -1, kAddressValid, u"R5 M", DATATYPE_STRING},
      {u"R1-R64 M", k341, -1, kAddressValid, u"R1-R64 M", DATATYPE_STRING},
      {u"R1-R65 M", k341, -1, kAddressSyntaxError},
      {u"R1-R10", k341, -1, kAddressSyntaxError},
      {u"R1-R16[1]", k341, -1, kAddressSyntaxError},
      {u"R1-R16 [1]", k341, -1, kAddressSyntaxError},
      {u"I1 M", k341, -1, kAddressSyntaxError},
      {u"I1 F", k341, -1, kAddressSyntaxError},
      {u"R10000", k341, -1, kAddressOutOfRange},
      {u"R9999", k341, DATATYPE_LONG, kAddressOutOfRange},
      {u"R0", k341, -1, kAddressOutOfRange},
      {u"X1", k341, -1, kAddressSyntaxError},
      {u"R70000", k341, -1, kAddressOutOfRange},
      {u"R1 [64]", k341, -1, kAddressValid, u"R1 [64]", DATATYPE_WORD_ARRAY},
      {u"R1 [65]", k341, -1, kAddressBadArraySize},
      {u"R1 [32]", k341, DATATYPE_LONG, kAddressValid, u"R1 [32]", DATATYPE_LONG_ARRAY},
      {u"R1 [2][3]", k341, -1, kAddressValid, u"R1 [2][3]", DATATYPE_WORD_ARRAY},
      {u"R100 [1]", k341, -1, kAddressValid, u"R100 [1]", DATATYPE_WORD_ARRAY},
      {u"R100 [0]", k341, -1, kAddressBadArraySize},
      {u"R100 [10] F", k341, -1, kAddressSyntaxError},
      {u"I9", k341, DATATYPE_BYTE, kAddressValid, u"I9", DATATYPE_BYTE},
      {u"I10", k341, DATATYPE_BYTE, kAddressOutOfRange},
      {u"I1 [128]", k341, -1, kAddressBadArraySize},
      {u"Q1 [64]", k341, -1, kAddressValid, u"Q1 [64]", DATATYPE_BYTE_ARRAY},
      {u"I513", k311, -1, kAddressOutOfRange},
      // Number first.
      {u"100R", k341, -1, kAddressValid, u"R100", DATATYPE_WORD},
      {u"%100R", k341, -1, kAddressValid, u"%R100", DATATYPE_WORD},
      {u"100 r [2][3]", k341, -1, kAddressValid, u"R100 [2][3]", DATATYPE_WORD_ARRAY},
      {u"100R [1]", k341, -1, kAddressValid, u"R100", DATATYPE_WORD},
      {u"100R [0]", k341, -1, kAddressValid, u"R100", DATATYPE_WORD},
      {u"100RX", k341, -1, kAddressSyntaxError},
      {u"100M", k341, -1, kAddressSyntaxError},
      {u"100R.3", k341, -1, kAddressSyntaxError},
      {u"100R F", k341, -1, kAddressSyntaxError},
      {u"100", k341, -1, kAddressSyntaxError},
      {u"0R", k341, -1, kAddressOutOfRange},
      // Series Six and Five.
      {u"I0+1", kSix, -1, kAddressValid, u"I0+1", DATATYPE_BOOLEAN},
      {u"qf-1024", kSix, -1, kAddressValid, u"QF-1024", DATATYPE_BOOLEAN},
      {u"I0+1", k341, -1, kAddressOutOfRange},
      {u"I0+1 [2]", kSix, -1, kAddressNoArrays},
      {u"I0+1025", kSix, -1, kAddressOutOfRange},
      {u"I0+1", kSix, DATATYPE_WORD, kAddressBadDataType},
      {u"I1025", kSix, DATATYPE_WORD, kAddressValid, u"I1025", DATATYPE_WORD},
      {u"I1026", kSix, DATATYPE_WORD, kAddressOutOfRange},
      {u"I1025", kSix, DATATYPE_BYTE, kAddressBadDataType},
      {u"I1025 [4]", kSix, -1, kAddressValid, u"I1025 [4]", DATATYPE_WORD_ARRAY},
      {u"I1020", kSix, DATATYPE_BYTE, kAddressOutOfRange},
      {u"I10", kFive, -1, kAddressValid, u"I10", DATATYPE_BOOLEAN},
      {u"I1025", kFive, -1, kAddressOutOfRange},
      {u"R1", -1, -1, kAddressModelNotServed},
  };
  for (const Case& c : cases) {
    // The check takes type and access by reference and changes them, so each case works on fresh
    // copies. Access starts at -1 to show that the check itself sets it to 1.
    int type = c.type;
    int access = -1;
    CcmAddress a;
    const int code = CheckCcmAddress(c.text, c.model, type, access, a);
    EXPECT_EQ(code, c.code) << Narrow(c.text);
    // A refused address has no normal form or resulting type to compare.
    if (code != kAddressValid || c.normal == nullptr) continue;
    EXPECT_EQ(Narrow(CcmNormalForm(a)), Narrow(c.normal)) << Narrow(c.text);
    EXPECT_EQ(type, c.typeOut) << Narrow(c.text);
    EXPECT_EQ(access, 1) << Narrow(c.text);
  }
}

// Checks the numbers that PlaceCcmTag takes over from the address check. A wrong base or offset
// would make a block read fetch the wrong data even though the address itself was accepted.
TEST(CcmAddress, WindowsBitAddressesAndMasks) {
  struct Place {
    const char16_t* text;
    int model;
    int type;
    std::uint32_t target;
    std::uint32_t windowBase;
    std::uint32_t offsetInWindow;
    std::uint16_t mask;
    // In bytes, two for each register: R1-R64 gives 128, and R5 M alone gives 4.
    int stringLength = 0;
  };
  // R100 lies in window 100 / 64 = 1 at offset 36, and its bit 3 has mask 0x0008. I17 is the first
  // bit of the third byte, so offset 2 and mask 1. I1089 gives 1088 / 64 = 17 with no remainder
  // and so opens a new window. I1-18 has target (17 * 64 + 1) * 16 = 17424, hence base 272 and
  // offset 16; the 18th bit is the second of its word, so the mask is 2.
  const Place places[] = {
      {u"R1", 3, -1, 1, 0, 1, 0},
      {u"R100.3", 3, -1, 100, 1, 36, 0x0008},
      {u"R1-R64 M", 3, -1, 1, 0, 1, 0, 128},
      {u"R5 M", 3, -1, 5, 0, 5, 0, 4},
      {u"I17", 3, -1, 17, 1, 2, 0x01},
      {u"I1025", kCcmSeriesSix, DATATYPE_WORD, 1025, 16, 0, 0},
      {u"I1041", kCcmSeriesSix, DATATYPE_WORD, 1041, 16, 16, 0},
      {u"I1089", kCcmSeriesSix, DATATYPE_WORD, 1089, 17, 0, 0},
      {u"I1027", kCcmSeriesSix, -1, 1027, 16, 2, 0x0004},
      {u"I0+1", kCcmSeriesSix, -1, 0, 0, 0, 0x0001},
      {u"Q0+1", kCcmSeriesSix, -1, 0, 0, 0, 0x0001},
      {u"I0+17", kCcmSeriesSix, -1, 16, 0, 16, 0x0001},
      {u"I1-18", kCcmSeriesSix, -1, (17 * 64 + 1) * 16, (17 * 64 + 1) * 16 / 64, (17 * 64 + 1) * 16 % 64, 0x0002},
  };
  for (const Place& p : places) {
    int type = p.type;
    int access = -1;
    CcmAddress a;
    // An assertion, because the fields compared below mean nothing after a refused address.
    ASSERT_EQ(CheckCcmAddress(p.text, p.model, type, access, a), kAddressValid) << Narrow(p.text);
    EXPECT_EQ(a.targetAddress, p.target) << Narrow(p.text);
    EXPECT_EQ(a.windowBase, p.windowBase) << Narrow(p.text);
    EXPECT_EQ(a.offsetInWindow, p.offsetInWindow) << Narrow(p.text);
    EXPECT_EQ(a.bitMask, p.mask) << Narrow(p.text);
    EXPECT_EQ(a.stringLength, p.stringLength) << Narrow(p.text);
  }
}

// Ties the constants for Series Six and Series Five to their positions in the model table, so a
// reordered table fails here before it can give a model the wrong limits or bit commands.
TEST(CcmModels, TwelveByNameWithoutCase) {
  EXPECT_EQ(CcmModels().size(), 12u);
  EXPECT_EQ(CcmModelIndex(u"series six"), kCcmSeriesSix);
  EXPECT_EQ(CcmModelIndex(u"SERIES FIVE"), kCcmSeriesFive);
  EXPECT_EQ(CcmModelIndex(u"9030 - 341"), 3);
  EXPECT_EQ(CcmModelIndex(u"GE OPEN"), -1);
}

}  // namespace
}  // namespace nx::ge::ccm
