/*
 * Checks the GE address rules from text to record and back to normal form. A parameterised table
 * runs each text through CheckGeAddress and compares the code, the resulting type and the normal
 * form, then feeds the normal form in again. Two plain tests cover what the table does not
 * compare: the fields of the record, and the model lookup together with the reduced serial
 * grammar. Data type and access are in/out arguments, so the value left by one call is the input
 * of the next unless a test resets it.
 */
#include "drivers/ge/common/addressing/ge_address.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/ge/common/addressing/serial.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ge {
namespace {

// Indexes into the Ethernet list: the 311 has small limits and no P, L or W memory.
constexpr int k311 = 0;
// This model has P and L memory, which the program block cases need.
constexpr int k731 = 6;

int ModelOf(std::u16string_view name) { return GeModelIndex(GeEthernetModels(), name); }

// One row of the table: the inputs, the expected code, and the results that count only when that
// code is kAddressValid.
struct Case {
  const char16_t* text;
  int model;
  int typeIn;
  int accessIn;
  int code;
  int type;                // when valid
  const char16_t* normal;  // when valid
  // 0 leaves the check at its 2048-byte default, so only rows about the block size set it.
  int blockSize = 0;
};

// A text the check refuses.
constexpr Case Bad(const char16_t* text, int model, int typeIn, int accessIn, int code) {
  return Case{text, model, typeIn, accessIn, code, DATATYPE_DEFAULT, nullptr, 0};
}

class GeAddressTable : public ::testing::TestWithParam<Case> {};

// Covers one row in two passes. The second starts from the row's original type, not from the type
// the first pass found, so the normal form itself must carry whatever decided the type: "R100 F"
// asked for as Word has to give Float both times.
TEST_P(GeAddressTable, ChecksAndNormalises) {
  const Case& c = GetParam();
  int type = c.typeIn;
  int access = c.accessIn;
  _tagGEADDRESS address;
  const GeAddressDevice device{.modelIndex = c.model, .blockSize = c.blockSize};
  ASSERT_EQ(CheckGeAddress(c.text, device, type, access, address), c.code);
  // A refused text ends here, because its row has no type and a null normal form to compare with.
  if (c.code != kAddressValid) return;
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(GeNormalForm(address), c.normal);
  // The normal form checks again to the same type.
  int againType = c.typeIn;
  int againAccess = c.accessIn;
  _tagGEADDRESS again;
  // An assert and not an expect, since the comparisons below mean nothing if the normal form was
  // refused.
  ASSERT_EQ(CheckGeAddress(GeNormalForm(address), device, againType, againAccess, again), kAddressValid);
  EXPECT_EQ(againType, type);
  EXPECT_EQ(GeNormalForm(again), GeNormalForm(address));
}

constexpr int kPac = kGeModelPacSystems;
// Asks the check for the address's own default type: Word for R1, Boolean for I17, Byte array for
// I1 [4].
constexpr int D = DATATYPE_DEFAULT;

// Many rows come in pairs around a limit. R511 L fills registers 511 and 512 and passes on the
// 311, while R512 L would run past the end. I9 starts a byte and I10 does not. R1-R200 M spans
// 199, above the grammar's 127. With 16-byte blocks, eight Words fit exactly and ten need 20
// bytes. The code matters as well as the refusal: R513 is out of range because R exists on the
// 311, whereas P1, a memory type it lacks, is a syntax error.
INSTANTIATE_TEST_SUITE_P(
    Edges, GeAddressTable,
    ::testing::Values(
        // Ranges by model; "%" kept; letters normalised; O for Q; number first.
        Case{u"R1", k311, D, -1, kAddressValid, DATATYPE_WORD, u"R1"}, Bad(u"R513", k311, D, -1, kAddressOutOfRange),
        Bad(u"P1", k311, D, -1, kAddressSyntaxError),
        Case{u"%R100", k311, D, -1, kAddressValid, DATATYPE_WORD, u"%R100"},
        Case{u"r100", k311, D, -1, kAddressValid, DATATYPE_WORD, u"R100"},
        Case{u"AO5", k311, D, -1, kAddressValid, DATATYPE_WORD, u"AQ5"},
        Case{u"100R", k311, D, -1, kAddressValid, DATATYPE_WORD, u"R100"},
        Case{u"%100 R", k311, D, -1, kAddressValid, DATATYPE_WORD, u"%R100"},
        Bad(u"R0", k311, D, -1, kAddressOutOfRange), Bad(u"R70000", k311, D, -1, kAddressOutOfRange),
        Bad(u"RX1", k311, D, -1, kAddressSyntaxError), Bad(u"R", k311, D, -1, kAddressSyntaxError),
        Bad(u"R1 [", k311, D, -1, kAddressSyntaxError), Bad(u"R1-", k311, D, -1, kAddressSyntaxError),
        Bad(u"", k311, D, -1, kAddressMissing), Bad(u"R1", -1, D, -1, kAddressModelNotServed),
        // Bits of a word.
        Case{u"R100.5", k311, D, -1, kAddressValid, DATATYPE_BOOLEAN, u"R100.05"},
        Case{u"R100:5", k311, D, -1, kAddressValid, DATATYPE_BOOLEAN, u"R100.05"},
        Bad(u"R100.16", k311, D, -1, kAddressOutOfRange), Bad(u"R100.5", k311, DATATYPE_WORD, -1, kAddressBadDataType),
        // Suffixes.
        Case{u"R100 F", k311, DATATYPE_WORD, -1, kAddressValid, DATATYPE_FLOAT, u"R100 F"},
        Case{u"R100 s", k311, D, -1, kAddressValid, DATATYPE_SHORT, u"R100 S"},
        Case{u"R100 L", k311, D, -1, kAddressValid, DATATYPE_LONG, u"R100 L"},
        Case{u"R100 (BCD)", k311, D, -1, kAddressValid, DATATYPE_BCD, u"R100 (BCD)"},
        Bad(u"R100 (BCX)", k311, D, -1, kAddressSyntaxError), Bad(u"R100 [10] (BCD)", k311, D, -1, kAddressBadDataType),
        Case{u"R100 [10] F", k311, D, -1, kAddressValid, DATATYPE_FLOAT_ARRAY, u"R100 [10] F"},
        Case{u"R100 [2][3]", k311, D, -1, kAddressValid, DATATYPE_WORD_ARRAY, u"R100 [2][3]"},
        Bad(u"R100 [0]", k311, D, -1, kAddressBadArraySize), Bad(u"R100 [70000]", k311, D, -1, kAddressBadArraySize),
        Bad(u"R100 [10] M", k311, D, -1, kAddressSyntaxError),
        Case{u"R511 L", k311, D, -1, kAddressValid, DATATYPE_LONG, u"R511 L"},
        Bad(u"R512 L", k311, D, -1, kAddressOutOfRange), Bad(u"R1", k311, DATATYPE_DOUBLE, -1, kAddressBadDataType),
        // Strings: the range counts both ends.
        Case{u"R1-R10 M", k311, D, -1, kAddressValid, DATATYPE_STRING, u"R1-R10 M"},
        Bad(u"R10-R1 M", k311, D, -1, kAddressSyntaxError), Bad(u"R1-AI10 M", k311, D, -1, kAddressSyntaxError),
        Bad(u"R1-R200 M", k311, D, -1, kAddressSyntaxError), Bad(u"R1-R10", k311, D, -1, kAddressSyntaxError),
        Case{u"R1 M H", k311, D, -1, kAddressValid, DATATYPE_STRING, u"R1 M H"},
        Case{u"R1 M L", k311, D, -1, kAddressValid, DATATYPE_STRING, u"R1 M L"},
        Bad(u"I1 M", k311, D, -1, kAddressSyntaxError),
        // Discrete memory.
        Case{u"I9", k311, DATATYPE_BYTE, -1, kAddressValid, DATATYPE_BYTE, u"I9"},
        Bad(u"I10", k311, DATATYPE_BYTE, -1, kAddressOutOfRange),
        Case{u"I1 [4]", k311, D, -1, kAddressValid, DATATYPE_BYTE_ARRAY, u"I1 [4]"},
        Bad(u"I2 [4]", k311, D, -1, kAddressOutOfRange), Bad(u"I1 [4]", k311, DATATYPE_FLOAT, -1, kAddressBadDataType),
        Case{u"I17", k311, D, -1, kAddressValid, DATATYPE_BOOLEAN, u"I17"},
        Bad(u"I1.3", k311, D, -1, kAddressOutOfRange), Bad(u"I1 F", k311, D, -1, kAddressOutOfRange),
        Bad(u"S1", k311, D, kAccessReadWrite, kAddressReadOnly),
        Case{u"S1", k311, D, -1, kAddressValid, DATATYPE_BOOLEAN, u"S1"},
        // Program blocks.
        Case{u"L100PROG1", k731, D, -1, kAddressValid, DATATYPE_WORD, u"L100PROG1"},
        Case{u"l100prog1 [4]", k731, D, -1, kAddressValid, DATATYPE_WORD_ARRAY, u"L100PROG1 [4]"},
        Bad(u"L100", k731, D, -1, kAddressSyntaxError), Bad(u"L100ABCDEFGH", k731, D, -1, kAddressSyntaxError),
        Bad(u"R100PROG", k731, D, -1, kAddressSyntaxError), Bad(u"L100PROG1", k311, D, -1, kAddressSyntaxError),
        // System variables.
        Case{u"_PROGNUM", k311, D, -1, kAddressValid, DATATYPE_CHAR, u"_PROGNUM"},
        Case{u"_prognum", k311, DATATYPE_BYTE, -1, kAddressValid, DATATYPE_BYTE, u"_prognum"},
        Case{u"_TIME", k311, D, -1, kAddressValid, DATATYPE_STRING, u"_TIME"},
        Bad(u"_PROGNUM", k311, DATATYPE_WORD, -1, kAddressBadDataType),
        Bad(u"_NOSUCH", k311, D, -1, kAddressOutOfRange), Bad(u"%_PROGNUM", k311, D, -1, kAddressSyntaxError),
        Bad(u"_PROGNUM", kGeModelHornerOcs, D, -1, kAddressModelNotServed),
        // Symbolic variables, PACSystems only.
        Case{u"!Motor.Speed", kPac, D, -1, kAddressValid, DATATYPE_WORD, u"!Motor.Speed"},
        Bad(u"!Motor.Speed", k311, D, -1, kAddressNotSupportedByModel),
        Case{u"!Tank[10]", kPac, D, -1, kAddressValid, DATATYPE_WORD_ARRAY, u"!Tank [10]"},
        Case{u"!Tank{3}.Level", kPac, D, -1, kAddressValid, DATATYPE_WORD, u"!Tank {3}.Level"},
        Case{u"!Tank{3,4}", kPac, DATATYPE_FLOAT, -1, kAddressValid, DATATYPE_FLOAT, u"!Tank {3,4}"},
        Bad(u"!Tank{99,99}", kPac, D, -1, kAddressOutOfRange), Bad(u"!Tank{12345}", kPac, D, -1, kAddressOutOfRange),
        Bad(u"!Flags[8]", kPac, DATATYPE_BOOLEAN, -1, kAddressBadDataType),
        Bad(u"!Tank[10000]", kPac, D, -1, kAddressBadArraySize), Bad(u"%!Tank", kPac, D, -1, kAddressSyntaxError),
        Bad(u"!_Tank", kPac, D, -1, kAddressSyntaxError),
        Case{u"!$Sys", kPac, D, -1, kAddressValid, DATATYPE_WORD, u"!$Sys"},
        Bad(u"!Tank", kPac, DATATYPE_DOUBLE, -1, kAddressBadDataType),
        // The block size bounds arrays.
        Case{u"R1 [10]", k311, D, -1, kAddressBadArraySize, DATATYPE_DEFAULT, nullptr, 16},
        Case{u"R1 [8]", k311, D, -1, kAddressValid, DATATYPE_WORD_ARRAY, u"R1 [8]", 16}));

// Calls the check several times on the same record and variables, so it also relies on each call
// replacing what the previous address left behind in the fields it compares.
TEST(GeAddress, TheRecordHoldsSelectorsMasksAndBlocks) {
  int type = DATATYPE_DEFAULT;
  int access = -1;
  _tagGEADDRESS a;
  ASSERT_EQ(CheckGeAddress(u"R100.5", {.modelIndex = k311}, type, access, a), kAddressValid);
  // Bit 5 of the register is 1 << 5, or 0x20.
  EXPECT_EQ(a.bitMask, 0x20);
  EXPECT_EQ(a.wordSelector, 0x08);
  EXPECT_EQ(access, kAccessReadWrite);

  // The call above left Boolean here, which would be taken as a request for that type.
  type = DATATYPE_DEFAULT;
  ASSERT_EQ(CheckGeAddress(u"R1-R10 M", {.modelIndex = k311}, type, access, a), kAddressValid);
  // Both ends count, so R1 to R10 is ten registers of two bytes each.
  EXPECT_EQ(a.stringLength, 20);
  // The M suffix moves the address from R to the string form's own number, although both print the
  // letter R.
  EXPECT_EQ(a.memoryType, kGeRString);
  EXPECT_EQ(a.rangeBound, 10);

  // 512-register blocks of a 1024-byte request: R600 is the 88th register of block 1.
  type = DATATYPE_DEFAULT;
  ASSERT_EQ(CheckGeAddress(u"R600", {.modelIndex = ModelOf(u"9030 - 350"), .blockSize = 1024}, type, access, a),
            kAddressValid);
  // 1024 bytes are 512 registers, and R600 has offset 599, which is 512 + 87.
  EXPECT_EQ(a.blockNumber, 1);
  EXPECT_EQ(a.offsetInBlock, 87);

  // I17 is bit 0 of byte 2; an S address defaults to read only.
  type = DATATYPE_DEFAULT;
  // Earlier calls left read-write here, and asking for that on S memory is refused, so the default
  // has to be requested again.
  access = -1;
  ASSERT_EQ(CheckGeAddress(u"S10", {.modelIndex = k311}, type, access, a), kAddressValid);
  EXPECT_EQ(access, kAccessReadOnly);
  // S10 has bit offset 9, which is bit 1 of byte 1.
  EXPECT_EQ(a.bitMask, 1 << 1);
  EXPECT_EQ(a.bitSelector, 0x54);
  EXPECT_TRUE(a.discrete);

  type = DATATYPE_DEFAULT;
  ASSERT_EQ(CheckGeAddress(u"_STATE", {.modelIndex = k311}, type, access, a), kAddressValid);
  EXPECT_EQ(a.memoryType, kGeSystemVariable);
  EXPECT_EQ(a.bitMask, 0x1E00);
  EXPECT_EQ(a.shift, 12);
  // The reply length of the variable's service stands in for a block size.
  EXPECT_EQ(a.blockSize, 42);
  // System variables are not read through a memory segment, so the record has no bit selector.
  EXPECT_EQ(a.bitSelector, -1);
}

// Combines the name lookup, one limit that differs between R and its string form, and the texts
// that the serial grammar turns down.
TEST(GeAddress, ModelsAreFoundWithoutCaseAndTheSerialGrammarTakesFewerForms) {
  EXPECT_EQ(ModelOf(u"pacsystems"), kGeModelPacSystems);
  // The listed name has spaces around the dash, and the lookup does not skip them.
  EXPECT_EQ(ModelOf(u"9030-311"), -1);
  EXPECT_EQ(GeEthernetModels()[5].limits[kGeR], 32768);
  // On this model the string range ends one register before plain R does.
  EXPECT_EQ(GeEthernetModels()[5].limits[kGeRString], 32767);

  const GeGrammar& serial = kGeSerialGrammar;
  // Pairs the serial grammar with the default Ethernet models on purpose of the index used: k731
  // counts in that list. The model has L memory, so L1P is not refused for want of it.
  const GeAddressDevice device{.modelIndex = k731, .grammar = serial};
  // The last text spans 65 - 1 = 64, one more than the serial grammar's longest string range of
  // 63.
  for (const char16_t* text : {u"%R1", u"AO5", u"R1.3", u"R1 [4] F", u"_PROGNUM", u"!Tank", u"L1P", u"R1-R65 M"}) {
    // Fresh for each text, so that no result carries over into the next check.
    int type = DATATYPE_DEFAULT;
    int access = -1;
    _tagGEADDRESS a;
    EXPECT_NE(CheckGeAddress(text, device, type, access, a), kAddressValid) << std::string(text, text + 8);
  }
  int type = DATATYPE_DEFAULT;
  int access = -1;
  _tagGEADDRESS a;
  // The longest string range that still passes, with a span of exactly 63, shows that the grammar
  // does accept strings.
  EXPECT_EQ(CheckGeAddress(u"R1-R64 M", device, type, access, a), kAddressValid);
}

}  // namespace
}  // namespace nx::ge
