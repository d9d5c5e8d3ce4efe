// The driver's requests through the test host, the adapter stand-ins of both kinds (the
// mailbox library under this driver's name, the netlib library behind the wrapper) and the
// Memobus simulator behind their routing path: the relay, D coil and register functions as
// they go out, reads of every area, writes answered with an exception, a block the device
// refuses, the data slave device's images served to the network, global data, and a failed
// adapter open.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/modbus/common/mbplus/channel_settings.h"
#include "drivers/modbus/drv_memobus_plus/tests/memobus_sim.h"
#include "drivers/modbus/drv_memobus_plus/tests/stand_in_folder.h"
#include "drivers/modbus/tests/sim/mbplus/adapters.h"
#include "drivers/modbus/tests/sim/mbplus/master_network.h"
#include "drivers/modbus/tests/sim/mbplus/slave_network.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"
#include "drivers/test_host/fake_tag.h"
#include "platform/resources/library.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::memobus_plus {
namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;
using test::Bits;
using test::Kind;
using test::MemobusSlave;
using test::StandInFolder;
using test::Words;
using namespace std::chrono_literals;
using Pdu = std::vector<std::uint8_t>;

constexpr std::array<unsigned char, 5> kNode{1, 0, 0, 0, 0};

class TransactionsTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.Listening());
    m_folder = std::make_unique<StandInFolder>(GetParam());
    m_library = LoadLibrary(m_folder->Library().c_str());
    ASSERT_NE(m_library, nullptr);
    MbplusMasterControls controls;
    ASSERT_TRUE(controls.Bind(m_library, GetProcAddress));
    m_route = controls.route;
    m_commands = controls.commands;
    controls.faults(nullptr);
    m_route(kNode.data(), m_server.Port());
    m_host = std::make_unique<DriverHost>(m_folder->Module().c_str());
    ASSERT_TRUE(m_host->Start());
    m_channel = &m_host->AddChannel(u"Channel1");
    static_cast<nx::mbplus::CMbpChannelSettings*>(m_channel->CustomProp())->SetAdapterNumber(0);
    m_host->StartChannel(*m_channel);
    m_device = &m_channel->AddDevice(u"Node", u"Memobus", 1);
    m_device->SetStringId(u"DM.1.0.0.0.0");
    m_device->driverNum = 1;
    m_device->requestTimeoutMs = 500;
  }
  void TearDown() override {
    if (m_route != nullptr) m_route(kNode.data(), 0);
    // The host and its records go before the tags.
    m_host.reset();
    m_tags.clear();
    if (m_library != nullptr) FreeLibrary(m_library);
  }

  FakeTag& Tag(const WCHAR* address, DATATYPE type, FakeDevice* device = nullptr, bool readWrite = true) {
    m_tags.push_back(std::make_unique<FakeTag>(device != nullptr ? *device : *m_device, address, address, type, 50));
    FakeTag& tag = *m_tags.back();
    tag.readWrite = readWrite ? 1 : 0;
    EXPECT_TRUE(m_host->AddTag(tag));
    return tag;
  }
  FakeTag& Scan(const WCHAR* address, DATATYPE type, FakeDevice* device = nullptr, bool readWrite = true) {
    FakeTag& tag = Tag(address, type, device, readWrite);
    m_host->StartScan(tag);
    return tag;
  }

  // Runs the driver on 10 ms ticks until `done`, for at most `limit`.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    for (auto waited = 0ms; waited < limit; waited += 10ms) {
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
      m_host->Tick().Advance(10);
    }
    return done();
  }
  bool Reports(FakeTag& tag, const std::function<bool(const TagReport&)>& match) {
    return RunUntil([&] { return tag.reports.WaitFor(match, 1ms); });
  }
  bool Written(FakeTag& tag, bool success) {
    return RunUntil([&] { return tag.writes.WaitFor([&](const auto& w) { return (w.result != 0) == success; }, 1ms); });
  }
  int LoggedCount(std::u16string_view text) const {
    return m_host->Log().CountIf([&](const auto& line) { return line.text.find(text) != std::u16string::npos; });
  }
  bool Write(FakeTag& tag, const VARIANT& value) { return m_host->WriteValue(tag, value, 7); }
  // Whether the simulator was sent `pdu`.
  bool Sent(const Pdu& pdu) {
    for (const Pdu& request : m_slave.Requests()) {
      if (request == pdu) return true;
    }
    return false;
  }

  MemobusSlave m_slave;
  nx::sim::Simulator m_simulator{m_slave};
  nx::sim::TcpServer m_server{m_simulator};
  std::unique_ptr<StandInFolder> m_folder;
  HMODULE m_library = nullptr;
  MbplusStandInRouteFunction m_route = nullptr;
  MbplusStandInMasterCommandsFunction m_commands = nullptr;
  std::unique_ptr<DriverHost> m_host;
  FakeChannel* m_channel = nullptr;
  FakeDevice* m_device = nullptr;
  std::vector<std::unique_ptr<FakeTag>> m_tags;
};

VARIANT Number(VARTYPE type, double value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = value;
  VARIANT converted;
  VariantInit(&converted);
  VariantChangeType(&converted, &v, 0, type);
  return converted;
}

TEST_P(TransactionsTest, EveryAreaReadsWithItsFunction) {
  m_slave.SetBit(Bits::D, 10000, true);
  m_slave.SetBit(Bits::Y, 10008, true);
  m_slave.SetBit(Bits::M, 29998, true);
  m_slave.SetBit(Bits::Coils, 3, true);
  m_slave.SetWord(Words::Seven, 1, 77);
  m_slave.SetWord(Words::R, 10001, 88);
  m_slave.SetWord(Words::R, 10002, 5);
  m_slave.SetWord(Words::R, 10003, 6);
  m_slave.SetWord(Words::Holding, 2, 0x0010);
  m_slave.SetWord(Words::Input, 0, 1000);
  struct Case {
    const char16_t* address;
    DATATYPE type;
    double value;
    bool readWrite;
  };
  const Case cases[] = {
      {u"D10001", DATATYPE_BOOLEAN, 1, true},   {u"D10002", DATATYPE_BOOLEAN, 0, true},
      {u"Y10009", DATATYPE_BOOLEAN, 1, true},   {u"M29999", DATATYPE_BOOLEAN, 1, false},
      {u"000004", DATATYPE_BOOLEAN, 1, true},   {u"700002", DATATYPE_WORD, 77, true},
      {u"R10002", DATATYPE_WORD, 88, true},     {u"R10003", DATATYPE_LONG, 5 + 6 * 65536.0, true},
      {u"400003.4", DATATYPE_BOOLEAN, 1, true}, {u"300001", DATATYPE_WORD, 1000, false},
  };
  for (const Case& c : cases) {
    FakeTag& tag = Scan(c.address, c.type, nullptr, c.readWrite);
    EXPECT_TRUE(Reports(tag,
                        [&](const TagReport& r) {
                          if (c.type == DATATYPE_BOOLEAN) return r.good && (r.number != 0) == (c.value != 0);
                          return r.good && r.number == c.value;
                        }))
        << std::u16string(c.address).size() << " " << c.type;
  }
  // The relays go out as the read function, the sub-area, the start and the count in bits.
  bool relayRead = false;
  for (const Pdu& request : m_slave.Requests()) {
    relayRead = relayRead || (request.size() == 6 && request[0] == 33 && request[1] == 1);
  }
  EXPECT_TRUE(relayRead);
  // An array of three 7 registers.
  FakeTag& array = Scan(u"700001 [3]", static_cast<DATATYPE>(DATATYPE_WORD + 20));
  EXPECT_TRUE(Reports(array, [](const TagReport& r) { return r.good; }));
  EXPECT_TRUE(Sent({19, 0, 0, 0, 3}));
}

TEST_P(TransactionsTest, WritesGoOutInTheirMemobusForms) {
  struct Case {
    const char16_t* address;
    DATATYPE type;
    VARIANT value;
    Pdu sent;
  };
  const Case cases[] = {
      {u"Q10001", DATATYPE_BOOLEAN, Number(VT_BOOL, 1), {34, 2, 0x27, 0x10, 0, 1, 1, 1}},
      {u"D10001", DATATYPE_BOOLEAN, Number(VT_BOOL, 1), {25, 0x27, 0x10, 0xFF, 0}},
      {u"000005", DATATYPE_BOOLEAN, Number(VT_BOOL, 1), {5, 0, 4, 0xFF, 0}},
      {u"700011", DATATYPE_WORD, Number(VT_UI2, 0x1234), {26, 0, 10, 0x12, 0x34}},
      {u"R10011", DATATYPE_SHORT, Number(VT_I2, -2), {27, 0x27, 0x1A, 0xFF, 0xFE}},
      {u"400011", DATATYPE_BCD, Number(VT_UI2, 1234), {6, 0, 10, 0x12, 0x34}},
      {u"R10001", DATATYPE_LONG, Number(VT_I4, 0x00050006), {31, 0x27, 0x10, 0, 2, 4, 0, 6, 0, 5}},
      {u"400021", DATATYPE_FLOAT, Number(VT_R4, 1.0), {16, 0, 20, 0, 2, 4, 0, 0, 0x3F, 0x80}},
  };
  for (const Case& c : cases) {
    FakeTag& tag = Tag(c.address, c.type);
    ASSERT_TRUE(Write(tag, c.value));
    ASSERT_TRUE(Written(tag, true)) << std::u16string(c.address).size();
    EXPECT_TRUE(Sent(c.sent)) << std::u16string(c.address).size();
  }
  EXPECT_TRUE(m_slave.Bit(Bits::Q, 10000));
  EXPECT_TRUE(m_slave.Bit(Bits::D, 10000));
  EXPECT_EQ(m_slave.Word(Words::Seven, 10), 0x1234);
  EXPECT_EQ(m_slave.Word(Words::R, 10001), 5);

  // Relay arrays pack their bits lowest first behind a byte count.
  FakeTag& relays = Tag(u"Y10001 [10]", static_cast<DATATYPE>(DATATYPE_BOOLEAN + 20));
  SAFEARRAYBOUND bound{10, 0};
  SAFEARRAY* bits = SafeArrayCreate(VT_BOOL, 1, &bound);
  for (LONG i = 0; i < 10; ++i) {
    VARIANT_BOOL on = i == 0 || i == 9 ? VARIANT_TRUE : VARIANT_FALSE;
    SafeArrayPutElement(bits, &i, &on);
  }
  VARIANT array;
  VariantInit(&array);
  array.vt = VT_ARRAY | VT_BOOL;
  array.parray = bits;
  ASSERT_TRUE(Write(relays, array));
  VariantClear(&array);
  ASSERT_TRUE(Written(relays, true));
  EXPECT_TRUE(Sent({34, 1, 0x27, 0x10, 0, 10, 2, 0x01, 0x02}));
  EXPECT_TRUE(m_slave.Bit(Bits::Y, 10009));

  // A bit of a register: the register is read, then written back in the single form.
  m_slave.SetWord(Words::Seven, 30, 0x0001);
  const int before = m_commands();
  FakeTag& bit = Tag(u"700031.3", DATATYPE_BOOLEAN);
  ASSERT_TRUE(Write(bit, Number(VT_BOOL, 1)));
  ASSERT_TRUE(Written(bit, true));
  EXPECT_TRUE(Sent({19, 0, 30, 0, 1}));
  EXPECT_TRUE(Sent({26, 0, 30, 0, 0x09}));
  EXPECT_EQ(m_slave.Word(Words::Seven, 30), 0x0009);
  EXPECT_EQ(m_commands() - before, 2);
}

TEST_P(TransactionsTest, AWriteAnsweredWithAnExceptionFailsAtTheFirstAnswer) {
  m_simulator.SetPlan(nx::sim::FaultPlan().From(
      1, {.kind = nx::sim::FaultKind::OwnFault, .value = 4, .custom = nx::modbus::test::kExceptionReply}));
  m_device->attempts = 3;
  FakeTag& word = Tag(u"R10011", DATATYPE_WORD);
  ASSERT_TRUE(Write(word, Number(VT_UI2, 7)));
  ASSERT_TRUE(Written(word, false));
  EXPECT_EQ(m_commands(), 1);
  EXPECT_EQ(LoggedCount(u"Unable to write to address 'R10011' on device 'Channel1.Node.', device responded with "
                        u"exception '4'."),
            1);
}

TEST_P(TransactionsTest, ATagTheDeviceRefusesWithExceptionTwoReadsBad) {
  m_simulator.SetPlan(nx::sim::FaultPlan().From(
      1, {.kind = nx::sim::FaultKind::OwnFault, .value = 2, .custom = nx::modbus::test::kExceptionReply}));
  FakeTag& tag = Scan(u"R10001", DATATYPE_WORD);
  EXPECT_TRUE(Reports(tag, [](const TagReport& r) { return !r.good; }));
  EXPECT_TRUE(RunUntil([&] { return LoggedCount(u"Bad address in block") > 0; }));
  EXPECT_FALSE(tag.reports.WaitFor([](const TagReport& r) { return r.good; }, 1ms));
}

TEST_P(TransactionsTest, TheDataSlaveDevicesImagesServeTheNetwork) {
  FakeDevice& slave = m_channel->AddDevice(u"Slave", u"Memobus", 2);
  slave.SetStringId(u"DS.1.0.0.0.0");
  slave.driverNum = 2;
  FakeTag& word = Tag(u"400005", DATATYPE_WORD, &slave);
  ASSERT_TRUE(Write(word, Number(VT_UI2, 0x4321)));
  ASSERT_TRUE(Written(word, true));
  auto send =
      reinterpret_cast<MbplusStandInSlaveCommandFunction>(GetProcAddress(m_library, "MbplusStandInSlaveCommand"));
  ASSERT_NE(send, nullptr);
  std::array<unsigned char, 16> reply{};
  // The slave path pauses on the tick between commands: the test's ticks run meanwhile.
  const auto command = [&](std::array<unsigned char, 5> pdu) {
    auto sent = std::async(std::launch::async, [&, pdu] { return send(0, 1, pdu.data(), 5, reply.data(), 16, 3000); });
    RunUntil([&] { return sent.wait_for(0ms) == std::future_status::ready; });
    return sent.get();
  };
  ASSERT_EQ(command({3, 0, 4, 0, 1}), 4);
  EXPECT_EQ(reply[2], 0x43);
  EXPECT_EQ(reply[3], 0x21);
  ASSERT_EQ(command({6, 0, 5, 0x0A, 0x0B}), 5);
  FakeTag& next = Scan(u"400006", DATATYPE_WORD, &slave);
  EXPECT_TRUE(Reports(next, [](const TagReport& r) { return r.good && r.number == 0x0A0B; }));
  // Only slave path 1 serves.
  EXPECT_EQ(send(0, 2, std::array<unsigned char, 5>{3, 0, 4, 0, 1}.data(), 5, reply.data(), 16, 200), -1);
  EXPECT_EQ(m_commands(), 0) << "no master command";
}

TEST_P(TransactionsTest, GlobalDataReadsWithTheMailboxLibraryAndIsDisabledWithTheNetlibLibrary) {
  if (GetParam() == Kind::Mailbox) {
    auto publish =
        reinterpret_cast<MbplusStandInGlobalDataFunction>(GetProcAddress(m_library, "MbplusStandInGlobalData"));
    ASSERT_NE(publish, nullptr);
    const std::array<unsigned char, 64> words{0x02, 0x01, 0x04, 0x03};
    publish(1, words.data(), static_cast<int>(words.size()));
    FakeTag& tag = Scan(u"G00002", DATATYPE_WORD);
    EXPECT_TRUE(Reports(tag, [](const TagReport& r) { return r.good && r.number == 0x0304; }));
    publish(1, nullptr, 0);
    return;
  }
  FakeTag& read = Scan(u"G00001", DATATYPE_WORD);
  FakeTag& other = Scan(u"G00002", DATATYPE_LONG);
  const std::u16string_view disabled =
      u"Warning: Global Data Disabled, access requires Modicon's 4.0 low level system drivers.";
  ASSERT_TRUE(RunUntil([&] { return LoggedCount(disabled) > 0; }));
  FakeTag& written = Tag(u"G00003", DATATYPE_WORD);
  ASSERT_TRUE(Write(written, Number(VT_UI2, 1)));
  EXPECT_TRUE(Written(written, false));
  RunUntil([] { return false; }, 300ms);
  EXPECT_EQ(LoggedCount(disabled), 1);
  EXPECT_FALSE(read.reports.WaitFor([](const TagReport& r) { return r.good; }, 1ms));
  EXPECT_FALSE(other.reports.WaitFor([](const TagReport& r) { return r.good; }, 1ms));
}

TEST_P(TransactionsTest, AnAdapterThatDoesNotOpenIsLoggedOnce) {
  if (GetParam() == Kind::Netlib) GTEST_SKIP() << "the netlib library opens paths, not adapters";
  auto adapters = reinterpret_cast<MbplusStandInAdaptersFunction>(GetProcAddress(m_library, "MbplusStandInAdapters"));
  ASSERT_NE(adapters, nullptr);
  const unsigned had = adapters(0);
  FakeTag& tag = Scan(u"400001", DATATYPE_WORD);
  EXPECT_TRUE(RunUntil([&] { return LoggedCount(u"Unable to open adapter 0.") > 0; }));
  RunUntil([] { return false; }, 300ms);
  EXPECT_EQ(LoggedCount(u"Unable to open adapter 0."), 1);
  EXPECT_FALSE(tag.reports.WaitFor([](const TagReport& r) { return r.good; }, 1ms));
  adapters(had);
}

// The controller misbehaving in the ways that reach the driver through the adapter's master
// path (silent, late, garbled, refused), one case after another: no tag reports a wrong value
// with good quality, and once the controller behaves again the driver reads it again.
TEST_P(TransactionsTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  using nx::sim::Fault;
  using nx::sim::FaultKind;
  m_slave.CountRequestsIn(Words::R, 10001);
  m_device->requestTimeoutMs = 300;
  FakeTag& value = Scan(u"R10001", DATATYPE_WORD);
  FakeTag& counter = Scan(u"R10002", DATATYPE_WORD);
  const Fault garbleFunction{.kind = FaultKind::Garble, .at = 7, .value = 0x01};
  const Fault garbleCount{.kind = FaultKind::Garble, .at = 8, .value = 0x01};
  const std::vector<nx::sim::FaultCase> cases = {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 700}}},
      {"split", {{.kind = FaultKind::Split, .at = 4, .ms = 50}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}},
      {"function garbled", {garbleFunction}},
      {"byte count garbled", {garbleCount}},
      {"stale answer first", {{.kind = FaultKind::StaleReply}}},
      {"exception", {{.kind = FaultKind::OwnFault, .value = 4, .custom = nx::modbus::test::kExceptionReply}}},
      {"any of them at random",
       {{.kind = FaultKind::Silent},
        {.kind = FaultKind::Late, .ms = 400},
        garbleFunction,
        garbleCount,
        {.kind = FaultKind::OwnFault, .value = 4, .custom = nx::modbus::test::kExceptionReply}},
       12,
       nx::sim::ConnectFault::None,
       true},
  };
  nx::sim::RunFaultCases({.simulator = m_simulator,
                          .value = value,
                          .counter = counter,
                          .setValue = [&](std::uint16_t v) { m_slave.SetWord(Words::R, 10000, v); },
                          .run = [&](const std::function<bool()>& done,
                                     std::chrono::milliseconds limit) { return RunUntil(done, limit); }},
                         cases);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransactionsTest, ::testing::Values(Kind::Mailbox, Kind::Netlib),
                         [](const auto& info) { return info.param == Kind::Mailbox ? "Mailbox" : "Netlib"; });

}  // namespace
}  // namespace nx::memobus_plus
