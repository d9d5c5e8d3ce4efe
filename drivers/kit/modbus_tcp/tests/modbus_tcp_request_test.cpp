/*
 * Checks the bytes of Modbus requests built from tag records, and which replies count as answers
 * to them. A record gets its data type and Modbus fields first, then a write value or block
 * position, and the builder turns it into a PDU that is compared byte for byte. Building can also
 * write results back into the record's fields, such as the merged register or the expected reply
 * size, so some tests read those fields after the call.
 */
#include "drivers/kit/modbus_tcp/modbus_tcp_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::modbus {
namespace {

using Bytes = std::vector<std::uint8_t>;

CScanTag Record(DATATYPE type, ModbusTcpFields fields) {
  CScanTag record;
  record.dataType = type;
  SetTagFields(record, fields);
  return record;
}

// A build that yields no request becomes an empty vector, which fails the comparison instead of
// dereferencing an empty optional. The bytes are copied because the request is often a temporary
// that is gone after the calling expression.
Bytes Pdu(const std::optional<Request>& request) {
  if (!request) return {};
  const auto pdu = request->Pdu();
  return Bytes(pdu.begin(), pdu.end());
}

// The record is not const because a write through the register stores the merged value in it.
// `currentRegister` matters where a tag covers just part of a register.
Bytes Write(CScanTag& record, std::uint16_t currentRegister = 0) { return Pdu(BuildTcpWrite(record, currentRegister)); }

TEST(ModbusTcpRequest, WritesEachType) {
  const ModbusTcpFields holding{.area = TcpArea::HoldingRegisters, .writeFunction = 16, .address = 0x0102};
  // Swaps the order of the two words but not the bytes within a word: 0x11223344 goes out as 33 44
  // 11 22.
  ModbusTcpFields lowFirst = holding;
  lowFirst.firstWordLow = true;
  ModbusTcpFields single = holding;
  single.writeFunction = 6;
  struct Case {
    const char* name;
    DATATYPE type;
    ModbusTcpFields fields;
    double value;
    Bytes pdu;
  };
  const Case cases[] = {
      {"coil on",
       DATATYPE_BOOLEAN,
       {.area = TcpArea::OutputCoils, .writeFunction = 5, .address = 7},
       1,
       {5, 0, 7, 0xFF, 0}},
      {"coil off",
       DATATYPE_BOOLEAN,
       {.area = TcpArea::OutputCoils, .writeFunction = 5, .address = 7},
       0,
       {5, 0, 7, 0, 0}},
      {"word by 16", DATATYPE_WORD, holding, 0xBEEF, {16, 1, 2, 0, 1, 2, 0xBE, 0xEF}},
      {"word by 6", DATATYPE_WORD, single, 0xBEEF, {6, 1, 2, 0xBE, 0xEF}},
      {"bcd", DATATYPE_BCD, single, 1234, {6, 1, 2, 0x12, 0x34}},
      {"dword high word first", DATATYPE_DWORD, holding, 0x11223344, {16, 1, 2, 0, 2, 4, 0x11, 0x22, 0x33, 0x44}},
      {"dword low word first", DATATYPE_DWORD, lowFirst, 0x11223344, {16, 1, 2, 0, 2, 4, 0x33, 0x44, 0x11, 0x22}},
      {"float", DATATYPE_FLOAT, holding, 1.5, {16, 1, 2, 0, 2, 4, 0x3F, 0xC0, 0, 0}},
      {"lbcd", DATATYPE_LBCD, holding, 12345678, {16, 1, 2, 0, 2, 4, 0x12, 0x34, 0x56, 0x78}},
  };
  for (const Case& c : cases) {
    CScanTag record = Record(c.type, c.fields);
    // Each value is set as a double whatever the tag's type, so the build also has to convert it:
    // 1234 in a BCD tag becomes 0x1234, and 1.5 in a float tag becomes 0x3FC00000.
    record.writeValue.SetDouble(c.value);
    EXPECT_EQ(Write(record), c.pdu) << c.name;
  }
}

TEST(ModbusTcpRequest, BitsGoByMaskWriteOrThroughTheRegister) {
  ModbusTcpFields fields{.area = TcpArea::HoldingRegisters, .writeFunction = 22, .address = 9, .bitMask = 0x0008};
  CScanTag mask = Record(DATATYPE_BOOLEAN, fields);
  mask.writeValue.SetBool(TRUE);
  // Function 22 carries an AND mask and then an OR mask. The AND mask 0xFFF7 keeps all bits but
  // 0x0008, and the OR mask sets that bit for on or is zero for off, so the register's present
  // value is not needed.
  EXPECT_EQ(Write(mask), (Bytes{22, 0, 9, 0xFF, 0xF7, 0x00, 0x08}));
  mask.writeValue.SetBool(FALSE);
  EXPECT_EQ(Write(mask), (Bytes{22, 0, 9, 0xFF, 0xF7, 0x00, 0x00}));

  fields.writeFunction = 16;
  fields.readBeforeBitWrite = true;
  CScanTag through = Record(DATATYPE_BOOLEAN, fields);
  EXPECT_TRUE(NeedsReadBeforeWrite(through));
  through.writeValue.SetBool(TRUE);
  // The bit is merged into the value read before: 0x1200 with 0x0008 set gives 0x1208, and the
  // other bits survive the write of the whole register.
  EXPECT_EQ(Write(through, 0x1200), (Bytes{16, 0, 9, 0, 1, 2, 0x12, 0x08}));
  EXPECT_EQ(TcpFieldsOf(through).registerValue, 0x1208);
  through.writeValue.SetBool(FALSE);
  EXPECT_EQ(Write(through, 0xFFFF), (Bytes{16, 0, 9, 0, 1, 2, 0xFF, 0xF7}));

  // A mask write, or a bit of a coil, reads nothing first.
  fields.writeFunction = 22;
  CScanTag masked = Record(DATATYPE_BOOLEAN, fields);
  EXPECT_FALSE(NeedsReadBeforeWrite(masked));
  // `fields` still carries the flag set for the previous case, yet the record no longer has it
  // here.
  EXPECT_FALSE(TcpFieldsOf(masked).readBeforeBitWrite);
}

TEST(ModbusTcpRequest, ByteTagsReplaceTheirByteOfTheRegister) {
  ModbusTcpFields fields{.area = TcpArea::HoldingRegisters, .writeFunction = 6, .address = 4, .byteTag = true};
  CScanTag high = Record(DATATYPE_BYTE, fields);
  high.writeValue.SetByte(0xAB);
  // Without `lowByte` the tag is the high byte: 0xAB over 0x1234 gives 0xAB34, and with it 0x12AB.
  // The other byte comes from the register value passed in.
  EXPECT_EQ(Write(high, 0x1234), (Bytes{6, 0, 4, 0xAB, 0x34}));
  fields.lowByte = true;
  fields.writeFunction = 16;
  CScanTag low = Record(DATATYPE_BYTE, fields);
  low.writeValue.SetByte(0xAB);
  EXPECT_EQ(Write(low, 0x1234), (Bytes{16, 0, 4, 0, 1, 2, 0x12, 0xAB}));
}

TEST(ModbusTcpRequest, ArraysGoAsOneMultipleWrite) {
  CScanTag record = Record(DATATYPE_WORD, {.area = TcpArea::HoldingRegisters, .writeFunction = 16, .address = 3});
  record.flags.isArray = true;
  record.arrayRows = 1;
  record.arrayColumns = 3;
  const std::uint16_t values[] = {1, 0x0203, 0xFFFF};
  record.writeValue.SetWord(0);
  record.writeValue.CreateArray(1, 3, values);
  // Three words make a count of 3 registers and a byte count of 6, followed by the elements in
  // order, each high byte first.
  EXPECT_EQ(Write(record), (Bytes{16, 0, 3, 0, 3, 6, 0, 1, 2, 3, 0xFF, 0xFF}));
}

TEST(ModbusTcpRequest, ReadsOfBlocksAndTags) {
  CScanTag block = Record(DATATYPE_WORD, {.area = TcpArea::HoldingRegisters, .readFunction = 3});
  block.flags.blockRecord = true;
  block.blockKey1 = 0x00120040;  // base 0x40
  block.offset = 4;              // bytes: two registers in
  block.dataSize = 20;
  // The base is the low word of the key, and the byte offset is halved to registers: 0x40 + 4 / 2
  // = 0x42.
  EXPECT_EQ(PrepareTcpRead(block), 0x42);
  // The address sent is the one passed in, 0x242, not the prepared 0x42, while the count is 20
  // bytes / 2 = 10 registers.
  EXPECT_EQ(Pdu(BuildTcpRead(block, 0x242)), (Bytes{3, 0x02, 0x42, 0, 10}));
  EXPECT_EQ(TcpFieldsOf(block).expectedBytes, 20);

  CScanTag coils = Record(DATATYPE_BOOLEAN, {.area = TcpArea::InputCoils, .readFunction = 2});
  coils.flags.blockRecord = true;
  coils.blockKey1 = 0x00090020;
  coils.offset = 3;  // bits
  coils.dataSize = 9;
  // For coils the offset and size count bits, so the offset is added unhalved: 0x20 + 3 = 0x23.
  // Nine bits need two reply bytes, rounded up.
  EXPECT_EQ(PrepareTcpRead(coils), 0x23);
  EXPECT_EQ(TcpFieldsOf(coils).count, 9);
  EXPECT_EQ(TcpFieldsOf(coils).expectedBytes, 2);
}

TEST(ModbusTcpRequest, WriteEchoesMustMatch) {
  CScanTag maskTag = Record(DATATYPE_BOOLEAN,
                            {.area = TcpArea::HoldingRegisters, .writeFunction = 22, .address = 9, .bitMask = 0x0008});
  maskTag.writeValue.SetBool(TRUE);
  CScanTag multipleTag = Record(DATATYPE_DWORD, {.area = TcpArea::HoldingRegisters, .writeFunction = 16, .address = 9});
  multipleTag.writeValue.SetDouble(0x01020304);
  CScanTag coilTag = Record(DATATYPE_BOOLEAN, {.area = TcpArea::OutputCoils, .writeFunction = 5, .address = 7});
  coilTag.writeValue.SetBool(TRUE);
  const Request maskSent = *BuildTcpWrite(maskTag, 0);
  const Request multipleSent = *BuildTcpWrite(multipleTag, 0);
  const Request coilSent = *BuildTcpWrite(coilTag, 0);
  // Pins the requests first, so that a wrong verdict below points to the reply check and not to
  // the building.
  ASSERT_EQ(Pdu(maskSent), (Bytes{22, 0, 9, 0xFF, 0xF7, 0, 8}));
  ASSERT_EQ(Pdu(multipleSent), (Bytes{16, 0, 9, 0, 2, 4, 1, 2, 3, 4}));
  ASSERT_EQ(Pdu(coilSent), (Bytes{5, 0, 7, 0xFF, 0}));
  struct Case {
    const Request& sent;
    Bytes reply;
    bool matches;
  };
  // A mask or coil write is echoed whole, but a multiple write is answered with just function,
  // address and count. 0x85 is function 5 with the exception bit set, and the last reply is cut
  // short.
  const Case cases[] = {
      {maskSent, Pdu(maskSent), true},
      {maskSent, {22, 0, 9, 0xFF, 0xF6, 0, 8}, false},
      {multipleSent, {16, 0, 9, 0, 2}, true},
      {multipleSent, {16, 0, 9, 0, 1}, false},
      {multipleSent, {16, 0, 8, 0, 2}, false},
      {coilSent, Pdu(coilSent), true},
      {coilSent, {0x85, 2}, false},
      {coilSent, {5, 0, 7}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckPdu(c.sent, c.reply).cause == Cause::Ok, c.matches);
}

}  // namespace
}  // namespace nx::modbus
