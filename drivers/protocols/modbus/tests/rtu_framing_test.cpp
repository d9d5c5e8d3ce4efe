#include "drivers/protocols/modbus/rtu_framing.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/tests/modbus_test_support.h"

namespace nx::modbus {
namespace {

using testing::AsBytes;
using testing::Bytes;
using testing::Crc;
using testing::Hex;
using testing::ToHex;

TEST(ModbusCrc16, KnownVectors) {
  struct Case {
    Bytes bytes;
    std::uint16_t crc;
  };
  const Case kCases[] = {
      {Hex("01 03 00 00 00 0A"), 0xCDC5},  // sent as C5 CD
      {Hex("11 03 00 6B 00 03"), 0x8776},  // the read-holding-registers example, sent as 76 87
      {AsBytes("123456789"), 0x4B37},      // the CRC-16/MODBUS check value
      {{}, 0xFFFF},
  };
  for (const auto& c : kCases) EXPECT_EQ(Crc16(c.bytes), c.crc) << ToHex(c.bytes);
}

TEST(ModbusRtuFraming, WrapsUnitPduAndCrcLowByteFirst) {
  std::array<std::uint8_t, kRtuMaxAduLength> adu{};
  const Bytes pdu = Hex("03 00 6B 00 03");
  const std::size_t length = kRtuFraming.wrap({.unit = 0x11}, pdu, adu);
  EXPECT_EQ(ToHex({adu.data(), length}), "11 03 00 6B 00 03 76 87");
}

TEST(ModbusRtuFraming, WrapRefusesWhatCannotBeFramed) {
  std::array<std::uint8_t, kRtuMaxAduLength> adu{};
  const Bytes full(kMaxPduLength, 0x03);
  EXPECT_EQ(kRtuFraming.wrap({}, {}, adu), 0u);
  EXPECT_EQ(kRtuFraming.wrap({}, Bytes(kMaxPduLength + 1, 0x03), adu), 0u);
  EXPECT_EQ(kRtuFraming.wrap({}, full, std::span(adu).first(kRtuMaxAduLength - 1)), 0u);
  EXPECT_EQ(kRtuFraming.wrap({}, full, adu), kRtuMaxAduLength);
}

TEST(ModbusRtuFraming, CheckNamesTheCause) {
  struct Case {
    const char* name;
    Bytes adu;
    Cause want;
  };
  Bytes oversized = Hex(Crc("11 03 FF"));
  oversized.resize(kRtuMaxAduLength + 1);
  const Case kCases[] = {
      {"golden reply", Hex(Crc("11 03 06 AE 41 56 52 43 40")), Cause::Ok},
      {"no room for a function code", Hex("11 76 87"), Cause::Short},
      {"bad crc", Hex("11 03 06 AE 41 56 52 43 40 49 AE"), Cause::BadCrc},
      {"crc bytes swapped", Hex("11 03 06 AE 41 56 52 43 40 AD 49"), Cause::BadCrc},
      {"beyond the largest ADU", oversized, Cause::TooLong},
  };
  for (const auto& c : kCases) {
    AduHeader header;
    std::span<const std::uint8_t> pdu;
    EXPECT_EQ(kRtuFraming.check(c.adu, header, pdu), c.want) << c.name;
  }
}

TEST(ModbusRtuFraming, CheckSplitsUnitAndPdu) {
  const Bytes adu = Hex(Crc("11 03 06 AE 41 56 52 43 40"));
  AduHeader header;
  std::span<const std::uint8_t> pdu;
  ASSERT_EQ(kRtuFraming.check(adu, header, pdu), Cause::Ok);
  EXPECT_EQ(header.unit, 0x11);
  EXPECT_EQ(ToHex(pdu), "03 06 AE 41 56 52 43 40");
}

// Feeds bytes one at a time and collects every frame the assembler reports.
std::vector<std::string> FeedAll(RtuAssembler& assembler, const Bytes& stream) {
  std::vector<std::string> frames;
  for (const std::uint8_t b : stream) {
    if (assembler.Feed(b) == FeedResult::FrameReady) frames.push_back(ToHex(assembler.Frame()));
  }
  return frames;
}

Request ReadThreeRegisters() { return *ReadRegisters(fc::kReadHoldingRegisters, 0x006B, 3); }

TEST(ModbusRtuAssembler, ReportsTheFrameOnItsLastByteOnly) {
  RtuAssembler assembler(PduSizer::ForReplyTo(ReadThreeRegisters()));
  const Bytes reply = Hex(Crc("11 03 06 AE 41 56 52 43 40"));
  for (std::size_t i = 0; i + 1 < reply.size(); ++i) {
    EXPECT_EQ(assembler.Feed(reply[i]), FeedResult::Pending) << "byte " << i;
  }
  ASSERT_EQ(assembler.Feed(reply.back()), FeedResult::FrameReady);
  EXPECT_EQ(ToHex(assembler.Frame()), ToHex(reply));
}

TEST(ModbusRtuAssembler, SizesRepliesFromTheRequest) {
  struct Case {
    const char* name;
    Request request;
    std::string reply;
  };
  const Case kCases[] = {
      {"exception", ReadThreeRegisters(), Crc("11 83 02")},
      {"another standard function", ReadThreeRegisters(), Crc("11 06 00 01 00 03")},
      {"single write echo", WriteSingleRegister(0x0001, 0x0003), Crc("11 06 00 01 00 03")},
      {"mask write echo", MaskWriteRegister(4, 0x00F2, 0x0025), Crc("11 16 00 04 00 F2 00 25")},
      {"coil read", *ReadBits(fc::kReadCoils, 0x13, 0x13), Crc("11 01 03 CD 6B 05")},
      {"diagnostics echo of any length", *Diagnostics(0, Hex("A5 37 11 22")), Crc("11 08 00 00 A5 37 11 22")},
      {"vendor read counting 8-byte registers", *ReadRegisters(0x43, 0x0010, 1, 8),
       Crc("11 43 08 01 02 03 04 05 06 07 08")},
  };
  for (const auto& c : kCases) {
    RtuAssembler assembler(PduSizer::ForReplyTo(c.request));
    EXPECT_EQ(FeedAll(assembler, Hex(c.reply)), std::vector<std::string>{c.reply}) << c.name;
  }
}

TEST(ModbusRtuAssembler, FindsTheFrameBehindGarbage) {
  RtuAssembler assembler(PduSizer::ForReplyTo(ReadThreeRegisters()));
  const std::string reply = Crc("11 03 06 AE 41 56 52 43 40");
  EXPECT_EQ(FeedAll(assembler, Hex("00 FF 11 03 06 " + reply)), std::vector<std::string>{reply});
  EXPECT_EQ(assembler.Frames(), 1u);
  EXPECT_GT(assembler.Drops(Cause::BadCrc), 0u);
}

TEST(ModbusRtuAssembler, DropsAFrameClaimingMoreThanTheMaximum) {
  RtuAssembler assembler(PduSizer::ForReplyTo(ReadThreeRegisters()));
  const std::string reply = Crc("11 03 06 AE 41 56 52 43 40");
  // A byte count of 0xFF makes a 260-byte ADU: refused at once, before its body is awaited.
  EXPECT_EQ(FeedAll(assembler, Hex("11 03 FF " + reply)), std::vector<std::string>{reply});
  EXPECT_EQ(assembler.Drops(Cause::TooLong), 1u);
}

TEST(ModbusRtuAssembler, ReplaysBufferedBytesAfterAResync) {
  RtuAssembler assembler(PduSizer::ForRequests());
  const std::string first = Crc("01 10 00 01 00 02 04 00 0A 01 02");
  const std::string second = Crc("01 03 00 00 00 0A");
  // The garbage reads as a 23-byte write request that ends inside the second frame: when its CRC
  // fails, the first frame is found in the buffer and the start of the second is kept.
  EXPECT_EQ(FeedAll(assembler, Hex("01 10 00 00 00 01 0E " + first + " " + second)),
            (std::vector<std::string>{first, second}));
  EXPECT_EQ(assembler.Frames(), 2u);
}

TEST(ModbusRtuAssembler, ExpectStartsOver) {
  RtuAssembler assembler(PduSizer::ForReplyTo(ReadThreeRegisters()));
  FeedAll(assembler, Hex("11 03 06 AE"));
  const Request write = WriteSingleRegister(0x0001, 0x0003);
  assembler.Expect(PduSizer::ForReplyTo(write));
  const std::string echo = Crc("11 06 00 01 00 03");
  EXPECT_EQ(FeedAll(assembler, Hex(echo)), std::vector<std::string>{echo});
}

}  // namespace
}  // namespace nx::modbus
