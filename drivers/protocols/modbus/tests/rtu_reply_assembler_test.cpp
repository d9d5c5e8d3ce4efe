#include "drivers/protocols/modbus/rtu_reply_assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/protocols/modbus/tests/modbus_test_support.h"

namespace nx::modbus {
namespace {

using testing::Bytes;
using testing::Crc;
using testing::Hex;
using testing::ToHex;
using Result = RtuReplyAssembler::Result;

// Feeds the bytes with nothing pending behind the last; the reply's frame and CRC as text,
// and at which byte it came ("none" when it did not).
std::string Reply(RtuReplyAssembler& assembler, const Bytes& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (assembler.Feed(bytes[i], bytes.size() - i - 1) != Result::Reply) continue;
    return ToHex(assembler.Frame()) + " / " + std::to_string(assembler.ReceivedCrc()) + " at " + std::to_string(i);
  }
  return "none";
}

std::string CrcText(const char* hex) { return std::to_string(Crc16(Hex(hex))); }

constexpr FunctionLayout kVendorLayouts[] = {
    {.function = 0x41, .fixed = 4},
    {.function = 0x03, .fixed = 1, .counted = true},
};

TEST(ModbusRtuReplyAssembler, SizesTheReplyAndSkipsWhatTheLineAdds) {
  const Request read = *ReadRegisters(fc::kReadHoldingRegisters, 0x006B, 3);
  const Request write = WriteSingleRegister(1, 2);
  const Request mask = MaskWriteRegister(1, 2, 3);
  struct Case {
    const char* name;
    PduSizer sizer;
    SerialReplyLine line;
    Bytes bytes;
    std::string want;
  };
  const Case cases[] = {
      {"read",
       PduSizer::ForTransaction(read),
       {},
       Hex(Crc("11 03 06 AE 41 56 52 43 40") + " 00"),
       "11 03 06 AE 41 56 52 43 40 / " + CrcText("11 03 06 AE 41 56 52 43 40") + " at 10"},
      {"byte count 0 ends the data",
       PduSizer::ForTransaction(read),
       {},
       Hex(Crc("11 03 00")),
       "11 03 00 / " + CrcText("11 03 00") + " at 4"},
      {"exception",
       PduSizer::ForTransaction(read),
       {},
       Hex(Crc("11 83 02")),
       "11 83 02 / " + CrcText("11 83 02") + " at 4"},
      {"a write's answer is its echo, whatever its code",
       PduSizer::ForTransaction(write),
       {},
       Hex(Crc("11 03 00 01 00 02")),
       "11 03 00 01 00 02 / " + CrcText("11 03 00 01 00 02") + " at 7"},
      {"mask write echo",
       PduSizer::ForTransaction(mask),
       {},
       Hex(Crc("11 16 00 01 00 02 00 03")),
       "11 16 00 01 00 02 00 03 / " + CrcText("11 16 00 01 00 02 00 03") + " at 9"},
      {"echo, leading and trailing bytes",
       PduSizer::ForTransaction(read),
       {.echoBytes = 3, .leadingBytes = 2, .trailingBytes = 1},
       Hex("E1 E2 E3 B1 B2 " + Crc("11 03 00") + " C1"),
       "11 03 00 / " + CrcText("11 03 00") + " at 10"},
      {"Modbus TCP header, no CRC",
       PduSizer::ForTransaction(read),
       {.mbapHead = true},
       Hex("00 07 00 00 00 05 11 03 02 12 34 FF"),
       "00 07 00 00 00 05 11 03 02 12 34 / 0 at 10"},
      {"header and trailing bytes",
       PduSizer::ForTransaction(read),
       {.trailingBytes = 2, .mbapHead = true},
       Hex("00 07 00 00 00 03 11 03 00 C1 C2"),
       "00 07 00 00 00 03 11 03 00 / 0 at 10"},
      {"vendor sizes, unknown codes skipped",
       PduSizer::ForFunctions(kVendorLayouts),
       {},
       Hex(Crc("11 7E 41 01 02 03 04")),
       "11 7E 41 01 02 03 04 / " + CrcText("11 7E 41 01 02 03 04") + " at 8"},
      {"vendor exception",
       PduSizer::ForFunctions(kVendorLayouts),
       {},
       Hex(Crc("11 C1 04")),
       "11 C1 04 / " + CrcText("11 C1 04") + " at 4"},
      {"cut short", PduSizer::ForTransaction(read), {}, Hex("11 03 06 AE 41"), "none"},
  };
  for (const Case& c : cases) {
    RtuReplyAssembler assembler;
    assembler.Expect(c.sizer, c.line);
    EXPECT_EQ(Reply(assembler, c.bytes), c.want) << c.name;
  }
}

TEST(ModbusRtuReplyAssembler, IgnoresBytesUntilToldHowToGoOn) {
  const Request read = *ReadRegisters(fc::kReadHoldingRegisters, 1, 1);
  RtuReplyAssembler assembler;
  EXPECT_EQ(Reply(assembler, Hex(Crc("11 03 02 00 05"))), "none") << "nothing expected yet";
  assembler.Expect(PduSizer::ForTransaction(read), {.echoBytes = 2, .leadingBytes = 1});
  EXPECT_NE(Reply(assembler, Hex("E1 E2 B1 " + Crc("22 03 02 00 05"))), "none");
  EXPECT_EQ(Reply(assembler, Hex(Crc("11 03 02 00 05"))), "none") << "after a reply, until restarted";
  assembler.Restart();  // another station's answer: the leading byte again, the echo not
  EXPECT_EQ(Reply(assembler, Hex("B1 " + Crc("11 03 02 00 05"))),
            "11 03 02 00 05 / " + CrcText("11 03 02 00 05") + " at 7");
  assembler.Stop();
  EXPECT_FALSE(assembler.Listening());
  EXPECT_EQ(Reply(assembler, Hex(Crc("11 03 02 00 05"))), "none");
}

TEST(ModbusRtuReplyAssembler, DrainsUntilNothingIsPending) {
  RtuReplyAssembler assembler;
  assembler.Drain();
  EXPECT_TRUE(assembler.Draining());
  EXPECT_EQ(assembler.Feed(0xAA, 2), Result::Pending);
  EXPECT_EQ(assembler.Feed(0xAA, 1), Result::Pending);
  EXPECT_EQ(assembler.Feed(0xAA, 0), Result::Drained);
  EXPECT_FALSE(assembler.Listening());
}

TEST(ModbusRtuReplyAssembler, EndlessUnknownCodesAreHandedOverAtTheLongestReply) {
  RtuReplyAssembler assembler;
  assembler.Expect(PduSizer::ForFunctions(kVendorLayouts), {});
  std::size_t fed = 0;
  Result result = Result::Pending;
  while (result == Result::Pending && fed < 1000) result = assembler.Feed(fed++ == 0 ? 0x11 : 0x7E, 0);
  EXPECT_LT(fed, 1000u);
  EXPECT_LE(assembler.Frame().size(), kMbapHeaderLength + 2 + 255);
}

}  // namespace
}  // namespace nx::modbus
