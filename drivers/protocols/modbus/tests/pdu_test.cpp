/*
 * Checks the request builders and PduSizer against tables of cases. The builders are tested for
 * the exact bytes of the PDU, for the reply they tell the checker to expect, and for the arguments
 * they refuse. The sizer is then given the first bytes of a PDU and must say how long the whole
 * will be, or how many bytes it needs before it can tell. Each check prints the name of its row,
 * so a failure inside a loop can be traced to its case.
 */
#include "drivers/protocols/modbus/pdu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "drivers/protocols/modbus/pdu_length.h"
#include "drivers/protocols/modbus/tests/modbus_test_support.h"

namespace nx::modbus {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::ToHex;

// Examples from the public Modbus application protocol document.
TEST(ModbusRequests, BuildTheDocumentedPdus) {
  struct Case {
    const char* name;
    // An optional takes both kinds of builder: those that can refuse their arguments return one,
    // and the others, such as WriteSingleCoil, return a plain Request that converts.
    std::optional<Request> request;
    std::string pdu;
  };
  // One byte per coil, packed with the first coil in bit 0. The first eight set bits 0, 2, 3, 6
  // and 7, which is 0xCD; the last two give 0x01 and the rest of that byte stays 0.
  const Bytes tenCoils = {1, 0, 1, 1, 0, 0, 1, 1, 1, 0};  // CD 01
  const Case kCases[] = {
      {"read coils", ReadBits(fc::kReadCoils, 0x0013, 0x0013), "01 00 13 00 13"},
      {"read discrete inputs", ReadBits(fc::kReadDiscreteInputs, 0x00C4, 0x0016), "02 00 C4 00 16"},
      {"read holding registers", ReadRegisters(fc::kReadHoldingRegisters, 0x006B, 3), "03 00 6B 00 03"},
      {"read input registers", ReadRegisters(fc::kReadInputRegisters, 0x0008, 1), "04 00 08 00 01"},
      {"write single coil", WriteSingleCoil(0x00AC, true), "05 00 AC FF 00"},
      {"clear single coil", WriteSingleCoil(0x00AC, false), "05 00 AC 00 00"},
      {"write single register", WriteSingleRegister(0x0001, 0x0003), "06 00 01 00 03"},
      {"write multiple coils", WriteMultipleCoils(0x0013, tenCoils), "0F 00 13 00 0A 02 CD 01"},
      {"write multiple registers", WriteRegisters(fc::kWriteMultipleRegisters, 0x0001, Hex("00 0A 01 02")),
       "10 00 01 00 02 04 00 0A 01 02"},
      {"mask write register", MaskWriteRegister(0x0004, 0x00F2, 0x0025), "16 00 04 00 F2 00 25"},
      {"read/write multiple registers", ReadWriteRegisters(0x0003, 6, 0x000E, Hex("00 FF 00 FF 00 FF")),
       "17 00 03 00 06 00 0E 00 03 06 00 FF 00 FF 00 FF"},
      {"diagnostics, return query data", Diagnostics(0x0000, Hex("A5 37")), "08 00 00 A5 37"},
  };
  for (const auto& c : kCases) {
    // Must stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(c.request.has_value()) << c.name;
    EXPECT_EQ(ToHex(c.request->Pdu()), c.pdu) << c.name;
  }
}

TEST(ModbusRequests, CarryWhatTheReplyMustLookLike) {
  struct Case {
    const char* name;
    std::optional<Request> request;
    ReplyShape shape;
    std::size_t size;  // byte count (counted) or echo length
  };
  // Sizes count what follows the function code, without the count byte itself. 19 coils need 3
  // packed bytes, and two 4-byte values need 8. A multiple write echoes address and quantity (4),
  // a mask write its address and two masks (6), and diagnostics the 2-byte sub-function plus 6
  // data bytes (8). For read/write the 4 registers read decide, not the one written.
  const Case kCases[] = {
      {"19 coils", ReadBits(fc::kReadCoils, 0x13, 19), ReplyShape::Counted, 3},
      {"3 registers", ReadRegisters(fc::kReadHoldingRegisters, 0, 3), ReplyShape::Counted, 6},
      {"2 values of 32-bit registers", ReadRegisters(0x03, 5000, 2, 4), ReplyShape::Counted, 8},
      {"single write", WriteSingleRegister(1, 2), ReplyShape::Echo, 4},
      {"multiple write", WriteRegisters(0x44, 0, Bytes(8, 0), 8), ReplyShape::Echo, 4},
      {"mask write", MaskWriteRegister(1, 2, 3), ReplyShape::Echo, 6},
      {"read/write", ReadWriteRegisters(0, 4, 0, Bytes(2, 0)), ReplyShape::Counted, 8},
      {"diagnostics", Diagnostics(0, Bytes(6, 0)), ReplyShape::Echo, 8},
  };
  for (const auto& c : kCases) {
    ASSERT_TRUE(c.request.has_value()) << c.name;
    const Expectation& e = c.request->expect;
    EXPECT_EQ(e.shape, c.shape) << c.name;
    // Only one of the two size fields applies to a given shape, so the shape chooses which to
    // compare.
    EXPECT_EQ(e.shape == ReplyShape::Counted ? e.byteCount : e.echoLength, c.size) << c.name;
  }
}

TEST(ModbusRequests, RefuseArgumentsOutsideTheProtocolLimits) {
  struct Case {
    const char* name;
    std::optional<Request> request;
    bool built;
  };
  // Most limits come as a pair, the largest accepted value and the one just above it. Register
  // data is given in bytes, so 246 bytes are 123 registers and 3 bytes are one and a half. A wider
  // value counts by its bytes: 62 × 4 = 248 fits in the 250 bytes of 125 registers, 63 × 4 = 252
  // does not. Diagnostics spends 3 bytes on function code and sub-function, so kMaxPduLength - 3
  // data bytes fill the PDU exactly.
  const Case kCases[] = {
      {"0 coils", ReadBits(fc::kReadCoils, 0, 0), false},
      {"2000 coils", ReadBits(fc::kReadCoils, 0, kMaxReadBits), true},
      {"2001 coils", ReadBits(fc::kReadCoils, 0, kMaxReadBits + 1), false},
      {"0 registers", ReadRegisters(fc::kReadHoldingRegisters, 0, 0), false},
      {"125 registers", ReadRegisters(fc::kReadHoldingRegisters, 0, kMaxReadRegisters), true},
      {"126 registers", ReadRegisters(fc::kReadHoldingRegisters, 0, kMaxReadRegisters + 1), false},
      {"62 32-bit registers", ReadRegisters(fc::kReadHoldingRegisters, 0, 62, 4), true},
      {"63 32-bit registers", ReadRegisters(fc::kReadHoldingRegisters, 0, 63, 4), false},
      {"write no coil", WriteMultipleCoils(0, {}), false},
      {"write 1968 coils", WriteMultipleCoils(0, Bytes(kMaxWriteBits, 1)), true},
      {"write 1969 coils", WriteMultipleCoils(0, Bytes(kMaxWriteBits + 1, 1)), false},
      {"write no register", WriteRegisters(fc::kWriteMultipleRegisters, 0, {}), false},
      {"write half a register", WriteRegisters(fc::kWriteMultipleRegisters, 0, Bytes(3, 0)), false},
      {"write 123 registers", WriteRegisters(fc::kWriteMultipleRegisters, 0, Bytes(246, 0)), true},
      {"write 124 registers", WriteRegisters(fc::kWriteMultipleRegisters, 0, Bytes(248, 0)), false},
      {"read/write reading 126", ReadWriteRegisters(0, 126, 0, Bytes(2, 0)), false},
      {"read/write writing 121", ReadWriteRegisters(0, 1, 0, Bytes(242, 0)), true},
      {"read/write writing 122", ReadWriteRegisters(0, 1, 0, Bytes(244, 0)), false},
      {"diagnostics filling the PDU", Diagnostics(0, Bytes(kMaxPduLength - 3, 0)), true},
      {"diagnostics beyond the PDU", Diagnostics(0, Bytes(kMaxPduLength - 2, 0)), false},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.request.has_value(), c.built) << c.name;
}

TEST(ModbusPduSizer, TellsTheLengthInThreeSteps) {
  struct Case {
    const char* name;
    PduSizer sizer;
    std::string head;
    // When known is true, bytes is the length of the whole PDU; when false, it is how many bytes
    // must be there before the length can be told.
    PduLength want;
  };
  // Sizing a reply takes the request it answers. The vendor code 0x44 measures 5 bytes: the code
  // itself and the four-byte echo this request expects.
  const Request readRegisters = *ReadRegisters(fc::kReadHoldingRegisters, 0, 3);
  const Request vendorWrite = *WriteRegisters(0x44, 0, Bytes(8, 0), 8);
  // For "10 00 01" the byte count is the sixth byte, hence {false, 6}; once it reads 04 the total
  // is 6 + 4 = 10. The read/write count sits in the tenth byte, giving 10 + 4 = 14. An unknown
  // function code still gets a known length, 1 for a request and 2 for a reply, so measuring
  // always comes to an end.
  const Case kCases[] = {
      {"nothing yet", PduSizer::ForRequests(), "", {false, 1}},
      {"read request", PduSizer::ForRequests(), "03", {true, 5}},
      {"write request before its count", PduSizer::ForRequests(), "10 00 01", {false, 6}},
      {"write request", PduSizer::ForRequests(), "10 00 01 00 02 04", {true, 10}},
      {"read/write request", PduSizer::ForRequests(), "17 00 00 00 01 00 00 00 02 04", {true, 14}},
      {"unknown request", PduSizer::ForRequests(), "2B", {true, 1}},
      {"read reply before its count", PduSizer::ForReplyTo(readRegisters), "03", {false, 2}},
      {"read reply", PduSizer::ForReplyTo(readRegisters), "03 06", {true, 8}},
      {"exception reply", PduSizer::ForReplyTo(readRegisters), "83", {true, 2}},
      {"vendor write echo", PduSizer::ForReplyTo(vendorWrite), "44", {true, 5}},
      {"unknown reply", PduSizer::ForReplyTo(readRegisters), "07", {true, 2}},
  };
  for (const auto& c : kCases) {
    const Bytes head = Hex(c.head);
    const PduLength got = c.sizer.Measure(head);
    EXPECT_EQ(got.known, c.want.known) << c.name;
    EXPECT_EQ(got.bytes, c.want.bytes) << c.name;
  }
}

}  // namespace
}  // namespace nx::modbus
