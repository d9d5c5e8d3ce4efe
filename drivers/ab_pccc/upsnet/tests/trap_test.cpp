// Traps sent by net-snmp's snmptrap to the driver's port 162, in a network namespace of the
// test's own: a trap from the device's address reaches its ":TV" tag of the trap's first
// binding, one from another address does not, two devices of one address both get it, and an
// eleventh ":TV" tag of a device waits until one of the ten before it is released.
#include <gtest/gtest.h>

#include <string>

#include "drivers/ab_pccc/upsnet/tests/ups_host.h"
#include "platform/text/utf.h"
#include "tests/peers/net_namespace.h"

namespace nx::upsnet::testing {
namespace {

using namespace std::chrono_literals;

const std::string kDevice = "127.0.0.5";
const std::string kStranger = "127.0.0.6";
const std::u16string kArgString = u"1.3.6.1.4.1.318.2.3.3.0";

class UpsTrapTest : public UpsHostTest {
 protected:
  void SetUp() override {
    std::string reason;
    if (!nx::modbus_tcp::test::EnterPrivateNetwork(reason)) GTEST_SKIP() << "no private network namespace: " << reason;
    StartHost();
    device_ = AddDevice(u"Device1", nx::text::Utf8ToUtf16(kDevice), Settings(161));
  }

  FakeTag& TrapTag(const std::u16string& oid, DATATYPE type, FakeDevice* device = nullptr) {
    FakeTag& tag = Scan(device != nullptr ? *device : *device_, (oid + u":TV").c_str(), type, 50);
    EXPECT_TRUE(Until([&] { return tag.reports.Count() > 0; })) << "a slot is taken on the first read";
    return tag;
  }
  // An SNMPv1 trap from `source` whose first binding is `oid` = `value` of snmptrap's `type`.
  void SendTrap(const std::string& source, const std::u16string& oid, const std::string& type,
                const std::string& value) {
    SnmpTool("snmptrap -v 1 -c public --clientaddr=" + source + " 127.0.0.1:162 1.3.6.1.4.1.318 " + source +
             " 6 1 '' " + nx::text::Utf16ToUtf8(oid) + " " + type + " '" + value + "'");
  }
  bool Shows(const FakeTag& tag, const std::u16string& text, std::chrono::milliseconds wait = 3s) {
    return Until([&] { return !tag.reports.Events().empty() && Last(tag).text == text; }, wait);
  }

  FakeDevice* device_ = nullptr;
};

TEST_F(UpsTrapTest, ATrapReachesTheTagOfItsFirstBindingFromTheDevicesAddressOnly) {
  FakeTag& text = TrapTag(kArgString, DATATYPE_STRING);
  FakeTag& number = TrapTag(u"1.3.6.1.4.1.318.2.3.1.0", DATATYPE_LONG);
  SendTrap(kDevice, kArgString, "s", "battery low");
  ASSERT_TRUE(Shows(text, u"battery low")) << LogText();
  SendTrap(kStranger, kArgString, "s", "not mine");
  EXPECT_FALSE(Shows(text, u"not mine", 1s)) << "another address is another device";
  SendTrap(kDevice, u"1.3.6.1.4.1.318.2.3.1.0", "i", "-7");
  ASSERT_TRUE(Until([&] { return Last(number).number == -7; })) << "an INTEGER trap value keeps its sign";
  EXPECT_EQ(Last(text).text, u"battery low") << "the other tag's binding";
  SendTrap(kDevice, kArgString, "s", "ok");
  EXPECT_TRUE(Shows(text, u"ok")) << "a shorter text replaces the longer one";
}

// Two devices of one address (two views of one UPS) each get its traps, also after each has
// read its tag again.
TEST_F(UpsTrapTest, DevicesOfOneAddressBothGetItsTraps) {
  FakeDevice* twin = AddDevice(u"Device2", nx::text::Utf8ToUtf16(kDevice), Settings(161));
  FakeTag& first = TrapTag(kArgString, DATATYPE_STRING);
  FakeTag& second = TrapTag(kArgString, DATATYPE_STRING, twin);
  Until([] { return false; }, 200ms);
  for (const char* value : {"on battery", "on mains"}) {
    SendTrap(kDevice, kArgString, "s", value);
    const std::u16string text = nx::text::Utf8ToUtf16(value);
    EXPECT_TRUE(Shows(first, text)) << LogText();
    EXPECT_TRUE(Shows(second, text)) << LogText();
  }
}

TEST_F(UpsTrapTest, TheEleventhTagWaitsForAReleasedSlot) {
  std::vector<FakeTag*> tags;
  for (int i = 1; i <= 10; ++i) {
    tags.push_back(
        &TrapTag(u"1.3.6.1.4.1.318.2.3." + nx::text::Utf8ToUtf16(std::to_string(i)) + u".0", DATATYPE_DWORD));
  }
  FakeTag& eleventh = TrapTag(kArgString + u".11", DATATYPE_STRING);
  SendTrap(kDevice, kArgString + u".11", "s", "late");
  EXPECT_FALSE(Shows(eleventh, u"late", 1s)) << "no slot yet";
  ASSERT_TRUE(host_->RemoveTag(*tags[3]));
  Until([] { return false; }, 300ms);
  SendTrap(kDevice, kArgString + u".11", "s", "now");
  EXPECT_TRUE(Shows(eleventh, u"now")) << LogText();
}

}  // namespace
}  // namespace nx::upsnet::testing
