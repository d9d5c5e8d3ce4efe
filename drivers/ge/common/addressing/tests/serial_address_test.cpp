/*
 * Checks the serial drivers' address handling from text to block key. CheckGeAddress parses a text
 * against a model's limits into a _tagGEADDRESS; GeNormalForm, GeSerialPlacementOf and
 * GeSerialBlockKey then work from that parsed address. The table test covers acceptance, refusal
 * codes and the normal form, and the later tests cover the window a value is read from, the model
 * list and the hints. An address is used further only after the check has returned kAddressValid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "drivers/ge/common/addressing/hints.h"
#include "drivers/ge/common/addressing/serial.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ge {
namespace {

// Gives the position in GeSerialModels, or -1 for a name the list does not hold.
int ModelOf(std::u16string_view name) { return GeModelIndex(GeSerialModels(), name); }

constexpr int D = DATATYPE_DEFAULT;
constexpr int kRW = kAccessReadWrite;

// One row of the address table. Rows that expect a refusal stop at `code`; the members after it
// keep their defaults and are not compared. `bytes` stays 0 for a plain value, which is neither an
// array nor a string.
struct Case {
  const char16_t* text;
  const char16_t* model;
  int typeIn;
  int accessIn;
  int code;
  int type = D;                      // when valid
  const char16_t* normal = nullptr;  // when valid
  std::uint32_t bytes = 0;           // array size or string length, when valid
};

class GeSerialAddressTable : public ::testing::TestWithParam<Case> {};

TEST_P(GeSerialAddressTable, ChecksAndNormalises) {
  const Case& c = GetParam();
  const GeAddressDevice device = GeSerialDeviceOfModel(c.model);
  // The check takes the requested type in this variable and leaves the resolved one there: R1
  // asked for with the default type comes back as Word. The row is const, so a copy is passed.
  int type = c.typeIn;
  int access = c.accessIn;
  _tagGEADDRESS a;
  ASSERT_EQ(CheckGeAddress(c.text, device, type, access, a), c.code);
  if (c.code != kAddressValid) return;
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(GeNormalForm(a), c.normal);
  // Arrays and strings keep their size in different members, so the one to compare is chosen by
  // the kind of address.
  EXPECT_EQ(a.IsArray() ? a.arraySize : static_cast<std::uint32_t>(a.stringLength), c.bytes);
  // The normal form must itself be a valid address with the same meaning: "100R" becomes "R100",
  // which is checked again. The second pass starts from the row's own request, because the first
  // pass has overwritten `type`.
  int againType = c.typeIn;
  int againAccess = c.accessIn;
  _tagGEADDRESS again;
  ASSERT_EQ(CheckGeAddress(GeNormalForm(a), device, againType, againAccess, again), kAddressValid);
  EXPECT_EQ(againType, type);
}

// Sizes are limited in bytes, not elements: 64 registers are 128 bytes, so 32 Longs fit and 33
// (132 bytes) do not, and [2][32] Words just fit. In discrete memory 65 Words are 130 bytes and
// fail. I1 [128] spans 1024 points, which the 9030 - 311 with its 512 lacks. A Byte must start on
// a byte boundary, so I9 passes and I10 fails. A type letter in the text wins over the requested
// type: "R100 F" asked for as Word gives Float.
INSTANTIATE_TEST_SUITE_P(
    Edges, GeSerialAddressTable,
    ::testing::Values(
        // The models' limits; no "%", no other memory, no "O".
        Case{u"R1", u"9030 - 311", D, -1, kAddressValid, DATATYPE_WORD, u"R1"},
        Case{u"R513", u"9030 - 311", D, -1, kAddressOutOfRange},
        Case{u"%R1", u"9030 - 311", D, -1, kAddressSyntaxError}, Case{u"P1", u"9070 - 731", D, -1, kAddressSyntaxError},
        Case{u"L1", u"GE OPEN", D, -1, kAddressSyntaxError}, Case{u"W1", u"GE OPEN", D, -1, kAddressSyntaxError},
        Case{u"AO5", u"9030 - 311", D, -1, kAddressSyntaxError},
        Case{u"_PROGNUM", u"GE OPEN", D, -1, kAddressSyntaxError},
        Case{u"!Tank", u"GE OPEN", D, -1, kAddressSyntaxError}, Case{u"", u"9030 - 311", D, -1, kAddressSyntaxError},
        Case{u"R1", u"PACSystems", D, -1, kAddressModelNotServed},
        Case{u"R9999", u"ge micro", D, -1, kAddressValid, DATATYPE_WORD, u"R9999"},
        Case{u"R32768", u"9030 - 360", D, -1, kAddressValid, DATATYPE_WORD, u"R32768"},
        // Letters and numbers.
        Case{u"r100", u"9030 - 311", D, -1, kAddressValid, DATATYPE_WORD, u"R100"},
        Case{u"100R", u"9030 - 311", D, -1, kAddressValid, DATATYPE_WORD, u"R100"},
        Case{u"AQ5 F", u"9030 - 311", D, -1, kAddressValid, DATATYPE_FLOAT, u"AQ5 F"},
        Case{u"R100.5", u"9030 - 311", D, -1, kAddressSyntaxError},
        Case{u"R100", u"9030 - 311", DATATYPE_BOOLEAN, -1, kAddressBadDataType},
        Case{u"R100 [10] F", u"9030 - 311", D, -1, kAddressSyntaxError},
        Case{u"R100 F", u"9030 - 311", DATATYPE_WORD, -1, kAddressValid, DATATYPE_FLOAT, u"R100 F"},
        // Strings of at most 64 registers.
        Case{u"R1-R64 M", u"9030 - 311", D, -1, kAddressValid, DATATYPE_STRING, u"R1-R64 M", 128},
        Case{u"R1-R65 M", u"9030 - 311", D, -1, kAddressSyntaxError},
        Case{u"R5 M", u"9030 - 311", D, -1, kAddressValid, DATATYPE_STRING, u"R5 M", 4},
        Case{u"R5 M H", u"9030 - 311", D, -1, kAddressValid, DATATYPE_STRING, u"R5 M H", 4},
        Case{u"I1 M", u"9030 - 311", D, -1, kAddressSyntaxError},
        Case{u"I1 F", u"9030 - 311", D, -1, kAddressOutOfRange},
        // Discrete memory and its 128-byte windows.
        Case{u"I9", u"9030 - 311", DATATYPE_BYTE, -1, kAddressValid, DATATYPE_BYTE, u"I9"},
        Case{u"I10", u"9030 - 311", DATATYPE_BYTE, -1, kAddressOutOfRange},
        Case{u"I1 [129]", u"9030 - 350", D, -1, kAddressBadArraySize},
        Case{u"I1 [128]", u"9030 - 350", D, -1, kAddressValid, DATATYPE_BYTE_ARRAY, u"I1 [128]", 128},
        Case{u"I1 [128]", u"9030 - 311", D, -1, kAddressBadArraySize},
        Case{u"I1 [65]", u"9030 - 350", DATATYPE_WORD, -1, kAddressBadArraySize},
        Case{u"S1", u"9030 - 311", D, kRW, kAddressReadOnly},
        // Word arrays of at most 64 registers.
        Case{u"R1 [65]", u"9030 - 311", D, -1, kAddressBadArraySize},
        Case{u"R1 [32]", u"9030 - 311", DATATYPE_LONG, -1, kAddressValid, DATATYPE_LONG_ARRAY, u"R1 [32]", 128},
        Case{u"R1 [33]", u"9030 - 311", DATATYPE_LONG, -1, kAddressBadArraySize},
        Case{u"R1 [2][32]", u"9030 - 311", D, -1, kAddressValid, DATATYPE_WORD_ARRAY, u"R1 [2][32]", 128}));

// Where a single value is expected to lie. `bitMask` is compared for discrete memory alone, so the
// 0xFFFF in the register rows is not checked; `accessSelector` is compared with the address's
// bitSelector in every row.
struct PlacementCase {
  const char16_t* text;
  int type;
  std::uint16_t windowBase;
  std::uint16_t offsetInWindow;
  std::uint16_t offsetInBlock;
  std::uint16_t bitMask;
  std::int16_t accessSelector;
};

// Offsets count from 0. Register windows hold 64 registers: AI200 is offset 199, so its window
// starts at 192, it is number 7 there, and it lies at byte 14 of the block. Discrete windows hold
// 128 bytes: G1280 is point 1279, byte 159, so its window starts at 128, it lies in byte 31, and
// bit 7 gives the mask 0x80.
TEST(GeSerialAddress, SingleValuesLieInFixedWindows) {
  const PlacementCase cases[] = {
      {u"R1", D, 0, 0, 0, 0xFFFF, 0x08},      {u"R64", D, 0, 63, 126, 0xFFFF, 0x08},
      {u"R65", D, 64, 0, 0, 0xFFFF, 0x08},    {u"AI200 L", D, 192, 7, 14, 0xFFFF, 0x0A},
      {u"I17", D, 0, 2, 2, 0x01, 0x46},       {u"I18", D, 0, 2, 2, 0x02, 0x46},
      {u"Q1025", D, 128, 0, 0, 0x01, 0x48},   {u"M1033", DATATYPE_WORD, 128, 1, 1, 0xFFFF, 0x16},
      {u"G1280", D, 128, 31, 31, 0x80, 0x56},
  };
  for (const PlacementCase& c : cases) {
    int type = c.type;
    int access = -1;
    _tagGEADDRESS a;
    // One model serves all the rows, so its limits have to admit the highest address used in each
    // memory.
    ASSERT_EQ(CheckGeAddress(c.text, GeSerialDeviceOfModel(u"9070 - 781"), type, access, a), kAddressValid);
    const GeSerialPlacement placement = GeSerialPlacementOf(a);
    const std::string label(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(placement.windowBase, c.windowBase) << label;
    EXPECT_EQ(placement.offsetInWindow, c.offsetInWindow) << label;
    EXPECT_EQ(placement.offsetInBlock, c.offsetInBlock) << label;
    if (a.discrete) {
      EXPECT_EQ(static_cast<std::uint16_t>(a.bitMask), c.bitMask) << label;
    }
    EXPECT_EQ(a.bitSelector, c.accessSelector) << label;
  }
  int type = D;
  int access = -1;
  _tagGEADDRESS a;
  ASSERT_EQ(CheckGeAddress(u"R130", GeSerialDevice(ModelOf(u"9030 - 350")), type, access, a), kAddressValid);
  // The key holds the first argument shifted left by 4 and the memory type in its upper 16 bits,
  // and the window base in its lower 16. R130 is offset 129, so its window starts at 128.
  EXPECT_EQ(GeSerialBlockKey(3, a), ((3u << 4 | kGeR) << 16) | 128u);
  // With -1 the shifted part is cut to the 12 bits it has in the key, all set, and the memory type
  // below it stays readable.
  EXPECT_EQ(GeSerialBlockKey(-1, a) >> 16, 0xFFF0u | kGeR);
}

TEST(GeSerialAddress, ModelsAndHints) {
  ASSERT_EQ(GeSerialModels().size(), 14u);
  EXPECT_EQ(ModelOf(u"GE Micro"), 0);
  // Positions matter here, not just presence: the constant splits the list by index, so a model
  // added or moved before it has to move the constant too.
  EXPECT_EQ(ModelOf(u"9070 - 731"), kGeSerialFirstPrivilegedModel);
  EXPECT_EQ(ModelOf(u"ge open"), 13);
  EXPECT_EQ(ModelOf(u"VersaMax"), -1);

  CModelInfo info;
  AddGeAddressHints(info, GeSerialModels()[1], kGeSerialGrammar);  // "9030 - 311"
  std::vector<std::u16string> hints;
  for (UINT i = 0; i < info.GetNumHints(); ++i) hints.emplace_back(info.GetHint(i).GetText());
  // Two-register types stop one short of the limit: a Float at R511 ends in R512, an LBCD at AQ31
  // in AQ32.
  for (const std::u16string wanted : {u"I1-I512 Boolean", u"R1-R512 Word", u"R1-R511 [r][c] Float", u"AQ1-AQ31 LBCD"})
    EXPECT_NE(std::find(hints.begin(), hints.end(), wanted), hints.end()) << std::string(wanted.begin(), wanted.end());
  // No bits of a word and no string form.
  for (const std::u16string& hint : hints) {
    // R, AI and AQ are the word memories, and their first letters, R and A, tell them from the
    // discrete ones.
    const bool word = hint[0] == u'R' || hint[0] == u'A';
    EXPECT_FALSE(word && hint.find(u"Boolean") != std::u16string::npos) << std::string(hint.begin(), hint.end());
    EXPECT_EQ(hint.find(u"String"), std::u16string::npos);
  }
}

}  // namespace
}  // namespace nx::ge
