// The driver module as it ships on the framework's serial port, a pseudo-terminal pair whose
// other end a simulated Modbus RTU unit answers: a device profile of the tests' own builds the
// RTU frames with its steps (device ID, function, CRC), reads a holding register, writes one,
// and fails its reads after three sends when the unit falls silent; a channel in unsolicited
// mode takes the packets written to the line.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_clock.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/usercfg/txndrv/tests/modbus_profile.h"
#include "drivers/usercfg/txndrv/tests/unsolicited_profile.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/com/variant.h"
#include "platform/serial/port_names.h"
#include "tests/peers/socat_pair.h"
#include "tests/sim/master.h"
#include "tests/sim/modbus/serial_sim.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/tag.h"

namespace nx::txndrv {
namespace {

using namespace txn;
using driver_test::FakeTag;
using driver_test::TagReport;

constexpr LONG kPort = 17;
// The driver's device and the simulated unit share this ID; the profile sends it and checks it in
// each reply.
constexpr BYTE kUnit = 1;

// Holding register 6 read and written as "Group1.Reg".
std::shared_ptr<CTxnDeviceProfile> RegisterProfile() {
  auto profile = std::make_shared<CTxnDeviceProfile>();
  auto* group = new CTxnTagGroup;
  group->SetName(u"Group1");
  EXPECT_TRUE(profile->AddTagGroup(group));
  EXPECT_TRUE(group->AddTag(test::RegisterTag(u"Reg", 6)));
  auto* status = new CTxnTag;
  status->SetName(u"Status");
  // No client access makes the tag read-only to clients, which the address test relies on.
  status->SetClientAccess(0);
  status->SetDataType(DATATYPE_WORD);
  EXPECT_TRUE(profile->AddTag(status));
  return profile;
}

// Runs the driver module against a simulated unit in this process, in real time. SetUp brings the
// channel up with its device and profile; a test then adds tags and waits on their reports.
class TxnSerialLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // A skip here passes over the test body but not TearDown, which must therefore cope with an
    // empty host_.
    if (!line_.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    serial::SetPortPath(kPort, line_.DevicePath());
    host_ = std::make_unique<driver_test::DriverHost>(TXNDRV_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 19200;
    channel_->SetCommParams(params);
    device_ = &channel_->AddDevice(u"Device1", u"Default", kUnit);
    device_->requestTimeoutMs = 300;
    device_->attempts = 3;
    // The profile has to be in the device's settings before the channel starts.
    ASSERT_TRUE(test::GiveProfile(*device_, RegisterProfile()));
    host_->StartChannel(*channel_);
  }
  void TearDown() override {
    // The driver goes first, so it is no longer using the port when the port's path changes.
    host_.reset();
    serial::SetPortPath(kPort, "");
  }

  // Adds the tag to the driver before its scan starts. The check is an EXPECT because a function
  // that returns a value cannot use ASSERT.
  FakeTag& Tag(const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device_->AddTag(address, address, type, 100);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  // Keeps the driver running until `done` holds; false means the limit ran out first.
  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    return driver_test::RunOnRealClock(*host_, done, limit);
  }
  static std::optional<double> LastGood(const FakeTag& tag) { return driver_test::LastGoodNumber(tag); }

  // Counts lines, not occurrences: a line holding the text twice counts once.
  std::size_t LogLinesWith(const char16_t* text) {
    std::size_t n = 0;
    for (const auto& line : host_->Log().Events()) n += line.text.find(text) != std::u16string::npos ? 1 : 0;
    return n;
  }

  driver_test::TestRegistry registry_;
  // The order of these members matters: sim_ refers to unit_ and line_ to sim_, so each must be
  // built after the one it uses and destroyed before it.
  modbus::test::RtuSlave unit_{kUnit};
  sim::Simulator sim_{unit_};
  sim::PtyServer line_{{&sim_}};
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(TxnSerialLineTest, AProfileReadsAndWritesARegisterOfTheUnit) {
  unit_.SetHolding(6, 0x1234);
  FakeTag& reg = Tag(u"Group1.Reg", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(reg).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(reg), 0x1234);

  ASSERT_TRUE(host_->WriteWord(reg, 0xBEEF, 1));
  // The write completes later than WriteWord returns, so its result can be read only once it has
  // been recorded.
  ASSERT_TRUE(RunUntil([&] { return reg.writes.Count() == 1; })) << sim_.Record().Dump();
  EXPECT_NE(reg.writes.Events().front().result, 0);
  EXPECT_EQ(unit_.Holding(6), 0xBEEF);
  // The scan goes on after the write, so the new value must also come back through an ordinary
  // read.
  ASSERT_TRUE(RunUntil([&] { return LastGood(reg) == 0xBEEF; }));
}

TEST_F(TxnSerialLineTest, ASilentUnitGetsEveryAttemptAndOneMessage) {
  unit_.SetHolding(6, 7);
  FakeTag& reg = Tag(u"Group1.Reg", DATATYPE_WORD);
  // A good read first, so that the later failures come from the silence and not from the start-up.
  ASSERT_TRUE(RunUntil([&] { return LastGood(reg).has_value(); })) << sim_.Record().Dump();
  const std::uint64_t before = sim_.Requests();
  // Silence begins with the next request: if 5 have been counted, the sixth is the first without
  // an answer.
  sim_.SetPlan(sim::FaultPlan().From(before + 1, {.kind = sim::FaultKind::Silent}));
  const auto bad = [&] { return reg.reports.CountIf([](const TagReport& r) { return !r.good; }); };
  ASSERT_TRUE(RunUntil([&] { return bad() >= 2; }, std::chrono::seconds(15)));
  // Two failed reads of three attempts make 6 requests. More are allowed, since the next scan may
  // have begun by the time the count is taken.
  EXPECT_GE(sim_.Requests() - before, 6u) << "three sends for each failed read";
  EXPECT_EQ(LogLinesWith(u"is not responding"), 1u) << "once while the device stays in error";

  // An empty plan lets the unit answer again, and the newest report must turn good without a
  // restart.
  sim_.SetPlan(sim::FaultPlan());
  ASSERT_TRUE(RunUntil([&] { return reg.reports.Events().back().good; }));
}

TEST_F(TxnSerialLineTest, AddressesArePathsOfTheDevicesProfile) {
  struct Case {
    const WCHAR* address;
    int dataType;
    int access;
    int code;
    int typeAfter;
    const WCHAR* normal;
  };
  // A default type is resolved to the tag's own, Word for Reg, while asking for Float is refused.
  // Status fails when read-write is demanded but passes when the driver chooses the access. Five
  // path parts are a syntax error, unlike a well-formed path that names no tag. The packet time
  // tag is found despite spaces and letter case, and comes back in its normal spelling.
  const Case cases[] = {
      {u"Group1.Reg", DATATYPE_DEFAULT, kAccessReadWrite, kAddressValid, DATATYPE_WORD, u"Group1.Reg"},
      {u"Group1.Reg", DATATYPE_FLOAT, kAccessReadWrite, kAddressBadDataType, DATATYPE_FLOAT, u"Group1.Reg"},
      {u"Status", DATATYPE_DEFAULT, kAccessReadWrite, kAddressReadOnly, DATATYPE_WORD, u"Status"},
      {u"Status", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_WORD, u"Status"},
      {u"Group1.Missing", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressMissing, DATATYPE_DEFAULT, nullptr},
      {u"A.B.C.D.E", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError, DATATYPE_DEFAULT, nullptr},
      {u"_unsol pckt rcvd on time", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_BOOLEAN,
       u"_UnsolPcktRcvdOnTime"},
  };
  for (const Case& c : cases) {
    // The call rewrites the address and type in place, so each case works on copies.
    CString address = c.address;
    int type = c.dataType;
    int access = c.access;
    // The failure text takes the first six characters, so an address in the table needs at least
    // six; "Status" has exactly that.
    EXPECT_EQ(host_->Entry().IsAddressValid(device_, address, type, access, false, false), c.code)
        << std::string(c.address, c.address + 6);
    // Rows with an error code may hold a null `normal`, which must not reach the string
    // constructor below.
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(type, c.typeAfter);
    EXPECT_EQ(std::u16string(address), c.normal);
  }
}

// The driver supplies this tag's value itself: with no other tag scanned, the unit must see no
// request at all.
TEST_F(TxnSerialLineTest, ThePacketTimeTagIsReadWithoutTraffic) {
  FakeTag& onTime = Tag(u"_UnsolPcktRcvdOnTime", DATATYPE_BOOLEAN);
  ASSERT_TRUE(RunUntil([&] { return LastGood(onTime).has_value(); }));
  EXPECT_EQ(sim_.Requests(), 0u);
}

// Unsolicited packets written to the other end of a pseudo-terminal pair, one cut in two.
TEST(TxnUnsolicitedLineTest, PacketsFromTheLineUpdateTheTagOfTheirKey) {
  serial::testing::SocatPair line;
  std::string why;
  if (!line.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
  serial::SetPortPath(kPort, line.PathA());
  {
    // The inner scope destroys the host before the port's path is changed and the terminal pair
    // goes away.
    driver_test::TestRegistry registry;
    driver_test::DriverHost host(TXNDRV_MODULE);
    ASSERT_TRUE(host.Start());
    driver_test::FakeChannel& channel = host.AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 19200;
    channel.SetCommParams(params);
    // The first two bytes of a packet are its key. The long receive time-out keeps the pause
    // inside the cut packet from ending it early.
    ASSERT_TRUE(test::GiveChannelSettings(channel, {.unsolicited = true, .receiveTimeoutMs = 5000, .keyLength = 2}));
    driver_test::FakeDevice& device = channel.AddDevice(u"Device1", u"Default", kUnit);
    ASSERT_TRUE(test::GiveProfile(device, test::KeyedProfile()));
    host.StartChannel(channel);
    FakeTag& tag = device.AddTag(u"T", u"T", DATATYPE_WORD, 50);
    ASSERT_TRUE(host.AddTag(tag));
    host.StartScan(tag);
    sim::SerialLink device_end(line.PathB());
    ASSERT_TRUE(device_end.IsOpen());
    const auto valueIs = [&](double value) {
      // `value` is copied because the returned function outlives this call's parameter.
      return [&tag, value] { return driver_test::LastGoodNumber(tag) == value; };
    };
    // A while of passes for the port to open, then whole packets and one cut in two.
    int passes = 0;
    // Counts calls of the condition, so it ends on the 201st; bytes sent before the port is open
    // might be lost.
    ASSERT_TRUE(driver_test::RunOnRealClock(host, [&] { return ++passes > 200; }));
    // Key 01 05, then the value with its high byte first: 00 2A is 42.
    const BYTE first[] = {0x01, 0x05, 0x00, 0x2A};
    device_end.Send(first);
    ASSERT_TRUE(driver_test::RunOnRealClock(host, valueIs(42), std::chrono::seconds(5)));
    const BYTE head[] = {0x01, 0x05};
    const BYTE tail[] = {0x01, 0x02};
    device_end.Send(head);
    passes = 0;
    // Six passes let the driver take in the lone key; the tag must still show the first packet's
    // 42.
    ASSERT_TRUE(driver_test::RunOnRealClock(host, [&] { return ++passes > 5; }));
    EXPECT_EQ(driver_test::LastGoodNumber(tag), 42) << "not whole yet";
    device_end.Send(tail);
    // The tail completes the packet: 01 02 is 1 * 256 + 2 = 258.
    EXPECT_TRUE(driver_test::RunOnRealClock(host, valueIs(258), std::chrono::seconds(5)));
  }
  serial::SetPortPath(kPort, "");
}

}  // namespace
}  // namespace nx::txndrv
