// A mailbox device's tags and the master at the device's address share the device's image:
// the first mailbox tag turns the driver's server to mailbox mode, a master's writes reach the
// tags, and the tags' writes reach the image directly ("Memory Map Writes") or through the
// device itself ("Device Writes"; here the device is the driver's own server).
#include <cerrno>

#include "drivers/modbus/drv_modbus_tcp/slave/tests/driver_slave_fixture.h"

namespace nx::modbus_tcp::test {
namespace {

constexpr const WCHAR* kMailboxId = u"<127.0.0.1>.3";

std::u16string Privileges(const char16_t* name) {
  return std::u16string(u"<Settings><ClientPrivileges>") + name + u"</ClientPrivileges></Settings>";
}

class MailboxDriverTest : public DriverSlaveTest {
 protected:
  // The device, its tag at `address` (which turns the server to mailbox mode) and the master of
  // the device's unit.
  driver_test::FakeTag& OpenWithTag(const char16_t* privileges, const WCHAR* address, DATATYPE type = DATATYPE_WORD) {
    Open(u"Mailbox", kMailboxId, Privileges(privileges).c_str());
    driver_test::FakeTag* tag = IsSkipped() ? nullptr : &Scan(address, type);
    EXPECT_TRUE(IsSkipped() || ConnectMaster(3)) << "the driver's server is not listening";
    return *tag;
  }
};

TEST_F(MailboxDriverTest, ATagReadsWhatItsMasterWrote) {
  driver_test::FakeTag& tag = OpenWithTag(u"Memory Map Writes", u"400002");
  if (IsSkipped()) return;
  const std::uint16_t values[] = {0x1111, 0x1234};
  ASSERT_EQ(modbus_write_registers(master_, 0, 2, values), 2);
  EXPECT_TRUE(RunUntilValue(tag, 0x1234));
}

TEST_F(MailboxDriverTest, ATagOfRegistersBeyondWhatItsMasterWroteIsBad) {
  driver_test::FakeTag& written = OpenWithTag(u"Memory Map Writes", u"400001");
  if (IsSkipped()) return;
  driver_test::FakeTag& beyond = Scan(u"400200");
  const std::uint16_t value = 7;
  ASSERT_EQ(modbus_write_registers(master_, 0, 1, &value), 1);
  ASSERT_TRUE(RunUntilValue(written, 7));
  EXPECT_TRUE(RunUntil([&](auto wait) {
    return beyond.reports.WaitFor([](const driver_test::TagReport& r) { return !r.good; }, wait);
  }));
  EXPECT_FALSE(
      beyond.reports.WaitFor([](const driver_test::TagReport& r) { return r.good; }, std::chrono::milliseconds(0)));
}

TEST_F(MailboxDriverTest, MemoryMapWritesGoIntoTheImage) {
  driver_test::FakeTag& word = OpenWithTag(u"Memory Map Writes", u"400011");
  if (IsSkipped()) return;
  driver_test::FakeTag& bit = Scan(u"400021.3", DATATYPE_BOOLEAN);
  ASSERT_TRUE(WriteWord(word, 0xBEEF));
  const std::uint16_t around = 0x8001;
  ASSERT_EQ(modbus_write_registers(master_, 20, 1, &around), 1);
  ASSERT_TRUE(WriteWord(bit, 1));
  std::uint16_t values[11] = {};
  ASSERT_EQ(modbus_read_registers(master_, 10, 11, values), 11);
  EXPECT_EQ(values[0], 0xBEEF);
  EXPECT_EQ(values[10], 0x8009) << "the bit is set and the bits around it stay";
}

TEST_F(MailboxDriverTest, DeviceWritesGoToTheDevice) {
  driver_test::FakeTag& tag = OpenWithTag(u"Device Writes", u"400031");
  if (IsSkipped()) return;
  ASSERT_TRUE(WriteWord(tag, 0x4321));
  std::uint16_t value = 0;
  ASSERT_EQ(modbus_read_registers(master_, 30, 1, &value), 1);
  EXPECT_EQ(value, 0x4321);
}

TEST_F(MailboxDriverTest, DeviceWritesFailWhenTheDeviceDoesNotAnswer) {
  Open(u"Mailbox", kMailboxId,
       u"<Communications><Port>15999</Port></Communications>"
       u"<Settings><ClientPrivileges>Device Writes</ClientPrivileges></Settings>");
  if (IsSkipped()) return;
  driver_test::FakeTag& tag = Scan(u"400031");
  EXPECT_FALSE(WriteWord(tag, 0x4321)) << "nothing listens on the device's port";
}

TEST_F(MailboxDriverTest, AMasterOfNoMailboxDeviceIsRefusedAndLogged) {
  OpenWithTag(u"Memory Map Writes", u"400001");
  if (IsSkipped()) return;
  ASSERT_TRUE(ConnectMaster(9));
  std::uint16_t value = 0;
  EXPECT_EQ(modbus_read_registers(master_, 0, 1, &value), -1);
  EXPECT_EQ(errno, EMBXSFAIL) << "exception 4";
  EXPECT_TRUE(Logged(u"Unsolicited mailbox access for undefined device (IP: 127.0.0.1.9)...Closing socket"));
}

}  // namespace
}  // namespace nx::modbus_tcp::test
