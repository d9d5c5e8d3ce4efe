/*
 * DescribeDeviceId turns a model and an ID text into two phrases, one for where requests go and
 * one showing how to type another unit; the tests compare them with the exact wording or check
 * that they are empty.
 */
#include "drivers/modbus/drv_modbus_tcp/device_id_words.h"

#include <gtest/gtest.h>

namespace nx::modbus_tcp {
namespace {

// The address equals the last row's ID below, which makes that row a local slave without being
// loopback.
const LocalHost kLocal{.address = u"10.78.0.9", .name = u"station"};

TEST(ModbusTcpDeviceIdWords, SayWhichUnitAndHowToTypeAnother) {
  struct Case {
    Model model;
    std::u16string_view text;
    std::u16string_view target;
    std::u16string_view howToType;
  };
  const Case cases[] = {
      {Model::Modbus, u"10.78.0.2", u"unit 0 at 10.78.0.2",
       u"For another unit, type it after the address: 10.78.0.2.1 is unit 1."},
      {Model::Modbus, u"<10.78.0.2>.1", u"unit 1 at 10.78.0.2",
       u"For another unit, type it after the address: 10.78.0.2.2 is unit 2."},
      {Model::Instromet, u"<plc7>.12", u"unit 12 at plc7",
       u"For another unit, type it after the address: <plc7>.1 is unit 1."},
      {Model::Modbus, u"127.0.0.1.3", u"unit 3 of this computer's own slave",
       u"For another unit, type it after the address: 127.0.0.1.1 is unit 1."},
      {Model::Modbus, u"10.78.0.9", u"unit 0 of this computer's own slave",
       u"For another unit, type it after the address: 10.78.0.9.1 is unit 1."},
  };
  for (const Case& c : cases) {
    const IdInWords words = DescribeDeviceId(c.model, c.text, kLocal);
    // The pointer difference is the row's index; it works because c is a reference into the array,
    // not a copy.
    EXPECT_EQ(words.target, c.target) << "case " << &c - cases;
    EXPECT_EQ(words.howToType, c.howToType) << "case " << &c - cases;
  }
}

TEST(ModbusTcpDeviceIdWords, NoValidIdGetsTheFormAndMailboxesNothing) {
  // The elements of a braced list must share one type, hence the explicit string_view round the
  // literals.
  for (std::u16string_view text : {kDefaultDeviceId, std::u16string_view(u"10.78.0"), std::u16string_view(u"")}) {
    const IdInWords words = DescribeDeviceId(Model::Modbus, text, kLocal);
    EXPECT_TRUE(words.target.empty());
    EXPECT_NE(words.howToType.find(u"192.168.1.10.1 is unit 1"), std::u16string::npos);
  }
  // The ID is valid here, so the empty phrases come from the model alone.
  const IdInWords mailbox = DescribeDeviceId(Model::Mailbox, u"10.78.0.2", kLocal);
  EXPECT_TRUE(mailbox.target.empty());
  EXPECT_TRUE(mailbox.howToType.empty());
}

}  // namespace
}  // namespace nx::modbus_tcp
