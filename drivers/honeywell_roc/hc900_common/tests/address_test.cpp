// The address analysis as a table of cases: the syntax, the tables' types and access, ranges by
// addressing base, bits, arrays against the block sizes, write functions and normal forms.
#include "drivers/honeywell_roc/hc900_common/address.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/honeywell_roc/hc900_common/tag_options.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::hc900 {
namespace {

namespace fc = modbus::fc;
using modbus::TcpArea;

// With no type asked for, a whole register is expected to become a Word, and a coil or a
// register's bit a Boolean.
constexpr int kDefault = DATATYPE_DEFAULT;
constexpr int kRw = kAccessReadWrite;
constexpr int kRo = kAccessReadOnly;
// Leaves the access to the table: read/write for output coils and holding registers, read only for
// input coils and internal registers.
constexpr int kAny = kAccessDriverChooses;

// One row of the table, inputs first and expectations after them. Designated initialisers must
// follow the order of declaration, so moving a field here means reordering the rows that name it.
struct Case {
  const char16_t* text;
  int type = kDefault;
  int access = kAny;
  // The defaults are one-based numbers, blocks of 32 and neither write choice, so a row names
  // rules only where its result depends on others.
  AddressRules rules = {};
  // Expected.
  int code = kAddressValid;
  const char16_t* normal = nullptr;  // null: the text itself
  int wire = -1;                     // -1: not checked
  int shownType = -1;
  int shownAccess = -1;
  // Here 0 is a real expectation, a read-only address, which is why -1 has to mark a field that is
  // not checked.
  int writeFunction = -1;
  int bitMask = -1;
};

// Shifts the accepted range down by one: 400000 becomes the first holding register and 465535 the
// last.
constexpr AddressRules kZeroBased{.oneBased = false};
// Affects 16-bit values only; a Long under the same rule still expects the function for multiple
// registers.
constexpr AddressRules kPresetSingle{.presetSingle = true};
constexpr AddressRules kMaskWrites{.maskWrites = true};
// This size and the next lie on either side of the 12 registers that a [2][3] array of Floats
// needs, so the first must refuse it and the second accept it.
constexpr AddressRules kHoldingBlock11{.holdingBlock = 11};
constexpr AddressRules kHoldingBlock12{.holdingBlock = 12};

// Each char16_t is narrowed to a char, which keeps the text readable as long as the cases stay in
// ASCII.
std::string Name(const Case& c) { return std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)); }

// The range limits follow from the 16-bit wire address. One-based 465536 goes out as 65536 - 1 =
// 65535, the last register, while 465537 would need 65536. A 32-bit value takes two registers, so
// its last start is 465535, on the wire 65534. An array is held to the same end: four Longs from
// 465530 start at wire address 65529 and take 8 registers, up to 65536, one too many. In
// hexadecimal, H410000 is 0x10000, which one-based also gives 65535.
TEST(Hc900AddressTest, CasesOfTheTables) {
  // Register masks are expected with their bytes swapped: bit 15 is 0x8000 and becomes 0x0080, bit
  // 0 becomes 0x0100, bit 7 becomes 0x8000. After an H the bit is hexadecimal too, so .F is 15 and
  // .10 is 16, out of range. A coil's mask lies within its byte: 000010 is wire address 9, and 9 %
  // 8 = 1 gives 0x02. The row with Q400001 fixes the order of checks, since an unsupported type is
  // reported before the broken syntax. Leading zeros may exceed any integer's digits, but a number
  // too large is out of range, not a syntax error.
  const Case cases[] = {
      // Holding registers by addressing base; 16-bit writes by the preset-single choice.
      {.text = u"400001",
       .wire = 0,
       .shownType = DATATYPE_WORD,
       .shownAccess = kRw,
       .writeFunction = fc::kWriteMultipleRegisters},
      {.text = u"400001", .rules = kPresetSingle, .wire = 0, .writeFunction = fc::kWriteSingleRegister},
      {.text = u"400001",
       .type = DATATYPE_LONG,
       .access = kAny,
       .rules = kPresetSingle,
       .writeFunction = fc::kWriteMultipleRegisters},
      {.text = u"400001",
       .type = DATATYPE_BCD,
       .access = kAny,
       .rules = kPresetSingle,
       .writeFunction = fc::kWriteSingleRegister},
      {.text = u"400000", .code = kAddressOutOfRange},
      {.text = u"400000", .rules = kZeroBased, .wire = 0},
      {.text = u"465536", .wire = 65535},
      {.text = u"465537", .code = kAddressOutOfRange},
      {.text = u"465535", .rules = kZeroBased, .wire = 65535},
      {.text = u"465536", .rules = kZeroBased, .code = kAddressOutOfRange},
      {.text = u"465536", .type = DATATYPE_LONG, .code = kAddressOutOfRange},
      {.text = u"465535", .type = DATATYPE_LONG, .wire = 65534},
      {.text = u"465535", .type = DATATYPE_FLOAT, .wire = 65534},
      {.text = u"4", .code = kAddressOutOfRange},
      {.text = u"  4 00 001", .normal = u"400001", .wire = 0},
      {.text = u"h40001", .normal = u"H40001", .wire = 0},
      // Hex forms.
      {.text = u"H40010", .rules = kZeroBased, .normal = u"H40010", .wire = 16},
      {.text = u"H40010", .normal = u"H40010", .wire = 15},
      {.text = u"H 4FFFF", .normal = u"H4FFFF", .wire = 65534},
      {.text = u"H410000", .normal = u"H410000", .wire = 65535},
      // Bits.
      {.text = u"400001.15",
       .type = DATATYPE_BOOLEAN,
       .wire = 0,
       .writeFunction = fc::kWriteMultipleRegisters,
       .bitMask = 0x0080},
      {.text = u"400001.0", .shownType = DATATYPE_BOOLEAN, .bitMask = 0x0100},
      {.text = u"400001.7",
       .type = DATATYPE_BOOLEAN,
       .access = kAny,
       .rules = kMaskWrites,
       .writeFunction = fc::kMaskWriteRegister,
       .bitMask = 0x8000},
      {.text = u"400001.16", .type = DATATYPE_BOOLEAN, .code = kAddressOutOfRange},
      {.text = u"H40001.F", .type = DATATYPE_BOOLEAN, .normal = u"H40001.F", .bitMask = 0x0080},
      {.text = u"H40001.10", .type = DATATYPE_BOOLEAN, .code = kAddressOutOfRange},
      {.text = u"400001.3", .type = DATATYPE_WORD, .code = kAddressBadDataType},
      {.text = u"300001.3", .shownType = DATATYPE_BOOLEAN, .shownAccess = kRo, .writeFunction = 0},
      {.text = u"400001.1.2", .type = DATATYPE_BOOLEAN, .code = kAddressSyntaxError},
      // Arrays against the block size and the registers.
      {.text = u"400001 [2][3]",
       .type = DATATYPE_FLOAT,
       .access = kAny,
       .rules = kHoldingBlock11,
       .code = kAddressBadArraySize},
      {.text = u"400001 [2][3]",
       .type = DATATYPE_FLOAT,
       .access = kAny,
       .rules = kHoldingBlock12,
       .normal = u"400001 [2][3]",
       .writeFunction = fc::kWriteMultipleRegisters},
      {.text = u"400001[1][3]", .type = DATATYPE_FLOAT, .normal = u"400001 [3]"},
      {.text = u"400001 [ 4 ]", .normal = u"400001 [4]", .shownType = DATATYPE_WORD},
      {.text = u"400001 [2][3] anything after", .type = DATATYPE_SHORT, .normal = u"400001 [2][3]"},
      {.text = u"400001 [2] x", .code = kAddressSyntaxError},
      {.text = u"400001 [2", .code = kAddressSyntaxError},
      {.text = u"400001 [0]", .code = kAddressOutOfRange},
      {.text = u"400001.2 [2]", .type = DATATYPE_BOOLEAN, .code = kAddressOutOfRange},
      {.text = u"465536 [2]", .code = kAddressOutOfRange},
      {.text = u"465535 [2]", .rules = kZeroBased, .code = kAddressOutOfRange},
      {.text = u"465530 [4]", .type = DATATYPE_LONG, .code = kAddressBadArraySize},
      {.text = u"400001 [2]", .type = DATATYPE_BOOLEAN, .code = kAddressBadDataType},
      {.text = u"300001 [2]", .type = DATATYPE_DWORD, .shownAccess = kRo},
      {.text = u"H40010 [2]", .rules = kZeroBased, .normal = u"H40010 [2]"},
      // Coils.
      {.text = u"000001",
       .wire = 0,
       .shownType = DATATYPE_BOOLEAN,
       .shownAccess = kRw,
       .writeFunction = fc::kWriteSingleCoil,
       .bitMask = 0x01},
      {.text = u"000010", .type = DATATYPE_BOOLEAN, .access = kRo, .wire = 9, .shownAccess = kRo, .bitMask = 0x02},
      {.text = u"000001", .type = DATATYPE_WORD, .code = kAddressBadDataType},
      {.text = u"000001.1", .code = kAddressSyntaxError},
      {.text = u"000001 [2]", .code = kAddressSyntaxError},
      {.text = u"100001", .shownType = DATATYPE_BOOLEAN, .shownAccess = kRo, .writeFunction = 0},
      {.text = u"100001", .type = DATATYPE_BOOLEAN, .access = kRw, .code = kAddressReadOnly},
      {.text = u"100001.1", .code = kAddressSyntaxError},
      // Internal registers are read only; Booleans need a bit.
      {.text = u"300001", .shownType = DATATYPE_WORD, .shownAccess = kRo},
      {.text = u"300001", .type = DATATYPE_WORD, .access = kRw, .code = kAddressReadOnly},
      {.text = u"300001", .type = DATATYPE_BOOLEAN, .code = kAddressBadDataType},
      {.text = u"365536", .type = DATATYPE_FLOAT, .code = kAddressOutOfRange},
      // A Boolean on a whole holding register pair is a float.
      {.text = u"465535", .type = DATATYPE_BOOLEAN, .wire = 65534, .writeFunction = fc::kWriteMultipleRegisters},
      {.text = u"465536", .type = DATATYPE_BOOLEAN, .code = kAddressOutOfRange},
      // Types no table takes.
      {.text = u"400001", .type = DATATYPE_DOUBLE, .code = kAddressBadDataType},
      {.text = u"400001", .type = DATATYPE_STRING, .code = kAddressBadDataType},
      {.text = u"400001", .type = DATATYPE_DATE, .code = kAddressBadDataType},
      {.text = u"300001", .type = DATATYPE_DATE, .code = kAddressBadDataType},
      {.text = u"000001", .type = DATATYPE_DOUBLE, .code = kAddressBadDataType},
      {.text = u"400001", .type = DATATYPE_BYTE, .code = kAddressBadDataType},
      {.text = u"400001", .type = DATATYPE_CHAR, .code = kAddressBadDataType},
      {.text = u"Q400001", .type = DATATYPE_DOUBLE, .code = kAddressBadDataType},
      // Syntax.
      {.text = u"200001", .code = kAddressSyntaxError},
      {.text = u"40000X", .code = kAddressSyntaxError},
      {.text = u"", .code = kAddressSyntaxError},
      {.text = u"H", .code = kAddressSyntaxError},
      {.text = u"4000000000000000000000001", .normal = u"400001"},
      {.text = u"49999999999999999999", .code = kAddressOutOfRange},
  };
  for (const Case& c : cases) {
    const AnalysedAddress a = AnalyseAddress(c.text, c.rules, c.type, c.access);
    // The cases share the same assertion lines, so a failure can be told apart only by the address
    // text added here.
    SCOPED_TRACE(Name(c));
    // A wrong code ends the whole test, and the rows after it are not run.
    ASSERT_EQ(a.code, c.code);
    // For a refused address only the code is compared; what the other fields hold then is left
    // open.
    if (c.code != kAddressValid) continue;
    // Both sides become views so that the characters are compared, not pointers.
    EXPECT_EQ(std::u16string_view(a.normalForm), std::u16string_view(c.normal != nullptr ? c.normal : c.text));
    if (c.wire >= 0) {
      EXPECT_EQ(a.wireAddress, c.wire);
    }
    if (c.shownType >= 0) {
      EXPECT_EQ(a.dataType, c.shownType);
    }
    if (c.shownAccess >= 0) {
      EXPECT_EQ(a.access, c.shownAccess);
    }
    if (c.writeFunction >= 0) {
      EXPECT_EQ(a.writeFunction, c.writeFunction);
    }
    if (c.bitMask >= 0) {
      // This is the mask for the wire image; the one for the register's value is tested with the
      // fields below.
      EXPECT_EQ(a.bitMask, c.bitMask);
    }
  }
}

// Two rows of three Floats are 6 elements at two registers each, 12 in all, which just fills the
// block of 12.
TEST(Hc900AddressTest, AnArrayOfFloatsSpansTwiceItsElementsInRegisters) {
  const AnalysedAddress a = AnalyseAddress(u"400001 [2][3]", kHoldingBlock12, DATATYPE_FLOAT, kAny);
  ASSERT_EQ(a.code, kAddressValid);
  EXPECT_TRUE(a.isArray);
  EXPECT_EQ(a.rows, 2);
  EXPECT_EQ(a.columns, 3);
  EXPECT_EQ(a.registerCount, 12u);
  // The block size comes from the rules for the table, not from the array, though the two are
  // equal here.
  EXPECT_EQ(a.blockSize, 12u);
}

// The four sizes all differ, so a table that took its neighbour's size would be caught.
TEST(Hc900AddressTest, TablesGiveTheirFunctionsAndBlockSizes) {
  const AddressRules rules{.outputBlock = 8, .inputBlock = 16, .internalBlock = 24, .holdingBlock = 40};
  struct Table {
    const char16_t* text;
    TcpArea area;
    std::uint8_t read;
    DWORD block;
  };
  for (const Table& t : {Table{u"000001", TcpArea::OutputCoils, fc::kReadCoils, 8},
                         Table{u"100001", TcpArea::InputCoils, fc::kReadDiscreteInputs, 16},
                         Table{u"300001", TcpArea::InputRegisters, fc::kReadInputRegisters, 24},
                         Table{u"400001", TcpArea::HoldingRegisters, fc::kReadHoldingRegisters, 40}}) {
    // Each text is the first address of its table, with type and access left to the defaults, so
    // the leading digit alone decides the result.
    const AnalysedAddress a = AnalyseAddress(t.text, rules, kDefault, kAny);
    EXPECT_EQ(a.area, t.area);
    EXPECT_EQ(a.readFunction, t.read);
    EXPECT_EQ(a.blockSize, t.block);
  }
}

TEST(Hc900AddressTest, FieldsCarryTheOptionBitsOfANewTag) {
  // Number 10 goes out as 9 under the default one-based rules, and the bit makes this an ordinary
  // register Boolean, not a float.
  const AnalysedAddress bit = AnalyseAddress(u"400010.15", {}, DATATYPE_BOOLEAN, kAny);
  const modbus::ModbusTcpFields fields = FieldsOf(bit, true);
  EXPECT_EQ(fields.address, 9);
  EXPECT_EQ(fields.bitMask, 0x8000) << "the channel masks the register's value";
  EXPECT_EQ(fields.unitId, 0);
  EXPECT_TRUE(Option(fields, TagOption::FirstWordLow));
  EXPECT_TRUE(Option(fields, TagOption::OneBased));
  EXPECT_TRUE(Option(fields, TagOption::ImageNotRead));
  EXPECT_FALSE(Option(fields, TagOption::ExceptionReported));
  EXPECT_FALSE(Option(fields, TagOption::FloatBoolean));
  // A Boolean without a bit on a holding register is taken as a float in two registers. Zero-based
  // rules turn OneBased off, so this tag and the one above expect opposite values for both
  // options.
  const modbus::ModbusTcpFields flag = FieldsOf(AnalyseAddress(u"406337", kZeroBased, DATATYPE_BOOLEAN, kAny), false);
  EXPECT_TRUE(Option(flag, TagOption::FloatBoolean));
  EXPECT_FALSE(Option(flag, TagOption::OneBased));
  // No bit was typed, so no mask is set; decoding a float Boolean returns before it would look at
  // one.
  EXPECT_EQ(flag.bitMask, 0);
}

}  // namespace
}  // namespace nx::hc900
