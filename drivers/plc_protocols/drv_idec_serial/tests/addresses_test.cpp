// The address check as a table per model: the grammar, the bit digits, the numbers of each
// model, the data types and access, the registers' ends, L's bits, DS's lengths and the
// normal form.
#include "drivers/plc_protocols/drv_idec_serial/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::idec {
namespace {

// One row of the table: the inputs of CheckAddress and what it must answer. A row that leaves out
// normal or chosenType leaves that result unchecked.
struct Case {
  Model model;
  const char16_t* text;
  int type;    // -1: the default
  int access;  // -1: the default
  int code;
  const char16_t* normal = nullptr;  // on code 0
  int chosenType = -1;
};

// Cuts each character to one byte, which is enough for the plain ASCII addresses here and lets a
// failed comparison print readable text.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

class IdecAddressTable : public ::testing::TestWithParam<Case> {};

TEST_P(IdecAddressTable, Checks) {
  const Case& c = GetParam();
  // CheckAddress takes type and access by reference and fills in a default, so it gets copies and
  // the row stays as written.
  int type = c.type;
  int access = c.access;
  IdecAddress address;
  EXPECT_EQ(CheckAddress(static_cast<int>(c.model), c.text, type, access, address), c.code);
  // The address and the chosen type are looked at only after success; for a refused address the
  // code is the whole expectation.
  if (c.code != kAddressValid) return;
  if (c.normal != nullptr) {
    EXPECT_EQ(Narrow(NormalForm(address)), Narrow(c.normal));
  }
  if (c.chosenType >= 0) {
    EXPECT_EQ(type, c.chosenType);
  }
}

constexpr int D = -1;
constexpr int kBool = DATATYPE_BOOLEAN;
constexpr int kWord = DATATYPE_WORD;
constexpr int kDWord = DATATYPE_DWORD;
constexpr int kString = DATATYPE_STRING;

// The pairs at a limit show what is counted. A DWord takes two registers, so DW9998 fits but
// DW9999 would need 10000, across the end of its area, and DW49999 fits only as a word. A DS text
// takes two characters a register: DS49990.20 ends at 49999 and fits, while DS9991.20 would end at
// 10000, beyond Micro3's last register.
const Case kCases[] = {
    // Micro1: I up to 27 with bit digits 0-7, M's two spans, no bytes or registers.
    {Model::Micro1, u"I27", D, D, kAddressValid, u"I27", kBool},
    {Model::Micro1, u"I28", D, D, kAddressOutOfRange},
    {Model::Micro1, u"M250", D, D, kAddressOutOfRange},
    {Model::Micro1, u"M300", D, D, kAddressValid, u"M300"},
    {Model::Micro1, u"IB0", D, D, kAddressNotSupportedByModel},
    {Model::Micro1, u"DW0", D, D, kAddressNotSupportedByModel},
    {Model::Micro1, u"I0", D, 1, kAddressReadOnly},
    {Model::Micro1, u"I0", kWord, D, kAddressBadDataType},
    {Model::Micro1, u"CW46", D, D, kAddressValid, u"CW46", kWord},
    // Fa3s-cp12: counters skip 47; the data registers' second span.
    {Model::Fa3sCp12, u"C47", D, D, kAddressOutOfRange},
    {Model::Fa3sCp12, u"C48", D, D, kAddressValid},
    {Model::Fa3sCp12, u"DW3071", D, D, kAddressValid},
    {Model::Fa3sCp12, u"DW3072", D, D, kAddressOutOfRange},
    // MicroSmart: the register's end within its area.
    {Model::MicroSmart, u"DW49999", kWord, D, kAddressValid},
    {Model::MicroSmart, u"DW49999", kDWord, D, kAddressOutOfRange},
    {Model::MicroSmart, u"DW9999", kDWord, D, kAddressOutOfRange},
    {Model::MicroSmart, u"DW9998", kDWord, D, kAddressValid},
    {Model::Micro3, u"DW10000", kWord, D, kAddressOutOfRange},
    {Model::Fa2, u"DW0", kDWord, D, kAddressBadDataType},
    // OpenNet: L bits and words.
    {Model::OpenNet, u"L100.15", D, D, kAddressValid, u"L100.15", kBool},
    {Model::OpenNet, u"L100.16", D, D, kAddressOutOfRange},
    {Model::OpenNet, u"L800.1", D, D, kAddressOutOfRange},
    {Model::OpenNet, u"L100", D, D, kAddressValid, u"L100", kWord},
    {Model::OpenNet, u"L100.1", kWord, D, kAddressBadDataType},
    {Model::OpenNet, u"L100", kBool, D, kAddressBadDataType},
    // HW is no operand of Fa2; HP not one it serves.
    {Model::Fa2, u"HW0", D, D, kAddressSyntaxError},
    {Model::Fa2, u"HP0", D, D, kAddressNotSupportedByModel},
    {Model::Micro3, u"HW0", D, D, kAddressValid, u"HW0", kDWord},
    // DS lengths.
    {Model::Micro3, u"DS0.128", D, D, kAddressValid, u"DS0.128", kString},
    {Model::Micro3, u"DS0", D, D, kAddressSyntaxError},
    {Model::Micro3, u"DS0.0", D, D, kAddressOutOfRange},
    {Model::Micro3, u"DS0.129", D, D, kAddressOutOfRange},
    {Model::Micro3, u"DS9991.20", D, D, kAddressOutOfRange},
    {Model::MicroSmart, u"DS49990.20", D, D, kAddressValid},
    // The grammar and the normal form.
    {Model::Micro1, u"i27", D, D, kAddressValid, u"I27"},
    {Model::Micro3, u"dw 100", D, D, kAddressValid, u"DW100"},
    {Model::Micro3, u"DW100 ", D, D, kAddressValid, u"DW100"},
    {Model::Micro3, u"DW100.1", D, D, kAddressSyntaxError},
    {Model::Micro3, u"DW", D, D, kAddressSyntaxError},
    {Model::Micro3, u"XY1", D, D, kAddressSyntaxError},
    {Model::Micro3, u"DWW1", D, D, kAddressSyntaxError},
    {Model::Micro3, u" DW1", D, D, kAddressSyntaxError},
    {Model::Micro3, u"DW65536", D, D, kAddressOutOfRange},
    {Model::OpenNet, u"L100.256", D, D, kAddressOutOfRange},
    {Model::Micro3, u"S0", D, D, kAddressSyntaxError},
    {Model::Micro3, u"OW0", D, D, kAddressSyntaxError},
    {Model::Micro3, u"IW8", D, D, kAddressOutOfRange},
};

// Rows are named by their index from zero, so Case0 is the first row and inserting a row renames
// those after it.
INSTANTIATE_TEST_SUITE_P(Models, IdecAddressTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The two codes show the order of the checks: S0 fails on its grammar even without a model, while
// the well-formed DW0 gets as far as the model and is refused there.
TEST(IdecAddressCheck, AModelOfNoneHasNoAddresses) {
  int type = D;
  int access = D;
  IdecAddress address;
  EXPECT_EQ(CheckAddress(-1, u"DW0", type, access, address), kAddressNotSupportedByModel);
  EXPECT_EQ(CheckAddress(-1, u"S0", type, access, address), kAddressSyntaxError);
}

// The operand used for reading can differ from the one written in the address: DW10000 lies in the
// extended registers, and the counter output C5 is read through the counter's word.
TEST(IdecAddressCheck, ReadOperands) {
  int type = D;
  int access = D;
  IdecAddress address;
  ASSERT_EQ(CheckAddress(static_cast<int>(Model::MicroSmart), u"DW10000", type, access, address), kAddressValid);
  EXPECT_EQ(address.readOperand, Operand::ExtendedDW);
  // The call before has put its chosen defaults into both variables; without the reset, C5 would
  // be checked against the type chosen for DW10000.
  type = D;
  access = D;
  ASSERT_EQ(CheckAddress(static_cast<int>(Model::Micro3), u"C5", type, access, address), kAddressValid);
  EXPECT_EQ(address.readOperand, Operand::CW);
}

}  // namespace
}  // namespace nx::idec
