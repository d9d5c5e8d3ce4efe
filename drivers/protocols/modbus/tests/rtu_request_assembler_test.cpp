#include "drivers/protocols/modbus/rtu_request_assembler.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/protocols/modbus/tests/modbus_test_support.h"

namespace nx::modbus {
namespace {

using testing::Bytes;
using testing::Crc;
using testing::Hex;
using testing::ToHex;
using Result = RtuRequestAssembler::Result;
using Width = SlaveUnits::ValueWidth;

// Units 1 and 2; unit 2 keeps 32-bit values at 5001 to 5999.
class TwoUnits final : public SlaveUnits {
 public:
  bool Serves(std::uint8_t unit) const override { return unit == 1 || unit == 2; }
  Width SingleWriteWidth(std::uint8_t unit, std::uint16_t start) const override {
    const bool wideRange = start > 5000 && start < 6000;
    if (!wideRange) return Width::Narrow;
    if (unit == kBroadcastUnit) return Width::Either;
    return unit == 2 ? Width::Wide : Width::Narrow;
  }
};

// Feeds the bytes; what each whole request gave, "ok <unit and PDU>" or "crc <...>", one per
// line, with "wide" for a 32-bit value.
std::string Requests(RtuRequestAssembler& assembler, const Bytes& bytes) {
  std::string seen;
  for (std::uint8_t byte : bytes) {
    const Result result = assembler.Feed(byte);
    if (result == Result::Pending) continue;
    seen += (result == Result::Request ? "ok " : "crc ") + ToHex(assembler.Frame()) +
            (assembler.WideValue() ? " wide" : "") + "\n";
  }
  return seen;
}

TEST(ModbusRtuRequestAssembler, AssemblesRequestsOfEveryShape) {
  Bytes longest = Hex("01 10 00 00 00 7F FF");
  longest.resize(longest.size() + 255, 0xAB);
  struct Case {
    const char* name;
    Bytes line;
    std::string want;
  };
  const Case cases[] = {
      {"read two registers", Hex(Crc("01 03 00 00 00 02")), "ok 01 03 00 00 00 02\n"},
      {"write registers", Hex(Crc("02 10 00 01 00 02 04 12 34 56 78")), "ok 02 10 00 01 00 02 04 12 34 56 78\n"},
      {"write coils, no data", Hex(Crc("01 0F 00 01 00 00 00")), "ok 01 0F 00 01 00 00 00\n"},
      {"bad crc", Hex("01 03 00 00 00 02 00 00"), "crc 01 03 00 00 00 02\n"},
      {"other units and broadcast reads are passed over", Hex("07 00 03 " + Crc("01 06 00 05 12 34")),
       "ok 01 06 00 05 12 34\n"},
      {"unit 2 writes 32-bit values in its range", Hex(Crc("02 06 13 89 12 34 56 78")),
       "ok 02 06 13 89 12 34 56 78 wide\n"},
      {"unit 1 does not", Hex(Crc("01 06 13 89 12 34")), "ok 01 06 13 89 12 34\n"},
      {"broadcast 16-bit value", Hex(Crc("00 06 13 89 12 34")), "ok 00 06 13 89 12 34\n"},
      {"broadcast 32-bit value", Hex(Crc("00 06 13 89 12 34 56 78")), "ok 00 06 13 89 12 34 56 78 wide\n"},
      {"two requests back to back", Hex(Crc("01 01 00 00 00 08") + Crc("02 05 00 01 FF 00")),
       "ok 01 01 00 00 00 08\nok 02 05 00 01 FF 00\n"},
      {"the longest request fits", Hex(Crc(ToHex(longest))), "ok " + ToHex(longest) + "\n"},
  };
  for (const Case& c : cases) {
    TwoUnits units;
    RtuRequestAssembler assembler(units);
    EXPECT_EQ(Requests(assembler, c.line), c.want) << c.name;
  }
}

TEST(ModbusRtuRequestAssembler, ResetForgetsAPartialRequest) {
  TwoUnits units;
  RtuRequestAssembler assembler(units);
  EXPECT_EQ(Requests(assembler, Hex("01 03 00")), "");
  EXPECT_TRUE(assembler.Assembling());
  assembler.Reset();
  EXPECT_FALSE(assembler.Assembling());
  EXPECT_EQ(Requests(assembler, Hex(Crc("01 03 00 00 00 01"))), "ok 01 03 00 00 00 01\n");
}

}  // namespace
}  // namespace nx::modbus
