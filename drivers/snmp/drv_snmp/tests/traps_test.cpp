// Traps sent by net-snmp's snmptrap from loopback addresses of their own to the driver's trap
// listener: trap records per kind and port, SNMPv2c notifications, the event queue and its
// count, octet strings, a listener shared by two devices, and traps that must change nothing.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "common/xml/xml_file.h"
#include "drivers/snmp/drv_snmp/tests/snmp_test_folder.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/variant.h"
#include "platform/text/utf.h"

namespace nx::snmp {
namespace {

using namespace std::chrono_literals;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;

std::u16string Wide(const std::string& text) { return nx::text::Utf8ToUtf16(text); }

// A UDP port free on every address now.
std::uint16_t FreePort() {
  const int probe = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  socklen_t size = sizeof in;
  std::uint16_t port = 0;
  if (bind(probe, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&in), &size) == 0) {
    port = ntohs(in.sin_port);
  }
  close(probe);
  return port;
}

// Sends an SNMPv2c linkUp notification with the community "public", a datagram of its own,
// from a socket bound to `source` to a listener on 127.0.0.1.
class RawTrapSender {
 public:
  explicit RawTrapSender(const char* source) : m_socket(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    m_bound = bind(m_socket, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0;
  }
  ~RawTrapSender() { close(m_socket); }
  RawTrapSender(const RawTrapSender&) = delete;
  RawTrapSender& operator=(const RawTrapSender&) = delete;

  bool Bound() const { return m_bound; }
  bool Send(std::uint16_t port) const {
    static constexpr std::uint8_t kTrap[] = {
        0x30, 0x40, 0x02, 0x01, 0x01, 0x04, 0x06, 'p',  'u',  'b',  'l',  'i',  'c',  0xA7, 0x33, 0x02, 0x01,
        0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x28, 0x30, 0x0D, 0x06, 0x08, 0x2B, 0x06, 0x01, 0x02,
        0x01, 0x01, 0x03, 0x00, 0x43, 0x01, 0x05, 0x30, 0x17, 0x06, 0x0A, 0x2B, 0x06, 0x01, 0x06, 0x03, 0x01,
        0x01, 0x04, 0x01, 0x00, 0x06, 0x09, 0x2B, 0x06, 0x01, 0x06, 0x03, 0x01, 0x01, 0x05, 0x04};
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    return sendto(m_socket, kTrap, sizeof kTrap, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(sizeof kTrap);
  }

 private:
  int m_socket;
  bool m_bound = false;
};

class SnmpTrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = FreePort();
    ASSERT_NE(port_, 0);
    host_ = std::make_unique<DriverHost>(NX_SNMP_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = AddDevice(u"Device1", "127.0.0.90", u"");
    host_->StartChannel(*channel_);
  }

  // A device whose traps come to `trapPort` (the test's port unless given).
  FakeDevice* AddDevice(const WCHAR* name, const std::string& address, const std::u16string& traps,
                        std::uint16_t trapPort = 0) {
    FakeDevice* device = &channel_->AddDevice(name, u"Managed Device", 1);
    device->SetStringId(Wide(address).c_str());
    CXmlFile xml;
    const std::u16string body = u"<Device><Traps><SNMPTrapEnabled>1</SNMPTrapEnabled><SNMPTrapPort>" +
                                Wide(std::to_string(trapPort != 0 ? trapPort : port_)) + u"</SNMPTrapPort>" + traps +
                                u"</Traps><ScanRate><ScanRateFloor>0</ScanRateFloor></ScanRate></Device>";
    EXPECT_TRUE(xml.OpenFragment(body.c_str()));
    EXPECT_TRUE(device->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    return device;
  }

  FakeTag& Scan(FakeDevice& device, const WCHAR* address) {
    FakeTag& tag = device.AddTag(u"Tag", address, DATATYPE_DEFAULT, 100);
    tag.readWrite = 0;
    EXPECT_TRUE(host_->AddTag(tag)) << nx::text::Utf16ToUtf8(address);
    host_->StartScan(tag);
    return tag;
  }

  bool Until(const std::function<bool()>& done, std::chrono::milliseconds wait = 5s) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      host_->Tick().Advance(10);
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  // Waits for a good report; its value's number or text then comes from the newest one.
  bool Reads(const FakeTag& tag, const std::function<bool(const TagReport&)>& match) {
    return Until([&] {
      const auto reports = tag.reports.Events();
      return !reports.empty() && reports.back().good && match(reports.back());
    });
  }
  bool ReadsNumber(const FakeTag& tag, double number) {
    return Reads(tag, [&](const TagReport& r) { return r.number == number; });
  }
  // A Boolean reads -1 (VARIANT_TRUE) when set.
  bool ReadsTrue(const FakeTag& tag) {
    return Reads(tag, [&](const TagReport& r) { return r.number != 0; });
  }
  bool ReadsText(const FakeTag& tag, const std::u16string& text) {
    return Reads(tag, [&](const TagReport& r) { return r.text == text; });
  }

  // snmptrap from `source` to the listener; `args` as snmptrap takes them after the agent.
  void SendTrap(const std::string& version, const std::string& source, const std::string& args,
                const std::string& community = "public") {
    const std::string command = test::SnmpToolEnvironment() + "snmptrap -v " + version + " -c " + community +
                                " --clientaddr=" + source + " 127.0.0.1:" + std::to_string(port_) + " " + args;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  void SendLinkDown(const std::string& source, int port, const std::string& community = "public") {
    SendTrap("1", source,
             ".1.3.6.1.2.1.11 " + source + " 2 0 '' .1.3.6.1.2.1.2.2.1.1." + std::to_string(port) + " i " +
                 std::to_string(port),
             community);
  }

  // The first device's EVENT_COUNT after one trap from `sender`: the receive thread has just
  // read it and begun a new wait.
  FakeTag& CountAfterOneTrap(const RawTrapSender& sender) {
    FakeTag& count = Scan(*device_, u"EVENT_COUNT");
    EXPECT_TRUE(ReadsNumber(count, 0));
    EXPECT_TRUE(sender.Bound());
    EXPECT_TRUE(sender.Send(port_));
    EXPECT_TRUE(ReadsNumber(count, 1));
    return count;
  }

  std::size_t LogCount(const std::u16string& text) {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }

  nx::driver_test::TestRegistry registry_;
  std::uint16_t port_ = 0;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

TEST_F(SnmpTrapTest, AV1LinkDownFillsTheAnyPortSlotAndThePortsSlot) {
  FakeTag& any = Scan(*device_, u"TRAP_V1:.1.3.6.1.2.1.11:G2");
  FakeTag& received = Scan(*device_, u"TRAP_V1:.1.3.6.1.2.1.11:G2:P12");
  FakeTag& count = Scan(*device_, u"TRAP_V1:.1.3.6.1.2.1.11:G2:P12[6]");
  FakeTag& name = Scan(*device_, u"TRAP_V1:.1.3.6.1.2.1.11:G2:P12[7]");
  FakeTag& value = Scan(*device_, u"TRAP_V1:.1.3.6.1.2.1.11:G2:P12[8]");
  FakeTag& other = Scan(*device_, u"TRAP_V1:.1.3.6.1.2.1.11:G2:P11");
  ASSERT_TRUE(ReadsNumber(received, 0)) << "the listener is open";
  SendLinkDown("127.0.0.90", 12);
  EXPECT_TRUE(ReadsTrue(any));
  EXPECT_TRUE(ReadsTrue(received));
  EXPECT_TRUE(ReadsNumber(count, 1));
  EXPECT_TRUE(ReadsText(name, u".1.3.6.1.2.1.2.2.1.1.12"));
  EXPECT_TRUE(ReadsText(value, u"12"));
  EXPECT_TRUE(ReadsNumber(other, 0));
}

TEST_F(SnmpTrapTest, V2cFieldsReadZeroOrEmptyAndTheEventStartsWithTheUpTime) {
  FakeTag& flag = Scan(*device_, u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.3");
  FakeTag& enterprise = Scan(*device_, u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.3[2]");
  FakeTag& generic = Scan(*device_, u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.3[3]");
  FakeTag& upTime = Scan(*device_, u"TRAP_V2C:.1.3.6.1.6.3.1.1.5.3[5]");
  FakeTag& firstField = Scan(*device_, u"EVENT_001_2");
  ASSERT_TRUE(ReadsNumber(flag, 0));
  SendTrap("2c", "127.0.0.90", "1234 .1.3.6.1.6.3.1.1.5.3 .1.3.6.1.2.1.2.2.1.1.5 i 5");
  EXPECT_TRUE(ReadsTrue(flag));
  EXPECT_TRUE(ReadsText(enterprise, u""));
  EXPECT_TRUE(ReadsNumber(generic, 0));
  EXPECT_TRUE(ReadsNumber(upTime, 0));
  EXPECT_TRUE(ReadsText(firstField, u".1.3.6.1.2.1.1.3.0:1234"));
}

TEST_F(SnmpTrapTest, FifteenTrapsIntoAQueueOfTenAndTheCountRestartsFromAWrite) {
  FakeTag& count = Scan(*device_, u"EVENT_COUNT");
  FakeTag& newest = Scan(*device_, u"EVENT_001_3");
  FakeTag& oldest = Scan(*device_, u"EVENT_010_3");
  FakeTag& beyond = Scan(*device_, u"EVENT_011");
  ASSERT_TRUE(ReadsNumber(count, 0));
  for (int port = 1; port <= 15; ++port) SendLinkDown("127.0.0.90", port);
  EXPECT_TRUE(ReadsNumber(count, 15));
  EXPECT_TRUE(ReadsText(newest, u".1.3.6.1.2.1.2.2.1.1.15:15"));
  EXPECT_TRUE(ReadsText(oldest, u".1.3.6.1.2.1.2.2.1.1.6:6"));
  EXPECT_TRUE(ReadsText(beyond, u""));

  count.readWrite = 1;
  VARIANT zero;
  VariantInit(&zero);
  zero.vt = VT_UI4;
  zero.ulVal = 0;
  ASSERT_TRUE(host_->WriteValue(count, zero, 9));
  ASSERT_TRUE(Until([&] { return count.writes.Count() > 0; }));
  EXPECT_NE(count.writes.Events().front().result, 0);
  SendLinkDown("127.0.0.90", 3);
  EXPECT_TRUE(ReadsNumber(count, 1));
}

TEST_F(SnmpTrapTest, ABurstOfTrapsIsCountedWhole) {
  constexpr int kTraps = 500;
  const RawTrapSender sender("127.0.0.90");
  // One trap first, so that the burst finds the listener's socket read already.
  FakeTag& count = CountAfterOneTrap(sender);
  ASSERT_FALSE(HasFailure());
  const auto counted = [&] {
    const auto reports = count.reports.Events();
    return reports.empty() || !reports.back().good ? -1 : static_cast<int>(reports.back().number);
  };
  // A machine so loaded that neither the sender nor the receive thread runs for a while can
  // overflow the listener's socket buffer whatever the driver does: such a burst is sent
  // again. A receive thread that kept only up with one datagram a pass loses every burst.
  int before = counted();
  bool whole = false;
  for (int burst = 0; burst < 3 && !whole; ++burst) {
    // Two a millisecond: far more than one pass of the receive thread a pause, and few enough
    // that the listener's socket buffer holds what arrives during a pause.
    auto next = std::chrono::steady_clock::now();
    for (int sent = 0; sent < kTraps; sent += 2) {
      ASSERT_TRUE(sender.Send(port_) && sender.Send(port_));
      next += 1ms;
      std::this_thread::sleep_until(next);
    }
    // Counting them all takes a while on a loaded machine (or under a sanitizer).
    whole = Until([&] { return counted() == before + kTraps; }, 20s);
    // What a lost burst left to count is counted before the next one starts.
    int settled = counted();
    while (!whole && Until([&] { return counted() != settled; }, 1s)) settled = counted();
    before = settled;
  }
  EXPECT_TRUE(whole) << counted();
}

TEST_F(SnmpTrapTest, ATrapRightAfterAListenerOpensIsCountedAtOnce) {
  const RawTrapSender firstSender("127.0.0.90");
  // The receive thread's new wait is of up to a second.
  CountAfterOneTrap(firstSender);
  ASSERT_FALSE(HasFailure());

  const std::uint16_t otherPort = FreePort();
  ASSERT_NE(otherPort, 0);
  FakeDevice* other = AddDevice(u"Device2", "127.0.0.91", u"", otherPort);
  FakeTag& second = Scan(*other, u"EVENT_COUNT");
  ASSERT_TRUE(ReadsNumber(second, 0)) << "the second listener is open";
  const RawTrapSender secondSender("127.0.0.91");
  ASSERT_TRUE(secondSender.Bound());
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(secondSender.Send(otherPort));
  ASSERT_TRUE(ReadsNumber(second, 1));
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 400ms);
}

TEST_F(SnmpTrapTest, AnOctetStringWithAZeroByteShowsAsHex) {
  // Traps are recorded for the trap objects that tags monitor when they arrive.
  FakeTag& zeroEnded = Scan(*device_, u"TRAP_V2C:.1.3.6.1.4.1.99.1[8]");
  FakeTag& plain = Scan(*device_, u"TRAP_V2C:.1.3.6.1.4.1.99.2[8]");
  ASSERT_TRUE(ReadsText(zeroEnded, u""));
  ASSERT_TRUE(ReadsText(plain, u""));
  SendTrap("2c", "127.0.0.90", "'' .1.3.6.1.4.1.99.1 .1.3.6.1.4.1.99.3 x 414200");
  SendTrap("2c", "127.0.0.90", "'' .1.3.6.1.4.1.99.2 .1.3.6.1.4.1.99.3 x 4142");
  // Field 8 is the value of the first binding, sysUpTime.0's; field 10 that of the second.
  FakeTag& zeroEndedValue = Scan(*device_, u"TRAP_V2C:.1.3.6.1.4.1.99.1[12]");
  FakeTag& plainValue = Scan(*device_, u"TRAP_V2C:.1.3.6.1.4.1.99.2[12]");
  EXPECT_TRUE(ReadsText(zeroEndedValue, u"41 42 00"));
  EXPECT_TRUE(ReadsText(plainValue, u"AB"));
}

TEST_F(SnmpTrapTest, TwoDevicesShareOneListener) {
  FakeDevice* second = AddDevice(u"Device2", "127.0.0.91", u"");
  FakeTag& first = Scan(*device_, u"EVENT_COUNT");
  FakeTag& other = Scan(*second, u"EVENT_COUNT");
  ASSERT_TRUE(ReadsNumber(first, 0));
  ASSERT_TRUE(ReadsNumber(other, 0));
  SendLinkDown("127.0.0.90", 1);
  SendLinkDown("127.0.0.91", 1);
  SendLinkDown("127.0.0.91", 2);
  EXPECT_TRUE(ReadsNumber(first, 1));
  EXPECT_TRUE(ReadsNumber(other, 2));
  EXPECT_EQ(host_->Log().CountIf(
                [](const LogLine& line) { return line.text.find(u"trap listener") != std::u16string::npos; }),
            0u);
}

TEST_F(SnmpTrapTest, AWrongCommunityOrAForeignSourceChangesNothing) {
  FakeDevice* guarded = AddDevice(u"Device2", "127.0.0.92", u"<SNMPTrapCommunity>secret</SNMPTrapCommunity>");
  FakeTag& count = Scan(*guarded, u"EVENT_COUNT");
  FakeTag& flag = Scan(*guarded, u"TRAP_V1:.1.3.6.1.2.1.11:G2");
  FakeTag& plainCount = Scan(*device_, u"EVENT_COUNT");
  ASSERT_TRUE(ReadsNumber(count, 0));
  ASSERT_TRUE(ReadsNumber(plainCount, 0));
  SendLinkDown("127.0.0.92", 1, "public");
  SendLinkDown("127.0.0.93", 1, "secret");
  SendLinkDown("127.0.0.93", 1, "public");
  Until([] { return false; }, 1s);
  EXPECT_EQ(count.reports.Events().back().number, 0);
  EXPECT_EQ(flag.reports.Events().back().number, 0) << "the trap record is left as it was";
  EXPECT_EQ(plainCount.reports.Events().back().number, 0);
  SendLinkDown("127.0.0.92", 2, "secret");
  EXPECT_TRUE(ReadsNumber(count, 1));
  EXPECT_TRUE(ReadsTrue(flag));
  EXPECT_EQ(count.reports.CountIf([](const TagReport& r) { return r.good && r.number > 1; }), 0u);
}

TEST_F(SnmpTrapTest, APortInUseLeavesTheDeviceWithoutEventsAndIsReportedOnce) {
  const int taken = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(port_);
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
  FakeTag& count = Scan(*device_, u"EVENT_COUNT");
  EXPECT_TRUE(Until([&] { return count.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0; }));
  EXPECT_EQ(count.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  EXPECT_EQ(LogCount(u"'Channel1.Device1': Unable to establish a trap listener on port " + Wide(std::to_string(port_)) +
                     u", using protocol udp.  No trap events will be received."),
            1u);
  close(taken);
}

}  // namespace
}  // namespace nx::snmp
