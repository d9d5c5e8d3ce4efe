// The address analysis as a table of cases: the grammar and its normal forms, the checks of
// every area, the device's routing path and settings; then the parse record's block and
// function fields.
#include "drivers/modbus/drv_memobus_plus/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"

namespace nx::memobus_plus {
namespace {

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

enum Device { kDm, kDs, kUnknownModel };

struct Case {
  std::u16string_view address;
  int dataType;
  int access;
  int code;
  std::u16string_view normal = u"";  // valid cases: the normal form
  int resolvedType = DATATYPE_DEFAULT;
  int resolvedAccess = kAccessNotStated;
  Device device = kDm;
  bool zeroBased = true;
};

AddressContext ContextFor(Device device, bool zeroBased) {
  AddressContext context;
  context.modelIndex = device == kUnknownModel ? -1 : 0;
  context.deviceId = device == kDs ? u"DS.1.0.0.0.0" : u"DM.1.0.0.0.0";
  context.settings.zeroBased = zeroBased;
  return context;
}

constexpr int D = DATATYPE_DEFAULT;
constexpr int RO = kAccessReadOnly;
constexpr int RW = kAccessReadWrite;
constexpr int NS = kAccessNotStated;

const Case kCases[] = {
    // The D coils: Boolean, read/write, numbers 10001 to 29999 only, arrays.
    {u"D10001", D, NS, check::kValid, u"D10001", DATATYPE_BOOLEAN, RW},
    {u"d29999", D, NS, check::kValid, u"D29999", DATATYPE_BOOLEAN, RW},
    {u"D10000", D, NS, check::kSyntax},
    {u"D30000", D, NS, check::kSyntax},
    {u"D10001 [16]", D, NS, check::kValid, u"D10001 [16]", DATATYPE_BOOLEAN_ARRAY, RW},
    {u"D10001", DATATYPE_WORD, NS, check::kBadType},
    {u"D10001.1", D, NS, check::kSyntax},
    {u"D10001", D, NS, check::kSyntax, u"", D, NS, kDs},
    // Relays: Y and Q read/write, X, P and M read only, no bits.
    {u"Y20001", D, NS, check::kValid, u"Y20001", DATATYPE_BOOLEAN, RW},
    {u"Q10001", D, RW, check::kValid, u"Q10001", DATATYPE_BOOLEAN, RW},
    {u"X20001", D, NS, check::kValid, u"X20001", DATATYPE_BOOLEAN, RO},
    {u"X20001", D, RW, check::kReadOnly},
    {u"P10001", D, RW, check::kReadOnly},
    {u"M10001", D, NS, check::kValid, u"M10001", DATATYPE_BOOLEAN, RO},
    {u"Y20001.3", D, NS, check::kSyntax},
    {u"Y10000", D, NS, check::kSyntax},
    {u"Y10001", D, NS, check::kSyntax, u"", D, NS, kDs},
    {u"Y10001 [8]", D, NS, check::kValid, u"Y10001 [8]", DATATYPE_BOOLEAN_ARRAY, RW},
    // Coils and inputs.
    {u"000001", D, NS, check::kValid, u"000001", DATATYPE_BOOLEAN, RW},
    {u"100001", D, NS, check::kValid, u"100001", DATATYPE_BOOLEAN, RO},
    {u"100001", D, RW, check::kReadOnly},
    {u"100001", D, NS, check::kValid, u"100001", DATATYPE_BOOLEAN, RW, kDs},
    {u"000001 [2][4]", D, NS, check::kValid, u"000001 [2][4]", DATATYPE_BOOLEAN_ARRAY, RW},
    {u"000001 [513]", D, NS, check::kArraySize},
    // Registers: strings on 4, 7 and R only, bits 0 to 15 numbered from 0.
    {u"700001.20H", D, NS, check::kValid, u"700001.20H", DATATYPE_STRING, RW},
    {u"400001.20L", DATATYPE_STRING, NS, check::kValid, u"400001.20L", DATATYPE_STRING, RW},
    {u"300001.20H", D, NS, check::kSyntax},
    {u"300001.20H", DATATYPE_STRING, NS, check::kBadType},
    {u"400001.21H", D, NS, check::kOutOfRange},
    {u"400001.H", D, NS, check::kOutOfRange},
    {u"400001.0", D, NS, check::kValid, u"400001.0", DATATYPE_BOOLEAN, RW},
    {u"400001.15", D, NS, check::kValid, u"400001.15", DATATYPE_BOOLEAN, RW},
    {u"400001.16", D, NS, check::kOutOfRange},
    {u"400001.300", D, NS, check::kOutOfRange},
    {u"400001", DATATYPE_BOOLEAN, NS, check::kBadType},
    {u"400001", DATATYPE_DOUBLE, NS, check::kBadType},
    {u"400001", DATATYPE_CHAR, NS, check::kBadType},
    {u"465536", DATATYPE_LONG, NS, check::kOutOfRange},
    {u"465535", DATATYPE_LONG, NS, check::kValid, u"465535", DATATYPE_LONG, RW},
    {u"300001", D, NS, check::kValid, u"300001", DATATYPE_WORD, RO},
    {u"300001", D, RW, check::kReadOnly},
    {u"700001.3", D, NS, check::kSyntax, u"", D, NS, kDs},
    {u"700001", D, NS, check::kValid, u"700001", DATATYPE_WORD, RW, kDs},
    {u"R10001", DATATYPE_LONG, NS, check::kValid, u"R10001", DATATYPE_LONG, RW},
    {u"R10000", D, NS, check::kSyntax},
    {u"R30000", D, NS, check::kSyntax},
    {u"400001 [120]", D, NS, check::kValid, u"400001 [120]", DATATYPE_WORD_ARRAY, RW},
    {u"400001 [121]", D, NS, check::kArraySize},
    {u"400001 [60]", DATATYPE_FLOAT, NS, check::kValid, u"400001 [60]", DATATYPE_FLOAT_ARRAY, RW},
    {u"400001 [61]", DATATYPE_FLOAT, NS, check::kArraySize},
    {u"400001.2 [2]", D, NS, check::kSyntax},
    // Arrays of area R stay within their bank: below R20000, or up to R29999.
    {u"R19990 [10]", D, NS, check::kValid, u"R19990 [10]", DATATYPE_WORD_ARRAY, RW},
    {u"R19991 [10]", D, NS, check::kArraySize},
    {u"R19990 [5]", DATATYPE_LONG, NS, check::kArraySize},
    {u"R19990 [4]", DATATYPE_LONG, NS, check::kValid, u"R19990 [4]", DATATYPE_LONG_ARRAY, RW},
    {u"R20001 [1]", D, NS, check::kArraySize},
    {u"R20002 [10]", D, NS, check::kValid, u"R20002 [10]", DATATYPE_WORD_ARRAY, RW},
    {u"R29989 [10]", D, NS, check::kValid, u"R29989 [10]", DATATYPE_WORD_ARRAY, RW},
    {u"R29990 [10]", D, NS, check::kValid, u"R29990 [10]", DATATYPE_WORD_ARRAY, RW},
    {u"R29991 [10]", D, NS, check::kArraySize},
    // Global data: 32 words, no bits, read/write.
    {u"G00032", D, NS, check::kValid, u"G00032", DATATYPE_WORD, RW},
    {u"G00032", DATATYPE_LONG, NS, check::kOutOfRange},
    {u"G00031", DATATYPE_FLOAT, NS, check::kValid, u"G00031", DATATYPE_FLOAT, RW},
    {u"G00033", D, NS, check::kOutOfRange},
    {u"G00017 [16]", DATATYPE_WORD, NS, check::kValid, u"G00017 [16]", DATATYPE_WORD_ARRAY, RW},
    {u"G00017 [17]", DATATYPE_WORD, NS, check::kArraySize},
    {u"G00001", DATATYPE_BOOLEAN, NS, check::kBadType},
    {u"G00001.1", D, NS, check::kSyntax},
    {u"G00001", D, NS, check::kOutOfRange, u"", D, NS, kDs},
    // Grammar: no packed coils, no hexadecimal or write-only prefixes, blanks between parts.
    {u"400001#4", D, NS, check::kSyntax},
    {u"H40001", D, NS, check::kSyntax},
    {u"W400001", D, NS, check::kSyntax},
    {u"200001", D, NS, check::kSyntax},
    {u"", D, NS, check::kSyntax},
    {u"4", D, NS, check::kSyntax},
    {u"400000", D, NS, check::kSyntax},
    {u"465537", D, NS, check::kSyntax},
    {u"400001 [2] [3] ", D, NS, check::kValid, u"400001 [2][3]", DATATYPE_WORD_ARRAY, RW},
    {u"400001 [2", D, NS, check::kSyntax},
    {u"400001 [2]x", D, NS, check::kSyntax},
    {u"400001.", D, NS, check::kSyntax},
    {u"400001.1 2", D, NS, check::kSyntax},
    // Arrays of no elements.
    {u"400001 []", D, NS, check::kArraySize},
    {u"400001 [0]", D, NS, check::kArraySize},
    {u"400001 [2][0]", D, NS, check::kArraySize},
    {u"D10001 []", D, NS, check::kArraySize},
    // The model.
    {u"400001", D, NS, check::kBadModel, u"", D, NS, kUnknownModel},
    {u"D10001", D, NS, check::kBadModel, u"", D, NS, kUnknownModel},
    // One-based addressing shows the same normal form.
    {u"400001", D, NS, check::kValid, u"400001", DATATYPE_WORD, RW, kDm, false},
};

TEST(MemobusAddressesTest, EveryCaseGivesItsCodeTypeAccessAndNormalForm) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Narrow(c.address));
    int type = c.dataType;
    int access = c.access;
    MemobusAddress record;
    const int code = MemobusAnalyzeAddress(ContextFor(c.device, c.zeroBased), c.address, type, access, record);
    ASSERT_EQ(code, c.code);
    if (code != check::kValid) continue;
    EXPECT_EQ(type, c.resolvedType);
    EXPECT_EQ(access, c.resolvedAccess);
    EXPECT_EQ(Narrow(NormalForm(record, type)), Narrow(c.normal));
  }
}

struct Fields {
  std::u16string_view address;
  int dataType;
  std::uint16_t area;
  std::uint16_t readFunction;
  std::uint16_t writeFunction;
  std::int32_t offset;
  std::uint16_t blockStart;
  std::uint16_t byteOffset;
  std::uint16_t bitMask;
  bool zeroBased = true;
  Device device = kDm;
};

const Fields kFields[] = {
    {u"D10001", D, area::kDCoils, 18, 25, 10000, 9728, 34, 1},
    {u"D10001 [16]", D, area::kDCoils, 18, 29, 10000, 9728, 34, 1},
    {u"D10011", D, area::kDCoils, 18, 25, 10011, 9729, 35, 4, false},
    {u"Y20001", D, area::kY, 33, 34, 20000, 19968, 4, 1},
    {u"X20003", D, area::kX, 33, 0, 20002, 19968, 4, 4},
    {u"000010", D, area::kCoils, 1, 5, 9, 0, 1, 2},
    {u"000010 [4]", D, area::kCoils, 1, 15, 9, 0, 1, 2},
    {u"400001.3", D, area::kHoldingRegisters, 3, 6, 0, 0, 0, 0x0800},
    {u"400001.9", D, area::kHoldingRegisters, 3, 6, 0, 0, 0, 0x0002},
    {u"400122", DATATYPE_LONG, area::kHoldingRegisters, 3, 16, 121, 120, 2, 0},
    {u"700001", DATATYPE_SHORT, area::k7Registers, 19, 26, 0, 0, 0, 0},
    {u"700001", DATATYPE_FLOAT, area::k7Registers, 19, 30, 0, 0, 0, 0},
    {u"700001 [2]", DATATYPE_WORD, area::k7Registers, 19, 30, 0, 0, 0, 0},
    {u"R10001", DATATYPE_BCD, area::kRRegisters, 21, 27, 10000, 9960, 80, 0},
    {u"R10001", DATATYPE_LBCD, area::kRRegisters, 21, 31, 10001, 9961, 80, 0, false},
    {u"300005", D, area::kInputRegisters, 4, 0, 4, 0, 8, 0},
    {u"000010", D, area::kCoils, 0, 0, 1, 0, 0, 2, false, kDs},
};

TEST(MemobusAddressesTest, TheRecordCarriesTheAreasFunctionsBlocksAndMasks) {
  for (const Fields& c : kFields) {
    SCOPED_TRACE(Narrow(c.address));
    int type = c.dataType;
    int access = kAccessNotStated;
    MemobusAddress record;
    ASSERT_EQ(MemobusAnalyzeAddress(ContextFor(c.device, c.zeroBased), c.address, type, access, record), check::kValid);
    EXPECT_EQ(record.area, c.area);
    EXPECT_EQ(record.readFunction, c.readFunction);
    EXPECT_EQ(record.writeFunction, c.writeFunction);
    EXPECT_EQ(record.offset, c.offset);
    EXPECT_EQ(record.blockStart, c.blockStart);
    EXPECT_EQ(record.byteOffset, c.byteOffset);
    EXPECT_EQ(record.bitMask, c.bitMask);
  }
}

TEST(MemobusAddressesTest, TheBlockSizesAreTheDevicesAndArraysMayNotExceedThem) {
  AddressContext context = ContextFor(kDm, true);
  context.settings.coilBlock = 8;
  context.settings.registerBlock = 1;
  int type = DATATYPE_DEFAULT;
  int access = kAccessNotStated;
  MemobusAddress record;
  EXPECT_EQ(MemobusAnalyzeAddress(context, u"000020", type, access, record), check::kValid);
  EXPECT_EQ(record.blockStart, 16);
  type = DATATYPE_DEFAULT;
  EXPECT_EQ(MemobusAnalyzeAddress(context, u"000001 [9]", type, access, record), check::kArraySize);
  type = DATATYPE_LONG;
  EXPECT_EQ(MemobusAnalyzeAddress(context, u"400001 [1]", type, access, record), check::kArraySize);
}

}  // namespace
}  // namespace nx::memobus_plus
