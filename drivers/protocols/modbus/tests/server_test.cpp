#include "drivers/protocols/modbus/server.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/protocols/modbus/tests/memory_map.h"
#include "drivers/protocols/modbus/tests/modbus_test_support.h"

namespace nx::modbus {
namespace {

using testing::Hex;
using testing::MemoryMap;
using testing::ToHex;

// 100 addresses per table: holding registers 100.., input registers 1000.., coils on at even
// addresses, discrete inputs on at odd ones.
class ModbusServer : public ::testing::Test {
 protected:
  ModbusServer() : map_(100) {
    for (std::size_t i = 0; i < 100; ++i) {
      map_.Registers(Table::HoldingRegisters)[i] = static_cast<std::uint16_t>(100 + i);
      map_.Registers(Table::InputRegisters)[i] = static_cast<std::uint16_t>(1000 + i);
      map_.Bits(Table::Coils)[i] = i % 2 == 0;
      map_.Bits(Table::DiscreteInputs)[i] = i % 2 == 1;
    }
  }

  std::string Answer(const std::string& request, const ServerLimits& limits = {}) {
    ReplyPdu reply{};
    const std::size_t length = Serve(Hex(request), map_, reply, limits);
    return ToHex({reply.data(), length});
  }

  struct Case {
    const char* name;
    std::string request;
    std::string reply;
  };
  void ExpectAnswers(std::initializer_list<Case> cases, const ServerLimits& limits = {}) {
    for (const auto& c : cases) EXPECT_EQ(Answer(c.request, limits), c.reply) << c.name;
  }

  MemoryMap map_;
};

TEST_F(ModbusServer, AnswersReads) {
  ExpectAnswers({
      {"3 holding registers", "03 00 00 00 03", "03 06 00 64 00 65 00 66"},
      {"2 input registers", "04 00 00 00 02", "04 04 03 E8 03 E9"},
      {"10 coils", "01 00 00 00 0A", "01 02 55 01"},
      {"3 discrete inputs from 1", "02 00 01 00 03", "02 01 05"},
      {"the last holding register", "03 00 63 00 01", "03 02 00 C7"},
  });
}

TEST_F(ModbusServer, ChecksTheCountBeforeTheRange) {
  ExpectAnswers({
      {"0 registers", "03 00 00 00 00", "83 03"},
      {"126 registers", "03 00 00 00 7E", "83 03"},
      {"126 registers outside the map", "03 FF 00 00 7E", "83 03"},
      {"125 registers outside the map", "03 00 00 00 7D", "83 02"},
      {"past the map's end", "03 00 62 00 03", "83 02"},
      {"2001 coils", "01 00 00 07 D1", "81 03"},
      {"coils past the map's end", "01 00 5F 00 06", "81 02"},
      {"input registers past the end", "04 00 64 00 01", "84 02"},
  });
}

TEST_F(ModbusServer, RefusesMalformedRequests) {
  ExpectAnswers({
      {"cut short", "03 00 00", "83 03"},
      {"bytes behind the fields", "03 00 00 00 01 00", "83 03"},
      {"unknown function", "2B 0E 01 00", "AB 01"},
      {"diagnostics other than return query data", "08 00 01 00 00", "88 01"},
      {"empty request: nothing to answer", "", ""},
  });
}

TEST_F(ModbusServer, SingleWrites) {
  ExpectAnswers({
      {"set coil 1", "05 00 01 FF 00", "05 00 01 FF 00"},
      {"clear coil 0", "05 00 00 00 00", "05 00 00 00 00"},
      {"coil value 00FF", "05 00 02 00 FF", "85 03"},
      {"coil past the end", "05 00 64 FF 00", "85 02"},
      {"register 5", "06 00 05 12 34", "06 00 05 12 34"},
      {"register past the end", "06 00 64 12 34", "86 02"},
  });
  EXPECT_EQ(map_.Bits(Table::Coils)[1], 1);
  EXPECT_EQ(map_.Bits(Table::Coils)[0], 0);
  EXPECT_EQ(map_.Bits(Table::Coils)[2], 1);
  EXPECT_EQ(map_.Registers(Table::HoldingRegisters)[5], 0x1234);
}

TEST_F(ModbusServer, MultipleWrites) {
  ExpectAnswers({
      {"10 coils", "0F 00 10 00 0A 02 CD 01", "0F 00 10 00 0A"},
      {"2 registers", "10 00 01 00 02 04 00 0A 01 02", "10 00 01 00 02"},
  });
  const auto& coils = map_.Bits(Table::Coils);
  EXPECT_EQ(std::vector<std::uint8_t>(coils.begin() + 16, coils.begin() + 26),
            (std::vector<std::uint8_t>{1, 0, 1, 1, 0, 0, 1, 1, 1, 0}));
  EXPECT_EQ(map_.Registers(Table::HoldingRegisters)[1], 0x000A);
  EXPECT_EQ(map_.Registers(Table::HoldingRegisters)[2], 0x0102);
}

TEST_F(ModbusServer, RefusedWritesChangeNothing) {
  ExpectAnswers({
      {"9 coils in 1 byte", "0F 00 00 00 09 01 FF", "8F 03"},
      {"byte count beyond the data", "0F 00 00 00 08 02 FF", "8F 03"},
      {"1969 coils", "0F 00 00 07 B1 01 FF", "8F 03"},
      {"coils past the end", "0F 00 60 00 08 01 FF", "8F 02"},
      {"byte count disagrees", "10 00 00 00 02 02 00 01", "90 03"},
      {"124 registers", "10 00 00 00 7C 02 00 01", "90 03"},
      {"registers past the end", "10 00 63 00 02 04 00 01 00 02", "90 02"},
  });
  for (std::size_t i = 0; i < 100; ++i) {
    ASSERT_EQ(map_.Bits(Table::Coils)[i], i % 2 == 0) << i;
    ASSERT_EQ(map_.Registers(Table::HoldingRegisters)[i], 100 + i) << i;
  }
}

TEST_F(ModbusServer, MaskWriteAndReadWrite) {
  map_.Registers(Table::HoldingRegisters)[4] = 0x0012;
  map_.Registers(Table::HoldingRegisters)[7] = 0x3456;
  ExpectAnswers({
      {"documented mask write", "16 00 04 00 F2 00 25", "16 00 04 00 F2 00 25"},
      {"keep the high byte", "16 00 07 FF 00 00 12", "16 00 07 FF 00 00 12"},
      {"mask write past the end", "16 00 64 FF 00 00 12", "96 02"},
      {"write 1 register, then read 2", "17 00 09 00 02 00 0A 00 01 02 AB CD", "17 04 00 6D AB CD"},
      {"read/write reading 126", "17 00 00 00 7E 00 00 00 01 02 00 00", "97 03"},
      {"read/write past the end", "17 00 63 00 02 00 00 00 01 02 00 00", "97 02"},
  });
  EXPECT_EQ(map_.Registers(Table::HoldingRegisters)[4], 0x0017);
  EXPECT_EQ(map_.Registers(Table::HoldingRegisters)[7], 0x3412);
}

TEST_F(ModbusServer, DiagnosticsEchoesTheQuery) {
  ExpectAnswers({{"return query data", "08 00 00 A5 37", "08 00 00 A5 37"}});
}

TEST_F(ModbusServer, MapFailuresBecomeExceptions) {
  map_.failure = exception::kServerDeviceFailure;
  ExpectAnswers({
      {"read", "03 00 00 00 01", "83 04"},
      {"write", "06 00 00 00 01", "86 04"},
  });
}

TEST_F(ModbusServer, CoilValuesReadByTheirBytes) {
  const ServerLimits limits = {.coilValueByBytes = true};
  ExpectAnswers(
      {
          {"FF00 sets", "05 00 01 FF 00", "05 00 01 FF 00"},
          {"a first byte of FF sets", "05 00 02 FF 12", "05 00 02 FF 12"},
          {"a second byte of 0 clears", "05 00 01 12 00", "05 00 01 12 00"},
          {"anything else", "05 00 01 00 FF", "85 03"},
      },
      limits);
  EXPECT_EQ(map_.Bits(Table::Coils)[1], 0);
  EXPECT_EQ(map_.Bits(Table::Coils)[2], 1);
}

TEST_F(ModbusServer, ACountOfZeroHasItsOwnException) {
  const ServerLimits limits = {.countException = exception::kIllegalDataAddress,
                               .zeroCountException = exception::kIllegalDataAddress};
  ExpectAnswers(
      {
          {"0 registers", "03 00 00 00 00", "83 02"},
          {"write of 0 registers", "10 00 00 00 00 00", "90 02"},
      },
      limits);
}

TEST_F(ModbusServer, LimitsOfADeviceThatDiffers) {
  const ServerLimits limits = {.maxReadBits = 4000,
                               .maxWriteRegisters = 124,
                               .countException = exception::kIllegalDataAddress,
                               .acceptEmptyReads = true};
  ExpectAnswers(
      {
          {"126 registers", "03 00 00 00 7E", "83 02"},
          {"0 registers", "03 00 00 00 00", "03 00"},
          {"0 coils", "01 00 00 00 00", "01 00"},
          // Only reads may be empty: a write of 0 is an illegal data value, as the protocol says.
          {"write of 0 registers", "10 00 00 00 00 00", "90 03"},
          {"write of 0 coils", "0F 00 00 00 00 00", "8F 03"},
          {"read/write of 0 registers", "17 00 00 00 00 00 00 00 01 02 00 00", "97 03"},
          {"reads stay within what a reply carries", "01 00 00 07 D1", "81 02"},
      },
      limits);

  MemoryMap large(200);
  const auto zeros = [](std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += " 00";
    return text;
  };
  ReplyPdu reply{};
  std::size_t length = Serve(Hex("10 00 00 00 7C F8" + zeros(248)), large, reply, limits);
  EXPECT_EQ(ToHex({reply.data(), length}), "10 00 00 00 7C");
  length = Serve(Hex("10 00 00 00 7D FA" + zeros(250)), large, reply, limits);
  EXPECT_EQ(ToHex({reply.data(), length}), "90 02");
}

}  // namespace
}  // namespace nx::modbus
