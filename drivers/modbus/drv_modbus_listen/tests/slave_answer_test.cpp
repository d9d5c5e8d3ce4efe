#include "drivers/modbus/drv_modbus_listen/slave_answer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/hex.h"

namespace nx::modbus_listen {
namespace {

using nx::test::Hex;
using nx::test::ToHex;

std::string Answer(CModbusSlaveImage& image, const std::string& pdu, bool danielsEnron = false, bool wide = false) {
  const nx::test::Bytes request = Hex(pdu);
  nx::modbus::ReplyPdu reply{};
  const std::size_t length = AnswerRequest({.pdu = request, .wideValue = wide}, image, danielsEnron, reply);
  return ToHex(std::span<const std::uint8_t>(reply.data(), length));
}

TEST(SlaveAnswerTest, AnswersFromTheImageWithTheProtocolsChecks) {
  struct Case {
    const char* name;
    std::string request;
    std::string reply;
  };
  const Case cases[] = {
      {"two holding registers", "03 00 00 00 02", "03 04 12 34 00 00"},
      {"input registers", "04 00 01 00 01", "04 02 00 07"},
      {"coils from bit 1", "01 00 01 00 03", "01 01 05"},
      {"last addresses", "03 27 0D 00 02", "03 04 00 00 00 00"},
      {"start + count = N + 1", "03 27 0E 00 02", "83 02"},
      {"65535 registers", "03 00 00 FF FF", "83 03"},
      {"126 registers", "03 00 00 00 7E", "83 03"},
      {"2001 coils", "01 00 00 07 D1", "81 03"},
      {"coil write beyond N", "05 27 0F FF 00", "85 02"},
      {"coil value 0001", "05 00 01 00 01", "85 03"},
      {"registers with a wrong byte count", "10 00 05 00 02 03 01 02 03", "90 03"},
      {"read exception status", "07 00 00 00 00", "87 01"},
      {"mask write", "16 00 00 FF FF 00 00", "96 01"},
      {"diagnostics echo", "08 00 01 12 34", "08 00 01 12 34"},
  };
  for (const Case& c : cases) {
    CModbusSlaveImage image;
    image.Resize(9999);
    image.SetRegister(Area::HoldingRegisters, 0, 0x1234);
    image.SetRegister(Area::InputRegisters, 1, 0x0007);
    image.SetBit(Area::OutputCoils, 1, true);
    image.SetBit(Area::OutputCoils, 3, true);
    EXPECT_EQ(Answer(image, c.request), c.reply) << c.name;
    EXPECT_EQ(image.Register(Area::HoldingRegisters, 5), 0) << c.name << ": a refused write changes nothing";
  }
}

TEST(SlaveAnswerTest, WritesChangeTheImageAndMarkTheAddressesWritten) {
  CModbusSlaveImage image;
  image.Resize(9999);
  EXPECT_EQ(Answer(image, "05 00 02 FF 00"), "05 00 02 FF 00");
  EXPECT_TRUE(image.Bit(Area::OutputCoils, 2));
  EXPECT_EQ(Answer(image, "05 00 02 00 00"), "05 00 02 00 00");
  EXPECT_FALSE(image.Bit(Area::OutputCoils, 2));
  EXPECT_TRUE(image.IsWritten(Area::OutputCoils, 2, 1));
  EXPECT_EQ(Answer(image, "10 00 05 00 02 04 AB CD 00 01"), "10 00 05 00 02");
  EXPECT_EQ(image.Register(Area::HoldingRegisters, 5), 0xABCD);
  EXPECT_EQ(image.Register(Area::HoldingRegisters, 6), 0x0001);
  EXPECT_TRUE(image.IsWritten(Area::HoldingRegisters, 5, 2));
  EXPECT_FALSE(image.IsWritten(Area::HoldingRegisters, 4, 2));
  EXPECT_EQ(Answer(image, "0F 00 08 00 0A 02 FF 01"), "0F 00 08 00 0A");
  EXPECT_TRUE(image.Bit(Area::OutputCoils, 16));
  EXPECT_FALSE(image.Bit(Area::OutputCoils, 18));
}

TEST(SlaveAnswerTest, DanielsEnronServesItsThirtyTwoBitRanges) {
  CModbusSlaveImage image;
  image.Resize(9999);
  image.SetWideValue(WideRange::Long, 5001, 0x01020304);
  image.SetWideValue(WideRange::Float, 7002, 0x3FC00000);
  EXPECT_EQ(Answer(image, "03 13 89 00 02", true), "03 08 01 02 03 04 00 00 00 00");
  EXPECT_EQ(Answer(image, "03 1B 5A 00 01", true), "03 04 3F C0 00 00");
  EXPECT_EQ(Answer(image, "03 17 6F 00 02", true), "83 02") << "5999 + 2 passes 6000";
  EXPECT_EQ(Answer(image, "03 13 89 00 3F", true), "83 03") << "63 values do not fit a reply";
  EXPECT_EQ(Answer(image, "03 13 89 00 02", false), "03 04 00 00 00 00") << "plain registers elsewhere";

  EXPECT_EQ(Answer(image, "06 13 8A 11 22 33 44", true, true), "06 13 8A 11 22 33 44");
  EXPECT_EQ(image.WideValue(WideRange::Long, 5002), 0x11223344u);
  EXPECT_EQ(Answer(image, "06 13 8A 55 66", true), "06 13 8A 55 66") << "a 16-bit value changes nothing there";
  EXPECT_EQ(image.WideValue(WideRange::Long, 5002), 0x11223344u);
  EXPECT_EQ(Answer(image, "10 13 8B 00 02 08 00 00 00 01 00 00 00 02", true), "10 13 8B 00 02");
  EXPECT_EQ(image.WideValue(WideRange::Long, 5004), 2u);
  EXPECT_TRUE(image.IsWritten(Area::HoldingRegisters, 5003, 2));
  EXPECT_EQ(Answer(image, "10 13 8B 00 02 04 00 00 00 01", true), "90 03") << "4 bytes per value";
}

TEST(SlaveImageTest, ResizeKeepsTheContentsUpToTheSmallerSize) {
  CModbusSlaveImage image;
  EXPECT_FALSE(image.Resize(9999)) << "the first size is no change";
  image.SetRegister(Area::HoldingRegisters, 9998, 0x4242);
  image.MarkWritten(Area::HoldingRegisters, 9998, 1);
  EXPECT_TRUE(image.Resize(20000));
  EXPECT_EQ(image.Register(Area::HoldingRegisters, 9998), 0x4242);
  EXPECT_TRUE(image.IsWritten(Area::HoldingRegisters, 9998, 1));
  EXPECT_EQ(image.Register(Area::HoldingRegisters, 19999), 0);
  EXPECT_TRUE(image.Resize(5000));
  EXPECT_EQ(image.Register(Area::HoldingRegisters, 9998), 0) << "outside the image";
  EXPECT_FALSE(image.IsWritten(Area::HoldingRegisters, 4999, 2));
}

}  // namespace
}  // namespace nx::modbus_listen
