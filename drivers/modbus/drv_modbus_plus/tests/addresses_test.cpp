// The address analysis as a table of cases: the grammar and its normal forms, the checks of
// every area and of the TIO Module, the device's routing path, settings and the driver's
// options; then the parse record's block and function fields.
#include "drivers/modbus/drv_modbus_plus/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"

namespace nx::modbus_plus {
namespace {

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

enum Device { kDm, kDs, kU, kTio, kUnknownModel };

struct Options {
  bool hilscher = false;
  bool autoOutput = false;
  bool moore = false;
  bool zeroBasedBits = true;
  bool zeroBased = true;
};

struct Case {
  std::u16string_view address;
  int dataType;
  int access;
  int code;
  std::u16string_view normal = u"";  // valid cases: the normal form
  int resolvedType = DATATYPE_DEFAULT;
  int resolvedAccess = kAccessNotStated;
  Device device = kDm;
  Options options = {};
};

AddressContext ContextFor(Device device, const Options& options) {
  AddressContext context;
  context.modelIndex = device == kTio ? 1 : (device == kUnknownModel ? -1 : 0);
  context.deviceId = device == kDs ? u"DS.1.0.0.0.0" : (device == kU ? u"U.5.0.0.0.7" : u"DM.1.0.0.0.0");
  context.settings = DefaultSettings(options.hilscher);
  context.settings.zeroBasedBits = options.zeroBasedBits;
  context.settings.zeroBased = options.zeroBased;
  context.hilscher = options.hilscher;
  context.autoOutput = options.autoOutput;
  context.moore = options.moore;
  return context;
}

constexpr int D = DATATYPE_DEFAULT;
constexpr int RO = kAccessReadOnly;
constexpr int RW = kAccessReadWrite;
constexpr int NS = kAccessNotStated;

const Case kCases[] = {
    // Numbers and their range.
    {u"40001", D, NS, check::kValid, u"400001", DATATYPE_WORD, RW},
    {u"400001", D, NS, check::kValid, u"400001", DATATYPE_WORD, RW},
    {u"465536", D, NS, check::kValid, u"465536", DATATYPE_WORD, RW},
    {u"465537", D, NS, check::kSyntax},
    {u"400000", D, NS, check::kSyntax},
    {u"", D, NS, check::kSyntax},
    {u"500001", D, NS, check::kSyntax},
    {u"HH40001", D, NS, check::kSyntax},
    {u"h40000a", D, NS, check::kValid, u"H40000A", DATATYPE_WORD, RW},
    // Bits, one-based and zero-based numbering.
    {u"400001.16", D, NS, check::kValid, u"400001.16", DATATYPE_BOOLEAN, RW, kDm, {.zeroBasedBits = false}},
    {u"400001.0", D, NS, check::kOutOfRange, u"", D, NS, kDm, {.zeroBasedBits = false}},
    {u"4001.3", D, NS, check::kValid, u"400001.3", DATATYPE_BOOLEAN, RW, kDm, {.zeroBasedBits = false}},
    {u"400001.0", D, NS, check::kValid, u"400001.0", DATATYPE_BOOLEAN, RW},
    {u"400001.16", D, NS, check::kOutOfRange},
    {u"400001.256", D, NS, check::kSyntax},
    {u"400001.3", DATATYPE_WORD, NS, check::kBadType},
    {u"400001", DATATYPE_BOOLEAN, NS, check::kBadType},
    // Access.
    {u"300001", D, RW, check::kReadOnly},
    {u"300001", D, NS, check::kValid, u"300001", DATATYPE_WORD, RO},
    {u"100001", D, NS, check::kValid, u"100001", DATATYPE_BOOLEAN, RO},
    {u"100001", D, RW, check::kReadOnly},
    {u"000001", D, NS, check::kValid, u"000001", DATATYPE_BOOLEAN, RW},
    {u"000001.1", D, NS, check::kSyntax},
    {u"000001", DATATYPE_WORD, NS, check::kBadType},
    {u"000001", DATATYPE_STRING, NS, check::kBadType},
    // Strings.
    {u"400001.10H", D, NS, check::kValid, u"400001.10H", DATATYPE_STRING, RW},
    {u"400001.10L", DATATYPE_STRING, NS, check::kValid, u"400001.10L", DATATYPE_STRING, RW},
    {u"400001.9H", D, NS, check::kOutOfRange},
    {u"400001.242H", D, NS, check::kOutOfRange},
    {u"300001.10H", D, NS, check::kSyntax},
    {u"400001.H", D, NS, check::kOutOfRange},
    {u"400001.L", DATATYPE_STRING, NS, check::kOutOfRange},
    {u"400001", DATATYPE_STRING, NS, check::kBadType},
    {u"400001.10H", DATATYPE_WORD, NS, check::kBadType},
    // Arrays.
    {u"400001 [10]", DATATYPE_WORD, NS, check::kValid, u"400001 [10]", DATATYPE_WORD_ARRAY, RW},
    {u"400001[2][5]", D, NS, check::kValid, u"400001 [2][5]", DATATYPE_WORD_ARRAY, RW},
    {u"400001 [1][5]", D, NS, check::kValid, u"400001 [5]", DATATYPE_WORD_ARRAY, RW},
    {u"400001 [121]", D, NS, check::kArraySize},
    {u"400001 [60]", DATATYPE_LONG, NS, check::kValid, u"400001 [60]", DATATYPE_LONG_ARRAY, RW},
    {u"400001 [61]", DATATYPE_FLOAT, NS, check::kArraySize},
    {u"465535 [2]", D, NS, check::kValid, u"465535 [2]", DATATYPE_WORD_ARRAY, RW},
    {u"465536 [2]", D, NS, check::kArraySize},
    {u"400001 []", D, NS, check::kArraySize},
    {u"400001 [0]", D, NS, check::kArraySize},
    {u"400001 [3][0]", D, NS, check::kArraySize},
    {u"400001 [2", D, NS, check::kSyntax},
    {u"400001.3 [2]", D, NS, check::kSyntax},
    {u"400001 [2]", DATATYPE_BOOLEAN, NS, check::kBadType},
    {u"000001 [2][8]", D, NS, check::kValid, u"000001 [2][8]", DATATYPE_BOOLEAN_ARRAY, RW},
    {u"000001 [513]", D, NS, check::kArraySize},
    {u"000001 [99999999][99999999]", D, NS, check::kArraySize},
    {u"400001 [99999999][99999999]", D, NS, check::kArraySize},
    // Packed coils.
    {u"000017#8", D, NS, check::kValid, u"000017#8", DATATYPE_WORD, RW},
    {u"100017#16", D, NS, check::kValid, u"100017#16", DATATYPE_WORD, RO},
    {u"000017#17", D, NS, check::kOutOfRange},
    {u"000017#0", D, NS, check::kOutOfRange},
    {u"400001#4", D, NS, check::kSyntax},
    {u"000017#8", D, NS, check::kSyntax, u"", D, NS, kU},
    {u"000017#8", D, NS, check::kSyntax, u"", D, NS, kDs},
    {u"000017#8", DATATYPE_BOOLEAN, NS, check::kBadType},
    {u"065521#4", D, NS, check::kValid, u"065521#4", DATATYPE_WORD, RW},
    {u"065522#4", D, NS, check::kOutOfRange},
    {u"40001#", D, NS, check::kSyntax},
    {u"40001#5X", D, NS, check::kSyntax},
    // Global data.
    {u"G00032", DATATYPE_WORD, NS, check::kValid, u"G00032", DATATYPE_WORD, RW},
    {u"G00033", D, NS, check::kOutOfRange},
    {u"G00032.1", D, RW, check::kReadOnly},
    {u"G00032.1", D, NS, check::kValid, u"G00032.1", DATATYPE_BOOLEAN, RO},
    {u"G00031", DATATYPE_LONG, NS, check::kValid, u"G00031", DATATYPE_LONG, RW},
    {u"G00032", DATATYPE_LONG, NS, check::kOutOfRange},
    {u"G00029", DATATYPE_DOUBLE, NS, check::kValid, u"G00029", DATATYPE_DOUBLE, RW},
    {u"G00030", DATATYPE_DOUBLE, NS, check::kOutOfRange},
    {u"G00001 [32]", D, NS, check::kValid, u"G00001 [32]", DATATYPE_WORD_ARRAY, RW},
    {u"G00002 [32]", D, NS, check::kArraySize},
    {u"G00001", DATATYPE_STRING, NS, check::kBadType},
    {u"G00001", D, NS, check::kOutOfRange, u"", D, NS, kDs},
    {u"WG00001.1", D, NS, check::kSyntax},
    {u"G2.1H", D, NS, check::kValid, u"G00002.1", DATATYPE_BOOLEAN, RO, kDm, {.zeroBasedBits = false}},
    {u"000001.H", D, NS, check::kValid, u"000001", DATATYPE_BOOLEAN, RW},
    // Slave paths: data slave devices read and write everything; unsolicited devices only
    // holding registers.
    {u"300001", D, NS, check::kValid, u"300001", DATATYPE_WORD, RW, kDs},
    {u"100001", D, NS, check::kValid, u"100001", DATATYPE_BOOLEAN, RW, kDs},
    {u"000001", D, NS, check::kOutOfRange, u"", D, NS, kU},
    {u"400001", D, NS, check::kValid, u"400001", DATATYPE_WORD, RW, kU},
    {u"W400001", D, NS, check::kSyntax, u"", D, NS, kU},
    {u"400001", D, NS, check::kSyntax, u"", D, NS, kDs, {.hilscher = true}},
    // Types.
    {u"400001", DATATYPE_DOUBLE, NS, check::kValid, u"400001", DATATYPE_DOUBLE, RW},
    {u"465533", DATATYPE_DOUBLE, NS, check::kValid, u"465533", DATATYPE_DOUBLE, RW},
    {u"465534", DATATYPE_DOUBLE, NS, check::kOutOfRange},
    {u"465535", DATATYPE_LONG, NS, check::kValid, u"465535", DATATYPE_LONG, RW},
    {u"465536", DATATYPE_FLOAT, NS, check::kOutOfRange},
    {u"400001", DATATYPE_DOUBLE, NS, check::kBadType, u"", D, NS, kU},
    {u"400001", DATATYPE_DOUBLE, NS, check::kBadType, u"", D, NS, kTio},
    {u"400001", DATATYPE_CHAR, NS, check::kBadType},
    {u"400001", DATATYPE_BYTE_ARRAY, NS, check::kBadType},
    {u"400001", DATATYPE_DATE, NS, check::kBadType},
    {u"400001", 40, NS, check::kBadType},
    // Write-only addresses.
    {u"w400001", D, NS, check::kValid, u"W400001", DATATYPE_WORD, RW},
    {u"W100001", D, NS, check::kSyntax},
    {u"W300001", D, NS, check::kSyntax},
    // The TIO Module.
    {u"400003", D, NS, check::kOutOfRange, u"", D, NS, kTio},
    {u"464513", D, NS, check::kValid, u"464513", DATATYPE_STRING, RO, kTio},
    {u"464513", D, RW, check::kReadOnly, u"", D, NS, kTio},
    {u"464513.1", D, NS, check::kSyntax, u"", D, NS, kTio},
    {u"400002", DATATYPE_LONG, NS, check::kBadType, u"", D, NS, kTio},
    {u"400001", DATATYPE_LONG, NS, check::kValid, u"400001", DATATYPE_LONG, RW, kTio},
    {u"400001", DATATYPE_STRING, NS, check::kBadType, u"", D, NS, kTio},
    {u"400257", D, NS, check::kValid, u"400257", DATATYPE_WORD, RO, kTio},
    {u"400257", D, RW, check::kReadOnly, u"", D, NS, kTio},
    {u"461441", DATATYPE_LONG, NS, check::kBadType, u"", D, NS, kTio},
    {u"463489", D, NS, check::kValid, u"463489", DATATYPE_WORD, RO, kTio},
    {u"463497", D, NS, check::kValid, u"463497", DATATYPE_WORD, RO, kTio},
    {u"463498", D, NS, check::kOutOfRange, u"", D, NS, kTio},
    {u"400001.3", D, NS, check::kValid, u"400001.3", DATATYPE_BOOLEAN, RW, kTio},
    {u"400001 [2]", D, NS, check::kNoArrays, u"", D, NS, kTio},
    {u"000001", D, NS, check::kSyntax, u"", D, NS, kTio},
    {u"000001#4", D, NS, check::kSyntax, u"", D, NS, kTio},
    {u"400001", D, NS, check::kBadModel, u"", D, NS, kUnknownModel},
    // Short numbers as output coils.
    {u"17", D, NS, check::kValid, u"000017", DATATYPE_BOOLEAN, RW, kDm, {.autoOutput = true}},
    {u"4001", D, NS, check::kValid, u"004001", DATATYPE_BOOLEAN, RW, kDm, {.autoOutput = true}},
    {u"10000", D, NS, check::kSyntax, u"", D, NS, kDm, {.autoOutput = true}},
    {u"17", D, NS, check::kValid, u"100007", DATATYPE_BOOLEAN, RO},
    // Blanks.
    {u"4 00001", D, NS, check::kValid, u"400001", DATATYPE_WORD, RW},
    {u"400001.3 ", D, NS, check::kValid, u"400001.3", DATATYPE_BOOLEAN, RW},
    {u"400001.3 4", D, NS, check::kSyntax},
    {u"400001 x", D, NS, check::kSyntax},
};

TEST(ModbusPlusAddressesTest, TableOfCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Narrow(c.address));
    int dataType = c.dataType;
    int access = c.access;
    MbpAddress record;
    const int code = MbpAnalyzeAddress(ContextFor(c.device, c.options), c.address, dataType, access, record);
    EXPECT_EQ(code, c.code);
    if (code != check::kValid || c.code != check::kValid) continue;
    EXPECT_EQ(Narrow(NormalForm(record, dataType)), Narrow(c.normal));
    EXPECT_EQ(dataType, c.resolvedType);
    EXPECT_EQ(access, c.resolvedAccess);
  }
}

TEST(ModbusPlusAddressesTest, TheNormalFormReadsBackAsTheSameAddress) {
  for (const Case& c : kCases) {
    // A string without a length has the plain normal form.
    if (c.code != check::kValid || c.address.ends_with(u".H")) continue;
    SCOPED_TRACE(Narrow(c.address));
    const AddressContext context = ContextFor(c.device, {.zeroBasedBits = c.options.zeroBasedBits});
    int dataType = c.resolvedType;
    int access = c.resolvedAccess;
    MbpAddress record;
    ASSERT_EQ(MbpAnalyzeAddress(context, c.normal, dataType, access, record), check::kValid);
    EXPECT_EQ(Narrow(NormalForm(record, dataType)), Narrow(c.normal));
  }
}

struct Layout {
  std::u16string_view address;
  int dataType;
  Options options;
  Device device;
  // The record's fields.
  int offset;
  int blockStart;
  int byteOffset;
  int bitMask;
  int readFunction;
  int writeFunction;
  int itemBytes;
};

TEST(ModbusPlusAddressesTest, RecordsTheBlockAndFunctionFields) {
  const Layout layouts[] = {
      // Zero-based addressing puts item n - 1 on the wire; one-based raises offset and block.
      {u"400130", D, {}, kDm, 129, 120, 18, 0, 3, 6, 0},
      {u"400130", D, {.zeroBased = false}, kDm, 130, 121, 18, 0, 3, 6, 0},
      {u"400130", DATATYPE_FLOAT, {}, kDm, 129, 120, 18, 0, 3, 16, 0},
      // A register bit: its mask byte-swapped for the register's bytes in host order.
      {u"400001.1", D, {}, kDm, 0, 0, 0, 0x0200, 3, 6, 0},
      {u"400001.9", D, {}, kDm, 0, 0, 0, 0x0002, 3, 6, 0},
      {u"300001", D, {}, kDm, 0, 0, 0, 0, 4, 0, 0},
      // Coils: their block of 512 and the bit within the block's byte.
      {u"000522", D, {}, kDm, 521, 512, 1, 0x02, 1, 5, 1},
      {u"100522", D, {}, kDm, 521, 512, 1, 0x02, 2, 0, 1},
      {u"000001 [16]", D, {}, kDm, 0, 0, 0, 0x01, 1, 15, 1},
      // Data slave coils: the byte in the adapter image.
      {u"000010", D, {}, kDs, 1, 0, 0, 0x02, 0, 0, 0},
      // Moore: coil 296 is read as 297 would be, one item lower.
      {u"000296", D, {.moore = true, .zeroBased = false}, kDm, 296, 0, 37, 0x01, 1, 5, 1},
      {u"000296", D, {.moore = true}, kDm, 295, 0, 37, 0x01, 1, 5, 1},
      {u"000296", D, {}, kDm, 295, 0, 36, 0x80, 1, 5, 1},
      // Packed coils: the words of the block that hold them.
      {u"000017#8", D, {}, kDm, 16, 0, 2, 0xFF, 1, 15, 2},
      {u"000015#4", D, {}, kDm, 14, 0, 0, 0x0F, 1, 15, 4},
      {u"000015#4", D, {.hilscher = true, .zeroBased = false}, kDm, 15, 1, 0, 0x0F, 1, 15, 4},
      // Global data: the node's whole record; the bit mask unswapped.
      {u"G00005.2", D, {.zeroBased = false}, kDm, 4, 0, 0, 0x0004, 0, 0, 66},
      // The TIO Module: the range's first register.
      {u"463490", D, {}, kTio, 63489, 63488, 0, 0, 3, 16, 18},
      {u"400002", D, {}, kTio, 1, 0, 0, 0, 3, 16, 4},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(Narrow(l.address));
    int dataType = l.dataType;
    int access = NS;
    MbpAddress record;
    ASSERT_EQ(MbpAnalyzeAddress(ContextFor(l.device, l.options), l.address, dataType, access, record), check::kValid);
    EXPECT_EQ(record.offset, l.offset);
    EXPECT_EQ(record.blockStart, l.blockStart);
    EXPECT_EQ(record.byteOffset, l.byteOffset);
    EXPECT_EQ(record.bitMask, l.bitMask);
    EXPECT_EQ(record.readFunction, l.readFunction);
    EXPECT_EQ(record.writeFunction, l.writeFunction);
    EXPECT_EQ(record.itemBytes, l.itemBytes);
  }
}

TEST(ModbusPlusAddressesTest, WriteFunctionsFollowTheDeviceSettings) {
  struct WriteCase {
    std::u16string_view address;
    bool function05;
    bool function06;
    bool maskWrites;
    int writeFunction;
  };
  const WriteCase cases[] = {
      {u"000001", false, true, false, 15},  {u"400001", true, false, false, 16},   {u"400001.1", true, true, true, 22},
      {u"400001.1", true, false, true, 22}, {u"400001.1", true, false, false, 16},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(Narrow(c.address));
    AddressContext context = ContextFor(kDm, {});
    context.settings.function05 = c.function05;
    context.settings.function06 = c.function06;
    context.settings.maskWrites = c.maskWrites;
    int dataType = D;
    int access = NS;
    MbpAddress record;
    ASSERT_EQ(MbpAnalyzeAddress(context, c.address, dataType, access, record), check::kValid);
    EXPECT_EQ(record.writeFunction, c.writeFunction);
  }
}

}  // namespace
}  // namespace nx::modbus_plus
